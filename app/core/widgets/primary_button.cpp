/*
 * Implements a custom-painted button that runs a stored callback when clicked, and a larger preset
 * of it. The setters change the state, then ask for a new layout or repaint; sizeHint() and
 * paintEvent() read the same metrics, icon and busy flag, so the two must stay in step. The
 * spinner animation is made on first need, and updateSpinner() alone starts or stops it, from the
 * busy flag, visibility and the reduced-motion setting.
 */
#include "core/widgets/primary_button.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "core/platform/accessibility.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/haptics.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_style.h"

namespace zarn {
namespace {
constexpr int kSpinnerSize = 18;
constexpr double kSpinnerStroke = 2.0;
}  // namespace

FilledButton::FilledButton(const QString& label, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent) {
  setText(label);
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  // Applies the default metrics, which sets the fixed height.
  setMetrics(metrics_);
  setAction(std::move(action));
  connect(this, &QAbstractButton::clicked, this, &FilledButton::runAction);
  connect(uiChanges(), &UiChanges::changed, this, [this] { update(); });
}

void FilledButton::setLabel(const QString& label) {
  setText(label);
  updateGeometry();
  update();
}

void FilledButton::setAction(std::function<void()> action) {
  action_ = std::move(action);
  // Enabled state follows the action, so this overrides an earlier setEnabled() call.
  setEnabled(bool(action_));
  update();
}

void FilledButton::setButtonIcon(MaterialIcon icon) {
  icon_ = icon;
  updateGeometry();
  update();
}

void FilledButton::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  // Must come after busy_ is set, since updateSpinner() reads it; the size hint changes as well
  // because the spinner and icon can differ in width.
  updateSpinner();
  updateGeometry();
  update();
}

void FilledButton::setMetrics(const Metrics& metrics) {
  metrics_ = metrics;
  setFixedHeight(metrics_.height);
  updateGeometry();
  update();
}

void FilledButton::runAction() {
  if (!action_) return;
  // No member is used after the action is called, as the button may be gone by then.
  playHaptic(HapticKind::lightImpact);
  // The action may replace or delete this button; keep a copy to call.
  auto action = action_;
  try {
    action();
  } catch (...) {
    // A failing action never escapes into the event loop.
  }
}

QColor FilledButton::currentFill() const {
  const ZarnColors& c = rc(this);
  // The order decides between overlapping states: disabled beats pressed, and pressed beats
  // hovered.
  if (!isEnabled()) return withOpacity(c.brand, 0.40);
  if (isDown()) return c.brandPressed;
  if (underMouse()) return c.brandHover;
  return c.brand;
}

bool FilledButton::showsFocusRing() const { return hasFocus() && keyboardFocus_; }

QSize FilledButton::sizeHint() const {
  const QFontMetricsF fm(zarnFont(this, metrics_.fontSize, metrics_.fontWeight));
  double w = metrics_.paddingX * 2 + fm.horizontalAdvance(text());
  const bool leading = busy_ || !icon_.isNull();
  // With default metrics, a label 80 wide and an icon need 48 + 80 + 18 + 8 = 154.
  if (leading) w += (busy_ ? kSpinnerSize : metrics_.iconSize) + metrics_.gap;
  return QSize(qMax(64, int(std::ceil(w))), metrics_.height);
}

// The button may shrink below its label's width; paintEvent() then elides the text.
QSize FilledButton::minimumSizeHint() const { return QSize(64, metrics_.height); }

void FilledButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  const QRectF r = rect();
  p.setPen(Qt::NoPen);
  p.setBrush(currentFill());
  p.drawRoundedRect(r, metrics_.radius, metrics_.radius);
  if (showsFocusRing()) paintFocusRing(p, r, metrics_.radius, c.info);

  const QFont font = zarnFont(this, metrics_.fontSize, metrics_.fontWeight);
  const QFontMetricsF fm(font);
  const bool leading = busy_ || !icon_.isNull();
  const double leadSize = busy_ ? kSpinnerSize : metrics_.iconSize;
  // Room left for text once padding and the leading item are taken off: at width 120 with an 18-px
  // icon, 120 - 48 - 26 = 46. The floor of 0 below covers very narrow buttons.
  const double avail = r.width() - metrics_.paddingX * 2 - (leading ? leadSize + metrics_.gap : 0);
  const QString shown = fm.elidedText(text(), Qt::ElideRight, qMax(0.0, avail));
  const double contentW = fm.horizontalAdvance(shown) + (leading ? leadSize + metrics_.gap : 0);
  // Icon or spinner, gap and text are centred as one group.
  double x = r.center().x() - contentW / 2;
  const double cy = r.center().y();
  if (busy_) {
    // Inset by half the stroke, the 16-px arc box keeps the drawn ring within 18 px.
    const QRectF sr(x + kSpinnerStroke / 2, cy - kSpinnerSize / 2.0 + kSpinnerStroke / 2,
                    kSpinnerSize - kSpinnerStroke, kSpinnerSize - kSpinnerStroke);
    QPen pen(Qt::white, kSpinnerStroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double angle = spinner_ ? spinner_->currentValue().toDouble() : 0.0;
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at the top and spans 270 degrees clockwise; subtracting the angle turns it
    // clockwise, so 90 puts the start at three o'clock. Without an animation it stands still at
    // the top.
    p.drawArc(sr, int(-angle * 16) + 90 * 16, -270 * 16);
  } else if (!icon_.isNull()) {
    paintMaterialIcon(p, QRectF(x, cy - leadSize / 2, leadSize, leadSize), icon_, leadSize,
                      Qt::white);
  }
  if (leading) x += leadSize + metrics_.gap;
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
             shown);
}

void FilledButton::focusInEvent(QFocusEvent* e) {
  // The ring marks focus that the keyboard moved here.
  keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
                   e->reason() == Qt::ShortcutFocusReason;
  QAbstractButton::focusInEvent(e);
  update();
}

void FilledButton::focusOutEvent(QFocusEvent* e) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(e);
  update();
}

bool FilledButton::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
      update();
      break;
    // The call is queued so that isVisible() is read after the show or hide has finished; with
    // this as context it is dropped if the button is deleted first.
    case QEvent::Show:
    case QEvent::Hide:
      // The spinner runs only while it can be seen.
      QMetaObject::invokeMethod(this, [this] { updateSpinner(); }, Qt::QueuedConnection);
      break;
    default:
      break;
  }
  return QAbstractButton::event(e);
}

void FilledButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) update();
  QAbstractButton::changeEvent(e);
}

void FilledButton::updateSpinner() {
  // Reduced motion is read on each call here, so a change of it takes effect at the next busy,
  // show or hide change.
  const bool run = busy_ && isVisible() && !platform::reduceMotion();
  if (run && !spinner_) {
    spinner_ = new QVariantAnimation(this);
    spinner_->setStartValue(0.0);
    spinner_->setEndValue(360.0);
    spinner_->setDuration(1000);
    spinner_->setLoopCount(-1);
    connect(spinner_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  }
  if (!spinner_) return;
  // A spinner already running is left alone, so repeated calls don't reset its angle.
  if (run && spinner_->state() != QAbstractAnimation::Running) spinner_->start();
  if (!run) spinner_->stop();
}

PrimaryButton::PrimaryButton(const QString& label, std::function<void()> action,
                             MaterialIcon icon, bool busy, QWidget* parent)
    : FilledButton(label, std::move(action), parent) {
  // Fields not set here keep their defaults: padding 24, gap 8 and radius 12. These metrics
  // replace the ones the base constructor applied.
  Metrics m;
  m.height = 52;
  m.fontSize = 16;
  m.fontWeight = 500;
  m.iconSize = 20;
  setMetrics(m);
  setButtonIcon(icon);
  setBusy(busy);
}

}  // namespace zarn
