// The overlay model and the editor's state without views: bounds, painting, history,
// gestures, edits of existing text and the pure rules around them.
#include "features/editor/domain/editor_state.h"
#include "features/editor/domain/overlay_frame.h"
#include "features/editor/domain/overlays.h"
#include "features/editor/domain/picture_decoding.h"
#include "features/editor/domain/signature_drawing.h"
#include "features/editor/signature_store.h"

#include "core/platform/preferences_memory.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <functional>

namespace zarn::editor {
namespace {

// Overlay coordinates are fractions of the page, so on this canvas 0.1 means 60 px across but 80
// px down. Pixel figures in the gesture and bounds tests are converted with these two numbers;
// another size here would shift what those tests expect.
const QSizeF kCanvas(600, 800);

// The opaque white ground lets nonWhite() count what the overlays left behind. The default size
// matches kCanvas, so a fraction lands on the same pixel in a painted image as in a bounds check.
QImage paint(const QList<PageOverlay>& overlays, QSize size = {600, 800}) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  paintOverlays(p, QSizeF(size), overlays);
  return image;
}

// Compares for exact white, so a faint antialiased edge pixel counts as much as a solid one. Zero
// therefore means that nothing visible was drawn, not merely that little was.
int nonWhite(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ++n;
  return n;
}

// The rectangle is given as left, top, right, bottom in page fractions, not as a width and height:
// {0.1, 0.2, 0.5, 0.6} is 0.4 wide and 0.4 high.
PageOverlay box(OverlayKind kind, EdgeRect r) {
  PageOverlay o(kind);
  o.rect = r;
  return o;
}

PageOverlay points(OverlayKind kind, QList<QPointF> pts) {
  PageOverlay o(kind);
  o.points = pts;
  return o;
}

// An id names the overlay rather than one object in memory: copies share it, and lookups such as
// the removal by id further down depend on that. The geometry must not be shared, or an edit of a
// copy would reach into the original.
TEST(OverlayModel, CopiesKeepTheIdAndOwnTheirPointsAndEveryOverlayGetsANewId) {
  PageOverlay a = points(OverlayKind::ink, {{0.1, 0.1}, {0.2, 0.2}});
  PageOverlay b(OverlayKind::ink);
  EXPECT_NE(a.id, b.id);
  PageOverlay copy = a;
  EXPECT_EQ(copy.id, a.id);
  copy.points.append({0.3, 0.3});
  // Moves the copy after its list has already grown, so both kinds of change are covered. Its
  // first point goes from 0.1 to 0.6, while the original must still have two points and start at
  // 0.1.
  copy.translate({0.5, 0});
  EXPECT_EQ(a.points.size(), 2);
  EXPECT_DOUBLE_EQ(a.points[0].x(), 0.1);
  EXPECT_DOUBLE_EQ(copy.points[0].x(), 0.6);
}

TEST(OverlayModel, BoundsFollowTheKindsGroup) {
  // Box kinds: the rectangle scaled.
  EXPECT_EQ(overlayBounds(box(OverlayKind::rect, {0.1, 0.2, 0.5, 0.6}), kCanvas), QRectF(60, 160, 240, 320));
  // Point kinds: the points' box grown by twice the stroke; none without points.
  PageOverlay ink = points(OverlayKind::ink, {{0.1, 0.1}, {0.5, 0.25}});
  // The stroke is a fraction of the page width: 0.01 of 600 is 6 px, and twice that gives the 12
  // px added on all four sides. The points themselves span (60, 80) to (300, 200).
  ink.strokeWidth = 0.01;
  EXPECT_EQ(overlayBounds(ink, kCanvas), QRectF(QPointF(60 - 12, 80 - 12), QPointF(300 + 12, 200 + 12)));
  EXPECT_EQ(overlayBounds(PageOverlay(OverlayKind::arrow), kCanvas), QRectF());
  // Text kinds: anchored at the corner; stamps and notes padded by 1.2 % of the width.
  PageOverlay text(OverlayKind::text);
  text.rect = {0.25, 0.5, 0.9, 0.9};  // right and bottom are not used
  text.text = QStringLiteral("Hello");
  // The width depends on the font in use, so it is held to a loose lower limit. The height follows
  // from font size and line spacing alone: 0.026 x 800 x 1.15 = 23.92 px for a single line.
  const QRectF t = overlayBounds(text, kCanvas);
  EXPECT_DOUBLE_EQ(t.left(), 150);
  EXPECT_DOUBLE_EQ(t.top(), 400);
  EXPECT_GT(t.width(), 20);
  EXPECT_NEAR(t.height(), 0.026 * 800 * 1.15, 0.01);
  // The stamp is a copy that differs in kind alone, so the difference in height is purely its
  // padding: 2 x 0.012 x 600 = 14.4 px on top of the 23.92.
  PageOverlay stamp = text;
  stamp.kind = OverlayKind::stamp;
  const QRectF s = overlayBounds(stamp, kCanvas);
  EXPECT_NEAR(s.height(), t.height() + 2 * 0.012 * 600, 0.01);
}

TEST(OverlayModel, TextWrapsAtItsBoxAndNeverGoesBelowOnePixel) {
  PageOverlay text(OverlayKind::text);
  text.text = QStringLiteral("one two three four five six seven eight nine ten");
  // A box width above zero is a fraction of the page width, here 60 px, and sets where lines
  // break. Zero, used further down, means automatic wrapping, which depends on the distance from
  // the left edge to the page's right side.
  text.boxWidth = 0.1;
  const OverlayText laid = layoutOverlayText(text, kCanvas);
  EXPECT_LE(laid.width, 60.0 + 1e-9);
  // Three bare font heights are 62.4 px, so passing this takes more than two lines at any ordinary
  // spacing. An exact count would depend on the font.
  EXPECT_GT(laid.height, 3 * 0.026 * 800);  // several lines
  text.boxWidth = 0;
  text.rect.left = 1.0;  // at the right edge the automatic width would be negative
  EXPECT_DOUBLE_EQ(layoutOverlayText(text, kCanvas).maxWidth, 1.0);
}

TEST(OverlayModel, PaintingFollowsEachKindsRules) {
  // A redact box is black whatever its colour.
  PageOverlay redact = box(OverlayKind::redact, {0.1, 0.1, 0.2, 0.2});
  // Colours are ARGB, so this is opaque red. The sampled pixel (90, 120) is the centre of a box
  // that covers 60 to 120 across and 80 to 160 down, well away from antialiased edges.
  redact.color = 0xFFFF0000;
  EXPECT_EQ(paint({redact}).pixel(90, 120), qRgb(0, 0, 0));
  // One ink point is a dot; one line point is nothing; empty texts paint nothing at all.
  EXPECT_GT(nonWhite(paint({points(OverlayKind::ink, {{0.5, 0.5}})})), 0);
  EXPECT_EQ(nonWhite(paint({points(OverlayKind::line, {{0.5, 0.5}})})), 0);
  // These kinds take their size from their text. With no text, not even the padding or background
  // of a stamp or note may appear, which is why the count has to be exactly zero.
  for (OverlayKind kind : {OverlayKind::text, OverlayKind::stamp, OverlayKind::note}) {
    EXPECT_EQ(nonWhite(paint({box(kind, {0.3, 0.3, 0.3, 0.3})})), 0) << int(kind);
  }
  // A highlight darkens what lies under it (multiply) instead of covering it.
  QImage page(600, 800, QImage::Format_ARGB32_Premultiplied);
  page.fill(qRgb(0, 0, 255));
  {
    // The inner scope ends the painter before the page's pixels are read. On pure blue the blend
    // mode is easy to tell: multiplying leaves red at 0 and can only lower blue, while a covering
    // yellow would lift red.
    QPainter p(&page);
    PageOverlay mark = box(OverlayKind::highlight, {0, 0, 1, 1});
    mark.color = kHighlightYellow;
    paintOverlays(p, kCanvas, {mark});
  }
  EXPECT_LT(qRed(page.pixel(10, 10)), 20);    // a plain yellow fill would have raised red
  EXPECT_LT(qBlue(page.pixel(10, 10)), 200);  // and the blue is darkened
}

TEST(OverlayModel, PaintingTheSameListTwiceGivesTheSamePictureAndChangesNoOverlay) {
  PageOverlay note(OverlayKind::note);
  note.rect = {0.2, 0.2, 0.2, 0.2};
  note.text = QStringLiteral("Call back");
  PageOverlay arrow = points(OverlayKind::arrow, {{0.1, 0.7}, {0.6, 0.8}});
  const QList<PageOverlay> list = {note, arrow, box(OverlayKind::ellipse, {0.5, 0.1, 0.9, 0.3})};
  // Kept to compare the overlays after two paintings. Repainting happens often on a screen, so
  // painting may neither depend on what an earlier call left behind nor write anything back into
  // the list.
  const QList<PageOverlay> before = list;
  EXPECT_EQ(paint(list), paint(list));
  EXPECT_TRUE(sameOverlays(list, before));
}

// Every kind, stepped down the whole page in small steps, so that wherever the bands of
// an image end some overlays of each kind stop just short of the edge or just cross it;
// translucent and multiplied colours show anything painted twice or left out.
QList<PageOverlay> everyKindDownThePage() {
  // Both the picture and half of the overlay colours are translucent. An opaque pixel painted
  // twice looks the same as one painted once, but a translucent one comes out darker or denser, so
  // a band overlap becomes visible.
  QImage picture(40, 30, QImage::Format_ARGB32);
  picture.fill(QColor(20, 160, 90, 200));
  QList<PageOverlay> list;
  int n = 0;
  // The first row lies wholly above the page (-0.02 to -0.009) and the second crosses its top edge
  // (-0.0063 to 0.0087). The step is about 11 px on an 800 px page. There are 73 rows, each
  // holding one overlay of each kind, so the nth overlay of a kind belongs to row n, counted from
  // zero.
  for (double y = -0.02; y < 0.97; y += 0.0137, ++n) {
    for (int k = 0; k <= int(OverlayKind::note); ++k) {
      const OverlayKind kind = OverlayKind(k);
      const double x = 0.02 + 0.074 * k;
      // The remainders by 5, 3 and 4 used for height, fill, stroke and font size repeat together
      // only after 60 rows. The loop runs for 73, so all their combinations occur somewhere down
      // the page.
      PageOverlay o = box(kind, {x, y, x + 0.06, y + 0.011 + 0.004 * (n % 5)});
      o.color = n % 2 ? 0x802060E0u : 0xFFE03020u;
      o.filled = n % 3 == 0;
      o.strokeWidth = 0.002 + 0.003 * (n % 3);
      if (kind == OverlayKind::image) o.image = picture;
      if (isPointKind(kind)) {
        // Ink keeps all three points, while the other point kinds are cut down to a start and an
        // end. Every fourth ink stroke is then reduced to a single point, to include the dot,
        // which is painted by a rule of its own.
        o.points = {{x, y}, {x + 0.02, y + 0.012}, {x + 0.05, y - 0.004}};
        if (kind != OverlayKind::ink) o.points = {o.points.first(), o.points.last()};
        if (kind == OverlayKind::ink && n % 4 == 0) o.points = {{x, y}};
      }
      if (isTextKind(kind)) {
        // Even rows have two lines whose letters reach below the baseline, and odd rows have one.
        // Letters that hang low are the ones most easily cut off where a band ends.
        o.text = n % 2 ? QStringLiteral("Tag %1").arg(n) : QStringLiteral("jg %1\nQy").arg(n);
        o.fontSize = 0.01 + 0.002 * (n % 4);
      }
      list.append(o);
    }
  }
  return list;
}

// Calls the two overloads of paintOverlays: one draws through a painter that sees the whole image,
// the other is handed the image and works in bands. The results must match pixel for pixel, so a
// seam of a single shade counts as a failure.
TEST(OverlayModel, PaintingAnImageInBandsGivesThePixelsOfOnePainter) {
  const QList<PageOverlay> list = everyKindDownThePage();
  const struct {
    QSize pixels;
    double ratio;
  } rows[] = {{{600, 800}, 1.0}, {{900, 1165}, 1.0}, {{1200, 1600}, 2.0}, {{750, 1001}, 1.25}, {{500, 130}, 1.0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.pixels.width()) + "x" + std::to_string(r.pixels.height()) + " at " +
                 std::to_string(r.ratio));
    // Overlays are laid out in logical units, so the pixel size is divided by the device ratio.
    // 1200 x 1600 at 2.0 becomes 600 x 800, while 750 x 1001 at 1.25 becomes 600 x 800.8, a page
    // whose height is not a whole number.
    const QSizeF size = QSizeF(r.pixels) / r.ratio;
    QImage one(r.pixels, QImage::Format_ARGB32_Premultiplied);
    one.setDevicePixelRatio(r.ratio);
    one.fill(Qt::white);
    {
      QPainter p(&one);
      paintOverlays(p, size, list);
    }
    QImage banded(r.pixels, QImage::Format_ARGB32_Premultiplied);
    banded.setDevicePixelRatio(r.ratio);
    banded.fill(Qt::white);
    paintOverlays(banded, size, list);
    int differing = 0;
    for (int y = 0; y < one.height(); ++y)
      for (int x = 0; x < one.width(); ++x) differing += one.pixel(x, y) != banded.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // Two blank images would also agree, so at least a tenth of the pixels must carry paint: more
    // than 48,000 of the 480,000 in the 600 x 800 row.
    EXPECT_GT(nonWhite(banded), r.pixels.width() * r.pixels.height() / 10);
  }
}

