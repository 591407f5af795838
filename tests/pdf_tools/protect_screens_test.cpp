// The protect and remove-password screens driven through their fields and buttons, with
// the copies checked by qpdf and poppler.
#include <gtest/gtest.h>

#include "core/widgets/primary_button.h"
#include "features/pdf_tools/protect_screens.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_views.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "l10n/app_localizations.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace zarn {
namespace {

using test::ToolHarness;

// Checks the password rules from a table, then runs the two screens on PDFs built in memory. A
// screen test hands over a document through toolInputProvider or load(), waits until it is loaded
// or refused, types into the fields and reads the state after each step. The destination is set
// with saveTo before the button is clicked, and the written file is then examined with qpdf. The
// screen tests skip themselves when qpdf is missing, and the disabled last test writes pictures
// instead of checking anything.
TEST(PasswordRules, ProblemsInTheOrderTheUserMeetsThem) {
  struct Case {
    const char16_t* password;
    const char16_t* repeat;
    PasswordProblem problem;
    // Not the same as having no problem: two empty fields, or "abcd" with an empty repeat, report
    // none and are still not ready.
    bool ready;
  };
  // Too short outranks mismatch, so "abc" with an empty repeat is tooShort. An empty repeat is not
  // yet a mismatch. Spaces count, so "abcd " and "abcd" differ. The ñ exists in Latin-1 and
  // passes, while Cyrillic letters and the euro sign do not.
  const Case cases[] = {
      {u"", u"", PasswordProblem::none, false},
      {u"abc", u"", PasswordProblem::tooShort, false},
      {u"abc", u"abc", PasswordProblem::tooShort, false},
      {u"abcd", u"", PasswordProblem::none, false},
      {u"abcd", u"abc", PasswordProblem::mismatch, false},
      {u"abcd", u"abcd", PasswordProblem::none, true},
      {u"abcd ", u"abcd", PasswordProblem::mismatch, false},
      {u"abcd ", u"abcd ", PasswordProblem::none, true},
      {u"señor", u"señor", PasswordProblem::none, true},
      {u"пароль", u"пароль", PasswordProblem::notLatin1, false},
      {u"ab€cd", u"ab€cd", PasswordProblem::notLatin1, false},
  };
  for (const Case& c : cases) {
    const QString p = QString::fromUtf16(c.password), r = QString::fromUtf16(c.repeat);
    EXPECT_EQ(passwordProblem(p, r), c.problem) << p.toStdString();
    EXPECT_EQ(passwordsReady(p, r), c.ready) << p.toStdString();
  }
}

TEST(ProtectScreen, MakesAnAesCopyThatQpdfOpensWithThePassword) {
  if (!test::hasTool(QStringLiteral("qpdf"))) GTEST_SKIP() << "qpdf is missing";
  ToolHarness h;
  // Set before the screen opens, because this test never calls load() and the wait below depends
  // on the screen picking the document up from here.
  read(toolInputProvider).set(NamedBytes{QStringLiteral("minutes.pdf"), test::numberedPdf(3)});
  auto* screen = h.openTool<ProtectScreen>(QStringLiteral("/protect"));
  ASSERT_NE(screen, nullptr);
  // The field is part of the condition because its pointer can still be null, and the typing below
  // needs it.
  ASSERT_TRUE(test::waitFor([&] { return screen->isLoaded() && screen->passwordField(); }));
  EXPECT_EQ(screen->pageCount(), 3);
  EXPECT_FALSE(screen->actionPanel()->canPress());
  // The text grows in steps: three characters are too few, and "d " makes it "abcd ", five
  // characters with a trailing space. The repeat is still empty then, so no error is shown.
  QTest::keyClicks(screen->passwordField(), "abc");
  EXPECT_EQ(screen->error(), QStringLiteral("Use at least 4 characters."));
  QTest::keyClicks(screen->passwordField(), "d ");
  EXPECT_EQ(screen->error(), std::nullopt);
  // Lacks the trailing space of the first field, so it is a mismatch until the single space typed
  // below completes it.
  QTest::keyClicks(screen->repeatField(), "abcd");
  EXPECT_EQ(screen->error(), QStringLiteral("The passwords do not match."));
  EXPECT_FALSE(screen->actionPanel()->canPress());
  QTest::keyClicks(screen->repeatField(), " ");
  EXPECT_TRUE(screen->actionPanel()->canPress());
  EXPECT_EQ(screen->passwordField()->echoMode(), QLineEdit::Password);
  screen->setHighQuality(true);
  EXPECT_EQ(screen->scale(), 3.0);

  const QString out = h.saveTo(QStringLiteral("minutes_protegido.pdf"));
  screen->actionPanel()->button()->click();
  // Not being busy would also hold for a screen that never started, so the counted save call shows
  // that the run reached the dialog.
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && h.dialogs.saveCalls > 0; }, 60000));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("minutes_protegido.pdf"));
  EXPECT_EQ(screen->pagesDone(), 3);
  const QString path = out;
  // The password keeps its trailing space here, so a screen that trimmed the typed text would
  // produce a copy that this call cannot open.
  const test::ToolRun shown = test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), QStringLiteral("--password=abcd "), path});
  EXPECT_TRUE(shown.out.contains("R = 4")) << shown.out.constData();
  EXPECT_TRUE(shown.out.contains("AESv2")) << shown.out.constData();
  // As a two's complement number, -4 has every bit set but the lowest two, which means that no
  // permission is withheld.
  EXPECT_TRUE(shown.out.contains("P = -4")) << shown.out.constData();
  const test::ToolRun without = test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
  EXPECT_NE(without.exitCode, 0) << "it does not open without the password";
  EXPECT_TRUE(h.savedMessage().startsWith(QStringLiteral("Protected copy saved.")));
}

