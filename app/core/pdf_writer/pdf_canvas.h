#pragma once
// Drawing on one page of a writer document. Coordinates are points with the origin
// at the page's top-left corner and y growing downwards; the canvas turns them into
// the PDF's own coordinates as it writes the page's content stream.
#include "core/pdf_writer/pdf_document.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <vector>

namespace zarn::writer {

class PdfCanvas {
public:
  PdfCanvas(PdfWriterDocument& document, int page);

  PdfWriterDocument& document() { return doc_; }
  int page() const { return page_; }
  double pageWidth() const;
  double pageHeight() const;

  // Graphics state: transform, clip and opacity are saved and restored together.
  void save();
  void restore();
  void translate(double dx, double dy);
  void scale(double sx, double sy);
  void clipRect(const QRectF& rect);
  // Multiplies the current opacity (0..1). At opacity 0 nothing is painted, and text
  // is written invisible (render mode 3): it can still be found, selected and copied.
  void multiplyOpacity(double alpha);
  double opacity() const { return state_.opacity; }
  // The current transform from canvas coordinates to PDF page coordinates.
  QTransform transform() const { return state_.toPdf; }

  void fillRect(const QRectF& rect, const QColor& color);
  void strokeRect(const QRectF& rect, const QColor& color, double lineWidth);
  void drawLine(const QPointF& from, const QPointF& to, const QColor& color, double lineWidth);
  // Draws the image stretched over the rectangle.
  void drawImage(const PdfImage& image, const QRectF& rect);
  // Draws one line of text with its baseline starting at `baseline`. A horizontal
  // scale above 1 widens the glyphs. Invisible text (render mode 3) when `invisible`
  // is set or the opacity is 0.
  void drawText(const QString& text, StandardFont font, double size, const QPointF& baseline,
                const QColor& color, double horizontalScale = 1.0, bool invisible = false);
  // The same for text already encoded with encodeWinAnsi().
  void drawEncodedText(const QByteArray& encoded, StandardFont font, double size, const QPointF& baseline,
                       const QColor& color, double horizontalScale = 1.0, bool invisible = false);

private:
  struct State {
    QTransform toPdf;
    double opacity = 1.0;
  };
  void put(const QByteArray& ops);
  // Opens a q ... Q group with the opacity for this operation; false when nothing
  // would show.
  bool beginPaint(double colorAlpha);
  void endPaint();
  QRectF pdfRect(const QRectF& rect) const;
  double lineScale() const;

  PdfWriterDocument& doc_;
  int page_;
  State state_;
  std::vector<State> stack_;
};

}  // namespace zarn::writer
