/*
 * Lays out and paints page numbers and text watermarks. Both painters derive the font size from
 * the page height, measure the text on the canvas's own device, ask a layout function for
 * positions and draw there. The layout functions need no painter, only sizes, so measuring and
 * placing must use the same font for the text to land where intended. The enum names are converted
 * through tables shared by writing and parsing.
 */
#include "features/pdf_tools/domain/stamp/page_stamps.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace zarn::pdf {

namespace {

// Indexed by the enumerator's value, so the order must match NumberPosition; a new position also
// needs the bound in parseNumberPosition raised.
constexpr const char* kPositionNames[] = {"topLeft",    "topCenter",    "topRight",
                                          "bottomLeft", "bottomCenter", "bottomRight"};
// In the order of NumberStyle, under the same rule, with the bound in parseNumberStyle.
constexpr const char* kStyleNames[] = {"plain", "pageN", "nOfTotal"};

// The default font at a size in device pixels (fractional sizes kept) and a CSS-like weight.
QFont stampFont(const QPaintDevice* device, double pixelSize, int weight) {
  QFont font;
  // Without a device, or with one that reports no resolution, 96 dpi is assumed.
  const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
  // Points are used because QFont takes whole numbers only for pixel sizes: 25 pixels at 96 dpi
  // become 18.75 points.
  font.setPointSizeF(pixelSize * 72.0 / dpi);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

// Paints text with its laid-out top-left corner at p.
void drawTextAt(QPainter& canvas, const QFont& font, const QColor& color, QPointF p,
                const QString& text) {
  const QFontMetricsF metrics(font, canvas.device());
  canvas.setFont(font);
  canvas.setPen(color);
  // drawText places the baseline, so the ascent is added to turn the top-left corner into a
  // baseline point.
  canvas.drawText(QPointF(p.x(), p.y() + metrics.ascent()), text);
}

bool sizeUsable(double pixelSize) { return std::isfinite(pixelSize) && pixelSize > 0; }

}  // namespace

QString name(NumberPosition position) {
  return QString::fromLatin1(kPositionNames[static_cast<int>(position)]);
}
QString toString(NumberPosition position) {
  return QStringLiteral("NumberPosition.") + name(position);
}
// The match is exact and case-sensitive, and takes the short name, not the one with the
// "NumberPosition." prefix.
std::optional<NumberPosition> parseNumberPosition(const QString& text) {
  for (int i = 0; i < 6; ++i)
    if (text == QLatin1String(kPositionNames[i])) return static_cast<NumberPosition>(i);
  return std::nullopt;
}

QString name(NumberStyle style) { return QString::fromLatin1(kStyleNames[static_cast<int>(style)]); }
QString toString(NumberStyle style) { return QStringLiteral("NumberStyle.") + name(style); }
std::optional<NumberStyle> parseNumberStyle(const QString& text) {
  for (int i = 0; i < 3; ++i)
    if (text == QLatin1String(kStyleNames[i])) return static_cast<NumberStyle>(i);
  return std::nullopt;
}

QString formatPageNumber(int number, int total, NumberStyle style, const QString& word) {
  switch (style) {
    case NumberStyle::plain: return QString::number(number);
    case NumberStyle::pageN: return word + u' ' + QString::number(number);
    case NumberStyle::nOfTotal: return QString::number(number) + QStringLiteral(" / ") + QString::number(total);
  }
  return QString::number(number);
}

QPointF pageNumberTopLeft(QSizeF page, NumberPosition position, QSizeF text) {
  const double W = page.width(), H = page.height();
  double x = 0;
  switch (position) {
    case NumberPosition::topLeft:
    case NumberPosition::bottomLeft: x = 0.06 * W; break;
    case NumberPosition::topCenter:
    case NumberPosition::bottomCenter: x = (W - text.width()) / 2; break;
    case NumberPosition::topRight:
    // The text's own width is taken off too: on a page 600 wide, a 40 wide text starts at 524 and
    // ends at 564, leaving 36.
    case NumberPosition::bottomRight: x = W - 0.06 * W - text.width(); break;
  }
  const bool top = position == NumberPosition::topLeft || position == NumberPosition::topCenter ||
                   position == NumberPosition::topRight;
  // At height 800 a text 20 high starts at 32 from the top, or at 748 near the bottom, which
  // leaves the same 32 below it.
  const double y = top ? 0.04 * H : H - 0.04 * H - text.height();
  return {x, y};
}

QList<QPointF> watermarkStampPoints(QSizeF page, QSizeF text, bool tiled) {
  const double W = page.width(), H = page.height();
  if (!tiled) return {QPointF(W / 2, H / 2)};
  QList<QPointF> points;
  const double w = text.width(), h = text.height();
  // A zero step or an infinite page would keep the loops below from ending; the negated
  // comparisons also catch NaN.
  if (!(w > 0) || !(h > 0) || !std::isfinite(W) || !std::isfinite(H)) return points;
  const double rowStep = 3.2 * h;
  const double columnStep = 1.5 * w;
  int row = 0;
  // Running one step past the edge covers the border, since stamps are centred on their points:
  // height 800 with text 50 high gives rows at 0, 160 and so on up to 800. Multiplying by the row
  // number keeps rounding errors from adding up.
  for (double y = 0; y < H + rowStep; y = ++row * rowStep) {
    int column = 0;
    const double start = row % 2 == 0 ? 0 : columnStep / 2;
    for (double x = start; x < W + columnStep; x = start + ++column * columnStep)
      points.append(QPointF(x, y));
  }
  return points;
}

double watermarkAlpha(double opacity) {
  if (!(opacity >= 0.02)) return 0.02;  // also NaN
  return opacity > 1.0 ? 1.0 : opacity;
}

QSizeF stampTextSize(const QPainter& canvas, const QString& text, double pixelSize, int weight) {
  // An unusable size gives an invalid QSizeF, whose width and height are -1, not zero.
  if (!sizeUsable(pixelSize)) return {};
  const QFont font = stampFont(canvas.device(), pixelSize, weight);
  const QFontMetricsF metrics(font, canvas.device());
  return {metrics.horizontalAdvance(text), metrics.height()};
}

void paintPageNumber(QPainter& canvas, QSizeF size, NumberPosition position, const QString& text,
                     double sizeFactor) {
  const double pixelSize = sizeFactor * size.height();
  // A page height or factor that is zero, negative or not finite paints nothing, so no such size
  // reaches QFont.
  if (!sizeUsable(pixelSize) || text.isEmpty()) return;
  const QFont font = stampFont(canvas.device(), pixelSize, 500);
  const QFontMetricsF metrics(font, canvas.device());
  const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
  drawTextAt(canvas, font, QColor(0x22, 0x22, 0x22), pageNumberTopLeft(size, position, textSize), text);
}

void paintWatermark(QPainter& canvas, QSizeF size, bool diagonal, const QString& text, bool tiled,
                    double opacity, double sizeFactor) {
  if (text.trimmed().isEmpty()) return;
  const double pixelSize = sizeFactor * size.height();
  if (!sizeUsable(pixelSize)) return;
  const QFont font = stampFont(canvas.device(), pixelSize, 800);
  const QFontMetricsF metrics(font, canvas.device());
  const double w = metrics.horizontalAdvance(text), h = metrics.height();
  QColor color(0x44, 0x44, 0x44);
  color.setAlphaF(static_cast<float>(watermarkAlpha(opacity)));
  const double degrees = diagonal ? -30.0 : 0.0;
  for (const QPointF& p : watermarkStampPoints(size, QSizeF(w, h), tiled)) {
    // Moving to the point before turning makes each stamp rotate about its own centre; the other
    // order would swing the points around the page's origin. Restoring afterwards keeps the
    // transforms from piling up.
    canvas.save();
    canvas.translate(p);
    canvas.rotate(degrees);
    // The origin now lies at the stamp's centre, so half the text size is subtracted to reach its
    // top-left corner.
    drawTextAt(canvas, font, color, QPointF(-w / 2, -h / 2), text);
    canvas.restore();
  }
}

}  // namespace zarn::pdf
