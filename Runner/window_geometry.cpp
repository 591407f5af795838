/*
 * Places a rectangle by applying one rule to width and height separately, so one axis can be
 * centred while the other overflows.
 */
#include "Runner/window_geometry.h"

#include <algorithm>

namespace zarn::runner {

namespace {

// One axis: the length and the start inside [start, start + room).
std::pair<int, int> place(int preferred, int minimum, int start, int room) {
  const int length = std::max(minimum, std::min(preferred, room));
  // With minimum 800 in a room of 600 the offset is 0, not -100; preferred 1000 in 1400 gives 200.
  const int offset = length > room ? 0 : (room - length) / 2;
  return {length, start + offset};
}

}  // namespace

QRect initialContentRect(QSize preferred, QSize minimum, QRect available) {
  if (!available.isValid() || available.isEmpty()) return QRect(QPoint(0, 0), preferred);
  const auto [w, x] = place(preferred.width(), minimum.width(), available.x(), available.width());
  const auto [h, y] =
      place(preferred.height(), minimum.height(), available.y(), available.height());
  return QRect(x, y, w, h);
}

}  // namespace zarn::runner
