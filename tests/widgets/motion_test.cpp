// The entrance animation and the loading placeholder, with and without reduced motion.
#include <gtest/gtest.h>

#include <QGraphicsEffect>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "core/widgets/motion.h"
#include "core/widgets/paint_utils.h"
#include "widgets_fixture.h"

using namespace zarn;

TEST(FadeSlideIn, ReducedMotionShowsTheEndStateAtOnce) {
  test::UiScope ui(false, QStringLiteral("en"), /*reduceMotion=*/true);
  // The second value proves that reduced motion skips the delay too: the checks follow show()
  // directly, with no waiting.
  for (int delay : {0, 300}) {
    auto* child = new QLabel(QStringLiteral("Hello"));
    FadeSlideIn fade(child, delay);
    fade.resize(200, 40);
    fade.show();
    EXPECT_TRUE(fade.hasStarted()) << delay;
    EXPECT_FALSE(fade.isDelayPending()) << delay;
    EXPECT_FALSE(fade.isAnimating()) << delay;
    EXPECT_DOUBLE_EQ(fade.opacity(), 1.0);
    EXPECT_DOUBLE_EQ(fade.offset(), 0.0);
    // No effect may stay on the child once it is in place, since a graphics effect makes Qt draw
    // the widget through an extra buffer.
    EXPECT_EQ(child->graphicsEffect(), nullptr);
    EXPECT_EQ(child->y(), 0);
  }
}

TEST(FadeSlideIn, RisesIntoPlaceAfterItsDelay) {
  test::UiScope ui(false);
  auto* child = new QLabel(QStringLiteral("Hello"));
  // The whole run takes about 60 + 120 = 180 ms; the 2000 ms limits below leave room for a slow
  // machine.
  FadeSlideIn fade(child, /*delayMs=*/60, /*durationMs=*/120, /*distance=*/14);
  fade.resize(200, 40);
  // Before it is first shown nothing runs and the child is hidden below its place.
  EXPECT_FALSE(fade.hasStarted());
  EXPECT_DOUBLE_EQ(fade.opacity(), 0.0);
  fade.show();
  EXPECT_TRUE(fade.isDelayPending());
  EXPECT_FALSE(fade.hasStarted());
  EXPECT_EQ(child->y(), 14);
  // A finished run is accepted as well, because on a busy machine the short animation may end
  // between two polls.
  EXPECT_TRUE(QTest::qWaitFor([&] { return fade.isAnimating() || fade.opacity() == 1.0; }, 2000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return fade.opacity() == 1.0; }, 2000));
  EXPECT_DOUBLE_EQ(fade.offset(), 0.0);
  EXPECT_EQ(child->y(), 0);
  EXPECT_EQ(child->graphicsEffect(), nullptr);
}

TEST(FadeSlideIn, RemovedBeforeItsDelayNeverStarts) {
  test::UiScope ui(false);
  QWidget parent;
  // QPointer turns null when its object is deleted. Deleting the widget by hand also takes it out
  // of the parent, so it is not freed twice.
  QPointer<FadeSlideIn> fade = new FadeSlideIn(new QLabel(QStringLiteral("x")), 30, 100, 14, &parent);
  parent.show();
  ASSERT_TRUE(fade->isDelayPending());
  delete fade.data();
  QTest::qWait(80);  // the delay would have ended by now
  EXPECT_TRUE(fade.isNull());
}

TEST(Skeleton, MovesWhileShownAndStandsStillUnderReducedMotion) {
  {
    // The inner block ends this scope before the next one sets up normal motion.
    test::UiScope ui(false, QStringLiteral("en"), true);
    Skeleton s(12);
    s.resize(100, 20);
    s.show();
    EXPECT_FALSE(s.isMoving());
    // The still placeholder rests halfway, giving an even mix of the two colours.
    EXPECT_DOUBLE_EQ(s.phase(), 0.5);
    EXPECT_EQ(s.currentColour(), mixColors(rc().mutedFill, rc().border, 0.5));
  }
  test::UiScope ui(true);
  Skeleton s(12);
  s.resize(100, 20);
  EXPECT_FALSE(s.isMoving());
  s.show();
  EXPECT_TRUE(s.isMoving());
  QTest::qWait(150);
  EXPECT_GT(s.phase(), 0.0);
  EXPECT_LT(s.phase(), 1.0);
  s.hide();
  EXPECT_FALSE(s.isMoving());
  s.show();
  EXPECT_TRUE(s.isMoving());
  // Its colour is always between the muted fill and the border.
  const QColor c = s.currentColour();
  const QColor a = rc().mutedFill, b = rc().border;
  // min and max are needed because either colour may be the brighter one, depending on the theme;
  // the extra 1 allows for rounding.
  EXPECT_GE(c.red(), std::min(a.red(), b.red()) - 1);
  EXPECT_LE(c.red(), std::max(a.red(), b.red()) + 1);
}
