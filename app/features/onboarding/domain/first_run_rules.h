#pragma once
// The pure rules of the first-run layers: the intro splash's frames and where the guided
// tour puts its cut-out and its bubble.
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace zarn {

// --- Intro splash ---

inline constexpr int kSplashMs = 1500;
// With reduced motion the splash stands still this long.
inline constexpr int kSplashStillMs = 250;
// Below this opacity the splash lets pointer input through.
inline constexpr double kSplashInputOpacity = 0.05;

struct SplashFrame {
  double logoOpacity = 0;
  double logoScale = 0.6;
  double wordmarkOpacity = 0;
  double wordmarkOffset = 12;  // downward, in logical pixels
  double opacity = 1;          // of the whole splash

  bool operator==(const SplashFrame&) const = default;
};

// The frame at t, the elapsed fraction of the 1500 ms (0..1): the logo fades in over the
// first 30 % and grows from 0.6 with an ease-out-back curve over the first 45 %; the word
// mark rises 12 pixels into place with an ease-out cubic curve from 30 % to 70 %; the whole
// splash fades out with an ease-in curve over the last 18 %.
SplashFrame splashFrameAt(double t);

// The frame shown throughout when reduced motion is asked for: logo and word mark in
// place, fully visible.
SplashFrame settledSplashFrame();

// --- Guided tour ---

inline constexpr double kTourHoleMargin = 8;
inline constexpr double kTourSafeMargin = 8;
inline constexpr double kTourBubbleGap = 14;
inline constexpr double kTourBubbleAssumedHeight = 190;
inline constexpr double kTourBubbleMaxWidth = 320;
inline constexpr int kTourMoveMs = 280;
inline constexpr int kTourScrollMs = 320;

struct TourInsets {
  double top = 0;
  double bottom = 0;
};

// The target's rectangle grown by 8 and cut to the safe area (8 inside the window and its
// insets); a target outside it gives an empty rectangle at the safe area's centre.
QRectF tourHole(const QRectF& target, const QSizeF& window, TourInsets insets = {});

// True when the target stands at least 60 below the top inset and its bottom at least 110
// above the bottom inset.
bool tourTargetComfortable(const std::optional<QRectF>& target, const QSizeF& window,
                           TourInsets insets = {});

// The bubble's top edge: 14 below the hole when 204 fit below it, else 14 + 190 above the
// hole when 204 fit above it, else 198 above the bottom inset.
double tourBubbleTop(const QRectF& hole, const QSizeF& window, TourInsets insets = {});

// The bubble's width: the window's less 32, at most 320.
double tourBubbleWidth(const QSizeF& window);

}  // namespace zarn
