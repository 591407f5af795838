// Page layouts, zoom steps and percentages, current page and page clamping.
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/viewer/layout/bookmarks_dialog.h"
#include "features/viewer/layout/page_layouts.h"
#include "features/viewer/layout/viewer_zoom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zarn {
namespace {

// One layout call and its expected result. The rectangles are in page order and in document
// coordinates, with the origin at the top left.
struct LayoutCase {
  const char* name;
  PageLayoutFunction layout;
  QList<QSizeF> pages;
  double margin;
  QList<QRectF> rects;
  QSizeF document;
};

// The margin surrounds the pages and also separates them. Three pages of 600 by 800 with margin 14
// give a width of 600 + 2 * 14 = 628 and a height of 3 * 800 + 4 * 14 = 2456. Smaller pages are
// centred across the direction of the run: the 400-wide page starts at (620 - 400) / 2 = 110. In
// two-page rows a lower page is centred in its row, but a narrower row stays at the left margin.
// Without pages only margins remain, and they differ from layout to layout.
TEST(PageLayouts, PlacePagesAsEachLayoutStates) {
  const QSizeF portrait(600, 800);
  const QList<LayoutCase> cases = {
      {"continuous, three equal pages", continuousLayout, {portrait, portrait, portrait}, 14,
       {QRectF(14, 14, 600, 800), QRectF(14, 828, 600, 800), QRectF(14, 1642, 600, 800)}, QSizeF(628, 2456)},
      {"continuous centres a narrower page", continuousLayout, {QSizeF(600, 800), QSizeF(400, 300)}, 10,
       {QRectF(10, 10, 600, 800), QRectF(110, 820, 400, 300)}, QSizeF(620, 1130)},
      {"continuous, no pages", continuousLayout, {}, 14, {}, QSizeF(28, 14)},
      {"two pages, three portrait pages", twoPageLayout, {portrait, portrait, portrait}, 14,
       {QRectF(14, 14, 600, 800), QRectF(628, 14, 600, 800), QRectF(14, 828, 600, 800)}, QSizeF(1242, 1642)},
      {"two pages, landscape beside portrait", twoPageLayout, {QSizeF(800, 600), portrait}, 14,
       {QRectF(14, 114, 800, 600), QRectF(828, 14, 600, 800)}, QSizeF(1442, 828)},
      {"two pages, the wider row sets the width", twoPageLayout, {QSizeF(100, 100), QSizeF(100, 100), QSizeF(500, 50)}, 10,
       {QRectF(10, 10, 100, 100), QRectF(120, 10, 100, 100), QRectF(10, 120, 500, 50)}, QSizeF(520, 180)},
      {"two pages, one page", twoPageLayout, {portrait}, 14, {QRectF(14, 14, 600, 800)}, QSizeF(628, 828)},
      {"two pages, no pages", twoPageLayout, {}, 14, {}, QSizeF(0, 14)},
      {"horizontal, heights 800 and 600", horizontalLayout, {QSizeF(600, 800), QSizeF(500, 600)}, 14,
       {QRectF(14, 14, 600, 800), QRectF(628, 114, 500, 600)}, QSizeF(1142, 828)},
      {"horizontal, no pages", horizontalLayout, {}, 14, {}, QSizeF(14, 28)},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PageLayout layout = c.layout(c.pages, c.margin);
    EXPECT_EQ(layout.pageRects, c.rects);
    EXPECT_EQ(layout.documentSize, c.document);
  }
}

TEST(ZoomRules, StepsWalkUpAndDownThroughTheDefaultsAndStopAtTheEnds) {
  // A cover other than 1 shows that the steps are multiples of the cover scale and not absolute
  // zooms.
  const double cover = 1.5;
  const QList<double>& steps = defaultZoomSteps();
  // Up from the smallest step visits every step in order, then stays at the last.
  double zoom = steps.first() * cover;
  for (qsizetype i = 1; i < steps.size(); ++i) {
    zoom = nextZoomStep(zoom, cover, true);
    EXPECT_NEAR(zoom, steps[i] * cover, 1e-9) << i;
  }
  EXPECT_NEAR(nextZoomStep(zoom, cover, true), steps.last() * cover, 1e-9);
  // The walk down starts at the last step, where the walk up ended, so the first expected value is
  // the one before it.
  for (qsizetype i = steps.size() - 2; i >= 0; --i) {
    zoom = nextZoomStep(zoom, cover, false);
    EXPECT_NEAR(zoom, steps[i] * cover, 1e-9) << i;
  }
  EXPECT_NEAR(nextZoomStep(zoom, cover, false), steps.first() * cover, 1e-9);
}

// A zoom is judged by its ratio to the cover: 2.2 over 2 is 1.1, so up gives 1.25 * 2 = 2.5 and
// down gives 1 * 2 = 2. A ratio very near a step counts as that step, so 0.999 goes up to 1.1 and
// not to 1. Zooms beyond the ends come back to the last or first step, 8 or 0.25.
TEST(ZoomRules, StepsFromBetweenStepsAndNearSteps) {
  struct Case {
    double zoom, cover;
    bool up;
    double expected;
  };
  const QList<Case> cases = {
      {1.05, 1, true, 1.1},   {1.05, 1, false, 1.0},  {0.999, 1, true, 1.1},  // within rounding of 1
      {1.001, 1, false, 0.9}, {2.2, 2, true, 2.5},    {2.2, 2, false, 2.0},
      {100, 1, true, 8.0},    {0.01, 1, false, 0.25}, {3, 0, true, 3},  // no cover: unchanged
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(nextZoomStep(c.zoom, c.cover, c.up), c.expected, 1e-9) << c.zoom << " " << c.cover << " " << c.up;
  }
}

TEST(ZoomRules, CoverScaleAndPercent) {
  struct Case {
    QSizeF view, document;
    double cover;
  };
  // The larger of the two ratios wins, so the document fills the view in one direction and may
  // overflow in the other. For the first case 800 / 628 is about 1.27 and 600 / 2456 about 0.24.
  // An empty side gives 0, which the other functions take as no cover.
  const QList<Case> covers = {
      {QSizeF(800, 600), QSizeF(628, 2456), 800.0 / 628},  // tall document: width fills
      {QSizeF(800, 600), QSizeF(5000, 828), 600.0 / 828},  // wide row: height fills
      {QSizeF(800, 600), QSizeF(400, 300), 2.0},
      {QSizeF(800, 600), QSizeF(0, 300), 0},
      {QSizeF(0, 0), QSizeF(400, 300), 0},
  };
  for (const Case& c : covers) EXPECT_DOUBLE_EQ(coverScale(c.view, c.document), c.cover);

  struct PercentCase {
    bool ready;
    double zoom, cover;
    int percent;
  };
  // The percentage is zoom over cover, rounded to the nearest whole number: 1.006 becomes 101, and
  // 2 over 4 becomes 50. Before the view is ready, or with a cover of zero or less, it is 100.
  const QList<PercentCase> percents = {
      {false, 3.0, 1.0, 100}, {true, 1.0, 1.0, 100}, {true, 1.5, 1.0, 150}, {true, 1.0, 0.0, 100},
      {true, 0.333, 1.0, 33}, {true, 1.006, 1.0, 101}, {true, 2.0, 4.0, 50}, {true, 1.0, -1.0, 100},
  };
  for (const PercentCase& c : percents) EXPECT_EQ(zoomPercent(c.ready, c.zoom, c.cover), c.percent) << c.zoom << "/" << c.cover;
}

TEST(ZoomRules, SettledCoverLeavesRoomForTheBarsItBrings) {
  struct Case {
    QSizeF room;
    QSizeF document;
    double cover;
    ShownScrollBars bars;
  };
  // In the third case, filling the width gives 800 / 628 and a height of about 609, which brings a
  // vertical bar. Making room for that bar gives 784 / 628 and a height of about 597, which no
  // longer needs it, so neither answer holds. Fitting the height, 600 / 478, gives a width of
  // about 788 and needs no bar.
  const Case cases[] = {
      // Portrait pages run down the view: the width less the vertical bar is covered.
      {{800, 600}, {628, 828}, 784.0 / 628, {false, true}},
      // A landscape page in a tall view: the height less the horizontal bar.
      {{400, 700}, {828, 628}, 684.0 / 628, {true, false}},
      // Nearly the view's own shape: a little narrower than the room, and no bar at all.
      {{800, 600}, {628, 478}, 600.0 / 478, {false, false}},
      {{800, 600}, {0, 0}, 0, {false, false}},
  };
  for (const Case& c : cases) {
    const double cover = settledCoverScale(c.room, c.document, 16);
    EXPECT_DOUBLE_EQ(cover, c.cover) << c.document.width() << "x" << c.document.height();
    // The bars are worked out again from the scaled document, so the zoom and the bars must agree
    // with each other. An empty optional, meaning that they do not settle, fails here.
    EXPECT_EQ(settledScrollBars(c.room, c.document * cover, 16), std::optional(c.bars));
  }
}

// Whatever the shape of the pages and the size of the view, the bars that the default
// zoom brings settle, so a view that recomputes its zoom on every resize stays still.
TEST(ZoomRules, TheBarsOfTheSettledCoverAlwaysSettle) {
  // Two of the rooms matter most: 785 by 585 is close to 800 by 600 less a bar, and 1 by 1 is
  // smaller than the bar's thickness of 16.
  const QSizeF rooms[] = {{800, 600}, {420, 700}, {785, 585}, {50, 50}, {1, 1}, {3000, 200}};
  for (const QSizeF& room : rooms) {
    // Heights grow by 1.3 percent a step, about 620 of them, because the shapes for which bars
    // come and go lie in a narrow band that coarse steps could miss.
    for (double height = 1; height < 3000; height *= 1.013) {
      for (const double width : {1.0, 14.0, 600.0, 14400.0}) {
        const QSizeF document(width, height);
        const double cover = settledCoverScale(room, document, 16);
        // This one stops the test, since a zero or infinite cover would make the check below
        // meaningless.
        ASSERT_TRUE(std::isfinite(cover) && cover > 0);
        EXPECT_TRUE(settledScrollBars(room, document * cover, 16).has_value())
            << room.width() << "x" << room.height() << " " << width << "x" << height;
      }
    }
  }
}

TEST(NavigationRules, CurrentPageIsTheOneShownMost) {
  // The three pages span 14 to 814, 828 to 1628 and 1642 to 2442 from top to bottom. The results
  // are indexes from zero, and a view that touches a page only at its edge shows none of it.
  const QList<QRectF> rects = continuousLayout({QSizeF(600, 800), QSizeF(600, 800), QSizeF(600, 800)}, 14).pageRects;
  struct Case {
    QRectF visible;
    std::optional<int> page;
  };
  const QList<Case> cases = {
      {QRectF(0, 0, 628, 600), 0},
      {QRectF(0, 700, 628, 600), 1},     // 114 of page 1 against 472 of page 2
      {QRectF(0, 500, 628, 642), 0},     // 314 against 314: the first
      {QRectF(0, 1700, 628, 600), 2},
      {QRectF(0, 2500, 628, 600), std::nullopt},  // below the last page
      {QRectF(0, 814, 628, 14), std::nullopt},    // only the gap between pages
  };
  for (const Case& c : cases) EXPECT_EQ(currentPageIndex(rects, c.visible), c.page) << c.visible.y();

  const QList<QRectF> row = horizontalLayout({QSizeF(600, 800), QSizeF(600, 800)}, 14).pageRects;
  // The view spans 500 to 1100 across, which holds 114 of the first page and 472 of the second.
  EXPECT_EQ(currentPageIndex(row, QRectF(500, 0, 600, 828)), 1);
}

TEST(NavigationRules, PageNumbersAreClamped) {
  // Page numbers start at 1. With a count of 0 the lower limit wins, so the answer is 1 even
  // though there is no such page.
  const QList<std::tuple<int, int, int>> cases = {{0, 5, 1}, {-3, 5, 1}, {3, 5, 3}, {10, 5, 5}, {1, 1, 1}, {2, 0, 1}};
  for (const auto& [page, count, expected] : cases) EXPECT_EQ(clampPageNumber(page, count), expected) << page << "/" << count;
}

// Each entry is followed by its children before its next sibling, and the last number of an item
// is its depth, with 0 at the top. Entries whose page is 0 stay in the list.
TEST(Bookmarks, OutlineFlattensDepthFirstWithDepths) {
  using engine::OutlineEntry;
  const QList<OutlineEntry> outline = {
      OutlineEntry{QStringLiteral("One"), 1, {OutlineEntry{QStringLiteral("One.a"), 2, {OutlineEntry{QStringLiteral("deep"), 0, {}}}},
                                              OutlineEntry{QStringLiteral("One.b"), 3, {}}}},
      OutlineEntry{QStringLiteral("Two"), 0, {}},
  };
  const QList<OutlineItem> expected = {
      {QStringLiteral("One"), 1, 0}, {QStringLiteral("One.a"), 2, 1}, {QStringLiteral("deep"), 0, 2},
      {QStringLiteral("One.b"), 3, 1}, {QStringLiteral("Two"), 0, 0},
  };
  EXPECT_EQ(flattenOutline(outline), expected);
  EXPECT_TRUE(flattenOutline({}).isEmpty());
  EXPECT_EQ(bookmarkIndent(0), 8);
  // Two levels add 36 to the base of 8, which is 18 a level.
  EXPECT_EQ(bookmarkIndent(2), 44);
}

}  // namespace
}  // namespace zarn
