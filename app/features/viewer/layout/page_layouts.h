#pragma once
// Page layouts of the PDF view: where each page stands in the document area.
//
// All values are in PDF points: origin at the document area's top left, y downwards.
// A layout is given the pages in order (their displayed width and height) and the
// margin, the space around and between pages.
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>

namespace zarn {

struct PageLayout {
  QList<QRectF> pageRects;  // one per page, in page order
  QSizeF documentSize;      // the whole document area
  bool operator==(const PageLayout&) const = default;
};

using PageLayoutFunction = std::function<PageLayout(const QList<QSizeF>& pages, double margin)>;

// The view's own layout: pages stacked top to bottom, each centred horizontally.
PageLayout continuousLayout(const QList<QSizeF>& pages, double margin);

// Pages in pairs (1, 2), (3, 4), ... side by side from the left; an odd last page alone;
// each page centred vertically in its row.
PageLayout twoPageLayout(const QList<QSizeF>& pages, double margin);

// All pages in one row, each centred vertically.
PageLayout horizontalLayout(const QList<QSizeF>& pages, double margin);

}  // namespace zarn
