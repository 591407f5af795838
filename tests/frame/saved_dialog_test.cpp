/*
 * Checks the dialog that confirms a save: when it offers to start again, what its buttons do, how
 * it closes, how its badge moves and how it looks. Some tests call showSaved with a routed page's
 * screen and look for the dialog in the shared router window; others build a SavedDialog on a
 * window of their own. Router location, reduced motion, theme and language are shared by the whole
 * process, so the fixture resets them after each test. Events are pumped after navigation and
 * clicks so that pages and dialogs catch up before they are checked.
 */
#include <gtest/gtest.h>

#include "core/files/save_files.h"
#include "core/platform/accessibility.h"
#include "core/router/router.h"
#include "core/widgets/saved_dialog.h"
#include "features/viewer/viewer_args.h"
#include "frame_fixtures.h"
#include "frame_test_util.h"

#include <QAbstractButton>
#include <QTest>

namespace zarn {
namespace {

// A dialog that has closed may still be a child of the window until it is deleted, so finding one
// is not enough: it must also be open. Null means that none is showing.
SavedDialog* openDialogIn(QWidget* window) {
  for (SavedDialog* d : window->findChildren<SavedDialog*>()) {
    if (d->isOpen()) return d;
  }
  return nullptr;
}

TEST(SavedDialogRule, StartANewOneOnlyOnPlainToolRoutes) {
  // Each row holds the path, whether the route carries an argument, and whether starting anew is
  // offered. "/merge" changes from true to false through the argument alone, and "/viewer-x" is
  // refused without one, so more than the exact viewer path is excluded.
  const std::tuple<const char*, bool, bool> cases[] = {
      {"/merge", false, true},    {"/tools", false, true},   {"/page-numbers", false, true},
      {"/", false, false},        {"/viewer", false, false}, {"/viewer", true, false},
      {"/viewer-x", false, false}, {"/edit", true, false},   {"/merge", true, false},
  };
  for (const auto& [path, hasArgument, offered] : cases) {
    EXPECT_EQ(savedDialogOffersStartNew(QString::fromLatin1(path), hasArgument), offered) << path;
  }
}

class SavedDialogTest : public ::testing::Test {
protected:
  // With reduced motion the badge is at full size at once, so tests need not wait for it. The one
  // about the spring turns motion back on.
  void SetUp() override {
    platform::setReduceMotion(true);
    // Called for its effect only, so that the window is there before a test navigates.
    test::routerWindow();
  }
  void TearDown() override {
    platform::setReduceMotion(false);
    test::applyLook(false, "en");
    appRouter().go(QStringLiteral("/"));
    test::pumpEvents(5);
  }
};

TEST_F(SavedDialogTest, OnAToolRouteItOffersToStartAgain) {
  appRouter().go(QStringLiteral("/merge"));
  test::pumpEvents(5);
  // Kept to compare addresses after the restart. The page may be gone by then, so it must not be
  // used for anything else.
  RoutePage* before = appRouter().topPage();
  ASSERT_NE(before, nullptr);
  showSaved(before->screen(), QStringLiteral("Done. File saved.\nSaved to Documents"));
  SavedDialog* dialog = openDialogIn(test::routerWindow());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->offersStartNewOne());
  EXPECT_EQ(dialog->title(), QStringLiteral("Done"));
  EXPECT_EQ(dialog->message(), QStringLiteral("Done. File saved.\nSaved to Documents"));
  EXPECT_EQ(dialog->startNewOneButton()->text(), QStringLiteral("Start a new one"));
  EXPECT_EQ(dialog->keepEditingButton()->text(), QStringLiteral("Keep editing"));
  dialog->startNewOneButton()->click();
  test::pumpEvents(50);
  EXPECT_EQ(openDialogIn(test::routerWindow()), nullptr);
  // The location is unchanged while the page object differs, which together show a restart rather
  // than plain closing.
  EXPECT_EQ(appRouter().topLocation(), QStringLiteral("/merge"));
  EXPECT_NE(appRouter().topPage(), before);  // a fresh page for the same place
}

TEST_F(SavedDialogTest, InTheViewerItOnlyOffersKeepEditing) {
  appRouter().go(QStringLiteral("/"));
  // The viewer is opened with an argument on top of the home page, as for a document the user is
  // working on.
  appRouter().push(QStringLiteral("/viewer"),
                   ViewerArgs{QStringLiteral("a.pdf"), QStringLiteral("/a.pdf"), std::nullopt});
  test::pumpEvents(5);
  RoutePage* page = appRouter().topPage();
  showSaved(page->screen(), QStringLiteral("Copy saved."));
  SavedDialog* dialog = openDialogIn(test::routerWindow());
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->offersStartNewOne());
  dialog->keepEditingButton()->click();
  test::pumpEvents(5);
  EXPECT_EQ(openDialogIn(test::routerWindow()), nullptr);
  // The same page object is still on top, so closing this way loses no work.
  EXPECT_EQ(appRouter().topPage(), page);
}

