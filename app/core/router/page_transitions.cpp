/*
 * Turns linear time into opacity and offsets through one ease-out curve, which has already covered
 * 0.875 of the way at t = 0.5.
 */
#include "core/router/page_transitions.h"

#include <algorithm>

namespace zarn {

double easeOutCubic(double t) {
  t = std::clamp(t, 0.0, 1.0);
  const double u = 1.0 - t;
  return 1.0 - u * u * u;
}

FadeFrame fadePageFrame(double t) {
  const double e = easeOutCubic(t);
  return {e, kFadePageRise * (1.0 - e)};
}

SlideFrame stackedPageFrame(double t) {
  const double e = easeOutCubic(t);
  return {1.0 - e, -kStackedParallax * e};
}

}  // namespace zarn
