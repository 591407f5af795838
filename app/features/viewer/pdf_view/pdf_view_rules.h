#pragma once
// Pure rules behind the PDF view: document permissions, caret positions and selection
// rectangles from character boxes, render sizes, and the bounded page-image cache.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <Qt>

#include <functional>
#include <optional>

namespace zarn {

// The permission flags (/P) of a PDF's standard security handler, read from the
// encryption dictionary that the last trailer names; none for a document without one.
std::optional<qint32> pdfPermissionFlags(const QByteArray& pdf);

// Whether the text may be copied: no encryption dictionary, no /P in it, or the
// "copy or extract text" flag (bit 5) set.
bool pdfAllowsCopy(const QByteArray& pdf);

// The caret position nearest to `point` among character boxes (all in the page's
// points): before the character when the point lies in its left half, after it
// otherwise. Boxes without area are skipped; 0 when there is none.
int caretIndexAt(const QList<QRectF>& boxes, const QPointF& point);

// Rectangles that mark the characters [start, end): neighbouring boxes of one line are
// joined into one rectangle; boxes without area are skipped.
QList<QRectF> selectionRects(const QList<QRectF>& boxes, int start, int end);

// The zoom step a key press asks for: +1 for Ctrl with "+" (typed with or without Shift,
// or on the keypad) or "=", -1 for Ctrl with "-" (or "_"), none for any other key.
std::optional<int> zoomKeyStep(int key, Qt::KeyboardModifiers modifiers);

// The pixel size at which a page of `points` is rendered at `zoom` logical pixels per
// point on a screen of `devicePixelRatio`, scaled down (keeping its shape) so that it
// holds at most maxPixels pixels; at least 1 × 1.
QSize renderPixelSize(const QSizeF& points, double zoom, double devicePixelRatio, qint64 maxPixels);

// Rendered page images by page index, one size per page, bounded by a byte budget.
// When an insertion goes over the budget the least recently used images are dropped,
// except the pinned pages (those in view); an image larger than the budget on its own
// is kept only while pinned.
class PageImageCache {
public:
  explicit PageImageCache(qint64 budgetBytes) : budget_(budgetBytes) {}

  void setBudget(qint64 bytes);
  qint64 budget() const { return budget_; }
  qint64 bytes() const { return bytes_; }
  int count() const { return static_cast<int>(entries_.size()); }

  // Takes each image the cache lets go of (dropped, replaced, removed or cleared), so
  // that it is freed elsewhere; none: freed at once. Freeing a large image unmaps its
  // memory, which can take milliseconds on a busy machine.
  void setRelease(std::function<void(QImage)> release) { release_ = std::move(release); }

  // The pages that must not be dropped (typically the visible ones).
  void setPinned(const QSet<int>& pages);
  // Replaces the image of the page (any size) and trims the cache.
  void insert(int page, const QImage& image);
  // The page's image of any size (null when none), marked as used.
  QImage image(int page);
  // Whether the page's image has exactly this pixel size.
  bool hasSize(int page, const QSize& size) const;
  bool contains(int page) const { return entries_.contains(page); }
  void remove(int page);
  void clear();

private:
  struct Entry {
    QImage image;
    qint64 bytes = 0;
    quint64 lastUse = 0;
  };
  void trim();

  qint64 budget_;
  qint64 bytes_ = 0;
  quint64 clock_ = 0;
  QHash<int, Entry> entries_;
  QSet<int> pinned_;
  std::function<void(QImage)> release_;
};

}  // namespace zarn
