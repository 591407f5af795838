#pragma once
// Zoom and navigation rules of the viewer: zoom steps, the zoom percentage, the current
// page for a visible area, and page-number clamping.
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace zarn {

// The default zoom steps, as multiples of the cover scale (1 = the laid-out document
// just covers the view).
const QList<double>& defaultZoomSteps();

// The next larger (up) or smaller step after `zoom`, the steps being multiples of
// `cover`. Beyond the last step in that direction the last step is returned.
double nextZoomStep(double zoom, double cover, bool up, const QList<double>& steps = defaultZoomSteps());

// The scale at which a document of `documentSize` points covers a view of `viewSize`
// pixels: the larger of the two ratios; 0 when either size is empty.
double coverScale(const QSizeF& viewSize, const QSizeF& documentSize);

// The zoom shown to the user: 100 × zoom ÷ cover rounded, 100 when not ready or when
// cover is not above 0.
int zoomPercent(bool ready, double zoom, double cover);

// The page shown as current for the visible area (both in document points): the page
// with the largest visible area, the first of equals; none when no page is visible.
// 0-based.
std::optional<int> currentPageIndex(const QList<QRectF>& pageRects, const QRectF& visible);

// A 1-based page number clamped to 1 … pageCount (pageCount ≥ 1).
int clampPageNumber(int page, int pageCount);

}  // namespace zarn
