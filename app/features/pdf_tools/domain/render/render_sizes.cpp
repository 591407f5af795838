/*
 * Turns page sizes in points and a scale into whole pixel sizes, shrinking oversized pages in
 * proportion first and then clamping each side separately.
 */
#include "features/pdf_tools/domain/render/render_sizes.h"

#include <algorithm>
#include <cmath>

namespace zarn::pdf {

int clampedSide(double pixels, int maxSide) {
  if (!(pixels >= 1.0)) return 1;  // also NaN
  // Checked before the cast, because converting a double beyond int's range is undefined; infinity
  // ends here too.
  if (pixels >= maxSide) return maxSide;
  return std::max(1, static_cast<int>(std::round(pixels)));
}

QSize singlePageSize(double pageWidth, double pageHeight, double scale) {
  double w = pageWidth * scale;
  double h = pageHeight * scale;
  const double longest = std::max(w, h);
  // 612 x 792 at scale 20 gives 12240 x 15840, shrunk to 9273 x 12000. Infinity skips this, as
  // infinity times zero would be NaN.
  if (std::isfinite(longest) && longest > kMaxSinglePageSide) {
    const double f = kMaxSinglePageSide / longest;
    w *= f;
    h *= f;
  }
  return {clampedSide(w, kMaxSinglePageSide), clampedSide(h, kMaxSinglePageSide)};
}

QSize listedPageSize(double pageWidth, double pageHeight, double scale) {
  const double longest = std::max(pageWidth, pageHeight) * scale;
  const double s = longest > kListedPageLongSide ? scale * kListedPageLongSide / longest : scale;
  return {clampedSide(pageWidth * s, kMaxListedPageSide),
          clampedSide(pageHeight * s, kMaxListedPageSide)};
}

QSize composedSize(double left, double top, double right, double bottom) {
  return {clampedSide(right - left, kMaxComposedSide), clampedSide(bottom - top, kMaxComposedSide)};
}

}  // namespace zarn::pdf
