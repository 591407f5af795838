#pragma once
// Drawing the view's pages, their shadows and images, in the raster engine's direct
// paths.
//
// Qt's raster engine hands every fill of more than about a hundred rows (translucent or
// patterned brushes, scaled or smoothed images) to the global thread pool and waits
// for it; on a busy machine the UI thread then sleeps until pool threads get a core,
// which is what made scrolling stutter. Unscaled images, small images blended as they
// are and opaque rectangles are drawn by the calling thread in one pass, so the shadow
// of a page is kept as four prepared strips around it and a page image that is at its
// shown size is copied, not stretched.
#include <QHash>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

class QPainter;

namespace zarn {

// The drop shadow under a page at `page` (the page's rectangle), painted directly:
// black at 54 %, offset (2, 2), blur radius 4, spread 2, as a few widening layers.
// It reaches at most kPageShadowReach points beyond the page on every side.
void paintPageShadow(QPainter& painter, const QRectF& page);
inline constexpr int kPageShadowReach = 8;

// The same shadow, drawn as four strips around the page (the part under the page is
// left out: the page covers it) made once per page size and device pixel ratio.
class PageShadowCache {
public:
  // Paints the shadow of the page at `page` (whole logical pixels).
  void paint(QPainter& painter, const QRect& page, qreal devicePixelRatio);
  int size() const { return static_cast<int>(strips_.size()); }
  void clear() { strips_.clear(); }

  struct Strips {
    QImage top, bottom, left, right;
  };
  // The strips of a page of `size` at the origin.
  static Strips makeStrips(const QSize& size, qreal devicePixelRatio);

private:
  struct Key {
    QSize size;
    qreal dpr = 1;
    bool operator==(const Key&) const = default;
  };
  friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.size.width(), k.size.height(), k.dpr); }
  QHash<Key, Strips> strips_;
};

// Draws a page image into `page`: copied as it is when it was drawn for that size (up to
// the two pixels that widening the page's rectangle to whole pixels adds; the rest is
// filled white), stretched smoothly otherwise (an image from before a zoom change, shown
// until the new one arrives).
void drawPageImage(QPainter& painter, const QRect& page, const QImage& image);

}  // namespace zarn
