/*
 * Paints signature pad strokes and exports them as a PNG cropped to the ink. The export measures
 * the strokes in pad coordinates, derives the pixel size from that box, and then replays the same
 * painting routine through a scaled and shifted painter. Line widths and dot sizes are therefore
 * given in pad units and grow with the export.
 */
#include "features/editor/domain/signature_drawing.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zarn::editor {

void paintSignatureStrokes(QPainter& painter, const QList<SignatureStroke>& strokes) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink = QColor::fromRgba(kSignatureInk);
  for (const SignatureStroke& stroke : strokes) {
    if (stroke.isEmpty()) continue;
    // A path holding only its start point draws nothing, so a single tap is filled as a dot
    // instead.
    if (stroke.size() == 1) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(ink);
      painter.drawEllipse(stroke.first(), 1.6, 1.6);
      continue;
    }
    QPainterPath path(stroke.first());
    for (qsizetype i = 1; i < stroke.size(); ++i) path.lineTo(stroke[i]);
    painter.setPen(QPen(ink, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  painter.restore();
}

QRectF signatureBox(const QList<SignatureStroke>& strokes, QSizeF pad) {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const SignatureStroke& stroke : strokes) {
    for (const QPointF& p : stroke) {
      // The first point seeds all four edges; starting from the zeros would stretch every box to
      // the pad's origin.
      if (!any) {
        x0 = x1 = p.x();
        y0 = y1 = p.y();
        any = true;
      }
      x0 = std::min(x0, p.x());
      x1 = std::max(x1, p.x());
      y0 = std::min(y0, p.y());
      y1 = std::max(y1, p.y());
    }
  }
  if (!any) return QRectF();
  const double W = pad.width();
  const double H = pad.height();
  // With a pad 300 wide, points from x = 5 to 50 give a box from 0 to 60: the left margin is cut
  // at the pad's edge.
  return QRectF(QPointF(std::clamp(x0 - 10, 0.0, W), std::clamp(y0 - 10, 0.0, H)),
                QPointF(std::clamp(x1 + 10, 0.0, W), std::clamp(y1 + 10, 0.0, H)));
}

QSize signaturePixelSize(const QRectF& box) {
  return QSize(std::clamp(int(std::ceil(3 * box.width())), 1, 4000),
               std::clamp(int(std::ceil(3 * box.height())), 1, 4000));
}

QByteArray signaturePng(const QList<SignatureStroke>& strokes, QSizeF pad) {
  if (pad.isEmpty()) return {};
  bool any = false;
  for (const SignatureStroke& s : strokes) any = any || !s.isEmpty();
  // Without this return, the null box would still yield a 1 x 1 image.
  if (!any) return {};
  const QRectF box = signatureBox(strokes, pad);
  const QSize pixels = signaturePixelSize(box);
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is saved.
    QPainter painter(&image);
    painter.scale(3, 3);
    // Called after scale, so the shift is in pad units: with the box at (15, 20), the point (25,
    // 30) lands on pixel (30, 30).
    painter.translate(-box.topLeft());
    paintSignatureStrokes(painter, strokes);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return png;
}

}  // namespace zarn::editor
