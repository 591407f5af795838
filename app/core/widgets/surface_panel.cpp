/*
 * Fills a rounded box with colours looked up at each paint, so a theme change needs only the
 * repaint connected in the constructor.
 */
#include "core/widgets/surface_panel.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace zarn {

SurfacePanel::SurfacePanel(double radius, bool bordered, QWidget* parent)
    : QWidget(parent), radius_(radius), bordered_(bordered) {
  setAttribute(Qt::WA_TranslucentBackground);
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

void SurfacePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  // The inset is half the 1-pixel pen, which keeps the outline inside the widget instead of
  // clipping its outer half.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(box, radius_, radius_);
  p.fillPath(path, c.surface);
  if (bordered_) {
    p.setPen(QPen(c.border, 1));
    p.drawPath(path);
  }
}

}  // namespace zarn