// The canvas's kept frame after each edit of a table, beside the page and the overlays
// painted afresh by one painter. Each edit is also checked to have been painted again in
// part only (so the kept pixels are what is compared) and to show.
TEST(OverlayModel, AKeptFrameRepaintsEachEditAndGivesThePixelsOfAFreshOne) {
  // The page picture is deliberately not the size of the frame, so it has to be scaled on its way
  // in. That makes a partial repaint harder to get right, because a patch scaled on its own must
  // meet the kept pixels exactly.
  QImage page(700, 900, QImage::Format_ARGB32_Premultiplied);
  page.fill(QColor(250, 248, 240));
  {
    QPainter p(&page);
    // Dark bars of varying length stand in for lines of text: the one at y = 40 is 560 - 80 = 480
    // px long. Without such detail a patch of page drawn a pixel out of place would go unnoticed.
    for (int y = 40; y < 880; y += 23) p.fillRect(60, y, 560 - (y * 7) % 200, 9, QColor(60, 60, 70));
  }
  // The count starts at zero and goes down only on overlays of the wanted kind, because the kind
  // is tested first. ADD_FAILURE does not stop the test, so something must still be returned; the
  // first item serves, which requires a list that is not empty.
  const auto find = [](QList<PageOverlay>& list, OverlayKind kind, int nth) -> PageOverlay& {
    for (PageOverlay& o : list)
      if (o.kind == kind && nth-- == 0) return o;
    ADD_FAILURE() << "no such overlay";
    return list.first();
  };
  // The edits build on one another: the same list runs through the whole table, so each update
  // starts from the frame left by the one before. An error in the kept pixels would carry forward
  // into later rows.
  const struct {
    const char* what;
    std::function<void(QList<PageOverlay>&)> edit;
  } edits[] = {
      {"a note dragged a few pixels", [&](auto& l) { find(l, OverlayKind::note, 20).translate({0.006, 0.004}); }},
      {"a stamp moved by a third of a pixel", [&](auto& l) { find(l, OverlayKind::stamp, 30).translate({0.0006, 0}); }},
      {"a text given new words", [&](auto& l) { find(l, OverlayKind::text, 12).text = QStringLiteral("Hello Zarn"); }},
      {"a text made larger", [&](auto& l) { find(l, OverlayKind::text, 13).fontSize *= 1.6; }},
      {"a text made bold", [&](auto& l) { find(l, OverlayKind::text, 14).bold = true; }},
      {"a rectangle recoloured", [&](auto& l) { find(l, OverlayKind::rect, 40).color = 0xFF10A040u; }},
      {"an ellipse filled or emptied", [&](auto& l) {
         PageOverlay& o = find(l, OverlayKind::ellipse, 7);
         o.filled = !o.filled;
       }},
      {"an ink stroke thickened", [&](auto& l) { find(l, OverlayKind::ink, 9).strokeWidth = 0.012; }},
      {"an arrow's head moved", [&](auto& l) { find(l, OverlayKind::arrow, 3).points.last() += QPointF(0.03, 0.02); }},
      {"a highlight widened", [&](auto& l) { find(l, OverlayKind::highlight, 22).rect.right += 0.05; }},
      {"a picture replaced", [&](auto& l) {
         QImage other(40, 30, QImage::Format_ARGB32);
         other.fill(QColor(200, 40, 40));
         find(l, OverlayKind::image, 5).image = other;
       }},
      {"a redaction removed", [&](auto& l) {
         // The id is copied out before anything is removed. removeIf moves the remaining items
         // within the list, so a reference to the found overlay could not be relied on while it
         // runs.
         const qint64 id = find(l, OverlayKind::redact, 18).id;
         l.removeIf([id](const PageOverlay& o) { return o.id == id; });
       }},
      {"an ink stroke added on top", [&](auto& l) {
         // The list is painted from front to back, so an appended overlay lies over all the
         // others. Its translucent colour makes the result depend on what is already underneath.
         PageOverlay ink = points(OverlayKind::ink, {{0.3, 0.5}, {0.35, 0.53}, {0.4, 0.49}});
         ink.strokeWidth = 0.008;
         ink.color = 0xA00000FFu;
         l.append(ink);
       }},
      {"a line added under the others", [&](auto& l) {
         // Prepending shifts every other overlay by one place without changing any of them. The
         // frame is still expected to repaint in part only, so it may not match old and new
         // overlays simply by their position.
         PageOverlay line = points(OverlayKind::line, {{0.05, 0.2}, {0.3, 0.22}});
         line.color = 0xFFFF8000u;
         l.prepend(line);
       }},
  };
  // The pixels of the frame that differ from the page and overlays painted afresh.
  const auto differingFromFresh = [](const QImage& shown, QSizeF size, const QImage& under,
                                     const QList<PageOverlay>& list) {
    // Builds the reference with the frame's own pixel size and device ratio, so the two can be
    // compared without scaling. The order matters: white, then the page, then the overlays. With a
    // null page the second step draws nothing and white remains.
    QImage fresh(shown.size(), QImage::Format_ARGB32_Premultiplied);
    fresh.setDevicePixelRatio(shown.devicePixelRatio());
    fresh.fill(Qt::white);
    {
      QPainter p(&fresh);
      // These hints affect how the page picture is scaled. They must agree with the way the frame
      // draws it, or the whole page would differ slightly even where no overlay is.
      p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
      p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
      p.drawImage(QRectF(QPointF(0, 0), size), under);
      paintOverlays(p, size, list);
    }
    int differing = 0;
    for (int y = 0; y < fresh.height(); ++y)
      for (int x = 0; x < fresh.width(); ++x) differing += fresh.pixel(x, y) != shown.pixel(x, y);
    return differing;
  };
  // With the page kept apart (as at usual zooms) and without (as at deep ones).
  for (const auto& [ratio, pagePixels] : {std::pair{1.0, OverlayFrame::kDefaultPagePixels}, {1.25, OverlayFrame::kDefaultPagePixels},
                                          {1.0, qint64(0)}, {1.25, qint64(0)}}) {
    SCOPED_TRACE("at " + std::to_string(ratio) + (pagePixels ? ", page kept" : ", frame only"));
    // The height gives 777 px at ratio 1 but 971.25 at 1.25, so the second case also covers a page
    // that ends partway through a pixel.
    QSizeF size(600, 777);
    QList<PageOverlay> list = everyKindDownThePage();
    OverlayFrame frame(pagePixels);
    frame.update(size, ratio, page, list);
    EXPECT_EQ(differingFromFresh(frame.image(), size, page, list), 0);
    for (const auto& e : edits) {
      SCOPED_TRACE(e.what);
      // A deep copy, because the frame goes on painting into its own image. The old pixels are
      // needed afterwards to show that the edit changed something.
      const QImage before = frame.image().copy();
      e.edit(list);
      frame.update(size, ratio, page, list);
      EXPECT_EQ(differingFromFresh(frame.image(), size, page, list), 0);
      int changed = 0;
      for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) changed += before.pixel(x, y) != frame.image().pixel(x, y);
      // The equality above would also hold for an edit that cannot be seen or for a frame that
      // always repaints everything. These three checks rule that out: some pixels changed, the
      // repainted region is not empty, and it is smaller than the whole frame.
      EXPECT_GT(changed, 0);
      EXPECT_FALSE(frame.lastRepainted().isEmpty());
      EXPECT_NE(frame.lastRepainted(), QRegion(frame.image().rect()));
    }
    // Nothing changed: nothing painted; another page or a zoom step: painted whole.
    frame.update(size, ratio, page, list);
    EXPECT_TRUE(frame.lastRepainted().isEmpty());
    // The new page has the same size as the old one, so size alone cannot tell the frame that its
    // kept pixels are out of date. It must notice that the picture is another one and start over.
    QImage otherPage = page.copy();
    otherPage.fill(Qt::white);
    frame.update(size, ratio, otherPage, list);
    EXPECT_EQ(frame.lastRepainted(), QRegion(frame.image().rect()));
    EXPECT_EQ(differingFromFresh(frame.image(), size, otherPage, list), 0);
    // Grows the page from 600 x 777 to 660 x 854.7. Kept pixels are of no use at another scale, so
    // the whole frame is expected to be painted again.
    size *= 1.1;
    frame.update(size, ratio, otherPage, list);
    EXPECT_EQ(frame.lastRepainted(), QRegion(frame.image().rect()));
    EXPECT_EQ(differingFromFresh(frame.image(), size, otherPage, list), 0);
    frame.update(size, ratio, QImage(), list);
    EXPECT_EQ(differingFromFresh(frame.image(), size, QImage(), list), 0);
  }
}

