/*
 * Animates two widgets with QVariantAnimation. The entrance wrapper goes from its first show
 * event, through an optional delay timer, to an animation whose progress sets both the child's
 * opacity and its offset; this happens once per widget. The placeholder makes a looping animation
 * on its first show, repaints on its ticks and reads the current value back while painting. When
 * reduced motion is on at show time, neither creates an animation.
 */
#include "core/widgets/motion.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

#include "core/platform/accessibility.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/paint_utils.h"

namespace zarn {

FadeSlideIn::FadeSlideIn(QWidget* child, int delayMs, int durationMs, double distance,
                         QWidget* parent)
    : QWidget(parent), child_(child), durationMs_(qMax(0, durationMs)), distance_(distance),
      offset_(distance) {
  setAttribute(Qt::WA_TranslucentBackground);
  if (child_) {
    child_->setParent(this);
    setSizePolicy(child_->sizePolicy());
    // The child sits in no layout, so its layout requests are watched here and forwarded through
    // updateGeometry().
    child_->installEventFilter(this);
  }
  delay_.setSingleShot(true);
  delay_.setInterval(qMax(0, delayMs));
  connect(&delay_, &QTimer::timeout, this, [this] { start(); });
  // The child is made fully transparent and shifted before the first show, so it can't flash at
  // its final place while the delay runs.
  apply(0);
}

FadeSlideIn::~FadeSlideIn() {
  // The animation is a child object that the base destructor deletes after this class's own
  // members are gone, so it is stopped while they still exist.
  delay_.stop();
  if (anim_) anim_->stop();
}

bool FadeSlideIn::isAnimating() const {
  return anim_ && anim_->state() == QAbstractAnimation::Running;
}

void FadeSlideIn::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Only the first show counts: hiding and showing again doesn't replay the entrance.
  if (placed_) return;
  placed_ = true;
  if (platform::reduceMotion() || durationMs_ == 0) {
    started_ = true;
    apply(1);
    return;
  }
  if (delay_.interval() == 0) start();
  else delay_.start();
}

void FadeSlideIn::start() {
  if (started_) return;
  started_ = true;
  // The setting is asked again because it may have changed while the delay was running.
  if (platform::reduceMotion()) {
    apply(1);
    return;
  }
  anim_ = new QVariantAnimation(this);
  anim_->setStartValue(0.0);
  anim_->setEndValue(1.0);
  anim_->setDuration(durationMs_);
  anim_->setEasingCurve(QEasingCurve::OutCubic);
  connect(anim_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { apply(v.toDouble()); });
  connect(anim_, &QVariantAnimation::finished, this, [this] { apply(1); });
  anim_->start();
}

// Takes progress that is already eased. Halfway through the duration OutCubic gives 0.875, so with
// a distance of 14 the opacity is 0.875 and the offset 1.75.
void FadeSlideIn::apply(double t) {
  opacity_ = t;
  offset_ = distance_ * (1 - t);
  if (!child_) return;
  if (t >= 1) {
    // The end state draws the child directly, without the opacity layer.
    if (effect_) {
      // Replacing the effect deletes the old one, so the pointer must be cleared with it.
      child_->setGraphicsEffect(nullptr);
      effect_ = nullptr;
    }
  } else {
    if (!effect_) {
      effect_ = new QGraphicsOpacityEffect(child_);
      child_->setGraphicsEffect(effect_);
    }
    effect_->setOpacity(t);
  }
  placeChild();
}

void FadeSlideIn::placeChild() {
  // The child keeps the full size and is only moved down, so its lowest rows are clipped until it
  // lands.
  if (child_) child_->setGeometry(0, qRound(offset_), width(), height());
}

bool FadeSlideIn::eventFilter(QObject* watched, QEvent* event) {
  if (watched == child_ && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QWidget::eventFilter(watched, event);
}

void FadeSlideIn::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeChild();
}

QSize FadeSlideIn::sizeHint() const { return child_ ? child_->sizeHint() : QSize(); }
QSize FadeSlideIn::minimumSizeHint() const {
  // An explicit minimum size on the child is counted too, as there is no layout to do it.
  return child_ ? child_->minimumSizeHint().expandedTo(child_->minimumSize()) : QSize();
}
bool FadeSlideIn::hasHeightForWidth() const { return child_ && child_->hasHeightForWidth(); }
int FadeSlideIn::heightForWidth(int width) const {
  return child_ ? child_->heightForWidth(width) : -1;
}

Skeleton::Skeleton(double cornerRadius, QWidget* parent) : QWidget(parent), radius_(cornerRadius) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  connect(uiChanges(), &UiChanges::changed, this, [this] { update(); });
}

double Skeleton::phase() const {
  // Without a running cycle the colour rests halfway between the two.
  if (platform::reduceMotion() || !anim_) return 0.5;
  return anim_->currentValue().toDouble();
}

QColor Skeleton::currentColour() const {
  const ZarnColors& c = rc(this);
  return mixColors(c.mutedFill, c.border, phase());
}

bool Skeleton::isMoving() const { return anim_ && anim_->state() == QAbstractAnimation::Running; }

void Skeleton::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (platform::reduceMotion()) return;
  if (!anim_) {
    anim_ = new QVariantAnimation(this);
    // Muted fill to border in 1100 ms and back in 1100 ms, over and over.
    anim_->setStartValue(0.0);
    // With linear easing the value is 0.5 at 550 ms, 1 at 1100 ms and 0.5 again at 1650 ms; equal
    // end values let the loop repeat without a jump.
    anim_->setKeyValueAt(0.5, 1.0);
    anim_->setEndValue(0.0);
    anim_->setDuration(2200);
    anim_->setLoopCount(-1);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  }
  if (anim_->state() == QAbstractAnimation::Paused) anim_->resume();
  else if (anim_->state() == QAbstractAnimation::Stopped) anim_->start();
}

void Skeleton::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Pausing instead of stopping saves repaints while hidden and lets showEvent() resume from the
  // same colour.
  if (anim_ && anim_->state() == QAbstractAnimation::Running) anim_->pause();
}

void Skeleton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(currentColour());
  p.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

}  // namespace zarn
