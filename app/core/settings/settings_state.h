#pragma once
// The app's settings holders: theme mode, language override, onboarding done, tour done
// and the tour request counter. Each reads its key once, when it is first used; its
// setter changes the state first (watchers rebuild at once) and then writes the store.
// A write that fails fails the returned future; the state stays changed.
#include "core/platform/preferences.h"
#include "core/state/notifier.h"
#include "core/state/scope.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace zarn {

// --- Theme mode ---

enum class ThemeMode { system, light, dark };

QString themeModeName(ThemeMode mode);
// The stored text compared exactly with "system", "light", "dark"; anything else
// (missing, empty, other case) gives light.
ThemeMode decodeThemeMode(const std::optional<QString>& stored);

inline const QString kThemeModeKey = QStringLiteral("theme_mode_v1");

class ThemeModeNotifier : public StateNotifier<ThemeMode> {
  Q_OBJECT
public:
  explicit ThemeModeNotifier(platform::PreferencesStore& store);
  QFuture<void> set(ThemeMode mode);

private:
  platform::PreferencesStore& store_;
};

extern const Provider<ThemeModeNotifier> themeModeProvider;

// --- Language override ---

// A non-empty stored text is the language code; missing or empty gives no override.
std::optional<QString> decodeLocaleOverride(const std::optional<QString>& stored);

inline const QString kLocaleKey = QStringLiteral("locale_v1");

class LocaleNotifier : public StateNotifier<std::optional<QString>> {
  Q_OBJECT
public:
  explicit LocaleNotifier(platform::PreferencesStore& store);
  // None removes the key; a code is stored as it is.
  QFuture<void> set(const std::optional<QString>& language);

private:
  platform::PreferencesStore& store_;
};

extern const Provider<LocaleNotifier> localeOverrideProvider;

// --- First-run flags ---

inline const QString kOnboardingDoneKey = QStringLiteral("onboarding_done_v1");
inline const QString kTourDoneKey = QStringLiteral("tour_done_v1");

class OnboardingDoneNotifier : public StateNotifier<bool> {
  Q_OBJECT
public:
  explicit OnboardingDoneNotifier(platform::PreferencesStore& store);
  // Onboarding can only become done.
  QFuture<void> set();

private:
  platform::PreferencesStore& store_;
};

extern const Provider<OnboardingDoneNotifier> onboardingDoneProvider;

class TourDoneNotifier : public StateNotifier<bool> {
  Q_OBJECT
public:
  explicit TourDoneNotifier(platform::PreferencesStore& store);
  QFuture<void> set(bool value);

private:
  platform::PreferencesStore& store_;
};

extern const Provider<TourDoneNotifier> tourDoneProvider;

// Counts requests to start the guided tour; 0 at every start, never stored.
class TourRequestNotifier : public StateNotifier<int> {
  Q_OBJECT
public:
  TourRequestNotifier() : StateNotifier<int>(0) {}
  void request() { setState(state() + 1); }
};

extern const Provider<TourRequestNotifier> tourRequestProvider;

}  // namespace zarn