// Two hundred overlays of every kind crowded over a small canvas, so that what a dragged
// one reaches cuts across many others.
TEST(OverlayModel, AKeptFrameOfACrowdedPageGivesThePixelsOfAFreshOneWhileAnOverlayIsDragged) {
  QImage picture(48, 32, QImage::Format_ARGB32);
  picture.fill(QColor(40, 150, 90));
  QList<PageOverlay> list;
  for (int i = 0; i < 200; ++i) {
    PageOverlay o(OverlayKind(i % 13));
    // 37 and 53 share no factor with 100, so the first hundred overlays take a hundred different
    // steps across and down. The second hundred fall on the same places, but with other kinds,
    // since 100 is not a multiple of 13.
    const double x = 0.04 + 0.8 * ((i * 37) % 100) / 100.0;
    const double y = 0.04 + 0.86 * ((i * 53) % 100) / 100.0;
    o.rect = {x, y, x + 0.1, y + 0.04};
    // All kinds receive the zigzag of twelve points, although only the point kinds use it. Ink
    // keeps it whole; the line below cuts the others to their first and last point.
    for (int k = 0; k < 12; ++k) o.points.append(QPointF(x + k * 0.008, y + 0.01 * ((k % 4) - 2)));
    if (isPointKind(o.kind) && o.kind != OverlayKind::ink) o.points = {o.points.first(), o.points.last()};
    o.text = QStringLiteral("Note %1").arg(i);
    o.fontSize = 0.014;
    o.color = i % 3 ? 0xFF2040C0u : 0xB0E02020u;
    if (o.kind == OverlayKind::image) o.image = picture;
    list.append(o);
  }
  for (const qint64 pagePixels : {OverlayFrame::kDefaultPagePixels, qint64(0)}) {
    SCOPED_TRACE(pagePixels ? "page kept" : "frame only");
    const QSizeF size(370, 479);
    OverlayFrame frame(pagePixels);
    frame.update(size, 1.0, QImage(), list);
    for (int step = 0; step < 12; ++step) {
      // Item 93 is of kind 2, as 93 = 7 x 13 + 2, and has many overlays both under and over it. A
      // step is 3.33 px across and 2.16 px down, so its edges fall on different parts of a pixel
      // each time; twelve steps add up to about 40 by 26 px.
      list[2 + 13 * 7].translate({0.009, 0.0045});
      frame.update(size, 1.0, QImage(), list);
      EXPECT_NE(frame.lastRepainted(), QRegion(frame.image().rect()));
      QImage fresh(frame.image().size(), QImage::Format_ARGB32_Premultiplied);
      fresh.fill(Qt::white);
      {
        QPainter p(&fresh);
        paintOverlays(p, size, list);
      }
      int differing = 0;
      for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x) differing += fresh.pixel(x, y) != frame.image().pixel(x, y);
      EXPECT_EQ(differing, 0) << "after step " << step;
    }
  }
}

