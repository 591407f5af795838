/*
 * Works out, by arithmetic on its arguments, the splash frame for a moment in time and the tour's
 * cut-out, bubble place and need to scroll. Only the easing curves are kept between calls, so a
 * caller may ask again on every tick or resize. The tour's rules build on each other: the hole is
 * cut first, and the bubble's top follows from that hole.
 */
#include "features/onboarding/domain/first_run_rules.h"

#include <QEasingCurve>

#include <algorithm>

namespace zarn {
namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

SplashFrame splashFrameAt(double t) {
  static const QEasingCurve outBack(QEasingCurve::OutBack);
  static const QEasingCurve outCubic(QEasingCurve::OutCubic);
  static const QEasingCurve in(QEasingCurve::InQuad);
  t = clamp01(t);
  SplashFrame f;
  f.logoOpacity = clamp01(t / 0.3);
  // The out-back curve passes 1 before it settles, so the logo briefly grows beyond full size;
  // clamping this value would remove the bounce.
  f.logoScale = 0.6 + 0.4 * outBack.valueForProgress(clamp01(t / 0.45));
  const double e2 = outCubic.valueForProgress(clamp01((t - 0.3) / 0.4));
  f.wordmarkOpacity = clamp01(e2);
  f.wordmarkOffset = (1 - e2) * 12;
  // At t = 0.91 half of the fade has passed, and the quadratic curve leaves an opacity of 1 - 0.25
  // = 0.75.
  f.opacity = 1 - in.valueForProgress(clamp01((t - 0.82) / 0.18));
  return f;
}

SplashFrame settledSplashFrame() {
  SplashFrame f;
  f.logoOpacity = 1;
  f.logoScale = 1;
  f.wordmarkOpacity = 1;
  f.wordmarkOffset = 0;
  f.opacity = 1;
  return f;
}

QRectF tourHole(const QRectF& target, const QSizeF& window, TourInsets insets) {
  const QRectF safe(QPointF(kTourSafeMargin, insets.top + kTourSafeMargin),
                    QPointF(window.width() - kTourSafeMargin,
                            window.height() - insets.bottom - kTourSafeMargin));
  const QRectF grown = target.adjusted(-kTourHoleMargin, -kTourHoleMargin, kTourHoleMargin,
                                       kTourHoleMargin);
  const QRectF hole = grown.intersected(safe);
  if (hole.width() <= 0 || hole.height() <= 0) return QRectF(safe.center(), QSizeF(0, 0));
  return hole;
}

bool tourTargetComfortable(const std::optional<QRectF>& target, const QSizeF& window,
                           TourInsets insets) {
  if (!target) return false;
  return target->top() >= insets.top + 60 &&
         target->bottom() <= window.height() - insets.bottom - 110;
}

// In a window 800 high without insets the floor is 792. A hole ending at 500 leaves 292 below, so
// the bubble starts at 514; a hole from 600 to 700 leaves only 92, so it starts above at 600 - 204
// = 396.
double tourBubbleTop(const QRectF& hole, const QSizeF& window, TourInsets insets) {
  const double floor = window.height() - insets.bottom - kTourSafeMargin;
  const double room = kTourBubbleAssumedHeight + kTourBubbleGap;  // 204
  if (floor - hole.bottom() >= room) return hole.bottom() + kTourBubbleGap;
  if (hole.top() - (insets.top + kTourSafeMargin) >= room) return hole.top() - room;
  return floor - kTourBubbleAssumedHeight;
}

double tourBubbleWidth(const QSizeF& window) {
  return std::max(0.0, std::min(window.width() - 32, kTourBubbleMaxWidth));
}

}  // namespace zarn
