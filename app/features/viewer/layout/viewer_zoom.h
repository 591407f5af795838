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

// The cover scale for a scroll area whose view measures `room` with no scroll bar shown:
// the cover scale of the room less the width of a scroll bar (`barExtent`) on each side
// where, at the room's own cover scale, the document overflows. It depends on the room
// only, never on which bars are shown, so the bars it makes appear cannot change it and a
// layout built on it always settles. 0 when either size is empty.
double settledCoverScale(const QSizeF& room, const QSizeF& documentSize, double barExtent);

// Which scroll bars a scroll area of `room` (no bar shown) ends up showing for content of
// `content` pixels, each bar taking `barExtent` from the other direction; a bar shows when
// the content is larger than the view in its direction. Nothing when the bars would not
// settle within a few rounds.
struct ShownScrollBars {
  bool horizontal = false;
  bool vertical = false;
  bool operator==(const ShownScrollBars&) const = default;
};
std::optional<ShownScrollBars> settledScrollBars(const QSizeF& room, const QSizeF& content,
                                                 double barExtent);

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