// --- State: history, gestures and deletion

EditorState fivePages() {
  EditorState s;
  s.pageCount = 5;
  // The sizes are filled in by hand, one for each page, in place of a loaded document. That is all
  // the history and gesture tests need, since they never render anything.
  s.pageSizes = QList<QSizeF>(5, QSizeF(595, 842));
  return s;
}

// Plays a complete gesture with a stop halfway, so handlers that work from one position to the
// next see more than one update. The gesture must be closed with onPanEnd, as in the tests that
// call the handlers one by one.
void drag(EditorState& s, QPointF from, QPointF to) {
  s.onPanStart(from, kCanvas);
  s.onPanUpdate((from + to) / 2, kCanvas);
  s.onPanUpdate(to, kCanvas);
  s.onPanEnd();
}

TEST(EditorHistory, SixtyOneChangesLeaveSixtyStepsAndUndoingAllClearsTheChangedFlag) {
  EditorState s = fivePages();
  s.selectTool(EditorTool::rect);
  for (int i = 0; i < 61; ++i) {
    // A finished rectangle stays selected, and the next drag starts inside it: the second begins
    // at (11, 10), within 10 to 40 by 10 to 60. Without this reset it would move the first
    // rectangle instead of drawing another.
    s.selectedId.reset();
    drag(s, QPointF(10 + i, 10), QPointF(40 + i, 60));
  }
  EXPECT_EQ(s.items().size(), 61);
  EXPECT_EQ(s.undoCount(), kMaxUndoSteps);
  EXPECT_TRUE(s.dirty);
  // undoAction() returns false once the page has no more steps, which ends the loop. Sixty steps
  // are taken back, so of the 61 rectangles the first one stays.
  while (s.undoAction()) {
  }
  EXPECT_EQ(s.items().size(), 1);  // the oldest step was dropped
  EXPECT_TRUE(s.dirty);
  s.selectedId = s.items().first().id;
  // Deleting is a change too, yet it clears the flag: after a deletion or an undo, the flag tells
  // whether any overlay is left to save. The undo that follows brings the rectangle back and sets
  // the flag again.
  s.deleteSelected();
  EXPECT_FALSE(s.dirty);
  EXPECT_TRUE(s.undoAction());
  EXPECT_TRUE(s.dirty);
}

