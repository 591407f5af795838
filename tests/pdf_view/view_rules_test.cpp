// Permissions, caret and selection geometry, render sizes and the page-image cache.
#include "features/viewer/pdf_view/pdf_text_searcher.h"
#include "features/viewer/pdf_view/pdf_view_rules.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

// Checks the viewer's rules by calling them directly with small hand-made inputs and comparing
// exact results. The permission cases pass PDF fragments as bytes, the geometry and search cases
// pass one box per character with an empty box for a line break, and the zoom cases pass key codes
// with modifiers. Only the image cache keeps state between calls, so in its tests the order of
// insertions, lookups and pin changes decides which page is dropped next.
TEST(Permissions, FlagsAreReadFromTheEncryptionDictionaryTheTrailerNames) {
  struct Case {
    const char* name;
    QByteArray pdf;
    std::optional<qint32> flags;
    bool copy;
  };
  // Copying follows the bit worth 16: -4 ends in binary 11111100 and has it, -20 ends in 11101100
  // and lacks it. A file that yields no flags counts as copyable. 4294967292 is 2^32 - 4, too
  // large for a signed 32-bit value, and has to wrap to -4.
  const QList<Case> cases = {
      {"no encryption", "%PDF-1.7\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>", std::nullopt, true},
      {"indirect, copy allowed", "5 0 obj\n<< /Filter /Standard /V 4 /R 4 /P -4 /O (x) >>\nendobj\ntrailer << /Encrypt 5 0 R >>", -4, true},
      {"indirect, copy refused", "5 0 obj\n<< /Filter /Standard /P -3904 /R 3 >>\nendobj\ntrailer\n<</Encrypt 5 0 R/Root 1 0 R>>", -3904, false},
      {"direct dictionary", "trailer << /Encrypt << /Filter /Standard /P -60 >> /Root 1 0 R >>", -60, false},
      {"unsigned form", "7 0 obj << /P 4294967292 >> endobj trailer << /Encrypt 7 0 R >>", -4, true},
      {"object 15 is not object 5", "5 0 obj << /P -4 >> endobj 15 0 obj << /P -20 >> endobj trailer << /Encrypt 5 0 R >>", -4, true},
      {"the last definition of the object wins", "5 0 obj << /P -4 >> endobj 5 0 obj << /P -20 >> endobj trailer << /Encrypt 5 0 R >>", -20, false},
      {"EncryptMetadata and Perms are other keys",
       "5 0 obj << /Perms <00> /EncryptMetadata false /P -48 >> endobj trailer << /Encrypt 5 0 R >>", -48, true},
      {"strings with brackets do not end the dictionary",
       "5 0 obj << /O (a>>b\\)) /P -20 >> endobj trailer << /Encrypt 5 0 R >>", -20, false},
      {"no /P", "5 0 obj << /Filter /Standard >> endobj trailer << /Encrypt 5 0 R >>", std::nullopt, true},
      {"dangling reference", "trailer << /Encrypt 9 0 R >>", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pdfPermissionFlags(c.pdf), c.flags);
    EXPECT_EQ(pdfAllowsCopy(c.pdf), c.copy);
  }
}

TEST(SelectionGeometry, CaretGoesBeforeOrAfterTheNearestCharacter) {
  // "ab" on one line, "\n" without area, "cd" on the next line.
  const QList<QRectF> boxes = {QRectF(0, 0, 10, 12), QRectF(10, 0, 10, 12), QRectF(), QRectF(0, 20, 10, 12),
                               QRectF(10, 20, 10, 12)};
  struct Case {
    QPointF point;
    int caret;
  };
  // A character is split at its middle: x = 8 lies in the right half of the box from 0 to 10 and
  // gives caret 1, and x = 12 in the left half of the next box gives 1 too. For {3, 15} line one
  // ends 3 above the point and line two starts 5 below it, so line one is nearer.
  const QList<Case> cases = {
      {{2, 5}, 0},  {{8, 5}, 1},   {{12, 5}, 1},  {{19, 5}, 2}, {{50, 5}, 2},  // right of the line: its end
      {{-5, 25}, 3}, {{18, 25}, 5}, {{3, 100}, 3}, {{3, 15}, 0},              // just above line two: line one
  };
  for (const Case& c : cases) EXPECT_EQ(caretIndexAt(boxes, c.point), c.caret) << c.point.x() << "," << c.point.y();
  EXPECT_EQ(caretIndexAt({}, QPointF(1, 1)), 0);
}

