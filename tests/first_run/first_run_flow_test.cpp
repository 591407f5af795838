// The order of the first-run layers across starts: splash, onboarding, the guided tour and
// the what's-new card; onboarding's pager and keys; the splash's timing and input.
#include "core/widgets/primary_button.h"
#include "features/home/home_screen.h"
#include "features/onboarding/intro_splash.h"
#include "features/onboarding/onboarding_screen.h"
#include "features/settings/settings_screen.h"
#include "features/whatsnew/domain/whats_new_state.h"
#include "features/whatsnew/whats_new_overlay.h"
#include "first_run_fixture.h"
#include "l10n/app_localizations.h"

#include <QPushButton>

namespace zarn {
namespace {

using test::spin;
using test::waitUntil;

class FirstRunFlowTest : public test::FirstRunTest {
protected:
  AppOverlays& overlays() { return *app_->overlays(); }
  TourOverlay* tour() { return GuidedTour::current(); }
  bool tourShown() { return tour() && !tour()->isClosed() && tour()->isVisible(); }
  // Presses the tour's main button until the tour has closed.
  void finishTour() {
    for (int i = 0; i < 10 && tourShown(); ++i) {
      QTest::mouseClick(tour()->nextButton(), Qt::LeftButton);
      spin(10);
    }
  }
};

TEST_F(FirstRunFlowTest, FirstStartShowsSplashThenOnboardingThenTourAndTheSecondStartOnlyTheSplash) {
  start();
  // 1. The splash covers the home screen; nothing else yet.
  ASSERT_NE(overlays().splash(), nullptr);
  EXPECT_EQ(overlays().onboarding(), nullptr);
  EXPECT_EQ(router().topLocation(), "/");
  // 2. Onboarding follows the splash.
  ASSERT_TRUE(pastSplash());
  ASSERT_TRUE(waitUntil([&] { return overlays().onboarding() != nullptr; }));
  EXPECT_EQ(overlays().splash(), nullptr);
  EXPECT_FALSE(tourShown());
  // The clock starts before the click, so time the test itself spends after it (reading
  // the preferences back) cannot make the tour look early.
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(static_cast<QPushButton*>(overlays().onboarding()->skipButton()), Qt::LeftButton);
  EXPECT_EQ(overlays().onboarding(), nullptr);
  EXPECT_EQ(storedPrefs().value(kOnboardingDoneKey), QJsonValue(true));
  // 3. The tour about 900 ms later, over the home screen, with all five stops.
  ASSERT_TRUE(waitUntil([&] { return tourShown(); }, 4000));
  EXPECT_GE(clock.elapsed(), 850);
  EXPECT_EQ(tour()->stepCount(), 5);
  EXPECT_EQ(overlays().whatsNew(), nullptr);
  finishTour();
  EXPECT_FALSE(tourShown());
  EXPECT_EQ(storedPrefs().value(kTourDoneKey), QJsonValue(true));
  // A fresh install never sees the what's-new card.
  spin(50);
  EXPECT_EQ(overlays().whatsNew(), nullptr);
  EXPECT_EQ(storedPrefs().value(kWhatsNewSeenKey), QJsonValue(kWhatsNewVersion));

  // The second start: the splash, then nothing of the first run.
  start();
  ASSERT_NE(overlays().splash(), nullptr);
  ASSERT_TRUE(pastSplash());
  spin(1300);
  EXPECT_EQ(overlays().onboarding(), nullptr);
  EXPECT_FALSE(tourShown());
  EXPECT_EQ(overlays().whatsNew(), nullptr);
}

TEST_F(FirstRunFlowTest, TourResetInSettingsShowsTheTourOnTheNextVisitToHome) {
  writePrefs({{kOnboardingDoneKey, true}, {kTourDoneKey, true}, {kWhatsNewSeenKey, kWhatsNewVersion}});
  start();
  ASSERT_TRUE(pastSplash());
  router().go("/settings");
  auto* settings = screenAs<SettingsScreen>();
  ASSERT_NE(settings, nullptr);
  QTest::mouseClick(settings->tourButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return router().topLocation() == "/"; }));
  EXPECT_EQ(storedPrefs().value(kTourDoneKey), QJsonValue(false));
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(waitUntil([&] { return tourShown(); }, 4000));
  EXPECT_GE(clock.elapsed(), 850);
  // Skipping ends it for good again.
  QTest::mouseClick(tour()->skipButton(), Qt::LeftButton);
  EXPECT_FALSE(tourShown());
  EXPECT_EQ(storedPrefs().value(kTourDoneKey), QJsonValue(true));
}

