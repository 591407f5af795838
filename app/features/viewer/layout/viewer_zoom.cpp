/*
 * Computes the viewer's zoom and navigation values without keeping anything between calls but the
 * constant step list. The cover scale is the common unit: coverScale and settledCoverScale produce
 * it, while nextZoomStep and zoomPercent measure a zoom against it. Empty sizes give a cover of 0,
 * which those two answer with the unchanged zoom and with 100.
 */
#include "features/viewer/layout/viewer_zoom.h"

#include <algorithm>
#include <cmath>

namespace zarn {

// The steps must stay in ascending order: nextZoomStep takes the first larger one from the front
// and the first smaller one from the back.
const QList<double>& defaultZoomSteps() {
  static const QList<double> steps{0.25, 0.33, 0.5, 0.67, 0.75, 0.9, 1.0, 1.1, 1.25,
                                   1.5,  1.75, 2.0, 2.5,  3.0,  4.0, 5.0, 6.0, 8.0};
  return steps;
}

double nextZoomStep(double zoom, double cover, bool up, const QList<double>& steps) {
  if (steps.isEmpty() || cover <= 0) return zoom;
  // A zoom within half a percent of a step counts as that step, so that repeated steps
  // never stall on rounding.
  const double relative = zoom / cover;
  // At a relative zoom of 0.997, going up compares with about 1.002, so step 1.0 is passed over
  // and 1.1 is chosen.
  constexpr double kTolerance = 0.005;
  if (up) {
    for (double step : steps) {
      if (step > relative * (1 + kTolerance)) return step * cover;
    }
    return steps.last() * cover;
  }
  for (auto it = steps.crbegin(); it != steps.crend(); ++it) {
    if (*it < relative * (1 - kTolerance)) return *it * cover;
  }
  return steps.first() * cover;
}

double coverScale(const QSizeF& viewSize, const QSizeF& documentSize) {
  if (documentSize.width() <= 0 || documentSize.height() <= 0) return 0;
  if (viewSize.width() <= 0 || viewSize.height() <= 0) return 0;
  return std::max(viewSize.width() / documentSize.width(), viewSize.height() / documentSize.height());
}

// For a room of 800 × 600, a document of 600 × 1000 and a bar of 16, the first scale is 1.333. The
// document is then 1333 high and overflows, so the width shrinks to 784 and the result is 1.307.
double settledCoverScale(const QSizeF& room, const QSizeF& documentSize, double barExtent) {
  const double first = coverScale(room, documentSize);
  if (!(first > 0)) return 0;
  // Half a pixel of tolerance, as the scroll ranges are whole pixels.
  const bool tall = documentSize.height() * first > room.height() + 0.5;
  const bool wide = documentSize.width() * first > room.width() + 0.5;
  const QSizeF less(std::max(1.0, room.width() - (tall ? barExtent : 0)),
                    std::max(1.0, room.height() - (wide ? barExtent : 0)));
  const double fitted = coverScale(less, documentSize);
  return fitted > 0 ? fitted : first;
}

// Each bar can force the other. With a room of 800 × 600, content of 790 × 1000 and a bar of 16,
// the vertical bar comes first, leaves 784 of width and so brings in the horizontal one; the third
// round changes nothing and returns both.
std::optional<ShownScrollBars> settledScrollBars(const QSizeF& room, const QSizeF& content,
                                                 double barExtent) {
  ShownScrollBars shown;
  for (int round = 0; round < 4; ++round) {
    const double width = room.width() - (shown.vertical ? barExtent : 0);
    const double height = room.height() - (shown.horizontal ? barExtent : 0);
    const ShownScrollBars next{std::ceil(content.width()) > width, std::ceil(content.height()) > height};
    if (next == shown) return shown;
    shown = next;
  }
  return std::nullopt;
}

int zoomPercent(bool ready, double zoom, double cover) {
  if (!ready || !(cover > 0)) return 100;
  return static_cast<int>(std::lround(100.0 * zoom / cover));
}

std::optional<int> currentPageIndex(const QList<QRectF>& pageRects, const QRectF& visible) {
  std::optional<int> best;
  double bestArea = 0;
  for (qsizetype i = 0; i < pageRects.size(); ++i) {
    const QRectF shown = pageRects[i].intersected(visible);
    const double area = shown.width() * shown.height();
    // Strictly greater, so the earlier page wins a tie and a page with no visible area is not
    // chosen.
    if (area > bestArea) {
      bestArea = area;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// The inner max keeps the upper bound at 1 for a count of 0, since std::clamp needs bounds in
// order.
int clampPageNumber(int page, int pageCount) { return std::clamp(page, 1, std::max(1, pageCount)); }

}  // namespace zarn