TEST(EditorHistory, HistoryIsPerPageAndAnyNewChangeEmptiesTheRedoList) {
  EditorState s = fivePages();
  // Ink is used because its strokes are never selected, so the same drag can be repeated and draws
  // a new stroke each time.
  s.selectTool(EditorTool::ink);
  drag(s, {10, 10}, {100, 100});
  s.goToPage(2);
  drag(s, {10, 10}, {100, 100});
  EXPECT_TRUE(s.undoAction());
  EXPECT_EQ(s.redoCount(), 1);
  EXPECT_FALSE(s.undoAction());  // page 2 has no more history
  EXPECT_TRUE(s.dirty);          // page 1 still has its stroke
  s.goToPage(1);
  EXPECT_EQ(s.undoCount(), 1);
  s.goToPage(2);
  drag(s, {10, 10}, {200, 100});
  EXPECT_EQ(s.redoCount(), 0);
  s.goToPage(1);
  // With page 1 emptied, page 2 still holds a stroke. The changed flag covers the whole document,
  // so it may fall only after the last undo on page 2.
  s.undoAction();
  s.goToPage(2);
  s.undoAction();
  EXPECT_FALSE(s.dirty);
}

TEST(EditorGestures, DragsThatBarelyMoveDrawNothing) {
  struct Case {
    EditorTool tool;
    QPointF to;  // from (300, 400), in pixels of a 600 x 800 box
    bool kept;
  };
  // For boxes one side of 0.005 is enough, even when the other is zero: the highlight is 4 of 800
  // px high and has no width. Lines and arrows go by length, with the limit somewhere between 5 px
  // (0.0083) and 7 px (0.0117).
  const Case cases[] = {
      {EditorTool::rect, {302, 402}, false},   // 0.0033 x 0.0025
      {EditorTool::rect, {303, 400}, true},    // 0.005 wide
      {EditorTool::line, {305, 400}, false},   // 0.0083 long
      {EditorTool::arrow, {307, 400}, true},   // 0.0117 long
      {EditorTool::highlight, {300, 404}, true},
  };
  for (const Case& c : cases) {
    EditorState s = fivePages();
    s.selectTool(c.tool);
    s.onPanStart({300, 400}, kCanvas);
    s.onPanUpdate(c.to, kCanvas);
    s.onPanEnd();
    EXPECT_EQ(s.items().size(), c.kept ? 1 : 0) << name(c.tool).toStdString();
    EXPECT_EQ(s.dirty, c.kept) << name(c.tool).toStdString();
  }
  EditorState s = fivePages();
  s.selectTool(EditorTool::ink);
  s.onPanStart({300, 400}, kCanvas);
  s.onPanEnd();
  EXPECT_TRUE(s.items().isEmpty());  // one point is no stroke
}

