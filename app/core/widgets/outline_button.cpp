/*
 * Paints a push button by hand from the current palette: a tint for hover or press, a thin rounded
 * outline, the centred label and a focus ring.
 */
#include "core/widgets/outline_button.h"

#include "core/theme/zarn_colors.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_style.h"

#include <QPainter>

namespace zarn {

OutlineButton::OutlineButton(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(44);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize OutlineButton::sizeHint() const {
  // Measures with the font used for painting and leaves 24 on each side of the label.
  return QSize(QFontMetrics(zarnFont(this, 14, 600)).horizontalAdvance(text()) + 48, 44);
}

void OutlineButton::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the 1-px stroke inside: at width 100 it runs from 0.5 to 99.5 and
  // covers 0 to 100.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Press is tested first, as the pointer is usually over the button then too.
  if (isDown()) {
    p.setBrush(withOpacity(c.brand, 0.12));
  } else if (underMouse()) {
    p.setBrush(withOpacity(c.brand, 0.06));
  } else {
    p.setBrush(Qt::NoBrush);
  }
  p.setPen(QPen(c.border, 1));
  p.drawRoundedRect(r, 12, 12);
  p.setPen(c.brandText);
  p.setFont(zarnFont(this, 14, 600));
  p.drawText(rect(), Qt::AlignCenter, text());
  if (hasFocus()) paintFocusRing(p, QRectF(rect()), 12, c.info);
}

}  // namespace zarn
