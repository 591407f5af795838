// The guided tour's spotlight on each of its targets at the window widths the app meets:
// the narrow frame and 900, 1280 and 1600 pixels. With ZARN_SHOT_DIR set, each stop is also
// written there as a PNG to be looked at.
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "features/shell/tour_targets.h"
#include "first_run_fixture.h"
#include "l10n/app_localizations.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace zarn {
namespace {

using test::spin;
using test::waitUntil;

class TourSpotlightTest : public test::FirstRunTest {
protected:
  void SetUp() override {
    FirstRunTest::SetUp();
    writePrefs({{kOnboardingDoneKey, true}, {QStringLiteral("whatsnew_seen_v1"), "1.7.5"}});
  }
  TourOverlay* tour() { return GuidedTour::current(); }
  bool tourShown() { return tour() && !tour()->isClosed() && tour()->isVisible(); }
  bool still() { return tour() && !tour()->isMoving() && !tour()->isRevealing(); }

  // The target's rectangle in the tour's own coordinates.
  std::optional<QRectF> targetRect(const QString& label) {
    const auto r = tourTargetRect(app_->window(), label);
    if (!r) return std::nullopt;
    const QPoint origin = tour()->mapTo(app_->window(), QPoint(0, 0));
    return QRectF(r->translated(-origin));
  }