TEST(EditorGestures, ADrawnShapeIsSelectedSoTheNextDragMovesOrResizesIt) {
  EditorState s = fivePages();
  s.selectTool(EditorTool::rect);
  drag(s, {60, 80}, {300, 400});  // 0.1..0.5 x 0.1..0.5
  ASSERT_EQ(s.items().size(), 1);
  ASSERT_TRUE(s.selectedId);
  // A drag inside moves it.
  drag(s, {180, 240}, {240, 240});
  // The drag is 60 px, or 0.1 of the width, so the box now runs from 0.2 to 0.6 across and 0.1 to
  // 0.5 down. Its bottom-right corner is at (360, 400), exactly where the next drag takes hold.
  EXPECT_NEAR(s.items().first().rect.left, 0.2, 1e-9);
  EXPECT_EQ(s.items().size(), 1);  // no new rectangle
  // Bottom-right handle: drag it far up-left; the box keeps 0.01 from its opposite edges.
  drag(s, {360, 400}, {0, 0});
  const EdgeRect r = s.items().first().rect;
  EXPECT_NEAR(r.right, 0.21, 1e-9);
  EXPECT_NEAR(r.bottom, 0.11, 1e-9);
  EXPECT_EQ(s.items().size(), 1);
  // Ink strokes are never selected: the ink tool always draws.
  s.selectTool(EditorTool::ink);
  // Both strokes start at the same point. Had the first become selected, the second drag could
  // have moved it, and the count would be two instead of three.
  drag(s, {400, 400}, {500, 500});
  drag(s, {400, 400}, {500, 600});
  EXPECT_EQ(s.items().size(), 3);
  EXPECT_FALSE(s.selectedId);
}

TEST(EditorGestures, AnImageKeepsItsAspectRatioAndStaysAtLeastFourPercentWide) {
  EditorState s = fivePages();
  PageOverlay image(OverlayKind::image);
  image.rect = {0.2, 0.2, 0.4, 0.3};
  // place() also selects the picture, which is why the drag right after it finds a handle at its
  // corner instead of starting something new.
  s.place(image);
  // Bottom-right handle at (240, 240) dragged 60 px right: +0.1 wide, height follows.
  drag(s, {240, 240}, {300, 240});
  EdgeRect r = s.items().first().rect;
  EXPECT_NEAR(r.width(), 0.3, 1e-9);
  EXPECT_NEAR(r.height(), 0.15, 1e-9);
  EXPECT_NEAR(r.left, 0.2, 1e-9);
  // Takes hold of the handle where the first resize left it, at (300, 280). Dragging to the origin
  // asks for less than nothing, so the width stops at 0.04 and the height follows the 2:1 shape to
  // 0.02.
  drag(s, {QPointF(r.right * 600, r.bottom * 800)}, {0, 0});
  r = s.items().first().rect;
  EXPECT_NEAR(r.width(), 0.04, 1e-9);
  EXPECT_NEAR(r.height(), 0.02, 1e-9);
}

TEST(EditorGestures, EraserTakesOneOverlayAndDeleteTakesTheWholeGroup) {
  EditorState s = fivePages();
  pdf::TextBlock block{QStringLiteral("two lines"), {{0.12, 0.1, 0.4, 0.1}, {0.15, 0.1, 0.35, 0.13}}};
  // (LineBox is bottom, left, right, top.)
  s.beginEdit(block);
  ASSERT_EQ(s.items().size(), 3);  // two patches and the text
  // The text has to differ from the block's own words: finishing an unchanged edit takes patches
  // and text away again, and nothing would be left for the rest of the test.
  s.items().last().text = QStringLiteral("changed");
  s.finishEdit();
  ASSERT_EQ(s.items().size(), 3);
  // Patches and text share a group, so deleting by way of a patch removes all three together.
  // Otherwise a patch could stay behind and hide the page with no new text on it.
  s.selectedId = s.items().first().id;  // one patch
  s.deleteSelected();
  EXPECT_TRUE(s.items().isEmpty());
  s.undoAction();
  s.selectTool(EditorTool::eraser);
  const QRectF patch = overlayBounds(s.items().first(), kCanvas);
  s.onTapUp(patch.center(), kCanvas);
  EXPECT_EQ(s.items().size(), 2);
}

TEST(EditorTextEdits, AnUnchangedEditLeavesPageAndHistoryAsTheyWere) {
  EditorState s = fivePages();
  s.selectTool(EditorTool::rect);
  drag(s, {10, 10}, {100, 100});
  const QList<PageOverlay> before = s.items();
  // One rectangle is drawn beforehand, so an edit that comes to nothing must restore an existing
  // page and history rather than just leave both empty.
  const int steps = s.undoCount();
  pdf::TextBlock block{QStringLiteral(" Total "), {{0.22, 0.1, 0.3, 0.2}}};
  struct Change {
    const char* what;
    std::function<void(PageOverlay&, const EditSession&)> apply;
    bool unchanged;
  };
  // The end result is compared with the start, not whether a property was touched: extra blanks
  // around the words are ignored, and a colour changed and set back counts as unchanged. Size is
  // compared closely enough that a difference of 2e-9 is still a change.
  const Change changes[] = {
      {"nothing", [](PageOverlay&, const EditSession&) {}, true},
      {"same words, extra blanks", [](PageOverlay& o, const EditSession&) { o.text = QStringLiteral("  Total  "); }, true},
      {"colour back to the start", [](PageOverlay& o, const EditSession& e) { o.color = 0xFFE62129; o.color = e.startColor; }, true},
      {"bold", [](PageOverlay& o, const EditSession&) { o.bold = true; }, false},
      {"family", [](PageOverlay& o, const EditSession&) { o.fontFamily = QStringLiteral("Courier New"); }, false},
      {"moved", [](PageOverlay& o, const EditSession&) { o.translate({0.01, 0}); }, false},
      {"size", [](PageOverlay& o, const EditSession&) { o.fontSize += 2e-9; }, false},
  };
  for (const Change& c : changes) {
    // Each case works on its own copy of the state, so no edit is seen by the next case and the
    // step count always starts from the same value.
    EditorState t = s;
    t.beginEdit(block);
    ASSERT_TRUE(t.edit);
    c.apply(*t.editOverlay(), *t.edit);
    t.finishEdit();
    EXPECT_EQ(sameOverlays(t.items(), before), c.unchanged) << c.what;
    EXPECT_EQ(t.undoCount(), c.unchanged ? steps : steps + 1) << c.what;
  }
}

