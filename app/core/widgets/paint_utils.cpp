/*
 * Stateless helpers that derive colours, judge whether a palette is dark, and paint focus rings or
 * tall areas through a caller's painter, whose state they restore.
 */
#include "core/widgets/paint_utils.h"

#include <QPainter>
#include <QPainterPath>

#include "core/theme/zarn_colors.h"

#include <algorithm>

namespace zarn {

QColor withOpacity(const QColor& colour, double opacity) {
  QColor c = colour;
  // Existing transparency is kept: alpha 0.5 at opacity 0.4 gives 0.2.
  c.setAlphaF(float(qBound(0.0, colour.alphaF() * opacity, 1.0)));
  return c;
}

QColor mixColors(const QColor& a, const QColor& b, double t) {
  const auto ch = [t](float x, float y) { return x + (y - x) * float(t); };
  return QColor::fromRgbF(ch(a.redF(), b.redF()), ch(a.greenF(), b.greenF()),
                          ch(a.blueF(), b.blueF()), ch(a.alphaF(), b.alphaF()));
}

bool isDarkPalette(const ZarnColors& colors) { return colors.background.lightnessF() < 0.5; }

bool isDarkTheme(const QWidget* context) { return isDarkPalette(rc(context)); }

void paintFocusRing(QPainter& painter, const QRectF& rect, double radius, const QColor& info) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(info, 2.0);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // Moving the 2-px stroke's centre line in by 1 keeps it inside rect; the radius shrinks equally
  // to stay concentric, 12 becoming 11.
  const QRectF r = rect.adjusted(1, 1, -1, -1);
  painter.drawRoundedRect(r, qMax(0.0, radius - 1), qMax(0.0, radius - 1));
  painter.restore();
}

void paintInBands(QPainter& painter, const QRect& area, qreal devicePixelRatio, const std::function<void()>& paint) {
  // Scale 1 gives 64 logical rows, scale 1.5 gives 42; at least one row keeps the loop advancing.
  const int rows = std::max(1, static_cast<int>(kDirectFillDeviceRows / std::max<qreal>(devicePixelRatio, 1)));
  for (int top = area.top(); top <= area.bottom(); top += rows) {
    painter.save();
    // The last band is cut to fit: 100 rows at scale 1 make bands of 64 and 36.
    painter.setClipRect(QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)), Qt::IntersectClip);
    paint();
    painter.restore();
  }
}

}  // namespace zarn
