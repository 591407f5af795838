// The settings screen driven as a user would: theme and language at once and across a
// restart, the default-viewer card against a fake host, clearing the recent files and their
// cache, the back arrow, and a damaged preferences file.
#include "core/widgets/modal_overlay.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_view.h"
#include "features/recents/recent_files_notifier.h"
#include "features/settings/default_viewer_card.h"
#include "features/settings/segmented_control.h"
#include "features/settings/settings_screen.h"
#include "features/shell/app_shell.h"
#include "features/viewer/open/pdf_openers.h"
#include "features/viewer/viewer_args.h"
#include "first_run_fixture.h"
#include "l10n/app_localizations.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

namespace zarn {
namespace {

using engine::MessageValue;
using engine::MethodCall;
using engine::MethodResult;
using test::spin;
using test::waitUntil;

// Each test starts from preferences that are already past the first run and then drives the
// running app with clicks. Calling start() a second time stands for a restart: whatever is still
// chosen afterwards has to come from the stored file. A test that needs other starting content
// writes it before its first start().
class SettingsScreenTest : public test::FirstRunTest {
protected:
  void SetUp() override {
    FirstRunTest::SetUp();
    // Past the first run, so nothing covers the pages.
    writePrefs({{kOnboardingDoneKey, true}, {kTourDoneKey, true}, {QStringLiteral("whatsnew_seen_v1"), "1.7.5"}});
  }

  // "/settings" is reached with go and any other path with push, and that difference decides
  // whether the page has something to go back to. The wait also covers the route animation, so
  // that later clicks meet a page at rest. Its result is not checked here: a page that never came
  // shows up as a null return.
  SettingsScreen* openSettings(const QString& path = QStringLiteral("/settings")) {
    if (path == QLatin1String("/settings")) router().go(path);
    else router().push(path);
    waitUntil([&] { return screenAs<SettingsScreen>() && !router().isAnimating(); });
    return screenAs<SettingsScreen>();
  }

  // Segments count from 0. For the theme they are automatic, light, dark; for the language
  // automatic, Español, English. The click goes to the middle of the rectangle the control itself
  // reports, so it passes through the control's own mouse handling.
  void choose(SegmentedControl* control, int index) {
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(index).center());
  }

  // Every text the settings page draws.
  QStringList pageTexts(QWidget* page) {
    QStringList texts;
    for (TextView* v : page->findChildren<TextView*>()) texts << v->text();
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) texts << b->text();
    for (SegmentedControl* s : page->findChildren<SegmentedControl*>()) texts << s->labels();
    // A button without text adds an empty string. Left in, it would be found in both languages and
    // fail the check that every text changed.
    texts.removeAll(QString());
    return texts;
  }
};

TEST_F(SettingsScreenTest, ThemeChoiceAppliesAtOnceAndSurvivesARestart) {
  systemDark_ = true;  // so "Automatic" is told apart from "Light"
  struct Case {
    int segment;
    const char* stored;
    bool dark;
  };
  // From the second case on, each expected look is the opposite of the one before (dark, light,
  // dark, light), so a choice that does nothing cannot pass. "system" gives dark here only because
  // the system was set to dark above.
  const Case cases[] = {{2, "dark", true}, {1, "light", false}, {0, "system", true}, {1, "light", false}};
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SettingsScreen* page = openSettings();
    ASSERT_NE(page, nullptr);
    choose(page->themeControl(), c.segment);
    EXPECT_EQ(app_->isDark(), c.dark);  // at once
    EXPECT_EQ(page->themeControl()->selected(), c.segment);
    // Read before the restart, so a choice that was never written is told apart from one that was
    // written but not loaded again.
    EXPECT_EQ(storedPrefs().value(kThemeModeKey).toString(), c.stored);
    start();
    EXPECT_EQ(app_->isDark(), c.dark);
    // The page from before the restart belongs to the previous run, so the selection is read from
    // a newly opened one.
    EXPECT_EQ(openSettings()->themeControl()->selected(), c.segment);
  }
}