TEST(EditorTextEdits, TheReplacementSitsOnPatchesSizedFromTheBlock) {
  // One line: automatic wrap; several lines: the block's width and pitch.
  pdf::TextBlock one{QStringLiteral("Hi"), {{0.12, 0.1, 0.3, 0.1}}};
  // The colours are text first, then background; the last argument is the group number. The result
  // lists the patches first and the text last, so the text is painted over them.
  QList<PageOverlay> made = overlaysForTextEdit(one, {0xFF112233, 0xFFFAFAFA}, 4);
  ASSERT_EQ(made.size(), 2);
  EXPECT_NEAR(made[0].rect.left, 0.1 - 0.0015, 1e-12);
  EXPECT_NEAR(made[0].rect.bottom, 0.12 + 0.0015, 1e-12);
  EXPECT_EQ(made[0].color, 0xFFFAFAFAu);
  EXPECT_TRUE(made[0].filled);
  EXPECT_EQ(made[1].kind, OverlayKind::text);
  EXPECT_EQ(made[1].groupId, 4);
  EXPECT_DOUBLE_EQ(made[1].boxWidth, 0);
  // The font size comes from the height of the line box: 0.12 - 0.10 = 0.02, divided by 1.18,
  // gives about 0.0169. A line box is taller than the font size it holds.
  EXPECT_NEAR(made[1].fontSize, 0.02 / 1.18, 1e-12);
  pdf::TextBlock tall{QStringLiteral("a\nb"), {{0.5, 0.1, 0.5, 0.0}, {0.9, 0.1, 0.4, 0.8}}};
  // The first line is 0.5 high, which would give a font size of 0.42, so the upper limit of 0.12
  // applies. The tops of the two lines are 0.8 apart, and 0.8 / 0.12 = 6.7 is likewise cut to the
  // highest line spacing of 2.2.
  made = overlaysForTextEdit(tall, {}, 1);
  EXPECT_DOUBLE_EQ(made.last().fontSize, 0.12);           // clamped
  EXPECT_DOUBLE_EQ(made.last().lineHeight, 2.2);          // pitch 0.8 / 0.12, clamped
  EXPECT_NEAR(made.last().boxWidth, 0.4 + 0.004, 1e-12);  // 0.1..0.5 wide
}

TEST(EditorTextEdits, ColoursAreSampledFromTheDarkestPixelAndTheCommonestRingColour) {
  pdf::RenderedPage page;
  page.width = 40;
  page.height = 20;
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(qRgb(250, 240, 200));
  // Two dark pixels, both inside the sampled area, which covers x 16 to 24 and y 8 to 12. The
  // second is darker in blue alone, so the text colour must come from that one and not from the
  // first dark pixel met.
  image.setPixel(20, 10, qRgb(10, 20, 90));
  image.setPixel(21, 10, qRgb(10, 20, 30));
  // On a little-endian machine ARGB32 lies in memory as blue, green, red, alpha, the order this
  // buffer expects. Rows of 40 x 4 = 160 bytes need no padding, so the image can be copied in one
  // piece.
  page.bgra = QByteArray(reinterpret_cast<const char*>(image.constBits()), 40 * 20 * 4);
  const SampledColors got = sampleColors(&page, {0.4, 0.4, 0.6, 0.6});
  EXPECT_EQ(got.text, 0xFF0A141Eu);
  // Background colours are counted in steps of 8 per channel and the middle of the step is
  // returned, so slight noise does not split the count. Here (250, 240, 200) becomes (252, 244,
  // 204).
  EXPECT_EQ(got.background, 0xFF000000u | ((250 / 8 * 8 + 4) << 16) | ((240 / 8 * 8 + 4) << 8) | (200 / 8 * 8 + 4));
  EXPECT_EQ(sampleColors(nullptr, {0, 0, 1, 1}), SampledColors{});
}

// --- Pure rules

TEST(EditorRules, SavedNamesZoomStepsAndTheHighlightColour) {
  // One .pdf ending is removed, whatever its case, before the suffix is added. A name that ends in
  // .pdf twice keeps the first.
  EXPECT_EQ(editedFileName("Report.PDF"), "Report_editado.pdf");
  EXPECT_EQ(editedFileName("notes"), "notes_editado.pdf");
  EXPECT_EQ(editedFileName("a.pdf.pdf"), "a.pdf_editado.pdf");

  double z = 1;
  QList<long> shown;
  for (int i = 0; i < 9; ++i) {
    // The zoom is multiplied, not added to, so steps grow with it: 1.25, 1.5625, 1.953 and so on.
    // The ninth would be 7.45 and is held at 6. The rounding applies to the shown percentage only,
    // never to the value carried on.
    z = EditorState::clampZoom(z * kZoomStep);
    shown.append(std::lround(z * 100));
  }
  EXPECT_EQ(shown, (QList<long>{125, 156, 195, 244, 305, 381, 477, 596, 600}));
  EXPECT_EQ(EditorState::clampZoom(0.5), 1);

  EditorState s;
  s.selectTool(EditorTool::highlight);
  EXPECT_EQ(s.color, kHighlightYellow);
  s.selectTool(EditorTool::ink);
  EXPECT_EQ(s.color, kDefaultColor);
  s.selectTool(EditorTool::highlight);
  // A colour picked by hand must survive a change of tool. Only the yellow that the highlighter
  // brought along by itself is swapped back for the default.
  s.color = 0xFFE62129;
  s.selectTool(EditorTool::rect);
  EXPECT_EQ(s.color, 0xFFE62129u);
}

