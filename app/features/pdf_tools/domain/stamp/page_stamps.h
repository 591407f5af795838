#pragma once
// The stamps painted onto pages: page numbers and text watermarks, and the layout rules
// that place them. Painters draw in page pixel coordinates, origin at the top left.
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace zarn::pdf {

enum class NumberPosition { topLeft, topCenter, topRight, bottomLeft, bottomCenter, bottomRight };
enum class NumberStyle { plain, pageN, nOfTotal };

// "topLeft", ... and "NumberPosition.topLeft", ...
QString name(NumberPosition position);
QString toString(NumberPosition position);
std::optional<NumberPosition> parseNumberPosition(const QString& name);
// "plain", ... and "NumberStyle.plain", ...
QString name(NumberStyle style);
QString toString(NumberStyle style);
std::optional<NumberStyle> parseNumberStyle(const QString& name);

// The page-number text: "3", "<word> 3" or "3 / 12".
QString formatPageNumber(int number, int total, NumberStyle style, const QString& word);

// The top-left corner of a page number of the given laid-out size on a page of size W x H:
// 6 % of the width in from the side (or centred) and 4 % of the height in from the edge.
QPointF pageNumberTopLeft(QSizeF page, NumberPosition position, QSizeF text);

// The points where watermark stamps are centred: the page's centre, or, tiled, rows every
// 3.2 text heights and columns every 1.5 text widths (odd rows shifted half a column). A
// tiled text that lays out empty (zero width or height) gives no points.
QList<QPointF> watermarkStampPoints(QSizeF page, QSizeF text, bool tiled);

// The watermark's alpha: the opacity kept within 0.02..1.0.
double watermarkAlpha(double opacity);

// The size of a stamp text laid out in the default font at a pixel size and weight on the
// painter's device.
QSizeF stampTextSize(const QPainter& canvas, const QString& text, double pixelSize, int weight);

// Paints a page number in 0xFF222222, weight 500, at size factor x page height pixels.
void paintPageNumber(QPainter& canvas, QSizeF size, NumberPosition position, const QString& text,
                     double sizeFactor);

// Paints a watermark in 0xFF444444 at the clamped opacity, weight 800, size factor x page
// height pixels, turned 30 degrees rising to the right when diagonal. A blank text paints
// nothing.
void paintWatermark(QPainter& canvas, QSizeF size, bool diagonal, const QString& text, bool tiled,
                    double opacity, double sizeFactor);

}  // namespace zarn::pdf