TEST_F(SettingsScreenTest, LanguageChoiceChangesEveryTextQtsOwnIncludedAndSurvivesARestart) {
  // A regional language: "Automatic" has to turn it into plain "en", which the end of the test
  // checks.
  systemLanguages_ = {QStringLiteral("en-GB")};
  start();
  SettingsScreen* page = openSettings();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->languageControl()->selected(), 0);  // no override: automatic
  const QStringList english = pageTexts(page);
  EXPECT_TRUE(english.contains("Settings"));
  // The sidebar lies outside the settings page, so it is looked up from the window. Its label
  // shows that the change reaches beyond the page where it was made.
  auto* shell = page->window()->findChild<ShellSidebar*>();
  ASSERT_NE(shell, nullptr);

  choose(page->languageControl(), 1);  // Español
  EXPECT_EQ(app_->language(), "es");
  EXPECT_EQ(page->title()->text(), "Ajustes");
  EXPECT_EQ(page->cardTitles().first()->text(), "Apariencia");
  EXPECT_EQ(shell->tileFor("/settings")->labelView()->text(), "Ajustes");
  // Qt's own texts (the text fields' menu, standard buttons) follow.
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), "&Deshacer");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
  // Every text of the page changed, except the names of the two languages and the product.
  const QStringList spanish = pageTexts(page);
  // Each English text is searched for in the whole Spanish list, not at its own position, so the
  // order in which the views are found does not matter. A new text that reads the same in both
  // languages has to be added to the exceptions.
  for (const QString& text : english) {
    if (text == "Español" || text == "English" || text == "Zarn") continue;
    EXPECT_FALSE(spanish.contains(text)) << qPrintable(text);
  }
  EXPECT_EQ(storedPrefs().value(kLocaleKey).toString(), "es");

  start();
  // The system still reports en-GB, so "es" can only come from the stored choice.
  EXPECT_EQ(app_->language(), "es");
  page = openSettings();
  EXPECT_EQ(page->languageControl()->selected(), 1);
  EXPECT_EQ(page->title()->text(), "Ajustes");

  // English wins over a Spanish system; "Automatic" follows the system again and removes
  // the stored language.
  choose(page->languageControl(), 2);
  EXPECT_EQ(page->title()->text(), "Settings");
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), "&Undo");
  choose(page->languageControl(), 0);
  EXPECT_EQ(app_->language(), "en");
  // For the language, "Automatic" is the absence of the key. The theme differs: its automatic
  // segment stores the word "system".
  EXPECT_FALSE(storedPrefs().contains(kLocaleKey));
}

TEST_F(SettingsScreenTest, DefaultViewerCardShowsTheHostsAnswer) {
  struct Case {
    const char* what;
    std::function<void(const MethodResult&)> answer;
    bool isDefault;
  };
  // Only a boolean true counts as being the default viewer. The other five answers, a failure and
  // a missing method among them, must all end in the offer with a working button.
  const Case cases[] = {
      {"true", [](const MethodResult& r) { r.success(MessageValue(true)); }, true},
      {"false", [](const MethodResult& r) { r.success(MessageValue(false)); }, false},
      {"nothing", [](const MethodResult& r) { r.success(); }, false},
      {"not a boolean", [](const MethodResult& r) { r.success(MessageValue(QStringLiteral("yes"))); }, false},
      {"error", [](const MethodResult& r) { r.error(QStringLiteral("failed")); }, false},
      {"not implemented", [](const MethodResult& r) { r.notImplemented(); }, false},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int asked = 0;
    // The handler holds this round's counter and case by reference, so it must not be asked
    // anything after the round. The next round installs its own before opening the page, and after
    // the last one the handler is removed.
    answerHost([&](const MethodCall& call, const MethodResult& r) {
      if (call.method != QLatin1String("isDefault")) return r.success();
      ++asked;
      c.answer(r);
    });
    // Leaving the settings first makes the next visit open them anew, so the card puts its
    // question to the handler just installed.
    router().go("/files");
    DefaultViewerBody* card = openSettings()->defaultViewer();
    ASSERT_TRUE(waitUntil([&] { return asked == 1; }));
    // The counter rises when the question reaches the host. The reply still has to travel back to
    // the card, which this gives time for.
    spin(20);
    EXPECT_EQ(card->isDefault(), c.isDefault);
    EXPECT_EQ(card->checkMark() != nullptr, c.isDefault);
    // The check mark and the button exclude each other. This one is an ASSERT because the button
    // is used just below.
    ASSERT_EQ(card->makeDefaultButton() != nullptr, !c.isDefault);
    EXPECT_EQ(card->textView()->text(),
              c.isDefault ? l10n().defaultViewerIsDefault() : l10n().defaultViewerOffer());
    if (!c.isDefault) {
      EXPECT_TRUE(card->makeDefaultButton()->isEnabled());
    }
  }
  // Without any host the card offers the button. The channel's handler stays with the
  // messenger until it is taken away.
  host_->setMethodCallHandler(nullptr);
  host_.reset();
  router().go("/files");
  DefaultViewerBody* card = openSettings()->defaultViewer();
  // With no host there is no count of questions to wait for, so a fixed pause stands in for it.
  spin(50);
  ASSERT_NE(card->makeDefaultButton(), nullptr);
}

