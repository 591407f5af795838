// The canvas after a zoom step or a page turn: what it shows at once, while the frame is
// painted whole on another thread, and what it shows once that frame lands.
#include "features/editor/editor_canvas.h"

#include "core/platform/preferences_memory.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "editor_test_util.h"
#include "features/editor/domain/background_frame.h"
#include "features/editor/domain/overlays.h"
#include "features/editor/editor_widgets.h"
#include "l10n/app_localizations.h"
#include "support/held_thread_pool.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace zarn {
namespace {

using test::waitFor;

// How long the thread that paints whole frames is held at most.
constexpr int kDeadlineMs = 10000;

class EditorCanvasTest : public test::EditorTest {
protected:
  // The editor with overlays over its first page, showing its sharp frame.
  std::unique_ptr<EditorScreen> sharpEditor() {
    auto screen = test::showEditor("five.pdf", test::makeFivePagePdf(), EditorTool::select);
    test::addSampleOverlays(*screen);
    // The page may be rendered again once the layout settles: wait for the rendering at
    // the canvas's size (as the screen asks for it, 220 dots an inch at most), and its frame.
    EditorCanvas* canvas = screen->canvas();
    const double points = screen->state().pageSizePoints().width();
    const auto rendered = [&] {
      const double scale = std::min(canvas->width() * canvas->devicePixelRatioF() / points, 220 / 72.0);
      return canvas->pageImage().width() == std::lround(points * scale);
    };
    EXPECT_TRUE(waitFor([&] { return rendered() && test::pixelsUnlikeOnePainter(*screen) == 0 && !canvas->repainting(); }));
    return screen;
  }
  static QImage grabbed(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

};

TEST_F(EditorCanvasTest, AZoomStepShowsTheLastFrameStretchedAtOnceAndEditsMeanwhileShowOnceTheSharpFrameLands) {
  auto screen = sharpEditor();
  EditorCanvas* canvas = screen->canvas();
  const QImage before = grabbed(canvas);
  QList<editor::PageOverlay>& items = screen->state().items();
  {
    // The whole repaint cannot start: the paint must not wait for it.
    test::HeldThreadPool held(kDeadlineMs, &editor::BackgroundFrame::repaintPool());
    QTest::mouseClick(screen->zoomInButton(), Qt::LeftButton);
    ASSERT_GT(canvas->width(), before.width() / before.devicePixelRatio());
    const QImage shown = grabbed(canvas);
    EXPECT_TRUE(canvas->repainting());
    QImage stretched(shown.size(), QImage::Format_ARGB32_Premultiplied);
    stretched.setDevicePixelRatio(shown.devicePixelRatio());
    {
      QPainter p(&stretched);
      const QRectF box(QPointF(0, 0), QSizeF(canvas->size()));
      p.fillRect(box, Qt::white);
      p.drawImage(box, before);
    }
    EXPECT_EQ(shown, stretched);
    // Edits while the repaint is under way: moved, recoloured, removed, added.
    items[3].translate({0.03, 0.02});
    items[8].color = 0xFF00A0A0u;
    items.removeAt(5);
    editor::PageOverlay added(editor::OverlayKind::ellipse);
    added.rect = {0.4, 0.4, 0.7, 0.6};
    added.color = 0xFF10A010u;
    items.append(added);
    EXPECT_FALSE(canvas->grab().isNull());
    EXPECT_TRUE(held.heldThroughout());
  }
  ASSERT_TRUE(waitFor([&] { return test::pixelsUnlikeOnePainter(*screen) == 0 && !canvas->repainting(); }));
  EXPECT_EQ(test::pixelsUnlikeOnePainter(*screen), 0);
}

TEST_F(EditorCanvasTest, ZoomStepsInARowEndSharpAtTheLastSize) {
  auto screen = sharpEditor();
  EditorCanvas* canvas = screen->canvas();
  {
    test::HeldThreadPool held(kDeadlineMs, &editor::BackgroundFrame::repaintPool());
    for (int i = 0; i < 3; ++i) {
      QTest::mouseClick(screen->zoomInButton(), Qt::LeftButton);
      canvas->grab();
    }
    EXPECT_TRUE(canvas->repainting());
    // Out again by one while the first repaint is still waiting.
    QTest::mouseClick(screen->zoomOutButton(), Qt::LeftButton);
    canvas->grab();
    EXPECT_TRUE(held.heldThroughout());
  }
  const QSize last = canvas->size();
  ASSERT_TRUE(waitFor([&] { return test::pixelsUnlikeOnePainter(*screen) == 0 && !canvas->repainting(); }));
  EXPECT_EQ(canvas->size(), last);
  EXPECT_EQ(screen->zoomLabel()->text(), "156%");
}

TEST_F(EditorCanvasTest, AnotherPageShowsWhiteUntilItsFrameLandsNeverTheLastPagesOverlays) {
  auto screen = sharpEditor();
  EditorCanvas* canvas = screen->canvas();
  {
    test::HeldThreadPool held(kDeadlineMs, &editor::BackgroundFrame::repaintPool());
    QTest::mouseClick(screen->nextPageButton(), Qt::LeftButton);
    ASSERT_EQ(screen->state().page, 2);
    const QImage shown = grabbed(canvas);
    EXPECT_TRUE(canvas->repainting());
    QImage white(shown.size(), QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    white.setDevicePixelRatio(shown.devicePixelRatio());
    EXPECT_EQ(shown, white);
    EXPECT_TRUE(held.heldThroughout());
  }
  ASSERT_TRUE(waitFor([&] {
    return canvas->pageImagePage() == 2 && test::pixelsUnlikeOnePainter(*screen) == 0 && !canvas->repainting();
  }));
}

TEST_F(EditorCanvasTest, EndingTheCanvasWithARepaintUnderWayIsSafe) {
  auto screen = sharpEditor();
  test::HeldThreadPool held(kDeadlineMs, &editor::BackgroundFrame::repaintPool());
  QTest::mouseClick(screen->zoomInButton(), Qt::LeftButton);
  screen->canvas()->grab();
  ASSERT_TRUE(screen->canvas()->repainting());
  screen.reset();
  held.letGo();
  editor::BackgroundFrame::repaintPool().waitForDone();
  QTest::qWait(20);  // the landing, had the canvas lived, would have been delivered by now
  EXPECT_TRUE(held.heldThroughout());
}

// The frame alone: a repaint that lands after the canvas went back to the size of the
// frame it keeps is not taken, so the sharp frame stays and nothing is painted again.
TEST(BackgroundFrame, ARepaintForASizeNoLongerShownIsDropped) {
  QList<editor::PageOverlay> overlays;
  for (int i = 0; i < 12; ++i) {
    editor::PageOverlay o(editor::OverlayKind::rect);
    o.rect = {0.05 * i, 0.07 * i, 0.05 * i + 0.2, 0.07 * i + 0.1};
    o.color = 0xFF2040C0u;
    overlays.append(o);
  }
  editor::BackgroundFrame frame;
  QImage target(400, 500, QImage::Format_ARGB32_Premultiplied);
  const auto paint = [&](QSizeF size) {
    QPainter p(&target);
    return frame.paint(p, size, 1.0, QImage(), 1, overlays);
  };
  const QSizeF small(300, 400), large(360, 480);
  EXPECT_FALSE(paint(small));
  ASSERT_TRUE(waitFor([&] { return !frame.repainting(); }));
  EXPECT_TRUE(paint(small));
  const QImage sharp = frame.image();
  {
    test::HeldThreadPool held(kDeadlineMs, &editor::BackgroundFrame::repaintPool());
    EXPECT_FALSE(paint(large));
    EXPECT_TRUE(frame.repainting());
    EXPECT_TRUE(paint(small));  // back before it landed: the kept frame fits again
  }
  bool landed = false;
  QObject::connect(&frame, &editor::BackgroundFrame::landed, [&] { landed = true; });
  ASSERT_TRUE(waitFor([&] { return landed; }));
  EXPECT_TRUE(paint(small));
  EXPECT_FALSE(frame.repainting());
  EXPECT_EQ(frame.image().size(), QSize(300, 400));
}

}  // namespace
}  // namespace zarn
