/*
 * Paints a round icon button in layers: the wash while hovered or pressed, the glyph, then the
 * ring when focus came from the Tab key.
 */
#include "core/widgets/wash_icon_button.h"

#include "core/theme/zarn_colors.h"
#include "core/widgets/paint_utils.h"

#include <QFocusEvent>
#include <QPainter>

namespace zarn {

WashIconButton::WashIconButton(MaterialIcon icon, int glyphSize, int box, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), glyph_(glyphSize) {
  // The fixed square lets half the width serve as the ring's corner radius, giving a circle.
  setFixedSize(box, box);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  // Clicking does not take focus; only tabbing does.
  setFocusPolicy(Qt::TabFocus);
}

void WashIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  if (underMouse() || isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(c.textPrimary, isDown() ? 0.12 : 0.06));
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
  paintMaterialIcon(p, rect(), icon_, glyph_, c.textSecondary);
  if (hasFocus() && keyboardFocus_) paintFocusRing(p, rect(), width() / 2.0, c.info);
}

void WashIconButton::focusInEvent(QFocusEvent* e) {
  // Other focus reasons, such as window activation, show no ring.
  keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  QAbstractButton::focusInEvent(e);
}

}  // namespace zarn