TEST(SelectionGeometry, RectanglesJoinEachLine) {
  const QList<QRectF> boxes = {QRectF(0, 0, 10, 12), QRectF(10, 0, 10, 12), QRectF(), QRectF(0, 20, 10, 12),
                               QRectF(10, 20, 10, 12)};
  // The end index is exclusive. The empty box at index 2 lies inside the range but must neither
  // add a rectangle nor stretch one.
  EXPECT_EQ(selectionRects(boxes, 0, 5), (QList<QRectF>{QRectF(0, 0, 20, 12), QRectF(0, 20, 20, 12)}));
  EXPECT_EQ(selectionRects(boxes, 1, 4), (QList<QRectF>{QRectF(10, 0, 10, 12), QRectF(0, 20, 10, 12)}));
  // Indexes outside the text are cut to it: 100 acts as 5 here, and the range from -4 to 0 below
  // holds no character.
  EXPECT_EQ(selectionRects(boxes, 3, 100), (QList<QRectF>{QRectF(0, 20, 20, 12)}));
  EXPECT_TRUE(selectionRects(boxes, 2, 2).isEmpty());
  EXPECT_TRUE(selectionRects(boxes, -4, 0).isEmpty());
}

TEST(RenderSizes, FollowZoomAndPixelRatioWithinTheCap) {
  struct Case {
    QSizeF points;
    double zoom, dpr;
    qint64 cap;
    QSize pixels;
  };
  // The capped row asks for 9600 x 12800 = 122,880,000 pixels. Both sides shrink by the square
  // root of 1,200,000 / 122,880,000, about 0.0988, which gives 948.7 x 1264.9 before rounding. In
  // the last row 0.06 x 0.08 is raised to one pixel a side, so no size is empty.
  const QList<Case> cases = {
      {{600, 800}, 1, 1, 16'000'000, {600, 800}},
      {{600, 800}, 0.5, 2, 16'000'000, {600, 800}},
      {{612, 792}, 1.25, 1, 16'000'000, {765, 990}},
      {{600, 800}, 8, 2, 1'200'000, {949, 1265}},  // capped, shape kept
      {{600, 800}, 0.0001, 1, 16'000'000, {1, 1}},
  };
  for (const Case& c : cases) {
    const QSize px = renderPixelSize(c.points, c.zoom, c.dpr, c.cap);
    EXPECT_EQ(px, c.pixels) << c.zoom << " " << c.dpr;
    // Rounding a side up can pass the cap slightly: 949 x 1265 is 1,200,485. The sum of both sides
    // is enough slack for that.
    EXPECT_LE(qint64(px.width()) * px.height(), std::max<qint64>(c.cap, 1) + px.width() + px.height());
  }
}

// ARGB32 takes four bytes a pixel, so a 100 x 100 image holds 40,000 bytes, the unit of the
// budgets below.
QImage imageOf(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::white);
  return image;
}

TEST(PageImageCache, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
  const qint64 one = imageOf(100, 100).sizeInBytes();
  PageImageCache cache(3 * one);
  for (int page = 0; page < 50; ++page) {
    cache.insert(page, imageOf(100, 100));
    // Checked after each insertion, because the cache has to trim within insert and not at some
    // later call.
    EXPECT_LE(cache.bytes(), cache.budget());
  }
  EXPECT_EQ(cache.count(), 3);
  EXPECT_TRUE(cache.contains(49) && cache.contains(48) && cache.contains(47));

  // Using an image keeps it: page 47 survives the next insertion, 48 goes.
  EXPECT_FALSE(cache.image(47).isNull());
  // The contains calls above asked for 49 first and 47 last, yet 48 is the one to go. Only image
  // counts as a use; contains leaves the order alone.
  cache.insert(50, imageOf(100, 100));
  EXPECT_TRUE(cache.contains(47));
  EXPECT_FALSE(cache.contains(48));

  // A new size of a page replaces the old one rather than adding to it.
  cache.insert(50, imageOf(50, 50));
  EXPECT_TRUE(cache.hasSize(50, QSize(50, 50)));
  EXPECT_FALSE(cache.hasSize(50, QSize(100, 100)));
  EXPECT_EQ(cache.bytes(), 2 * one + imageOf(50, 50).sizeInBytes());
}

TEST(PageImageCache, PinnedPagesStayAndShrinkingTheBudgetTrims) {
  const qint64 one = imageOf(100, 100).sizeInBytes();
  PageImageCache cache(2 * one);
  // Pages can be pinned before they have an image; the pin then covers the later insertion.
  cache.setPinned({0, 1});
  cache.insert(0, imageOf(100, 100));
  cache.insert(1, imageOf(100, 100));
  cache.insert(2, imageOf(100, 100));  // over budget, and only 2 may go
  EXPECT_TRUE(cache.contains(0) && cache.contains(1));
  EXPECT_FALSE(cache.contains(2));

  cache.setPinned({});
  // Lowering the budget trims at once, without waiting for an insertion. The pins have to go
  // first, since both remaining pages were pinned and could not be dropped.
  cache.setBudget(one);
  EXPECT_EQ(cache.count(), 1);
  EXPECT_LE(cache.bytes(), one);
  // 160,000 bytes against a budget of 40,000: dropping the older page is not enough, so the new
  // image goes as well and the cache ends up empty.
  cache.insert(3, imageOf(200, 200));  // larger than the whole budget, not pinned
  EXPECT_EQ(cache.count(), 0);
  EXPECT_EQ(cache.bytes(), 0);
}

