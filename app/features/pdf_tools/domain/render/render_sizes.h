#pragma once
// Pixel sizes of rendered and composed pages. Rounding takes halves away from zero.
#include <QSize>

namespace zarn::pdf {

// The largest side of a single rendered page, of a listed page and of a composed page.
inline constexpr int kMaxSinglePageSide = 12000;
inline constexpr int kListedPageLongSide = 8000;
inline constexpr int kMaxListedPageSide = 20000;
inline constexpr int kMaxComposedSide = 20000;

// A length in pixels rounded to the nearest integer and kept within 1..maxSide
// (anything that is not a number counts as too small).
int clampedSide(double pixels, int maxSide);

// The size of one page rendered for painting: the page's points times the scale. When a side
// would exceed the limit, both sides shrink by the same factor so the page keeps its shape.
QSize singlePageSize(double pageWidth, double pageHeight, double scale);

// The size of a listed page rendered to a picture file: a page whose longer side would
// exceed about 8000 pixels is drawn with that side at 8000 pixels.
QSize listedPageSize(double pageWidth, double pageHeight, double scale);

// The size of a composed output covering right - left by bottom - top pixels.
QSize composedSize(double left, double top, double right, double bottom);

}  // namespace zarn::pdf
