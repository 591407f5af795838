/*
 * Stacks the full-size start-up layers over the app's pages and decides which of them exist.
 * rebuild() is the one place that creates and drops them, from the splash flag and three watched
 * notifiers. It runs at construction, on each notifier change and when the splash ends. The splash
 * comes first, then onboarding until its flag is set, then the what's-new card once the tour is
 * done too.
 */
#include "features/onboarding/app_overlays.h"

#include "core/settings/settings_state.h"
#include "core/state/scope.h"
#include "features/onboarding/guided_tour.h"
#include "features/onboarding/intro_splash.h"
#include "features/onboarding/onboarding_screen.h"
#include "features/whatsnew/domain/whats_new_state.h"
#include "features/whatsnew/whats_new_overlay.h"

namespace zarn {
namespace {

// Deletion is deferred because a layer's own callback can lead here, as the splash's does. Hiding
// takes effect at once, and the cleared pointer lets a later rebuild() create the layer anew.
template <class T>
void drop(QPointer<T>& layer) {
  if (!layer) return;
  layer->hide();
  layer->deleteLater();
  layer = nullptr;
}

}  // namespace

// A null child becomes an empty widget, so place() can use child_ unchecked.
AppOverlays::AppOverlays(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child ? child : new QWidget) {
  child_->setParent(this);
  GuidedTour::installLauncher();
  // The what's-new holder decides at start whether its card is due.
  connect(&read(onboardingDoneProvider), &Notifier::changed, this, &AppOverlays::rebuild);
  connect(&read(tourDoneProvider), &Notifier::changed, this, &AppOverlays::rebuild);
  connect(&read(whatsNewProvider), &Notifier::changed, this, &AppOverlays::rebuild);
  rebuild();
}

IntroSplash* AppOverlays::splash() const { return splash_; }
OnboardingScreen* AppOverlays::onboarding() const { return onboarding_; }
WhatsNewOverlay* AppOverlays::whatsNew() const { return whatsNew_; }

// Can be repeated freely: a layer that is still due is kept, not recreated. An exception ends the
// pass early and is logged, so it does not escape into the signal that triggered it.
void AppOverlays::rebuild() {
  try {
    const bool onboardingDone = read(onboardingDoneProvider).state();
    const bool tourDone = read(tourDoneProvider).state();
    const bool whatsNewVisible = read(whatsNewProvider).isVisible();

    if (splashDone_ && !onboardingDone) {
      if (!onboarding_) {
        onboarding_ = new OnboardingScreen([] {
          try {
            // The screen is not removed here; it goes when a rebuild() reads the flag as done.
            read(onboardingDoneProvider).set();
          } catch (const std::exception& e) {
            qWarning("The onboarding flag could not be stored: %s", e.what());
          }
        }, this);
        onboarding_->show();
      }
    } else {
      drop(onboarding_);
    }

    if (splashDone_ && onboardingDone && tourDone && whatsNewVisible) {
      if (!whatsNew_) {
        whatsNew_ = new WhatsNewOverlay(this);
        whatsNew_->show();
        whatsNew_->setFocus(Qt::OtherFocusReason);
      }
    } else {
      drop(whatsNew_);
    }

    if (!splashDone_) {
      if (!splash_) {
        splash_ = new IntroSplash([this] {
          // Must be set before rebuild(), which would otherwise keep the splash and hold back the
          // layers below it.
          splashDone_ = true;
          rebuild();
        }, this);
        splash_->show();
      }
    } else {
      drop(splash_);
    }
    // Bottom to top: pages, onboarding, what's new, splash.
    if (onboarding_) onboarding_->raise();
    if (whatsNew_) whatsNew_->raise();
    if (splash_) splash_->raise();
    place();
    // isVisible() stays false until the parent window is shown too, so focus is not requested
    // before then.
    if (onboarding_ && onboarding_->isVisible()) onboarding_->setFocus(Qt::OtherFocusReason);
  } catch (const std::exception& e) {
    qWarning("The app overlays could not be rebuilt: %s", e.what());
  }
}

// No layout manages the layers, so this runs after each rebuild as well as on resize.
void AppOverlays::place() {
  child_->setGeometry(rect());
  if (onboarding_) onboarding_->setGeometry(rect());
  if (whatsNew_) whatsNew_->setGeometry(rect());
  if (splash_) splash_->setGeometry(rect());
}

void AppOverlays::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  place();
}

}  // namespace zarn
