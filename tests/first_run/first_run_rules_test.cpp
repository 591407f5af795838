// The splash's frames and where the guided tour puts its cut-out and bubble.
#include "features/onboarding/domain/first_run_rules.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

// Times are fractions of the 1500 ms run. At 0.91 the fade, which runs from 0.82 to 1, is half
// done: 0.5 squared is 0.25, leaving opacity 0.75. At 0.5 the word mark has 0.125 of its 12 px
// offset left, which is 1.5.
TEST(SplashFrames, FollowTheTimelineOfTheirCurves) {
  struct Case {
    double t;
    double logoOpacity, logoScale, wordmarkOpacity, wordmarkOffset, opacity;
  };
  // Ease-out cubic at 0.5 is 0.875; ease-in (quadratic) at 0.5 is 0.25.
  const Case cases[] = {
      {0.0, 0.0, 0.6, 0.0, 12.0, 1.0},
      {0.15, 0.5, -1, 0.0, 12.0, 1.0},
      {0.3, 1.0, -1, 0.0, 12.0, 1.0},
      {0.45, 1.0, 1.0, -1, -1, 1.0},
      {0.5, 1.0, 1.0, 0.875, 1.5, 1.0},
      {0.7, 1.0, 1.0, 1.0, 0.0, 1.0},
      {0.82, 1.0, 1.0, 1.0, 0.0, 1.0},
      {0.91, 1.0, 1.0, 1.0, 0.0, 0.75},
      {1.0, 1.0, 1.0, 1.0, 0.0, 0.0},
      {1.7, 1.0, 1.0, 1.0, 0.0, 0.0},  // past the end stays at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const SplashFrame f = splashFrameAt(c.t);
    EXPECT_NEAR(f.logoOpacity, c.logoOpacity, 1e-9);
    // A negative expectation marks a value in mid-curve that the table leaves unchecked.
    if (c.logoScale >= 0) {
      EXPECT_NEAR(f.logoScale, c.logoScale, 1e-9);
    }
    if (c.wordmarkOpacity >= 0) {
      EXPECT_NEAR(f.wordmarkOpacity, c.wordmarkOpacity, 1e-9);
    }
    if (c.wordmarkOffset >= 0) {
      EXPECT_NEAR(f.wordmarkOffset, c.wordmarkOffset, 1e-9);
    }
    EXPECT_NEAR(f.opacity, c.opacity, 1e-9);
  }
}

TEST(SplashFrames, LogoOvershootsBeforeSettlingAndTheFadeTakesTheLast270Ms) {
  double peak = 0;
  // 675 ms is 0.45 of the run, where the table above has the scale settled at 1.
  for (int ms = 0; ms <= 675; ms += 5) peak = std::max(peak, splashFrameAt(ms / 1500.0).logoScale);
  EXPECT_GT(peak, 1.02);
  EXPECT_LT(peak, 1.1);
  // The fade starts at 1230 ms, 0.82 of 1500, so the frame there is still opaque and the one 10 ms
  // later is not.
  EXPECT_DOUBLE_EQ(splashFrameAt(1230 / 1500.0).opacity, 1.0);
  EXPECT_LT(splashFrameAt(1240 / 1500.0).opacity, 1.0);
  // The settled frame that reduced motion shows is the animation's resting picture.
  const SplashFrame rest = settledSplashFrame();
  // 0.8 lies after the word mark has settled at 0.7 and before the fade begins at 0.82.
  const SplashFrame end = splashFrameAt(0.8);
  EXPECT_NEAR(rest.logoOpacity, end.logoOpacity, 1e-9);
  EXPECT_NEAR(rest.logoScale, end.logoScale, 1e-9);
  EXPECT_NEAR(rest.wordmarkOpacity, end.wordmarkOpacity, 1e-9);
  EXPECT_NEAR(rest.wordmarkOffset, end.wordmarkOffset, 1e-9);
  EXPECT_NEAR(rest.opacity, end.opacity, 1e-9);
}

TEST(TourRules, HoleIsTheTargetGrownBy8AndCutToTheSafeArea) {
  const QSizeF window(1280, 820);
  struct Case {
    const char* what;
    QRectF target;
    QRectF hole;
  };
  // The safe area ends 8 px inside each window edge. The left-edge target grows to x -8..256 and
  // is cut to 8..256, hence width 248; the bottom one grows to y 782..908 and is cut at 812,
  // leaving 30. With no overlap the hole is an empty rectangle at the window's centre.
  const Case cases[] = {
      {"inside", QRectF(100, 200, 300, 40), QRectF(92, 192, 316, 56)},
      {"touching the left edge", QRectF(0, 100, 248, 500), QRectF(8, 92, 240 + 8, 516)},
      {"past the bottom", QRectF(100, 790, 200, 100), QRectF(92, 782, 216, 30)},
      {"outside the window", QRectF(2000, 100, 50, 50), QRectF(640, 410, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tourHole(c.target, window), c.hole);
  }
  // Insets shrink the safe area.
  EXPECT_EQ(tourHole(QRectF(100, 0, 100, 50), window, {30, 0}), QRectF(92, 38, 116, 20));
}

TEST(TourRules, BubbleGoesBelowThenAboveThenAtTheFoot) {
  const QSizeF window(1280, 820);
  struct Case {
    const char* what;
    QRectF hole;
    double top;
  };
  // Below means 14 px under the hole: 200 + 14 = 214. Either side needs 204 px up to the safe
  // edge, so a hole ending at 608 just fits, as 812 - 608 = 204. Above gives 600 - 204 = 396, and
  // the foot is 820 - 198 = 622.
  const Case cases[] = {
      {"room below", QRectF(100, 100, 200, 100), 214},
      {"exactly 204 below", QRectF(100, 100, 200, 508), 622},
      {"room above only", QRectF(100, 600, 200, 100), 396},
      {"no room either way", QRectF(100, 150, 200, 500), 622},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(tourBubbleTop(c.hole, window), c.top);
  }
  EXPECT_DOUBLE_EQ(tourBubbleTop(QRectF(100, 150, 200, 500), window, {0, 40}), 820 - 40 - 198);
  EXPECT_DOUBLE_EQ(tourBubbleWidth(QSizeF(1280, 820)), 320);
  // The width is 320 unless the window less 32 is smaller: 300 - 32 = 268.
  EXPECT_DOUBLE_EQ(tourBubbleWidth(QSizeF(300, 820)), 268);
}

TEST(TourRules, ComfortablyVisibleLeaves60AboveAnd110Below) {
  const QSizeF window(1280, 820);
  // Both limits are inclusive: the target starts at 60 and ends at 710, which is 820 - 110. The
  // next two cases each miss by one pixel.
  EXPECT_TRUE(tourTargetComfortable(QRectF(0, 60, 10, 650), window));
  EXPECT_FALSE(tourTargetComfortable(QRectF(0, 59, 10, 10), window));
  EXPECT_FALSE(tourTargetComfortable(QRectF(0, 600, 10, 111), window));
  EXPECT_FALSE(tourTargetComfortable(std::nullopt, window));
  // A top inset of 20 raises the upper limit to 80, so a target at 70 no longer passes.
  EXPECT_FALSE(tourTargetComfortable(QRectF(0, 70, 10, 10), window, {20, 0}));
}

}  // namespace
}  // namespace zarn
