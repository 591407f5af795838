/*
 * Places page rectangles with a running offset that starts at the margin and grows by a page or
 * row plus the margin, so its final value already includes the closing margin and serves as one
 * side of the document size.
 */
#include "features/viewer/layout/page_layouts.h"

#include <algorithm>

namespace zarn {

// With pages 100 × 200 and 60 × 80 and a margin of 10, the area is 120 wide; the pages land at
// (10, 10) and (30, 220), and the height is 310.
PageLayout continuousLayout(const QList<QSizeF>& pages, double margin) {
  PageLayout layout;
  double widest = 0;
  for (const QSizeF& page : pages) widest = std::max(widest, page.width());
  const double width = widest + 2 * margin;
  double y = margin;
  layout.pageRects.reserve(pages.size());
  for (const QSizeF& page : pages) {
    layout.pageRects.append(QRectF((width - page.width()) / 2, y, page.width(), page.height()));
    y += page.height() + margin;
  }
  layout.documentSize = QSizeF(width, y);
  return layout;
}

PageLayout twoPageLayout(const QList<QSizeF>& pages, double margin) {
  PageLayout layout;
  layout.pageRects.reserve(pages.size());
  double y = margin;
  double width = 0;
  for (qsizetype i = 0; i < pages.size(); i += 2) {
    const QSizeF left = pages[i];
    const bool pair = i + 1 < pages.size();
    const QSizeF right = pair ? pages[i + 1] : QSizeF();
    const double rowHeight = std::max(left.height(), pair ? right.height() : 0.0);
    layout.pageRects.append(QRectF(margin, y + (rowHeight - left.height()) / 2, left.width(), left.height()));
    double rowRight = margin + left.width();
    if (pair) {
      // The right page starts one margin after its own left neighbour, so the gap between pages
      // shifts from row to row when the left pages differ in width.
      const double x = 2 * margin + left.width();
      layout.pageRects.append(QRectF(x, y + (rowHeight - right.height()) / 2, right.width(), right.height()));
      rowRight = x + right.width();
    }
    width = std::max(width, rowRight + margin);
    y += rowHeight + margin;
  }
  layout.documentSize = QSizeF(width, y);
  return layout;
}

PageLayout horizontalLayout(const QList<QSizeF>& pages, double margin) {
  PageLayout layout;
  layout.pageRects.reserve(pages.size());
  double tallest = 0;
  for (const QSizeF& page : pages) tallest = std::max(tallest, page.height());
  double x = margin;
  for (const QSizeF& page : pages) {
    // For a tallest page of 200 and a margin of 10, a page 80 high gets y = (220 - 80) / 2 = 70.
    layout.pageRects.append(QRectF(x, (tallest + 2 * margin - page.height()) / 2, page.width(), page.height()));
    x += page.width() + margin;
  }
  layout.documentSize = QSizeF(x, tallest + 2 * margin);
  return layout;
}

}  // namespace zarn