TEST(PageImageCache, EveryImageItLetsGoOfIsHandedToTheRelease) {
  const qint64 one = imageOf(100, 100).sizeInBytes();
  PageImageCache cache(2 * one);
  // Copies of a QImage that share their pixels share the cache key, so the key shows which image
  // was handed over even after moves.
  QList<qint64> released;  // cache keys of the images handed over
  cache.setRelease([&](QImage image) { released.append(image.cacheKey()); });
  QHash<int, qint64> keys;
  const auto put = [&](int page, QImage image) {
    // The key has to be read before the move on the next line leaves the image empty.
    keys.insert(page, image.cacheKey());
    cache.insert(page, std::move(image));
  };
  put(0, imageOf(100, 100));
  put(1, imageOf(100, 100));
  EXPECT_TRUE(released.isEmpty());
  put(2, imageOf(100, 100));  // over budget: page 0, the least recently used, goes
  EXPECT_EQ(released, QList<qint64>{keys[0]});
  // The next put overwrites keys[1], so the key of the image about to be replaced is saved first.
  const qint64 oldOne = keys[1];
  put(1, imageOf(50, 50));  // a new size replaces the old image
  EXPECT_EQ(released, (QList<qint64>{keys[0], oldOne}));
  cache.remove(2);
  EXPECT_EQ(released.size(), 3);
  EXPECT_EQ(released.last(), keys[2]);
  cache.clear();
  EXPECT_EQ(released.size(), 4);
  EXPECT_EQ(released.last(), keys[1]);
  EXPECT_EQ(cache.count(), 0);
  EXPECT_EQ(cache.bytes(), 0);
}

TEST(SearchRules, MatchesAreCaseBlindWithoutOverlapsAndBoxed) {
  const QString text = QStringLiteral("Abab\nABA");
  QList<QRectF> boxes;
  // Boxes sit at ten times the character index, so expected bounds can be read off the indexes:
  // characters 5 to 7 span x from 50 to 80.
  for (int i = 0; i < text.size(); ++i) boxes.append(text[i] == QLatin1Char('\n') ? QRectF() : QRectF(i * 10, 0, 10, 12));
  const QList<PdfTextMatch> found = findPageMatches(3, text, boxes, QStringLiteral("aba"));
  ASSERT_EQ(found.size(), 2);
  EXPECT_EQ(found[0], (PdfTextMatch{3, 0, 3, QRectF(0, 0, 30, 12)}));  // "Aba", not the overlapping "bab"
  EXPECT_EQ(found[1], (PdfTextMatch{3, 5, 8, QRectF(50, 0, 30, 12)}));
  // A match may run across a line break. The boxes at 30 and 50 are united to x from 30 to 60, and
  // the empty box of the break adds nothing.
  EXPECT_EQ(findPageMatches(0, text, boxes, QStringLiteral("b\na")).value(0).bounds, QRectF(30, 0, 30, 12));
  EXPECT_TRUE(findPageMatches(0, text, boxes, QStringLiteral("abc")).isEmpty());
  EXPECT_TRUE(findPageMatches(0, QString(), {}, QStringLiteral("a")).isEmpty());
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

TEST(ZoomKeys, PlusEqualsAndMinusWithControlWhateverShiftOrKeypad) {
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  // Control is required, Shift and the keypad flag are ignored, and Alt cancels the step. No value
  // means the key is not a zoom key, which differs from a step of zero.
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<int> step;
  } cases[] = {
      {Qt::Key_Plus, ctrl, 1},
      {Qt::Key_Plus, ctrl | Qt::ShiftModifier, 1},  // "+" typed as Shift and "="
      {Qt::Key_Plus, ctrl | Qt::KeypadModifier, 1},
      {Qt::Key_Equal, ctrl, 1},
      {Qt::Key_Minus, ctrl, -1},
      {Qt::Key_Minus, ctrl | Qt::KeypadModifier, -1},
      {Qt::Key_Underscore, ctrl | Qt::ShiftModifier, -1},
      {Qt::Key_Plus, Qt::NoModifier, std::nullopt},
      {Qt::Key_Equal, Qt::ShiftModifier, std::nullopt},
      {Qt::Key_Plus, ctrl | Qt::AltModifier, std::nullopt},
      {Qt::Key_0, ctrl, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zoomKeyStep(c.key, c.modifiers), c.step) << "key " << c.key << " modifiers " << int(c.modifiers);
  }
}

}  // namespace
}  // namespace zarn
