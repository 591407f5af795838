/*
 * Works out a content size from a page's shape, then the window frame that carries such a content,
 * by arithmetic on the arguments alone.
 */
#include "Runner/window_fit.h"

#include <algorithm>

namespace zarn::runner {

QSizeF fitContentSize(QSizeF page, QSizeF visible, QSizeF minimum) {
  const double width = std::min(0.92 * visible.width(), std::max(900.0, page.width() + 80));
  // A 595 by 842 page at width 900 gives 842 / 595 * 820 + 190, about 1350.
  const double pageDriven = page.height() / page.width() * (width - 80) + 190;
  const double height = std::min(visible.height() - 40, std::max(620.0, pageDriven));
  return {std::max(minimum.width(), width), std::max(minimum.height(), height)};
}

QRect fittedFrame(QRect currentFrame, QSize extra, QSize content, QRect visible) {
  const QSize size = content + extra;
  const int left = visible.x() + (visible.width() - size.width()) / 2;
  int top = currentFrame.y();
  top = std::min(top, visible.y() + visible.height() - size.height());
  // Applied last, so a frame taller than the area overflows at the bottom, not the top.
  top = std::max(top, visible.y());
  return {QPoint(left, top), size};
}

}  // namespace zarn::runner
