#include "features/editor/domain/overlay_frame.h"

#include <QHash>
#include <QPainter>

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

// Past this share of the frame, painting the whole frame on several threads is quicker
// than painting the changed part on one.
constexpr double kWholeFrameShare = 0.25;

qint64 area(const QRegion& region) {
  qint64 n = 0;
  for (const QRect& r : region) n += qint64(r.width()) * r.height();
  return n;
}

}  // namespace

void OverlayFrame::clear() {
  background_ = QImage();
  frame_ = QImage();
  painted_.clear();
  size_ = QSizeF();
  repainted_ = QRegion();
}

void OverlayFrame::paintBackground(QSize pixels, QSizeF size, double ratio, const QImage& page) {
  if (background_.size() != pixels) background_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  background_.setDevicePixelRatio(ratio);
  const QRectF box(QPointF(0, 0), size);
  QPainter p(&background_);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  p.fillRect(box, Qt::white);
  if (!page.isNull()) p.drawImage(box, page);
}

void OverlayFrame::restoreBackground(const QRegion& region) {
  const qsizetype stride = frame_.bytesPerLine();
  const uchar* from = background_.constBits();
  uchar* to = frame_.bits();
  const QRect whole = frame_.rect();
  for (const QRect& area : region) {
    const QRect r = area & whole;
    if (r.isEmpty()) continue;
    const qsizetype offset = qsizetype(r.left()) * 4;
    const size_t bytes = size_t(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memcpy(to + y * stride + offset, from + y * stride + offset, bytes);
  }
}

const QImage& OverlayFrame::update(QSizeF size, double ratio, const QImage& page,
                                   const QList<PageOverlay>& overlays) {
  const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
  bool whole = size != size_ || frame_.size() != pixels || frame_.devicePixelRatio() != ratio ||
               hasPage_ != !page.isNull() || (hasPage_ && pageKey_ != page.cacheKey());
  if (whole) {
    paintBackground(pixels, size, ratio, page);
    size_ = size;
    hasPage_ = !page.isNull();
    pageKey_ = hasPage_ ? page.cacheKey() : 0;
  }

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
      // A scaled picture cut across by the edge of the clip samples its edge column a
      // little differently, so a picture the change reaches is painted again whole (which
      // may reach another picture).
      for (bool grew = true; grew;) {
        grew = false;
        for (const Painted& p : now)
          if (p.overlay.kind == OverlayKind::image && changed.intersects(p.reach) &&
              changed.intersected(p.reach) != QRegion(p.reach)) {
            changed += p.reach;
            grew = true;
          }
      }
      changed &= QRegion(QRect(QPoint(0, 0), pixels));
      whole = area(changed) > kWholeFrameShare * pixels.width() * pixels.height();
    }
  }

  if (whole) {
    now.clear();
    for (const PageOverlay& o : overlays) now.append({o, overlayReach(o, size, ratio)});
    if (frame_.size() != pixels) frame_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(ratio);
    std::memcpy(frame_.bits(), background_.constBits(), size_t(background_.sizeInBytes()));
    paintOverlays(frame_, size, overlays);
    repainted_ = QRegion(QRect(QPoint(0, 0), pixels));
  } else if (!changed.isEmpty()) {
    restoreBackground(changed);
    paintOverlays(frame_, size, overlays, changed);
    repainted_ = changed;
  } else {
    repainted_ = QRegion();
  }
  painted_ = std::move(now);
  return frame_;
}

}  // namespace zarn::editor
