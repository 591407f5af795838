/*
 * Turns drawing calls into content-stream operators appended to one page. Points are mapped
 * through state_.toPdf before they are written, so translate() and scale() emit nothing; cm
 * appears only where an image is placed. Paint calls run beginPaint(), operators, endPaint(),
 * which keeps colour, line width and opacity inside their own q ... Q group. The C++ stack and the
 * q and Q of save() and restore() must stay in step, because the clip lives only in the PDF.
 */
#include "core/pdf_writer/pdf_canvas.h"

#include "core/errors.h"

#include <algorithm>
#include <cmath>

namespace zarn::writer {

namespace {

QByteArray num(double v) { return formatNumber(v); }

QByteArray rgb(const QColor& c) {
  const QColor r = c.toRgb();
  return num(r.redF()) + ' ' + num(r.greenF()) + ' ' + num(r.blueF());
}

QByteArray matrix(const QTransform& t) {
  return num(t.m11()) + ' ' + num(t.m12()) + ' ' + num(t.m21()) + ' ' + num(t.m22()) + ' ' +
         num(t.dx()) + ' ' + num(t.dy());
}

}  // namespace

PdfCanvas::PdfCanvas(PdfWriterDocument& document, int page) : doc_(document), page_(page) {
  const double h = doc_.pageHeight(page);  // also checks the page
  // Maps canvas y to h - y: on a page 800 high, y = 100 becomes 700.
  state_.toPdf = QTransform(1, 0, 0, -1, 0, h);
}

double PdfCanvas::pageWidth() const { return doc_.pageWidth(page_); }
double PdfCanvas::pageHeight() const { return doc_.pageHeight(page_); }

void PdfCanvas::put(const QByteArray& ops) { doc_.appendContent(page_, ops); }

void PdfCanvas::save() {
  stack_.push_back(state_);
  put("q\n");
}

void PdfCanvas::restore() {
  // Tested before anything is written, so an unmatched call leaves no stray Q in the content.
  if (stack_.empty()) throw StateError(QStringLiteral("restore() without save()"));
  state_ = stack_.back();
  stack_.pop_back();
  put("Q\n");
}

void PdfCanvas::translate(double dx, double dy) {
  // QTransform applies the left factor first, so the shift is in current canvas units: after
  // scale(2, 2), translate(10, 0) moves by 20 points.
  state_.toPdf = QTransform::fromTranslate(dx, dy) * state_.toPdf;
}

void PdfCanvas::scale(double sx, double sy) {
  state_.toPdf = QTransform::fromScale(sx, sy) * state_.toPdf;
}

QRectF PdfCanvas::pdfRect(const QRectF& rect) const {
  // The flip makes the result's y the lower edge: with height 800, (10, 20, 30, 40) becomes (10,
  // 740, 30, 40).
  return state_.toPdf.mapRect(rect.normalized());
}

// Geometric mean of the two axis scales: scale(2, 8) gives 4. The flip makes the determinant
// negative, hence abs.
double PdfCanvas::lineScale() const { return std::sqrt(std::abs(state_.toPdf.determinant())); }

void PdfCanvas::clipRect(const QRectF& rect) {
  const QRectF r = pdfRect(rect);
  // Written outside any group of its own, so the clip narrows all later painting until the
  // enclosing restore().
  put(num(r.x()) + ' ' + num(r.y()) + ' ' + num(r.width()) + ' ' + num(r.height()) + " re W n\n");
}

void PdfCanvas::multiplyOpacity(double alpha) {
  // A NaN would pass through clamp and stay in the opacity for all later painting.
  if (!std::isfinite(alpha)) alpha = 1.0;
  state_.opacity *= std::clamp(alpha, 0.0, 1.0);
}

// On false nothing has been written and the caller must not call endPaint(); on true it must.
bool PdfCanvas::beginPaint(double colorAlpha) {
  const double alpha = state_.opacity * std::clamp(colorAlpha, 0.0, 1.0);
  if (alpha <= 0.0) return false;
  put("q\n");
  if (alpha < 1.0) put('/' + doc_.useOpacity(page_, alpha) + " gs\n");
  return true;
}

void PdfCanvas::endPaint() { put("Q\n"); }

void PdfCanvas::fillRect(const QRectF& rect, const QColor& color) {
  if (!beginPaint(color.alphaF())) return;
  const QRectF r = pdfRect(rect);
  put(rgb(color) + " rg\n" + num(r.x()) + ' ' + num(r.y()) + ' ' + num(r.width()) + ' ' +
       num(r.height()) + " re f\n");
  endPaint();
}

void PdfCanvas::strokeRect(const QRectF& rect, const QColor& color, double lineWidth) {
  if (!beginPaint(color.alphaF())) return;
  const QRectF r = pdfRect(rect);
  put(rgb(color) + " RG\n" + num(lineWidth * lineScale()) + " w\n" + num(r.x()) + ' ' + num(r.y()) +
       ' ' + num(r.width()) + ' ' + num(r.height()) + " re S\n");
  endPaint();
}

void PdfCanvas::drawLine(const QPointF& from, const QPointF& to, const QColor& color, double lineWidth) {
  if (!beginPaint(color.alphaF())) return;
  const QPointF a = state_.toPdf.map(from);
  const QPointF b = state_.toPdf.map(to);
  put(rgb(color) + " RG\n" + num(lineWidth * lineScale()) + " w\n" + num(a.x()) + ' ' + num(a.y()) +
       " m " + num(b.x()) + ' ' + num(b.y()) + " l S\n");
  endPaint();
}

void PdfCanvas::drawImage(const PdfImage& image, const QRectF& rect) {
  // Comes before the early returns, so a foreign image throws even when the rectangle is empty.
  const QByteArray resource = doc_.useImage(page_, image);  // checks the image
  if (rect.width() <= 0 || rect.height() <= 0) return;
  if (!beginPaint(1.0)) return;
  // The image fills the unit square; its first row is at the top (y = 1).
  const QTransform unit(rect.width(), 0, 0, -rect.height(), rect.x(), rect.y() + rect.height());
  // With page height 800, the rectangle (10, 20, 30, 40) gives 30 0 0 40 10 740.
  put(matrix(unit * state_.toPdf) + " cm\n/" + resource + " Do\n");
  endPaint();
}

void PdfCanvas::drawText(const QString& text, StandardFont font, double size, const QPointF& baseline,
                         const QColor& color, double horizontalScale, bool invisible) {
  drawEncodedText(encodeWinAnsi(text), font, size, baseline, color, horizontalScale, invisible);
}

void PdfCanvas::drawEncodedText(const QByteArray& encoded, StandardFont font, double size,
                                const QPointF& baseline, const QColor& color, double horizontalScale,
                                bool invisible) {
  if (encoded.isEmpty() || size <= 0 || horizontalScale <= 0) return;
  const bool hidden = invisible || state_.opacity * color.alphaF() <= 0.0;
  if (hidden) {
    // beginPaint() would refuse at opacity 0, so hidden text opens its group here; endPaint()
    // closes either kind.
    put("q\n");
  } else if (!beginPaint(color.alphaF())) {
    return;
  }
  const QByteArray resource = doc_.useFont(page_, font);
  // Text space has y upwards; flip it about the baseline into canvas coordinates.
  const QTransform textToCanvas(horizontalScale, 0, 0, -1, baseline.x(), baseline.y());
  QByteArray ops = "BT\n/" + resource + ' ' + num(size) + " Tf\n";
  if (hidden) ops += "3 Tr\n";
  else ops += rgb(color) + " rg\n";
  // The two flips cancel, leaving glyphs upright: baseline (50, 100) at height 800 gives 1 0 0 1
  // 50 700.
  ops += matrix(textToCanvas * state_.toPdf) + " Tm\n";
  ops += serializeLiteral(encoded) + " Tj\nET\n";
  put(ops);
  endPaint();
}

}  // namespace zarn::writer
