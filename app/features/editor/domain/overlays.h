#pragma once
// What the page editor adds to a page: one overlay placed on one page in page fractions
// (0..1, origin at the top left), its bounds in pixels on a canvas covering the page, and
// the painting of a list of overlays, used alike by the live canvas and by the page image
// written on saving.
#include "features/pdf_tools/domain/render/render_records.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace zarn::editor {

enum class OverlayKind {
  text,
  highlight,
  rect,
  ellipse,
  ink,
  image,
  redact,
  line,
  arrow,
  underline,
  strikeout,
  stamp,
  note,
};

// text, stamp and note: anchored by the top-left corner of `rect`, sized by their text.
bool isTextKind(OverlayKind kind);
// ink, line and arrow: given by their points.
bool isPointKind(OverlayKind kind);

// A rectangle by its edges, in page fractions.
struct EdgeRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  double width() const { return right - left; }
  double height() const { return bottom - top; }
  EdgeRect translated(QPointF d) const { return {left + d.x(), top + d.y(), right + d.x(), bottom + d.y()}; }
  // The rectangle spanned by two corners in any order.
  static EdgeRect spanning(QPointF a, QPointF b);
  bool operator==(const EdgeRect&) const = default;
};

// The next value of the process-wide overlay counter.
qint64 nextOverlayId();

// One overlay. Copies keep the id (undo snapshots restore the same identities) and share
// the decoded picture and its bytes; each copy has its own list of points.
struct PageOverlay {
  explicit PageOverlay(OverlayKind kind) : id(nextOverlayId()), kind(kind) {}
  PageOverlay(OverlayKind kind, qint64 id) : id(id), kind(kind) {}

  qint64 id;
  OverlayKind kind;
  EdgeRect rect;
  QList<QPointF> points;
  QString text;
  double fontSize = 0.026;     // fraction of the page height
  quint32 color = 0xFF171719;  // ARGB
  double strokeWidth = 0.004;  // fraction of the page width
  bool filled = false;
  QImage image;                // the picture of an image overlay (null: none)
  QByteArray imageBytes;       // the encoded bytes it was decoded from (empty: none)
  bool bold = false;
  std::optional<QString> fontFamily;
  double boxWidth = 0;         // wrapping width as a fraction of the page width; 0: automatic
  double lineHeight = 1.15;    // multiple of the font size
  std::optional<int> groupId;  // overlays made by one edit of existing text

  // Shifts the rectangle and every point; nothing is clamped to the page.
  void translate(QPointF delta);
};

// The laid-out text of a text-kind overlay on a canvas of `size` pixels.
struct OverlayText {
  std::shared_ptr<QTextLayout> layout;  // lines positioned from (0, 0)
  double width = 0;                     // natural one-line width, capped at maxWidth
  double height = 0;                    // all wrapped lines
  double maxWidth = 1;
};
OverlayText layoutOverlayText(const PageOverlay& overlay, QSizeF size);

// The overlay's bounding rectangle in pixels on a canvas of `size` covering the page.
QRectF overlayBounds(const PageOverlay& overlay, QSizeF size);

// Paints the overlays in list order onto a canvas covering the page at `size` pixels.
void paintOverlays(QPainter& canvas, QSizeF size, const QList<PageOverlay>& overlays);
// The same onto a 32-bit image covering the page at `size` (logical pixels; the image
// may have a device pixel ratio), in horizontal bands painted on several threads at once.
// Each band replays the same drawing onto its own rows, so the pixels are those that one
// painter over the whole image gives.
void paintOverlays(QImage& image, QSizeF size, const QList<PageOverlay>& overlays);

// The same inside `area` only (device pixels of the image): overlays that cannot reach it
// are left out and nothing outside it is touched. Where the area is made of whole rows the
// pixels are those that one painter over the whole image gives; an edge across a shape's
// columns may shift its antialiased pixels there a little.
void paintOverlays(QImage& image, QSizeF size, const QList<PageOverlay>& overlays, const QRegion& area);

// How many horizontal bands painting the image is worth: one a painting thread while
// each band keeps at least 64 rows; one for formats other than 32-bit.
int bandCount(const QImage& image);
// Calls band(top, bottom) for `bands` bands of `rows` device rows at once, the first on
// the calling thread and the others on the painting threads; returns when all are done.
void forEachBand(int rows, int bands, const std::function<void(int top, int bottom)>& band);

// The device pixels of an image of `size` logical pixels at `ratio` that painting the
// overlay may touch: its bounds grown by its pen, caps, heads, shadow and glyphs.
QRect overlayReach(const PageOverlay& overlay, QSizeF size, double ratio);

// The page with the overlays painted over it, as JPEG bytes of the quality.
QFuture<QByteArray> compositePageToJpeg(const pdf::RenderedPage& page,
                                        const QList<PageOverlay>& overlays, int quality);

}  // namespace zarn::editor
