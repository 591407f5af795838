#pragma once
// The picture the editor's canvas shows: white, the rendered page stretched over it, and
// the page's overlays on top, kept from one frame to the next. Each frame paints again
// only the rows that an added, removed or changed overlay can reach; a new size, pixel
// ratio or page image paints it whole. Either way the pixels are those of painting
// everything afresh with one painter.
//
// Up to a size, a copy of the page without overlays is kept beside the frame and those
// rows are copied back from it; past that size (deep zooms) only the frame is kept and
// the page is painted again along those rows.
#include "features/editor/domain/overlays.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QSizeF>

namespace zarn::editor {

class OverlayFrame {
public:
  // The largest frame, in device pixels, for which the page is kept apart (4 bytes each).
  static constexpr qint64 kDefaultPagePixels = 6'000'000;
  explicit OverlayFrame(qint64 maxPagePixels = kDefaultPagePixels) : maxPagePixels_(maxPagePixels) {}

  // Brings the frame up to date: the page at `size` logical pixels, `ratio` device pixels
  // to one (the image has size times ratio, rounded up), with `page` (null: none) drawn
  // stretched over it.
  const QImage& update(QSizeF size, double ratio, const QImage& page, const QList<PageOverlay>& overlays);
  const QImage& image() const { return frame_; }
  // Whether an update at these would paint the frame whole (a new size, pixel ratio or
  // page image), whatever the overlays.
  bool startsOver(QSizeF size, double ratio, const QImage& page) const;
  // The device pixels the last update painted again (the whole frame when it started over).
  const QRegion& lastRepainted() const { return repainted_; }

private:
  struct Painted {
    PageOverlay overlay;
    QRect reach;  // device pixels it may touch
  };

  qint64 maxPagePixels_;
  QImage page_;  // white and the page at the frame's size, when kept
  QImage frame_;
  QSizeF size_;
  qint64 pageKey_ = 0;
  bool hasPage_ = false;
  QList<Painted> painted_;
  QRegion repainted_;
};

}  // namespace zarn::editor
