#pragma once
// Small colour and painting helpers of the shared controls.
#include <QColor>
#include <QRect>
#include <QRectF>

#include <functional>

class QPainter;
class QWidget;

namespace zarn {

struct ZarnColors;

// The colour with its alpha multiplied by opacity (0..1).
QColor withOpacity(const QColor& colour, double opacity);
// Channel-by-channel blend: t = 0 gives a, t = 1 gives b.
QColor mixColors(const QColor& a, const QColor& b, double t);
// True for a palette whose page background is dark.
bool isDarkPalette(const ZarnColors& colors);
// True when the palette in force for the widget is dark.
bool isDarkTheme(const QWidget* context);

// The 2-px focus ring in the info colour, drawn inside rect along its rounded outline.
void paintFocusRing(QPainter& painter, const QRectF& rect, double radius, const QColor& info);

// Device rows that a fill may span and still be done by the painting thread at once: Qt's
// raster engine shares taller ones out over the global thread pool and waits for them.
inline constexpr int kDirectFillDeviceRows = 64;

// Paints `area` (logical pixels) one band of rows at a time: `paint` is called once per
// band with the painter's clip narrowed to it, its state put back after. Qt's raster
// engine hands every fill of more than about a hundred rows to the global thread pool
// and waits for it, so a tall fill makes the UI thread sleep until pool threads get a
// core; the fills of a band are done at once, with the same pixels. `paint` must keep
// to the clip it is given (a style that sets a clip of its own does not).
void paintInBands(QPainter& painter, const QRect& area, qreal devicePixelRatio, const std::function<void()>& paint);
}  // namespace zarn
