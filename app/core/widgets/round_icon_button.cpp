/*
 * Paints a fixed-size square button as a circle tint, a glyph and a focus ring, with the glyph
 * colour worked out from the palette at each paint.
 */
#include "core/widgets/round_icon_button.h"

#include <QPainter>

#include "core/theme/zarn_colors.h"
#include "core/widgets/paint_utils.h"

namespace zarn {

RoundIconButton::RoundIconButton(int side, QWidget* parent) : QAbstractButton(parent) {
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
}

void RoundIconButton::setGlyph(MaterialIcon icon, ColourFn colour) {
  icon_ = icon;
  colour_ = std::move(colour);
  update();
}

QColor RoundIconButton::glyphColour() const {
  const ZarnColors& c = rc(this);
  // The colour is kept as a function of the palette, so the glyph follows a palette change without
  // a new setGlyph() call.
  return colour_ ? colour_(c) : c.textSecondary;
}

void RoundIconButton::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Leaves 2 px around the circle: a side of 44 gives a diameter of 40 and a ring radius of 20.
  const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
  if (underMouse() || isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(c.textSecondary, isDown() ? 0.16 : 0.08));
    p.drawEllipse(circle);
  }
  paintMaterialIcon(p, QRectF(rect()), icon_, 22, glyphColour());
  if (hasFocus()) paintFocusRing(p, circle, circle.width() / 2, c.info);
}

}  // namespace zarn
