/*
 * Controls that paint themselves from the palette rc(this) returns, read afresh in each
 * paintEvent(). Setters store a value and request a repaint, so painting derives the look from the
 * stored fields plus Qt's hover, press, focus and enabled states. Selection is decided by the
 * caller: a click alone changes neither the tool button's tint nor the dot's frame.
 */
#include "features/editor/editor_widgets.h"

#include "core/theme/zarn_colors.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace zarn {

EditorPanel::EditorPanel(double radius, QWidget* parent) : QWidget(parent), radius_(radius) {}

void EditorPanel::setCanvasLook(bool on) {
  canvasLook_ = on;
  update();
}

void EditorPanel::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half a pixel of inset centres the 1-pixel pen inside the widget. At width 100 the outline runs
  // from 0.5 to 99.5 and its stroke covers 0 to 100, unclipped.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setBrush(canvasLook_ ? c.surfaceVariant : c.surface);
  p.setPen(canvasLook_ ? QPen(Qt::NoPen) : QPen(c.border, 1));
  p.drawRoundedRect(r, radius_, radius_);
}

EditorToolButton::EditorToolButton(MaterialIcon glyph, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  // Repaints on enter and leave, which the hover wash needs because paintEvent() reads
  // underMouse().
  setAttribute(Qt::WA_Hover);
  // Checkable, so assistive technology reads the active tool as selected.
  setCheckable(true);
}

// Qt flips the checked state of a checkable button on a click, while selected_ stays put.
// setChecked() therefore runs before the early return: after a click on the active tool, passing
// true again restores the check without starting a fade.
void EditorToolButton::setSelectedTool(bool selected) {
  setChecked(selected);
  if (selected == selected_) return;
  selected_ = selected;
  // Stopping also deletes the old animation, and the QPointer turns null when one is gone. A fade
  // interrupted at 0.4 continues from 0.4, since wash_ is the new start value.
  if (fade_) fade_->stop();  // a newer change takes over from where the last one was
  auto* anim = new QVariantAnimation(this);
  fade_ = anim;
  anim->setDuration(200);
  anim->setStartValue(wash_);
  anim->setEndValue(selected ? 1.0 : 0.0);
  connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    wash_ = v.toDouble();
    update();
  });
  anim->start(QAbstractAnimation::DeleteWhenStopped);
}

QSize EditorToolButton::sizeHint() const {
  const QFontMetricsF m(zarnFont(this, 11, 500));
  // A label narrower than the 22-pixel glyph still gets 22 + 20 = 42; one 40.3 wide gets 41 + 20 =
  // 61.
  const int w = int(std::ceil(std::max(22.0, m.horizontalAdvance(text())))) + 20;
  // The first three terms add up to 30, the label's top in paintEvent(); change both together.
  return QSize(w, 6 + 22 + 2 + int(std::ceil(m.height())) + 6);
}

void EditorToolButton::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect());
  // The tint takes precedence over the hover wash, also while it fades out. Glyph and label
  // colours follow selected_ and switch at once.
  if (wash_ > 0.001) {
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(c.brandTint, wash_));
    p.drawRoundedRect(r, 10, 10);
  } else if (underMouse()) {
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(c.textSecondary, 0.06));
    p.drawRoundedRect(r, 10, 10);
  }
  paintMaterialIcon(p, QRectF(0, 6, r.width(), 22), glyph_, 22, selected_ ? c.brandText : c.textPrimary);
  p.setFont(zarnFont(this, 11, 500));
  p.setPen(selected_ ? c.brandText : c.textSecondary);
  p.drawText(QRectF(0, 30, r.width(), r.height() - 30 - 4), Qt::AlignHCenter | Qt::AlignTop, text());
  if (hasFocus()) paintFocusRing(p, r.adjusted(1, 1, -1, -1), 10, c.info);
}

ColorDot::ColorDot(quint32 argb, QWidget* parent) : QAbstractButton(parent), argb_(argb) {
  setFixedSize(26, 26);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void ColorDot::setChosen(bool chosen) {
  if (chosen == chosen_) return;
  chosen_ = chosen;
  setAccessibleDescription(chosen ? QStringLiteral("selected") : QString());
  update();
}

void ColorDot::setDropperMark(bool on) {
  dropper_ = on;
  update();
}

void ColorDot::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double frame = chosen_ ? 3 : 1;
  // Insetting by half the pen keeps the outer edge at 26 pixels: a chosen dot's outline is 23
  // across plus a 3-pixel pen, an unchosen one 25 plus 1.
  const QRectF r = QRectF(rect()).adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2);
  p.setBrush(QColor::fromRgba(argb_));
  p.setPen(QPen(chosen_ ? c.info : c.border, frame));
  p.drawEllipse(r);
  if (dropper_) paintMaterialIcon(p, QRectF(rect()), materialIconNamed(QStringLiteral("colorize")), 14, Qt::white);
}

EditorIconButton::EditorIconButton(MaterialIcon glyph, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph) {
  setFixedSize(40, 40);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
}

void EditorIconButton::setSide(int side) { setFixedSize(side, side); }

// The function is kept and called with the current palette at each paint, so its result can follow
// a theme change. An empty function brings back the primary text colour.
void EditorIconButton::setGlyphColour(ColourFn colour) {
  colour_ = std::move(colour);
  update();
}

QColor EditorIconButton::glyphColour() const {
  const ZarnColors& c = rc(this);
  // The disabled colour wins over a custom one.
  if (!isEnabled()) return c.textTertiary;
  return colour_ ? colour_(c) : c.textPrimary;
}

void EditorIconButton::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
  // Pressing doubles the wash's opacity; a disabled button shows none.
  if (isEnabled() && (underMouse() || isDown())) {
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(c.textSecondary, isDown() ? 0.16 : 0.08));
    p.drawEllipse(circle);
  }
  paintMaterialIcon(p, QRectF(rect()), glyph_, 22, glyphColour());
  if (hasFocus()) paintFocusRing(p, circle, circle.width() / 2, c.info);
}

}  // namespace zarn
