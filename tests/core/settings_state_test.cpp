// The settings holders, their decoding of stored values, the state scope and the
// language resolution.
#include "core/errors.h"
#include "core/platform/preferences_memory.h"
#include "core/settings/language.h"
#include "core/settings/settings_state.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core_test_util.h"

#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zarn {
namespace {

using platform::MemoryPreferencesStore;
using platform::PreferencesError;
using platform::PreferencesStore;

// Follows a setting from its stored text to the holder that serves it and back to the store. The
// decoding and language functions are checked first on plain values. The remaining tests put an
// in-memory store behind sharedPrefsProvider in the root scope, which must happen before a holder
// that needs it is read. A holder takes its stored value when it is made; from then on its setter
// changes the state, notifies watchers and writes to the store.
std::optional<QString> none() { return std::nullopt; }
std::optional<QString> text(const char* s) { return QString::fromUtf8(s); }

// --- Decoding ---

TEST(ThemeModeDecoding, ExactNamesOnlyElseLight) {
  // There is no trimming and no case folding, so " dark" and "SYSTEM" both end up as light, just
  // like a missing value. A damaged setting can therefore never fail to decode.
  const struct {
    std::optional<QString> stored;
    ThemeMode expected;
  } cases[] = {
      {none(), ThemeMode::light},        {text("system"), ThemeMode::system},
      {text("light"), ThemeMode::light}, {text("dark"), ThemeMode::dark},
      {text("Dark"), ThemeMode::light},  {text("SYSTEM"), ThemeMode::light},
      {text(""), ThemeMode::light},      {text(" dark"), ThemeMode::light},
      {text("dark "), ThemeMode::light}, {text("night"), ThemeMode::light},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeThemeMode(c.stored), c.expected) << c.stored.value_or("<missing>").toStdString();
  }
}

// What the setter writes has to be readable at the next start, so each mode's name must decode
// back to that mode.
TEST(ThemeModeDecoding, NamesRoundTrip) {
  for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
    EXPECT_EQ(decodeThemeMode(themeModeName(mode)), mode);
  }
}

// Missing and empty text both mean no override. Other text is kept as it stands, even "fr",
// because the choice of a supported language is made later by resolveAppLanguage.
TEST(LocaleDecoding, NonEmptyTextIsTheOverride) {
  const struct {
    std::optional<QString> stored;
    std::optional<QString> expected;
  } cases[] = {
      {none(), none()},       {text(""), none()},         {text("en"), text("en")},
      {text("es"), text("es")}, {text("fr"), text("fr")}, {text("es-MX"), text("es-MX")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeLocaleOverride(c.stored), c.expected)
        << c.stored.value_or("<missing>").toStdString();
  }
}

// --- Language resolution ---