TEST(ProtectScreen, RefusesADocumentThatAlreadyHasAPassword) {
  if (!test::hasTool(QStringLiteral("qpdf"))) GTEST_SKIP() << "qpdf is missing";
  ToolHarness h;
  auto* screen = h.openTool<ProtectScreen>(QStringLiteral("/protect"));
  ASSERT_NE(screen, nullptr);
  screen->load(QStringLiteral("locked.pdf"), test::encryptedWithQpdf(test::numberedPdf(2), QStringLiteral("secret")));
  // The message is the signal to wait for: a refused document leaves isLoaded() false, just as it
  // was before the load.
  ASSERT_TRUE(test::waitFor([&] { return !h.snackText().isEmpty(); }));
  EXPECT_TRUE(h.snackText().contains(QStringLiteral("password"))) << h.snackText().toStdString();
  EXPECT_FALSE(screen->isLoaded());
}

TEST(UnlockScreen, WrongThenRightPasswordAndTheUnprotectedCase) {
  if (!test::hasTool(QStringLiteral("qpdf"))) GTEST_SKIP() << "qpdf is missing";
  ToolHarness h;
  const QByteArray source = test::numberedPdf(2);
  read(toolInputProvider).set(NamedBytes{QStringLiteral("report.pdf"), test::encryptedWithQpdf(source, QStringLiteral("open sesame"))});
  auto* screen = h.openTool<UnlockScreen>(QStringLiteral("/unlock"));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(test::waitFor([&] { return screen->isLoaded() && screen->passwordField(); }));
  EXPECT_TRUE(screen->isProtected());
  EXPECT_FALSE(screen->actionPanel()->canPress());
  QTest::keyClick(screen->passwordField(), Qt::Key_Return);  // empty: nothing happens
  EXPECT_FALSE(screen->isBusy());
  // One letter short of "open sesame", so the first attempt fails and the "e" typed later both
  // clears the error and completes the right password.
  QTest::keyClicks(screen->passwordField(), "open sesam");
  QTest::keyClick(screen->passwordField(), Qt::Key_Return);
  ASSERT_TRUE(test::waitFor([&] { return screen->wrongPassword(); }));
  // The password is tested before a destination is asked for, so a wrong one never reaches the
  // save dialog.
  EXPECT_EQ(h.dialogs.saveCalls, 0);
  QTest::keyClicks(screen->passwordField(), "e");
  EXPECT_FALSE(screen->wrongPassword()) << "typing clears the error at once";
  const QString out = h.saveTo(QStringLiteral("report_sin_contrasena.pdf"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && h.dialogs.saveCalls > 0; }));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("report_sin_contrasena.pdf"));
  const QByteArray unlocked = test::readFile(out);
  const test::ToolRun shown = test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), out});
  EXPECT_TRUE(shown.out.contains("File is not encrypted")) << shown.out.constData();
  // Comparing with the text of the source shows that the content survived, not just that the
  // encryption is gone.
  EXPECT_EQ(test::textOf(unlocked), test::textOf(source));

  screen->load(QStringLiteral("plain.pdf"), source);
  // Waits for the new name, since isLoaded() may still be true from the first document.
  ASSERT_TRUE(test::waitFor([&] { return screen->fileName() == QStringLiteral("plain.pdf"); }));
  EXPECT_FALSE(screen->isProtected());
  EXPECT_EQ(h.snackText(), QStringLiteral("This PDF has no password: there is nothing to remove."));
  EXPECT_FALSE(screen->actionPanel()->canPress());
}

