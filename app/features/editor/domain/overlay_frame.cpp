#include "features/editor/domain/overlay_frame.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zarn::editor {
namespace {

// Everything that decides an overlay's pixels (its grouping and encoded bytes do not).
bool drawnAlike(const PageOverlay& a, const PageOverlay& b) {
  return a.kind == b.kind && a.rect == b.rect && a.points == b.points && a.text == b.text &&
         a.fontSize == b.fontSize && a.color == b.color && a.strokeWidth == b.strokeWidth &&
         a.filled == b.filled && a.image.cacheKey() == b.image.cacheKey() && a.bold == b.bold &&
         a.fontFamily == b.fontFamily && a.boxWidth == b.boxWidth && a.lineHeight == b.lineHeight;
}

// Past this share of the rows, painting the frame whole on several threads is quicker
// than painting the changed rows on one.
constexpr double kWholeFrameShare = 0.2;

// Paints the rows of `image` (whole-width rectangles in device pixels) white with the
// page over them. Each painter covers the whole image and is clipped to whole rows, so
// every row comes out as one painter over the whole image gives it (the page's picture is
// sampled along each row from its left edge; cut across, its columns would not be).
void paintPageRows(uchar* bits, QSize pixels, qsizetype stride, double ratio, QSizeF size,
                   const QImage& page, const QRegion& rows) {
  const QRectF box(QPointF(0, 0), size);
  QImage image(bits, pixels.width(), pixels.height(), stride, QImage::Format_ARGB32_Premultiplied);
  for (const QRect& r : rows) {
    // White first, for the last part-covered row and column.
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::fill_n(reinterpret_cast<quint32*>(bits + y * stride), pixels.width(), 0xFFFFFFFFu);
    QPainter p(&image);
    p.setClipRect(r);
    p.scale(ratio, ratio);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.fillRect(box, Qt::white);
    if (!page.isNull()) p.drawImage(box, page);
  }
}

void paintOverlayArea(uchar* bits, QSize pixels, qsizetype stride, double ratio, QSizeF size,
                      const QList<PageOverlay>& overlays, const QRegion& area) {
  QImage image(bits, pixels.width(), pixels.height(), stride, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  paintOverlays(image, size, overlays, area);
}

void copyRows(const QImage& from, QImage& to, const QRegion& rows) {
  const qsizetype stride = to.bytesPerLine();
  const uchar* source = from.constBits();
  uchar* target = to.bits();
  for (const QRect& r : rows)
    std::memcpy(target + r.top() * stride, source + r.top() * stride, size_t(r.height()) * size_t(stride));
}

}  // namespace

bool OverlayFrame::startsOver(QSizeF size, double ratio, const QImage& page) const {
  const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
  return size != size_ || frame_.size() != pixels || frame_.devicePixelRatio() != ratio ||
         hasPage_ != !page.isNull() || (hasPage_ && pageKey_ != page.cacheKey());
}

const QImage& OverlayFrame::update(QSizeF size, double ratio, const QImage& page,
                                   const QList<PageOverlay>& overlays) {
  const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
  bool whole = startsOver(size, ratio, page);
  size_ = size;
  hasPage_ = !page.isNull();
  pageKey_ = hasPage_ ? page.cacheKey() : 0;

  // What changed since the last frame, overlay by overlay (matched by id).
  QList<Painted> now;
  now.reserve(overlays.size());
  QRegion changed;
  if (!whole) {
    QHash<qint64, qsizetype> before;
    before.reserve(painted_.size());
    for (qsizetype i = 0; i < painted_.size(); ++i) before.insert(painted_[i].overlay.id, i);
    QList<bool> kept(painted_.size(), false);
    qsizetype lastKept = -1;
    for (const PageOverlay& o : overlays) {
      const auto it = before.constFind(o.id);
      if (it == before.constEnd()) {
        now.append({o, overlayReach(o, size, ratio)});
        changed += now.last().reach;
        continue;
      }
      const qsizetype i = *it;
      // Overlays that changed places in the stack, or two of one id: start over.
      if (i <= lastKept || kept[i]) {
        whole = true;
        break;
      }
      kept[i] = true;
      lastKept = i;
      const Painted& old = painted_[i];
      if (drawnAlike(old.overlay, o)) {
        now.append({o, old.reach});
      } else {
        now.append({o, overlayReach(o, size, ratio)});
        changed += old.reach;
        changed += now.last().reach;
      }
    }
    if (!whole) {
      for (qsizetype i = 0; i < painted_.size(); ++i)
        if (!kept[i]) changed += painted_[i].reach;
    }
  }
  // The rows the changes reach, across the whole width: cut across, some shapes and the
  // scaled pictures sample their columns a little differently.
  const QRect all(QPoint(0, 0), pixels);
  const bool keepPage = qint64(pixels.width()) * pixels.height() <= maxPagePixels_;
  if (keepPage != !page_.isNull()) whole = true;
  QRegion rows;
  if (!whole) {
    for (const QRect& r : changed) rows += QRect(0, r.top(), pixels.width(), r.height());
    rows &= all;
    qint64 count = 0;
    for (const QRect& r : rows) count += r.height();
    whole = count > kWholeFrameShare * pixels.height();
  }

  if (whole) {
    now.clear();
    for (const PageOverlay& o : overlays) now.append({o, overlayReach(o, size, ratio)});
    if (frame_.size() != pixels) frame_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(ratio);
    if (!keepPage) page_ = QImage();
    else if (page_.size() != pixels) page_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // The one detach of each, before any thread writes.
    uchar* bits = frame_.bits();
    uchar* under = keepPage ? page_.bits() : nullptr;
    const qsizetype stride = frame_.bytesPerLine();
    // In bands on several threads.
    forEachBand(pixels.height(), bandCount(frame_), [&](int top, int bottom) {
      const QRegion rows(0, top, pixels.width(), bottom - top);
      if (under) {
        paintPageRows(under, pixels, stride, ratio, size, page, rows);
        std::memcpy(bits + top * stride, under + top * stride, size_t(bottom - top) * size_t(stride));
      } else {
        paintPageRows(bits, pixels, stride, ratio, size, page, rows);
      }
      paintOverlayArea(bits, pixels, stride, ratio, size, overlays, rows);
    });
    repainted_ = QRegion(all);
  } else if (!rows.isEmpty()) {
    if (keepPage) copyRows(page_, frame_, rows);
    else paintPageRows(frame_.bits(), pixels, frame_.bytesPerLine(), ratio, size, page, rows);
    paintOverlayArea(frame_.bits(), pixels, frame_.bytesPerLine(), ratio, size, overlays, rows);
    repainted_ = rows;
  } else {
    repainted_ = QRegion();
  }
  painted_ = std::move(now);
  return frame_;
}

}  // namespace zarn::editor
