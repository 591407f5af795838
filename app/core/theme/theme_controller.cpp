/*
 * Turns a requested theme into a run of installed palettes. show() sets the target, step() blends
 * towards it on each timer tick, and install() records the frame in shown_, from which an
 * interrupted fade starts again.
 */
#include "core/theme/theme_controller.h"

#include "core/platform/accessibility.h"
#include "core/theme/ui_changes.h"

namespace zarn {

ThemeController::ThemeController(QObject* parent) : QObject(parent) {
  timer_.setInterval(16);
  connect(&timer_, &QTimer::timeout, this, &ThemeController::step);
}

void ThemeController::show(bool dark) {
  const AppTheme next = appTheme(dark);
  if (started_ && next.isDark == target_.isDark) return;
  target_ = next;
  if (!started_ || platform::reduceMotion()) {
    started_ = true;
    timer_.stop();
    install(target_.colors);
    return;
  }
  // A fade that is under way restarts from the colours on screen.
  from_ = shown_;
  clock_.start();
  timer_.start();
  step();
}

void ThemeController::step() {
  // Progress follows the clock, not the tick count: 50 ms gives 0.25, and a late tick skips ahead.
  const double t = qBound(0.0, double(clock_.elapsed()) / kFadeMs, 1.0);
  if (t >= 1.0 || platform::reduceMotion()) {
    timer_.stop();
    install(target_.colors);
    return;
  }
  install(from_.lerp(target_.colors, t));
}

void ThemeController::install(const ZarnColors& colors) {
  shown_ = colors;
  installTheme(AppTheme::build(target_.isDark, colors));
  // Comes last, so views that rebuild on it already read the new palette.
  uiChanges()->notify();
}

}  // namespace zarn
