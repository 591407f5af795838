/*
 * Paints the viewer's small buttons and its page label by hand, reading theme colours at paint
 * time so that a repaint is enough after a theme change. The labelled buttons measure their text
 * with the font that paintEvent() uses, so the sums in sizeHint() and paintEvent() must change
 * together. The page label also keeps an opacity: setShown() picks the target, an animation moves
 * the value towards it, paintEvent() applies it, and the widget is hidden once a fade-out has
 * ended.
 */
#include "features/viewer/viewer_controls.h"

#include "core/platform/accessibility.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/text_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace zarn {

MaterialIcon viewerIcon(const char* name) {
  const MaterialIcon icon = materialIconNamed(QString::fromLatin1(name));
  // A name the icon font does not have shows the description icon instead of an empty button.
  return icon.isNull() ? icons::description : icon;
}

// ---------------------------------------------------------------------------

ViewerIconButton::ViewerIconButton(MaterialIcon icon, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
  setCursor(Qt::PointingHandCursor);
  // Tab reaches the button but a click does not move the focus to it, so the keys stay with
  // whatever had them.
  setFocusPolicy(Qt::TabFocus);
  setTip(tooltip);
  setFixedSize(40, 40);
}

void ViewerIconButton::setIcon(MaterialIcon icon) {
  icon_ = icon;
  update();
}

void ViewerIconButton::setTip(const QString& tip) {
  setToolTip(tip);
  // The button draws no text of its own, so the tip is also what a screen reader announces.
  setAccessibleName(tip);
}

void ViewerIconButton::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (isEnabled() && (underMouse() || isDown() || hasFocus())) {
    p.setPen(Qt::NoPen);
    p.setBrush(c.mutedFill);
    p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
  }
  // Without a colour function the icon takes the primary text colour. The function gets the
  // current theme on each paint, so it must not hold on to an old colour.
  QColor colour = colour_ ? colour_(c) : c.textPrimary;
  if (!isEnabled()) colour.setAlphaF(0.38);
  paintMaterialIcon(p, rect(), icon_, 22, colour);
}

// ---------------------------------------------------------------------------

ViewerOutlinedButton::ViewerOutlinedButton(MaterialIcon icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

QSize ViewerOutlinedButton::sizeHint() const {
  const QFontMetrics fm(zarnFont(this, 14, 500));
  // Icon 18, gap 8 and 20 of room on each side: a label 100 wide asks for 166.
  return {fm.horizontalAdvance(text()) + 18 + 8 + 40, 40};
}

void ViewerOutlinedButton::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half of the 1.5 pen lies outside the path; the inset of 0.75 keeps the whole outline inside
  // the widget.
  const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  // On the surface with a brand outline, so that it stands out of any background.
  p.setPen(Qt::NoPen);
  p.setBrush(isDown() || underMouse() ? c.brandTint : c.surface);
  p.drawRoundedRect(r, 12, 12);
  p.setPen(QPen(hasFocus() ? c.info : c.brand, hasFocus() ? 2 : 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r, 12, 12);
  const QFont font = zarnFont(this, 14, 500);
  const int textWidth = QFontMetrics(font).horizontalAdvance(text());
  const double total = 18 + 8 + textWidth;
  // Icon, gap and text are centred as one group, also when the button is wider than its hint. The
  // text starts 26 after x, which is the icon and the gap.
  const double x = (width() - total) / 2;
  paintMaterialIcon(p, QRectF(x, 0, 18, height()), icon_, 18, c.brandText);
  p.setFont(font);
  p.setPen(c.brandText);
  p.drawText(QRectF(x + 26, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// ---------------------------------------------------------------------------

ViewerCompactButton::ViewerCompactButton(MaterialIcon icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void ViewerCompactButton::setFill(const QColor& fill) {
  fill_ = fill;
  update();
}

QSize ViewerCompactButton::sizeHint() const {
  const QFontMetrics fm(zarnFont(this, 13, 600));
  // Icon 16, gap 6 and 12 of room on each side; paintEvent() starts the text at 22 for the same
  // reason.
  return {fm.horizontalAdvance(text()) + 16 + 6 + 24, 32};
}

void ViewerCompactButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Works on a copy, so that dimming or darkening lasts for this paint only and fill_ stays as the
  // owner set it.
  QColor fill = fill_;
  if (!isEnabled()) fill.setAlphaF(0.4);
  else if (isDown()) fill = fill.darker(115);
  p.setPen(hasFocus() ? QPen(rc(this).info, 2) : Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  const QFont font = zarnFont(this, 13, 600);
  const int textWidth = QFontMetrics(font).horizontalAdvance(text());
  const double x = (width() - (16 + 6 + textWidth)) / 2.0;
  paintMaterialIcon(p, QRectF(x, 0, 16, height()), icon_, 16, Qt::white);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(x + 22, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// ---------------------------------------------------------------------------

ViewerToolEntry::ViewerToolEntry(MaterialIcon icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(76, 64);
}

void ViewerToolEntry::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (isDown() || underMouse() || hasFocus()) {
    p.setPen(Qt::NoPen);
    p.setBrush(c.mutedFill);
    p.drawRoundedRect(QRectF(rect()).adjusted(3, 4, -3, -4), 10, 10);
  }
  paintMaterialIcon(p, QRectF(0, 10, width(), 24), icon_, 22, c.brandText);
  const QFont font = zarnFont(this, 11, 500);
  p.setFont(font);
  p.setPen(c.textSecondary);
  // The entry has a fixed width, so a long translation is cut with an ellipsis inside margins of
  // 3.
  const QString line = QFontMetrics(font).elidedText(text(), Qt::ElideRight, width() - 6);
  p.drawText(QRectF(3, 38, width() - 6, 18), Qt::AlignHCenter | Qt::AlignVCenter, line);
}

// ---------------------------------------------------------------------------

PageIndicator::PageIndicator(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void PageIndicator::setText(const QString& text) {
  // The screen sets the text on each redraw; an unchanged one must not cost a resize and a
  // repaint.
  if (text == text_) return;
  text_ = text;
  // The label lies in no layout, so it has to take its new size itself.
  resize(sizeHint());
  update();
}

QSize PageIndicator::sizeHint() const {
  const QFont font = zarnFont(13, 600);
  return {QFontMetrics(font).horizontalAdvance(text_) + 28, 30};
}

void PageIndicator::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  // stop() does not emit finished(), so breaking off a fade-out does not hide the label.
  if (fade_) fade_->stop();
  const double target = shown ? 1 : 0;
  if (platform::reduceMotion()) {
    opacity_ = target;
    setVisible(shown);
    update();
    return;
  }
  if (!fade_) {
    fade_ = new QVariantAnimation(this);
    fade_->setDuration(kFadeMs);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      opacity_ = v.toDouble();
      update();
    });
    connect(fade_, &QVariantAnimation::finished, this, [this] {
      // finished() also comes after a fade-in; the current target decides, not the direction the
      // animation was made for.
      if (!shown_) hide();
    });
  }
  show();
  raise();
  // Starts from the opacity reached so far: a fade-in turned round at 0.4 runs from 0.4 to 0
  // without a jump.
  fade_->setStartValue(opacity_);
  fade_->setEndValue(target);
  fade_->start();
}

void PageIndicator::paintEvent(QPaintEvent*) {
  if (opacity_ <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity_);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, int(0.7 * 255)));
  p.drawRoundedRect(QRectF(rect()), 20, 20);
  p.setFont(zarnFont(13, 600));
  p.setPen(Qt::white);
  p.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace zarn
