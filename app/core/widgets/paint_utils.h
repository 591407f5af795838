#pragma once
// Small colour and painting helpers of the shared controls.
#include <QColor>
#include <QRectF>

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

}  // namespace zarn