  void shoot(const QString& name) {
    const QString dir = qEnvironmentVariable("ZARN_SHOT_DIR");
    if (dir.isEmpty()) return;
    app_->grab().save(QDir(dir).filePath(name + ".png"));
  }
};

TEST_F(TourSpotlightTest, SpotlightLandsOnEveryTargetAtEveryWidth) {
  const QString labels[] = {tour_targets::openPdf, tour_targets::tools, tour_targets::images,
                            tour_targets::menu, tour_targets::settings};
  struct Case {
    const char* name;
    QSize size;
  };
  const Case cases[] = {
      {"narrow", QSize(420, 760)}, {"w900", QSize(900, 700)},
      {"w1280", QSize(1280, 820)}, {"w1600", QSize(1600, 900)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stop();  // the last run's writes land before the file is replaced
    writePrefs({{kOnboardingDoneKey, true}, {QStringLiteral("whatsnew_seen_v1"), "1.7.5"}});
    start(c.size);
    ASSERT_TRUE(waitUntil([&] { return tourShown(); }, 5000));
    EXPECT_EQ(tour()->stepCount(), 5);
    for (int step = 0; step < 5; ++step) {
      SCOPED_TRACE(step);
      ASSERT_TRUE(waitUntil([&] { return still(); }));
      spin(20);
      ASSERT_EQ(tour()->currentStep(), step);
      EXPECT_EQ(tour()->steps()[step].target, labels[step]);
      const auto target = targetRect(labels[step]);
      ASSERT_TRUE(target.has_value());
      const QSizeF window = tour()->size();
      const QRectF hole = tourHole(*target, window);
      EXPECT_EQ(tour()->hole(), hole);
      EXPECT_EQ(tour()->cutOut(), hole);
      // The hole shows the target (what of it lies in the window) and is not empty.
      EXPECT_GT(hole.width(), 0);
      EXPECT_GT(hole.height(), 0);
      EXPECT_TRUE(hole.contains(target->intersected(QRectF(8, 8, window.width() - 16, window.height() - 16))));
      // A target the tour scrolled to is comfortably visible when the page lets it be.
      const QRect bubble = tour()->bubble()->geometry();
      EXPECT_LE(bubble.width(), 320);
      EXPECT_GE(bubble.left(), 0);
      EXPECT_LE(bubble.right(), int(window.width()));
      EXPECT_EQ(bubble.top(), int(tourBubbleTop(hole, window)));
      if (bubble.top() >= hole.bottom() || bubble.bottom() <= hole.top()) {
        EXPECT_FALSE(QRectF(bubble).intersects(hole));
      }
      EXPECT_EQ(tour()->counter()->text(), l10n().tourCounter(step + 1, 5));
      EXPECT_EQ(tour()->skipButton()->isVisible(), step < 4);
      EXPECT_EQ(tour()->nextButton()->label(), step < 4 ? l10n().tourNext() : l10n().tourDone());
      shoot(QStringLiteral("tour_%1_step%2").arg(c.name).arg(step + 1));
      QTest::mouseClick(tour()->nextButton(), Qt::LeftButton);
    }
    EXPECT_FALSE(tourShown());
    EXPECT_TRUE(read(tourDoneProvider).state());
  }
}

TEST_F(TourSpotlightTest, ClicksInsideTheHoleReachNothingAndResizingMovesTheCutOut) {
  start(QSize(1280, 820));
  ASSERT_TRUE(waitUntil([&] { return tourShown() && still(); }, 5000));
  spin(20);
  // The highlighted "Open PDF" button cannot be used through the hole.
  const QPointF centre = tour()->hole().center();
  QWidget* hit = app_->childAt(tour()->mapTo(app_.get(), centre.toPoint()));
  EXPECT_EQ(hit, tour());
  const QRectF before = tour()->hole();
  app_->resize(1000, 760);
  ASSERT_TRUE(waitUntil([&] { return still() && tour()->hole() != before; }));
  spin(20);
  const auto target = targetRect(tour_targets::openPdf);
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(tour()->hole(), tourHole(*target, tour()->size()));
}

TEST_F(TourSpotlightTest, TargetThatVanishesEndsTheTourAndCountsAsDone) {
  start(QSize(1280, 820));
  ASSERT_TRUE(waitUntil([&] { return tourShown() && still(); }, 5000));
  router().go("/tools");  // the home screen and its targets go away
  ASSERT_TRUE(waitUntil([&] { return !tourShown(); }));
  EXPECT_TRUE(read(tourDoneProvider).state());
}

TEST(GuidedTourStart, KeepsOnlyTargetsOnScreenAndIgnoresASecondStart) {
  platform::setReduceMotion(true);
  QWidget window;
  window.resize(800, 600);
  auto* a = new QPushButton(QStringLiteral("a"), &window);
  a->setGeometry(40, 100, 120, 40);
  markTourTarget(a, tour_targets::openPdf);
  auto* b = new QPushButton(QStringLiteral("b"), &window);
  b->setGeometry(40, 400, 120, 40);
  markTourTarget(b, tour_targets::images);
  auto* hidden = new QPushButton(QStringLiteral("c"), &window);
  markTourTarget(hidden, tour_targets::tools);
  hidden->hide();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QList<TourStep> steps = {{tour_targets::openPdf, "A", "a"},
                                 {tour_targets::tools, "T", "t"},
                                 {tour_targets::images, "I", "i"},
                                 {tour_targets::settings, "S", "s"}};
  int finished = 0, secondFinished = 0;
  GuidedTour::start(a, [&] { ++finished; }, steps);
  ASSERT_TRUE(GuidedTour::isShowing());
  GuidedTour::start(a, [&] { ++secondFinished; }, steps);
  TourOverlay* tour = GuidedTour::current();
  EXPECT_EQ(tour->stepCount(), 2);
  ASSERT_TRUE(waitUntil([&] { return !tour->isRevealing(); }));
  EXPECT_EQ(tour->counter()->text(), l10n().tourCounter(1, 2));
  EXPECT_EQ(tour->hole(), QRectF(32, 92, 136, 56));
  // A target near the foot puts the bubble above it, and the cut-out jumps there at once
  // with reduced motion.
  QTest::mouseClick(tour->nextButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !tour->isRevealing(); }));
  EXPECT_EQ(tour->cutOut(), QRectF(32, 392, 136, 56));
  EXPECT_FALSE(tour->isMoving());
  EXPECT_EQ(tour->bubble()->geometry().top(), 392 - 204);
  QTest::mouseClick(tour->nextButton(), Qt::LeftButton);
  spin(20);
  EXPECT_FALSE(GuidedTour::isShowing());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(secondFinished, 0);

  // With no target on screen the tour ends at once, showing nothing.
  int none = 0;
  GuidedTour::start(a, [&] { ++none; }, {{tour_targets::menu, "M", "m"}});
  EXPECT_EQ(none, 1);
  EXPECT_FALSE(GuidedTour::isShowing());
}

}  // namespace
}  // namespace zarn
