#include "features/whatsnew/domain/whats_new_state.h"

#include "core/settings/settings_state.h"
#include "core/storage/shared_prefs.h"

namespace zarn {
namespace {

bool initiallyVisible(platform::PreferencesStore& store) {
  if (store.getString(kWhatsNewSeenKey) == kWhatsNewVersion) return false;
  if (store.getBool(kOnboardingDoneKey).value_or(false)) return true;
  // A fresh install (or onboarding never finished) has nothing to catch up on. The write
  // is not waited for.
  try {
    store.setString(kWhatsNewSeenKey, kWhatsNewVersion);
  } catch (const std::exception& e) {
    qWarning("The what's-new version could not be stored: %s", e.what());
  }
  return false;
}

}  // namespace

WhatsNewNotifier::WhatsNewNotifier(platform::PreferencesStore& store)
    : StateNotifier<bool>(initiallyVisible(store)), store_(store) {}

void WhatsNewNotifier::show() { setState(true); }

QFuture<void> WhatsNewNotifier::dismiss() {
  setState(false);
  return store_.setString(kWhatsNewSeenKey, kWhatsNewVersion);
}

const Provider<WhatsNewNotifier> whatsNewProvider(
    QStringLiteral("whatsNewProvider"), [](Scope& scope) {
      return std::make_shared<WhatsNewNotifier>(scope.read(sharedPrefsProvider));
    });

}  // namespace zarn