TEST(LanguageResolution, OverrideElseFirstSystemLanguageElseSpanish) {
  // One candidate decides: the override if there is one, otherwise the first system language. It
  // gives "en" when its language part is English and "es" in all other cases. An override of "fr"
  // on an "en-US" system thus gives "es", because the system list is not consulted once an
  // override exists.
  const struct {
    std::optional<QString> override;
    QStringList system;
    const char* expected;
  } cases[] = {
      {none(), {"en-US"}, "en"},
      {none(), {"en-GB", "es-ES"}, "en"},
      {none(), {"es-MX"}, "es"},
      {none(), {"es_ES.UTF-8"}, "es"},
      {none(), {"fr-FR", "en-US"}, "es"},  // English second does not count
      {none(), {"de"}, "es"},
      {none(), {}, "es"},
      {none(), {"C"}, "es"},
      {none(), {"zh-Hant-TW", "en"}, "es"},
      {none(), {"iw-IL"}, "es"},
      {text("en"), {"es-ES"}, "en"},
      {text("es"), {"en-US"}, "es"},
      {text("fr"), {"en-US"}, "es"},       // a stored code of another language
      {text("en-GB"), {}, "en"},
      {none(), {"EN-us"}, "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveAppLanguage(c.override, c.system), QString::fromLatin1(c.expected))
        << c.override.value_or("<none>").toStdString() << " / "
        << c.system.join(',').toStdString();
  }
}

// The code is the part before the first separator, trimmed and in lower case: "es_ES.UTF-8@euro"
// gives "es". Old codes are replaced by their current ones, such as "iw" by "he" and "mo" by "ro",
// and an empty tag stays empty.
TEST(LanguageResolution, LanguageCodeOfTags) {
  const struct {
    const char* tag;
    const char* code;
  } cases[] = {
      {"en", "en"},       {"en-US", "en"},    {"es_MX", "es"}, {"es_ES.UTF-8@euro", "es"},
      {"zh-Hant-TW", "zh"}, {"iw", "he"},     {"in-ID", "id"}, {"ji", "yi"},
      {"mo", "ro"},       {"ES", "es"},       {"", ""},        {" en ", "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(languageCodeOf(QString::fromLatin1(c.tag)), QString::fromLatin1(c.code)) << c.tag;
  }
}

// --- The scope ---

class RootScopeTest : public ::testing::Test {
protected:
  // The root scope is shared by all these tests, while the stores are locals of each test body.
  // Clearing on both sides keeps a holder or a reference to a finished test's store from reaching
  // the next test.
  void SetUp() override { rootScope().clear(); }
  void TearDown() override { rootScope().clear(); }
};

TEST_F(RootScopeTest, SharedPrefsMustBeSupplied) {
  try {
    rootScope().read(sharedPrefsProvider);
    FAIL() << "reading without a store succeeded";
  } catch (const StateError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("sharedPrefsProvider must be overridden"));
  }
  // A holder that needs the store fails the same way and is not kept half-made.
  EXPECT_THROW(rootScope().read(themeModeProvider), StateError);
  // A failed construction leaves no entry behind, so a later read can build the holder properly
  // once a store has been supplied.
  EXPECT_FALSE(rootScope().contains(themeModeProvider));
}

TEST_F(RootScopeTest, HoldersAreMadeOnFirstUseAndKept) {
  MemoryPreferencesStore store;
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  // Comparing addresses shows that the scope hands out the supplied store itself, so what a holder
  // writes can be inspected on the local object.
  EXPECT_EQ(&rootScope().read(sharedPrefsProvider), &store);
  EXPECT_FALSE(rootScope().contains(tourDoneProvider));
  TourDoneNotifier& first = read(tourDoneProvider);
  EXPECT_TRUE(rootScope().contains(tourDoneProvider));
  EXPECT_EQ(&read(tourDoneProvider), &first);
}

// --- The holders ---

TEST_F(RootScopeTest, FreshStoreGivesDefaults) {
  MemoryPreferencesStore store;
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  EXPECT_EQ(read(themeModeProvider).state(), ThemeMode::light);
  EXPECT_EQ(read(localeOverrideProvider).state(), std::nullopt);
  EXPECT_FALSE(read(onboardingDoneProvider).state());
  EXPECT_FALSE(read(tourDoneProvider).state());
  EXPECT_EQ(read(tourRequestProvider).state(), 0);
  // Falling back to a default must not store it; merely reading the settings leaves the store
  // untouched.
  EXPECT_TRUE(store.writes().isEmpty());
}

TEST_F(RootScopeTest, HoldersReadTheirStoredValues) {
  MemoryPreferencesStore store(QJsonObject{{"theme_mode_v1", "system"},
                                           {"locale_v1", "en"},
                                           {"onboarding_done_v1", true},
                                           {"tour_done_v1", true}});
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  EXPECT_EQ(read(themeModeProvider).state(), ThemeMode::system);
  EXPECT_EQ(read(localeOverrideProvider).state(), text("en"));
  EXPECT_TRUE(read(onboardingDoneProvider).state());
  EXPECT_TRUE(read(tourDoneProvider).state());
}

// Values are not converted between types: the text "true" is not a set flag, and a boolean is not
// a theme name. Both fall back to their defaults instead of raising an error.
TEST_F(RootScopeTest, FlagsOfTheWrongTypeCountAsMissing) {
  MemoryPreferencesStore store(QJsonObject{{"onboarding_done_v1", "true"},
                                           {"theme_mode_v1", true}});
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  EXPECT_FALSE(read(onboardingDoneProvider).state());
  EXPECT_EQ(read(themeModeProvider).state(), ThemeMode::light);
}

TEST_F(RootScopeTest, SettersChangeStateFirstThenStore) {
  MemoryPreferencesStore store;
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  ThemeModeNotifier& mode = read(themeModeProvider);
  std::optional<QString> storedWhenNotified;
  // Starts as light, not dark, so the check after the call proves that the handler ran. The empty
  // storedWhenNotified could not show that alone, since it would look the same if no signal had
  // come.
  ThemeMode stateWhenNotified = ThemeMode::light;
  QObject::connect(&mode, &Notifier::changed, [&] {
    stateWhenNotified = mode.state();
    storedWhenNotified = store.getString(kThemeModeKey);
  });
  QFuture<void> done = mode.set(ThemeMode::dark);
  EXPECT_EQ(stateWhenNotified, ThemeMode::dark);
  EXPECT_EQ(storedWhenNotified, std::nullopt);  // watchers heard before the write
  ASSERT_TRUE(test::waitFor(done));
  EXPECT_EQ(store.getString(kThemeModeKey), text("dark"));
}

TEST_F(RootScopeTest, EachSetterStoresItsForm) {
  MemoryPreferencesStore store;
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);

  // waitForFinished blocks without running the event loop, so the in-memory store has to complete
  // its writes without needing one.
  read(themeModeProvider).set(ThemeMode::system).waitForFinished();
  EXPECT_EQ(store.getString("theme_mode_v1"), text("system"));

  read(localeOverrideProvider).set(QStringLiteral("es")).waitForFinished();
  EXPECT_EQ(store.getString("locale_v1"), text("es"));
  // "Auto" removes the key rather than storing an empty text.
  read(localeOverrideProvider).set(std::nullopt).waitForFinished();
  EXPECT_FALSE(store.keys().contains("locale_v1"));
  EXPECT_EQ(read(localeOverrideProvider).state(), std::nullopt);

  read(onboardingDoneProvider).set().waitForFinished();
  EXPECT_EQ(store.getBool("onboarding_done_v1"), true);
  EXPECT_TRUE(read(onboardingDoneProvider).state());

  read(tourDoneProvider).set(true).waitForFinished();
  EXPECT_EQ(store.getBool("tour_done_v1"), true);
  // Turning the flag off stores false and keeps the key, unlike the locale, where clearing the
  // override removes the key.
  read(tourDoneProvider).set(false).waitForFinished();
  EXPECT_EQ(store.getBool("tour_done_v1"), false);
  EXPECT_FALSE(read(tourDoneProvider).state());
}