TEST_F(FirstRunFlowTest, WhatsNewWaitsForTheTourAndGotItHidesItForGood) {
  // An update from an earlier version: onboarding done, tour not done, card not seen.
  writePrefs({{kOnboardingDoneKey, true}, {kWhatsNewSeenKey, QStringLiteral("1.6.0")}});
  start();
  ASSERT_TRUE(pastSplash());
  ASSERT_TRUE(waitUntil([&] { return tourShown(); }, 4000));
  EXPECT_EQ(overlays().whatsNew(), nullptr);
  finishTour();
  ASSERT_TRUE(waitUntil([&] { return overlays().whatsNew() != nullptr; }));
  WhatsNewOverlay* card = overlays().whatsNew();
  // The card blocks the pages: the middle of the window is the card's backdrop or card.
  EXPECT_TRUE(card->isAncestorOf(app_->childAt(5, 5)) || app_->childAt(5, 5) == card);
  QTest::mouseClick(card->gotItButton(), Qt::LeftButton);
  EXPECT_EQ(overlays().whatsNew(), nullptr);
  EXPECT_EQ(storedPrefs().value(kWhatsNewSeenKey), QJsonValue(kWhatsNewVersion));

  start();
  ASSERT_TRUE(pastSplash());
  spin(100);
  EXPECT_EQ(overlays().whatsNew(), nullptr);
  // The settings screen brings it back on demand.
  router().go("/settings");
  QTest::mouseClick(screenAs<SettingsScreen>()->whatsNewButton(), Qt::LeftButton);
  ASSERT_NE(overlays().whatsNew(), nullptr);
  QTest::mouseClick(overlays().whatsNew()->gotItButton(), Qt::LeftButton);
  EXPECT_EQ(overlays().whatsNew(), nullptr);
}