TEST_F(SettingsScreenTest, MakeDefaultWaitsForTheHostThenShowsItsFreshAnswer) {
  bool isDefault = false;
  // Keeping the result object holds the reply back for as long as the test likes, so the busy
  // state can be looked at. It stays empty until the card's setDefault call arrives.
  std::optional<MethodResult> pendingSet;
  int setCalls = 0;
  answerHost([&](const MethodCall& call, const MethodResult& r) {
    if (call.method == QLatin1String("isDefault")) return r.success(MessageValue(isDefault));
    if (call.method == QLatin1String("setDefault")) {
      ++setCalls;
      pendingSet = r;  // answered later
      return;
    }
    r.notImplemented();
  });
  start();
  DefaultViewerBody* card = openSettings()->defaultViewer();
  ASSERT_TRUE(waitUntil([&] { return card->makeDefaultButton() && card->makeDefaultButton()->isEnabled(); }));
  FilledButton* button = card->makeDefaultButton();
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return pendingSet.has_value(); }));
  EXPECT_TRUE(card->isBusy());
  EXPECT_FALSE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);  // cannot be pressed again
  // Gives a second setDefault call time to arrive, if the click on the disabled button had caused
  // one.
  spin(20);
  EXPECT_EQ(setCalls, 1);
  // The host's own answer is not what counts: the card asks again.
  isDefault = true;
  // The fresh state is set before this reply, because the card may ask again as soon as it gets
  // it. The reply says false while isDefault now answers true, so the check mark can only come
  // from the second question.
  pendingSet->success(MessageValue(false));
  ASSERT_TRUE(waitUntil([&] { return card->checkMark() != nullptr; }));
  EXPECT_FALSE(card->isBusy());
  EXPECT_EQ(card->makeDefaultButton(), nullptr);
  EXPECT_EQ(card->textView()->text(), l10n().defaultViewerIsDefault());
}

TEST_F(SettingsScreenTest, ClearRecentsAsksFirstThenEmptiesTheListAndTheCache) {
  QTemporaryDir support;
  // Points the cache at a folder of the test's own, so that clearing acts on these files alone.
  setRecentCacheSupportFolder(support.path());
  const QString cache = QDir(support.path()).filePath("recent_cache");
  ASSERT_TRUE(QDir().mkpath(cache));
  // Three copies against two recorded files, whose paths lie elsewhere: clearing is expected to
  // empty the whole folder, not to pick out copies by the list.
  for (int i = 0; i < 3; ++i) {
    QFile copy(QDir(cache).filePath(QStringLiteral("copy%1.pdf").arg(i)));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("%PDF-1.4\n");
  }
  start();
  ASSERT_TRUE(test::settle(read(recentFilesProvider).record("a.pdf", "/tmp/a.pdf", 10)));
  ASSERT_TRUE(test::settle(read(recentFilesProvider).record("b.pdf", "/tmp/b.pdf", 20)));
  SettingsScreen* page = openSettings();
  // Looked up at each use, since there is no dialog before the first click and the second one
  // should not be reached through a pointer to the first.
  auto dialog = [&] { return page->window()->findChild<ModalOverlay*>(); };

  // Cancel: nothing changes, no message.
  QTest::mouseClick(page->clearRecentsButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isOpen(); }));
  QPushButton* cancel = nullptr;
  for (QPushButton* b : dialog()->findChildren<QPushButton*>()) {
    if (b->text() == l10n().clearRecentsCancel()) cancel = b;
  }
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  // That nothing happens cannot be waited for, so a clearing set off by mistake gets a moment to
  // show itself before the checks.
  spin(30);
  EXPECT_EQ(read(recentFilesProvider).state().size(), 2);
  EXPECT_EQ(currentSnackBar(page), nullptr);
  EXPECT_EQ(QDir(cache).entryList(QDir::Files).size(), 3);

  // Clear.
  QTest::mouseClick(page->clearRecentsButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isOpen(); }));
  FilledButton* confirm = dialog()->findChild<FilledButton*>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->label(), l10n().clearRecentsConfirm());
  QTest::mouseClick(confirm, Qt::LeftButton);
  // The message marks the end of the clearing, so the list, the stored value and the folder are
  // looked at only after it.
  ASSERT_TRUE(waitUntil([&] { return currentSnackBar(page) != nullptr; }));
  EXPECT_EQ(currentSnackBar(page)->text(), "Recent files list cleared.");
  EXPECT_TRUE(read(recentFilesProvider).state().isEmpty());
  const QJsonValue stored = storedPrefs().value("recent_files_v1");
  EXPECT_TRUE(stored.isUndefined() || stored.toString() == "[]" || stored.toArray().isEmpty())
      << qPrintable(stored.toString());
  // The cached copies of the listed files went with the list.
  EXPECT_TRUE(QDir(cache).entryList(QDir::Files).isEmpty());
  // The temporary folder is deleted when the test returns, so the path is withdrawn first and no
  // later test is left with it.
  setRecentCacheSupportFolder(std::nullopt);
}

