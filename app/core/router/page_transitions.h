#pragma once
// The two kinds of page and the maths of their transitions.
namespace zarn {

enum class PageKind {
  fade,     // fades in while rising into place; leaves at once
  stacked,  // slides in from the right edge over the page below; leaves the same way
};

inline constexpr int kFadePageMs = 240;
inline constexpr double kFadePageRise = 0.015;  // of the page's own height
inline constexpr int kStackedPageMs = 400;
inline constexpr double kStackedParallax = 1.0 / 3.0;  // how far the covered page moves left

// The ease-out cubic curve: 1 - (1 - t)^3, t limited to 0..1.
double easeOutCubic(double t);

struct FadeFrame {
  double opacity;  // 0..1
  double rise;     // downward offset as a fraction of the page's height
};
// The entering fade page at linear time t (0..1).
FadeFrame fadePageFrame(double t);

struct SlideFrame {
  double page;     // the moving page's left edge, as a fraction of the width (1 = off right)
  double covered;  // the page below, as a fraction of the width (negative = moved left)
};
// A stacked page entering at linear time t (0..1); leaving runs the same frames backwards.
SlideFrame stackedPageFrame(double t);

}  // namespace zarn
