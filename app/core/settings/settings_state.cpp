/*
 * Decodes each stored setting into a starting state and, on a change, publishes the new value
 * before writing it back. The notifiers with a stored value keep a reference to the store that
 * their provider reads from sharedPrefsProvider, so the store must be supplied to the scope before
 * the first of them is read and must outlive them.
 */
#include "core/settings/settings_state.h"

#include "core/storage/shared_prefs.h"

#include <array>

namespace zarn {
namespace {

// decodeThemeMode searches this list, so a mode left out here could be written but would read back
// as light.
constexpr std::array<ThemeMode, 3> kModes = {ThemeMode::system, ThemeMode::light,
                                             ThemeMode::dark};

}  // namespace

// --- Theme mode ---

QString themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::system: return QStringLiteral("system");
    case ThemeMode::light: return QStringLiteral("light");
    case ThemeMode::dark: return QStringLiteral("dark");
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return QStringLiteral("light");
}

ThemeMode decodeThemeMode(const std::optional<QString>& stored) {
  if (!stored) return ThemeMode::light;
  for (ThemeMode mode : kModes) {
    // Comparing with themeModeName keeps reading and writing on one set of spellings.
    if (*stored == themeModeName(mode)) return mode;
  }
  return ThemeMode::light;
}

// The base class is initialized before store_, so the stored value is read through the parameter,
// not the member.
ThemeModeNotifier::ThemeModeNotifier(platform::PreferencesStore& store)
    : StateNotifier<ThemeMode>(decodeThemeMode(store.getString(kThemeModeKey))), store_(store) {}

QFuture<void> ThemeModeNotifier::set(ThemeMode mode) {
  setState(mode);
  return store_.setString(kThemeModeKey, themeModeName(mode));
}

const Provider<ThemeModeNotifier> themeModeProvider(
    QStringLiteral("themeModeProvider"), [](Scope& scope) {
      return std::make_shared<ThemeModeNotifier>(scope.read(sharedPrefsProvider));
    });

// --- Language override ---

std::optional<QString> decodeLocaleOverride(const std::optional<QString>& stored) {
  // An empty text kept as an override would match no language and so hide the system's choice.
  if (!stored || stored->isEmpty()) return std::nullopt;
  return stored;
}

LocaleNotifier::LocaleNotifier(platform::PreferencesStore& store)
    : StateNotifier<std::optional<QString>>(decodeLocaleOverride(store.getString(kLocaleKey))),
      store_(store) {}

QFuture<void> LocaleNotifier::set(const std::optional<QString>& language) {
  setState(language);
  if (!language) return store_.remove(kLocaleKey);
  return store_.setString(kLocaleKey, *language);
}

const Provider<LocaleNotifier> localeOverrideProvider(
    QStringLiteral("localeOverrideProvider"), [](Scope& scope) {
      return std::make_shared<LocaleNotifier>(scope.read(sharedPrefsProvider));
    });

// --- First-run flags ---

OnboardingDoneNotifier::OnboardingDoneNotifier(platform::PreferencesStore& store)
    : StateNotifier<bool>(store.getBool(kOnboardingDoneKey).value_or(false)), store_(store) {}

QFuture<void> OnboardingDoneNotifier::set() {
  // setState is silent when the value is the same, so a repeated call notifies no watcher but
  // still writes the store.
  setState(true);
  return store_.setBool(kOnboardingDoneKey, true);
}

const Provider<OnboardingDoneNotifier> onboardingDoneProvider(
    QStringLiteral("onboardingDoneProvider"), [](Scope& scope) {
      return std::make_shared<OnboardingDoneNotifier>(scope.read(sharedPrefsProvider));
    });

TourDoneNotifier::TourDoneNotifier(platform::PreferencesStore& store)
    : StateNotifier<bool>(store.getBool(kTourDoneKey).value_or(false)), store_(store) {}

QFuture<void> TourDoneNotifier::set(bool value) {
  setState(value);
  return store_.setBool(kTourDoneKey, value);
}

const Provider<TourDoneNotifier> tourDoneProvider(
    QStringLiteral("tourDoneProvider"), [](Scope& scope) {
      return std::make_shared<TourDoneNotifier>(scope.read(sharedPrefsProvider));
    });

const Provider<TourRequestNotifier> tourRequestProvider(
    QStringLiteral("tourRequestProvider"),
    [](Scope&) { return std::make_shared<TourRequestNotifier>(); });

}  // namespace zarn