TEST(EditorRules, PlacedPicturesKeepTheirShapeAndStayOnThePage) {
  const QSizeF a4(595, 842);
  // Fractions of width and height are not the same length, so a square needs different ones: 0.3 x
  // 595 = 178.5 points, and 178.5 / 842 = 0.212 of the height.
  const EdgeRect square = placedImageRect({100, 100}, {0.5, 0.5}, 0.3, a4);
  EXPECT_NEAR(square.height(), 0.212, 0.001);
  // Centred at 0.95, a width of 0.3 would reach 1.1, so the picture is shifted left until it ends
  // at the page's edge. The next one is 2.12 pages high and cannot fit at all; its top is kept on
  // the page and its lower part runs off.
  const EdgeRect nearEdge = placedImageRect({100, 100}, {0.95, 0.5}, 0.3, a4);
  EXPECT_NEAR(nearEdge.right, 1.0, 1e-12);
  const EdgeRect tall = placedImageRect({10, 100}, {0.5, 0.5}, 0.3, a4);
  EXPECT_DOUBLE_EQ(tall.top, 0);
  EXPECT_GT(tall.bottom, 1);
  // The width slider: a picture twice as high as wide stops at half the page's width.
  const EdgeRect grown = resizedImageRect({0.4, 0.2, 0.5, 0.4}, 0.9);
  EXPECT_NEAR(grown.width(), 0.5, 1e-12);
  EXPECT_NEAR(grown.height(), 1.0, 1e-12);
  EXPECT_NEAR(resizedImageRect({0.4, 0.2, 0.5, 0.4}, 0.01).width(), 0.04, 1e-12);
}

QByteArray pngHeaderClaiming(quint32 w, quint32 h) {
  // A PNG whose header names the size and whose data is cut short: enough for a reader
  // that looks at the header first.
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  // The chunk's type starts the buffer because a PNG checksum covers type and data but not the
  // length. The data adds 4 + 4 + 5 = 13 bytes, the length written in front of it.
  QByteArray ihdr("IHDR");
  auto be = [](quint32 v) {
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
  };
  ihdr += be(w) + be(h) + QByteArray("\x08\x06\x00\x00\x00", 5);
  quint32 crc = 0xFFFFFFFFu;
  // The usual CRC-32 worked bit by bit: start from all ones, shift right, apply the polynomial
  // when the bit shifted out was 1, and invert at the end. The checksum has to be right, or a
  // reader would reject the header before its size mattered. The cast keeps a negative char from
  // setting the upper bits.
  for (char ch : ihdr) {
    crc ^= quint8(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  png += be(13) + ihdr + be(~crc);
  // One small data chunk, far too short for the claimed size.
  png += be(2) + QByteArray("IDAT") + QByteArray("\x78\x9c", 2) + be(0);
  return png;
}

TEST(EditorRules, PicturesAreCheckedBeforeDecodingAndDecodedNoLargerThanPlaced) {
  // The limit applies to the longer side and keeps the shape: 6000 x 3000 is halved. A smaller
  // picture is never enlarged.
  EXPECT_EQ(placedDecodeSize({6000, 3000}), QSize(3000, 1500));
  EXPECT_EQ(placedDecodeSize({800, 600}), QSize(800, 600));

  auto decode = [](const QByteArray& bytes) -> std::optional<QImage> {
    QFuture<QImage> f = decodePlacedPicture(bytes);
    try {
      // A failed decoding reaches the caller as an exception rethrown by the future. It is turned
      // into an empty result here so that a refusal can be checked like any other value.
      f.waitForFinished();
      return f.result();
    } catch (...) {
      return std::nullopt;
    }
  };
  {
    // The header itself reads fine: it is the size that refuses the picture.
    QBuffer header;
    header.setData(pngHeaderClaiming(20000, 20000));
    header.open(QIODevice::ReadOnly);
    EXPECT_EQ(QImageReader(&header).size(), QSize(20000, 20000));
  }
  EXPECT_FALSE(decode(pngHeaderClaiming(20000, 20000)));
  EXPECT_FALSE(decode("not a picture at all"));
  QImage big(4000, 1000, QImage::Format_RGB32);
  big.fill(Qt::red);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  big.save(&buffer, "JPEG");
  const auto decoded = decode(jpeg);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), QSize(3000, 750));
}

TEST(Signature, ThePngCoversTheStrokesPlusAMarginAtThreeTimesThePad) {
  const QList<SignatureStroke> strokes = {{{50, 40}, {150, 60}}, {{100, 100}}};
  // The points span 50 to 150 by 40 to 100, and a margin of 10 goes around them. In the next check
  // the margin around (5, 195) would leave the pad, so it is cut off at the left and bottom edges.
  const QRectF boxed = signatureBox(strokes, {440, 200});
  EXPECT_EQ(boxed, QRectF(QPointF(40, 30), QPointF(160, 110)));
  EXPECT_EQ(signatureBox({{{5, 195}}}, {440, 200}), QRectF(QPointF(0, 185), QPointF(15, 200)));
  const QImage png = QImage::fromData(signaturePng(strokes, {440, 200}));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(360, 240));
  EXPECT_EQ(qAlpha(png.pixel(2, 2)), 0);        // transparent background
  // Pixels count from the box's corner and are tripled: (100 - 40) x 3 = 180 and (100 - 30) x 3 =
  // 210. A single tap has to leave a visible dot, like the point of an i.
  EXPECT_GT(qAlpha(png.pixel(180, 210)), 200);  // the dot at (100, 100)
  // Tripling would give 6000 x 0.3 pixels. The long side is held at 4000 and the short one raised
  // to 1, since an image with no height could not be made.
  EXPECT_EQ(signaturePixelSize(QRectF(0, 0, 2000, 0.1)), QSize(4000, 1));
  EXPECT_TRUE(signaturePng({}, {440, 200}).isEmpty());
}

TEST(Signature, TheStoreKeepsTheSignatureForTheNextRunAndIgnoresDamagedText) {
  platform::MemoryPreferencesStore store;
  const QByteArray png = signaturePng({{{10, 10}, {60, 30}}}, {440, 200});
  {
    // The first notifier is gone before the second is created, while the store outlives both. The
    // signature can therefore reach the second one only through the store.
    SignatureNotifier first(store);
    EXPECT_FALSE(first.state());
    first.save(png);
    EXPECT_EQ(first.state(), png);
  }
  SignatureNotifier next(store);  // a new run reads what the last one stored
  EXPECT_EQ(next.state(), png);
  store.setString(kSignatureKey, QStringLiteral("%%% not base64 %%%"));
  EXPECT_FALSE(SignatureNotifier(store).state());
  store.setString(kSignatureKey, QString());
  EXPECT_FALSE(SignatureNotifier(store).state());
}

}  // namespace
}  // namespace zarn::editor