TEST_F(SettingsScreenTest, BackArrowOnlyWhenThePageWasPushed) {
  start();
  SettingsScreen* inShell = openSettings("/settings");
  ASSERT_NE(inShell, nullptr);
  spin(30);
  EXPECT_FALSE(inShell->backButton()->isVisible());
  router().go("/");
  // The document is handed over as bytes, so the viewer page needs no file on disk.
  router().push("/viewer", ViewerArgs{QStringLiteral("x.pdf"), std::nullopt, QByteArray("%PDF-1.4")});
  waitUntil([&] { return !router().isAnimating(); });
  SettingsScreen* pushed = openSettings("/preferences");
  ASSERT_NE(pushed, nullptr);
  EXPECT_TRUE(waitUntil([&] { return pushed->backButton()->isVisible(); }));
  EXPECT_EQ(pushed->backButton()->toolTip(), l10n().settingsBack());
  QTest::mouseClick(pushed->backButton(), Qt::LeftButton);
  // Landing on "/viewer" and not on "/" shows that the arrow took away just the one page.
  ASSERT_TRUE(waitUntil([&] { return router().topLocation() == "/viewer"; }));
}

TEST_F(SettingsScreenTest, DamagedPreferencesStartWithDefaultsAndTheNextChangeWritesASoundFile) {
  struct Case {
    const char* what;
    QByteArray bytes;
    bool unreadable;
  };
  // The explicit length of 18 keeps the zero byte inside the garbage; without it the array would
  // end there. Two of the damaged files name the dark theme, so a light start shows that nothing
  // was salvaged from them.
  const Case cases[] = {
      {"garbage", QByteArray("\x89PNG\r\n\x1a\n\xff\xfe\x00garbage", 18), false},
      {"cut short", R"({"theme_mode_v1": "dark", "onboarding_do)", false},
      {"an array", R"(["dark", true])", false},
      {"wrong types", R"({"theme_mode_v1": 7, "locale_v1": false, "onboarding_done_v1": "yes"})", false},
      {"empty", "", false},
      {"unreadable", R"({"theme_mode_v1": "dark"})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.unreadable && geteuid() == 0) continue;  // root reads any file
    writeRaw(c.bytes);
    if (c.unreadable) QFile::setPermissions(prefsPath(), QFileDevice::WriteOwner);
    start();
    // Defaults: light, the system's language, the first run from the start.
    EXPECT_FALSE(app_->isDark());
    EXPECT_EQ(app_->language(), "en");
    EXPECT_FALSE(read(onboardingDoneProvider).state());
    ASSERT_TRUE(pastSplash());
    EXPECT_NE(app_->overlays()->onboarding(), nullptr);
    // The next change writes a whole, sound file.
    SettingsScreen* page = openSettings();
    // The onboarding still lies over the page. QTest hands the click to the control itself, so it
    // arrives all the same.
    choose(page->themeControl(), 2);
    EXPECT_TRUE(app_->isDark());
    // Reading is allowed again so that the test can look at what was saved.
    if (c.unreadable) QFile::setPermissions(prefsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QJsonObject stored = storedPrefs();
    // Refers to the storedPrefs() call just above, so it has to follow it.
    EXPECT_TRUE(lastReadWasSound());
    EXPECT_EQ(stored.value(kThemeModeKey).toString(), "dark");
    start();
    EXPECT_TRUE(app_->isDark());
    // Ends the run before the next round replaces the file, so that a late write cannot land on
    // top of the new content.
    stop();
  }
}

}  // namespace
}  // namespace zarn