TEST_F(RootScopeTest, QuickChangesAreWrittenInCallOrder) {
  MemoryPreferencesStore store;
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  ThemeModeNotifier& mode = read(themeModeProvider);
  mode.set(ThemeMode::dark);
  mode.set(ThemeMode::system);
  mode.set(ThemeMode::light);
  // The three writes are already recorded without waiting on any future, and none is merged with a
  // later one. The last call therefore decides both the stored value and the state.
  ASSERT_EQ(store.writes().size(), 3);
  EXPECT_EQ(store.writes()[0].value("theme_mode_v1").toString(), "dark");
  EXPECT_EQ(store.writes()[1].value("theme_mode_v1").toString(), "system");
  EXPECT_EQ(store.writes()[2].value("theme_mode_v1").toString(), "light");
  EXPECT_EQ(mode.state(), ThemeMode::light);
}

TEST_F(RootScopeTest, TourRequestCountsAndIsNeverStored) {
  MemoryPreferencesStore store;
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  // The state is a counter, so two requests in a row remain two distinct changes, and each one
  // notifies. The holder is fetched again after the clear below instead of reusing this reference.
  TourRequestNotifier& tour = read(tourRequestProvider);
  QSignalSpy heard(&tour, &Notifier::changed);
  tour.request();
  tour.request();
  EXPECT_EQ(tour.state(), 2);
  EXPECT_EQ(heard.count(), 2);
  EXPECT_TRUE(store.writes().isEmpty());
  // A new run starts at 0 again.
  rootScope().clear();
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  EXPECT_EQ(read(tourRequestProvider).state(), 0);
}

TEST_F(RootScopeTest, KeyIsReadOnceWhenTheHolderIsMade) {
  MemoryPreferencesStore store;
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  ThemeModeNotifier& mode = read(themeModeProvider);
  // Writing to the store directly goes around the holder, which does not watch its key. Code that
  // wants the running app to notice a change has to use the setter.
  store.setString(kThemeModeKey, QStringLiteral("dark"));
  EXPECT_EQ(mode.state(), ThemeMode::light);
}

TEST_F(RootScopeTest, FailedWriteFailsTheSetterButKeepsTheState) {
  MemoryPreferencesStore store;
  store.setFailWrites(true);
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  // The error arrives through the returned future, not as an exception from the call. The new mode
  // is not rolled back, so it applies for this run even though it was not stored.
  EXPECT_TRUE(test::failedWith<PreferencesError>(read(themeModeProvider).set(ThemeMode::dark)));
  EXPECT_EQ(read(themeModeProvider).state(), ThemeMode::dark);
  EXPECT_TRUE(test::failedWith<PreferencesError>(read(tourDoneProvider).set(true)));
  EXPECT_TRUE(read(tourDoneProvider).state());
  // The override was already empty, yet the call still attempts a write and reports its failure.
  EXPECT_TRUE(test::failedWith<PreferencesError>(read(localeOverrideProvider).set(std::nullopt)));
}

// Light is also the default, so the state does not change and watchers stay quiet. The write still
// happens, which puts an explicit value into a store that had none.
TEST_F(RootScopeTest, SettingTheSameValueDoesNotNotify) {
  MemoryPreferencesStore store;
  rootScope().overrideWith<PreferencesStore>(sharedPrefsProvider, store);
  ThemeModeNotifier& mode = read(themeModeProvider);
  QSignalSpy heard(&mode, &Notifier::changed);
  mode.set(ThemeMode::light);
  EXPECT_EQ(heard.count(), 0);
  EXPECT_EQ(store.writes().size(), 1);  // still written through
}

}  // namespace
}  // namespace zarn