TEST_F(FirstRunFlowTest, WhatsNewHolderDecidesOnceFromTheStore) {
  struct Case {
    const char* what;
    QJsonObject stored;
    bool visible;
  };
  const Case cases[] = {
      {"fresh install", {}, false},
      {"update, onboarding done", {{kOnboardingDoneKey, true}}, true},
      {"older version seen", {{kOnboardingDoneKey, true}, {kWhatsNewSeenKey, "1.7.4"}}, true},
      {"this version seen", {{kOnboardingDoneKey, true}, {kWhatsNewSeenKey, kWhatsNewVersion}}, false},
      {"onboarding never finished", {{kWhatsNewSeenKey, "1.7.4"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writePrefs(c.stored);
    start();
    EXPECT_EQ(read(whatsNewProvider).isVisible(), c.visible);
    if (!c.visible) {
      EXPECT_EQ(storedPrefs().value(kWhatsNewSeenKey), QJsonValue(kWhatsNewVersion));
    }
    stop();
  }
}

TEST_F(FirstRunFlowTest, OnboardingFollowsKeysButtonAndDrags) {
  start(QSize(1280, 820));
  ASSERT_TRUE(pastSplash());
  ASSERT_TRUE(waitUntil([&] { return overlays().onboarding() != nullptr; }));
  OnboardingScreen* o = overlays().onboarding();
  const AppLocalizations& t = l10n();
  EXPECT_EQ(o->currentPage(), 0);
  EXPECT_EQ(o->column()->width(), 640);
  EXPECT_EQ(o->illustrationBox(0)->height(), 260);
  // The left arrow on the first page does nothing.
  QTest::keyClick(o, Qt::Key_Left);
  EXPECT_EQ(o->currentPage(), 0);
  EXPECT_EQ(o->mainButton()->label(), t.onboardingNext());
  // Dragging a page to the left goes on; the wide dot moves with it.
  QWidget* pager = o->pager();
  for (int page = 1; page <= 2; ++page) {
    QTest::mousePress(pager, Qt::LeftButton, {}, QPoint(500, 200));
    QTest::mouseMove(pager, QPoint(300, 200));
    QTest::mouseMove(pager, QPoint(100, 200));
    QTest::mouseRelease(pager, Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_EQ(o->currentPage(), page);
  }
  EXPECT_EQ(o->mainButton()->label(), t.onboardingStart());
  EXPECT_GT(o->dots()->dotRect(2).width(), o->dots()->dotRect(0).width());
  QTest::keyClick(o, Qt::Key_Left);
  EXPECT_EQ(o->currentPage(), 1);
  QTest::mouseClick(o->mainButton(), Qt::LeftButton);
  EXPECT_EQ(o->currentPage(), 2);
  QTest::mouseClick(o->mainButton(), Qt::LeftButton);
  EXPECT_EQ(overlays().onboarding(), nullptr);
  EXPECT_TRUE(read(onboardingDoneProvider).state());
}

TEST_F(FirstRunFlowTest, ArrowKeysThreeTimesOrEscapeEndOnboarding) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "escape" : "right arrow");
    QFile::remove(prefsPath());
    start(QSize(800, 700));
    ASSERT_TRUE(pastSplash());
    ASSERT_TRUE(waitUntil([&] { return overlays().onboarding() != nullptr; }));
    OnboardingScreen* o = overlays().onboarding();
    // Narrower than 900: the column and the pictures are smaller.
    EXPECT_EQ(o->column()->width(), 520);
    EXPECT_EQ(o->illustrationBox(0)->height(), 220);
    // It holds the keyboard focus.
    EXPECT_TRUE(waitUntil([&] { return o->hasFocus(); }));
    if (escape) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
      // Held: the repeated key presses arrive one after the other.
      for (int i = 0; i < 3; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), i > 0);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
      }
    }
    EXPECT_EQ(overlays().onboarding(), nullptr);
    EXPECT_EQ(storedPrefs().value(kOnboardingDoneKey), QJsonValue(true));
    stop();
  }
}

TEST(IntroSplashTiming, PlaysFor1500MsTakingClicksUntilItHasFaded) {
  platform::setReduceMotion(false);
  QWidget window;
  window.resize(600, 400);
  auto* below = new QPushButton(QStringLiteral("below"), &window);
  below->setGeometry(window.rect());
  int done = 0;
  QElapsedTimer clock;
  auto* splash = new IntroSplash([&] { ++done; }, &window);
  splash->setGeometry(window.rect());
  clock.start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.childAt(300, 200), splash);
  bool sawOvershoot = false;
  ASSERT_TRUE(waitUntil([&] {
    sawOvershoot = sawOvershoot || splash->frame().logoScale > 1.0;
    if (clock.elapsed() < 1150) {
      EXPECT_TRUE(splash->takesInput());
    }
    return done > 0;
  }, 4000));
  EXPECT_GE(clock.elapsed(), 1450);
  EXPECT_TRUE(sawOvershoot);
  // Faded out: clicks reach what lies under it.
  EXPECT_EQ(window.childAt(300, 200), below);
  spin(50);
  EXPECT_EQ(done, 1);
  platform::setReduceMotion(true);
}

TEST(IntroSplashTiming, WithReducedMotionItShowsItsRestingPictureAndGoesAfter250Ms) {
  platform::setReduceMotion(true);
  QWidget window;
  window.resize(600, 400);
  int done = 0;
  QElapsedTimer clock;
  auto* splash = new IntroSplash([&] { ++done; }, &window);
  splash->setGeometry(window.rect());
  clock.start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // At once the logo and word mark at rest, never a blank page or a moving frame.
  EXPECT_DOUBLE_EQ(splash->frame().logoOpacity, 1.0);
  EXPECT_DOUBLE_EQ(splash->frame().logoScale, 1.0);
  EXPECT_DOUBLE_EQ(splash->frame().wordmarkOpacity, 1.0);
  ASSERT_TRUE(waitUntil([&] { return done > 0; }, 2000));
  EXPECT_GE(clock.elapsed(), 240);
  EXPECT_LT(clock.elapsed(), 1000);
}

}  // namespace
}  // namespace zarn