TEST_F(SavedDialogTest, EscapeOrATapOutsideIsKeepEditing) {
  test::Backdrop window(QSize(600, 500));
  window.show();
  // The dialog closes within each round, so each way of dismissing it gets a new one.
  for (const bool escape : {true, false}) {
    auto* dialog = new SavedDialog(&window, QStringLiteral("Saved"));
    dialog->open();
    EXPECT_DOUBLE_EQ(dialog->badgeScale(), 1.0);  // reduced motion: no entrance
    if (escape) {
      QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
      // The dialog's own surface takes the click: the point 3,3 is in its corner, outside the
      // centred card.
      QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    }
    // Checked before events are pumped, so the dialog has to count as closed as soon as the key or
    // click is handled.
    EXPECT_FALSE(dialog->isOpen()) << escape;
    test::pumpEvents(5);
  }
}

TEST_F(SavedDialogTest, NothingShowsForAScreenThatIsGone) {
  test::Backdrop window(QSize(600, 500));
  window.show();
  auto* screen = new QWidget(&window);
  // The widget still exists but is hidden, one way a screen can be gone when a save ends; the null
  // pointer below is the other.
  screen->hide();
  showSaved(screen, QStringLiteral("Saved"));
  showSaved(nullptr, QStringLiteral("Saved"));
  EXPECT_EQ(openDialogIn(&window), nullptr);
}

TEST_F(SavedDialogTest, TheBadgeSpringsIn) {
  platform::setReduceMotion(false);
  EXPECT_DOUBLE_EQ(savedBadgeScaleAt(0), 0.0);
  EXPECT_DOUBLE_EQ(savedBadgeScaleAt(1), 1.0);
  double peak = 0;
  // Samples the curve at 101 points from 0 to 1, since the overshoot lies somewhere between the
  // two fixed ends.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, savedBadgeScaleAt(i / 100.0));
  EXPECT_GT(peak, 1.0);   // it overshoots
  EXPECT_LE(peak, 1.3);   // within the clamp
  test::Backdrop window(QSize(600, 500));
  window.show();
  auto* dialog = new SavedDialog(&window, QStringLiteral("Saved"));
  dialog->open();
  // Read straight after opening, when the spring has barely begun.
  EXPECT_LT(dialog->badgeScale(), 0.5);
  // The spring settles at full size; however busy the machine, it gets there.
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->badgeScale() == 1.0; }, 10000))
      << dialog->badgeScale();
  dialog->reject();
}

TEST_F(SavedDialogTest, LooksInBothThemesAndLanguages) {
  for (const bool dark : {false, true}) {
    for (const char* language : {"en", "es"}) {
      // Must come before the dialog is built, because its message is picked by the current
      // language.
      test::applyLook(dark, language);
      test::Backdrop window(QSize(520, 560));
      window.show();
      auto* dialog = new SavedDialog(&window, l10n().isSpanish()
                                                  ? QStringLiteral("Listo. Archivo guardado.\nGuardado en Documentos")
                                                  : QStringLiteral("Done. File saved.\nSaved to Documents"),
                                     [] {});
      dialog->open();
      test::pumpEvents(20);
      EXPECT_EQ(dialog->startNewOneButton()->text(), l10n().savedStartNew());
      EXPECT_EQ(dialog->title(), l10n().savedTitle());
      // The card is at most 380 wide and centred.
      const QRect card = dialog->findChild<QWidget*>()->geometry();
      // The search gives no name, so it returns the first child widget found; the check relies on
      // that being the card.
      EXPECT_LE(card.width(), SavedDialog::kMaxWidth);
      // The tolerance covers whole-pixel rounding: a card 380 wide at x 70 has its centre at 259,
      // while half of the 520-wide window is 260.
      EXPECT_NEAR(card.center().x(), window.width() / 2, 2);
      test::saveShot(&window, QStringLiteral("saved_dialog_%1_%2")
                                  .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                       QString::fromLatin1(language)));
      // Closed and given time to finish while the window on the stack still exists.
      dialog->reject();
      test::pumpEvents(5);
    }
  }
}

}  // namespace
}  // namespace zarn
