/*
 * Plays the intro once: the first show starts a linear clock, splashFrameAt() turns its value into
 * a frame, apply() stores that frame and paintEvent() draws from it. With reduced motion a settled
 * frame and a timer take the clock's place. Both ways end in finish(), which reports to the owner
 * at most once; the widget does not hide or delete itself.
 */
#include "features/onboarding/intro_splash.h"

#include "core/platform/accessibility.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

namespace zarn {
namespace {

constexpr double kLogoSize = 128;
constexpr double kGap = 20;
constexpr double kWordmarkHeight = 40;

}  // namespace

IntroSplash::IntroSplash(std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), onDone_(std::move(onDone)),
      logo_(QStringLiteral(":/assets/images/logo.png")),
      wordmark_(QStringLiteral(":/assets/images/wordmark.png")) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setAccessibleName(QStringLiteral("Zarn"));
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
  apply(splashFrameAt(0));
}

IntroSplash::~IntroSplash() {
  if (clock_) clock_->stop();
}

void IntroSplash::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A later show, such as after the window was hidden, must not play the intro again.
  if (started_) return;
  started_ = true;
  if (platform::reduceMotion()) {
    // Nothing moves: the splash stands at rest, then goes.
    apply(settledSplashFrame());
    QTimer::singleShot(kSplashStillMs, this, [this] { finish(); });
    return;
  }
  clock_ = new QVariantAnimation(this);
  clock_->setStartValue(0.0);
  clock_->setEndValue(1.0);
  clock_->setDuration(kSplashMs);
  // The clock stays linear because splashFrameAt() eases each part itself; an eased clock would
  // bend those curves twice.
  clock_->setEasingCurve(QEasingCurve::Linear);
  connect(clock_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { apply(splashFrameAt(v.toDouble())); });
  connect(clock_, &QVariantAnimation::finished, this, [this] {
    apply(splashFrameAt(1));
    finish();
  });
  clock_->start();
}

void IntroSplash::apply(const SplashFrame& frame) {
  frame_ = frame;
  // On the animated path the opacity drops below 0.05 at about t = 0.995, so clicks pass through
  // only for roughly the last 7 of the 1500 ms.
  setAttribute(Qt::WA_TransparentForMouseEvents, frame.opacity < kSplashInputOpacity);
  update();
}

void IntroSplash::finish() {
  if (done_) return;
  done_ = true;
  if (onDone_ && isVisible()) onDone_();
}

void IntroSplash::paintEvent(QPaintEvent*) {
  if (frame_.opacity <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setOpacity(frame_.opacity);
  p.fillRect(rect(), rc(this).background);

  // The width follows from the fixed height and the image's own ratio: 600 by 100 gives 240. The
  // null test also avoids dividing by a height of zero.
  const double wordmarkWidth =
      wordmark_.isNull() ? 0 : kWordmarkHeight * wordmark_.width() / double(wordmark_.height());
  const double columnHeight = kLogoSize + kGap + kWordmarkHeight;
  const double top = (height() - columnHeight) / 2;
  const QPointF logoCentre(width() / 2.0, top + kLogoSize / 2);

  if (!logo_.isNull() && frame_.logoOpacity > 0) {
    p.save();
    // setOpacity() replaces the painter's value, so the fade of the whole splash has to be
    // multiplied in again.
    p.setOpacity(frame_.opacity * frame_.logoOpacity);
    // With the origin at the logo's centre, scaling grows it from the middle instead of from a
    // corner.
    p.translate(logoCentre);
    p.scale(frame_.logoScale, frame_.logoScale);
    p.drawImage(QRectF(-kLogoSize / 2, -kLogoSize / 2, kLogoSize, kLogoSize), logo_);
    p.restore();
  }
  if (!wordmark_.isNull() && frame_.wordmarkOpacity > 0) {
    p.save();
    p.setOpacity(frame_.opacity * frame_.wordmarkOpacity);
    const QRectF box((width() - wordmarkWidth) / 2, top + kLogoSize + kGap + frame_.wordmarkOffset,
                     wordmarkWidth, kWordmarkHeight);
    p.drawImage(box, wordmark_);
    p.restore();
  }
}

// While it takes input, every click and wheel turn ends here.
void IntroSplash::mousePressEvent(QMouseEvent* e) { e->accept(); }
void IntroSplash::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void IntroSplash::wheelEvent(QWheelEvent* e) { e->accept(); }

}  // namespace zarn