// Pictures for looking at, not run by default:
//   ZARN_SHOT_DIR=/tmp/shots tests_pdf_tools --gtest_also_run_disabled_tests --gtest_filter='ProtectShots*'
TEST(ProtectShots, DISABLED_BothScreens) {
  const QString dir = qEnvironmentVariable("ZARN_SHOT_DIR", QStringLiteral("/tmp/zarn-protect-shots"));
  QDir().mkpath(dir);
  for (bool dark : {false, true}) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("es")}) {
      // Theme and language are global, so they are set and announced before the screens of this
      // round are built.
      installTheme(dark ? AppTheme::dark() : AppTheme::light());
      setActiveLanguage(language);
      uiChanges()->notify();
      for (const QSize size : {QSize(420, 900), QSize(1280, 820)}) {
        // Gives file names such as protect-dark-es-narrow.png; 420 is narrow and 1280 is wide. Two
        // themes, two languages and two sizes make eight looks, with two pictures for each.
        const QString look = QStringLiteral("%1-%2-%3").arg(dark ? "dark" : "light", language, size.width() < 900 ? "narrow" : "wide");
        ProtectScreen protect;
        protect.resize(size);
        protect.show();
        protect.load(QStringLiteral("minutes.pdf"), test::numberedPdf(3));
        test::waitFor([&] { return protect.passwordField() != nullptr; }, 5000);
        // Three characters are too few, so the picture includes the error text.
        QTest::keyClicks(protect.passwordField(), "abc");
        QTest::qWait(200);
        protect.grab().save(dir + QStringLiteral("/protect-") + look + QStringLiteral(".png"));
        UnlockScreen unlock;
        unlock.resize(size);
        unlock.show();
        unlock.load(QStringLiteral("report.pdf"), test::encryptedWithQpdf(test::numberedPdf(2), QStringLiteral("x1234")));
        test::waitFor([&] { return unlock.passwordField() != nullptr; }, 5000);
        QTest::qWait(200);
        unlock.grab().save(dir + QStringLiteral("/unlock-") + look + QStringLiteral(".png"));
      }
    }
  }
  // Puts the global theme and language back to light and English for tests that run later in the
  // same process.
  installTheme(AppTheme::light());
  setActiveLanguage(QStringLiteral("en"));
}

}  // namespace
}  // namespace zarn
