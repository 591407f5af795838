#include "features/editor/domain/background_frame.h"

#include "core/state/ui_future.h"

#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>

#include <memory>

namespace zarn::editor {

QThreadPool& BackgroundFrame::repaintPool() {
  // One repaint runs at a time, so one thread; its bands go to the band painters' pool.
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(1);
    return p;
  }();
  return *pool;
}

bool BackgroundFrame::paint(QPainter& painter, QSizeF size, double ratio, const QImage& page, int sheet,
                            const QList<PageOverlay>& overlays) {
  wantedSize_ = size;
  wantedRatio_ = ratio;
  wantedPage_ = page;
  if (!frame_.startsOver(size, ratio, page)) {
    frame_.update(size, ratio, page, overlays);
    sheet_ = sheet;
    painter.drawImage(QPointF(0, 0), frame_.image());
    return true;
  }
  if (!repainting_) startRepaint(size, ratio, page, sheet, overlays);
  const QRectF box(QPointF(0, 0), size);
  painter.fillRect(box, Qt::white);
  // Another page's overlays would mislead: that page shows white until its frame lands.
  if (sheet_ == sheet && !frame_.image().isNull()) {
    // Stretched by the nearest pixel: smooth scaling would cost most of a frame, for a
    // picture shown only until the sharp one lands.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(box, frame_.image());
    painter.restore();
  }
  return false;
}

void BackgroundFrame::startRepaint(QSizeF size, double ratio, const QImage& page, int sheet,
                                   const QList<PageOverlay>& overlays) {
  repainting_ = true;
  // Copies only: the canvas may end before the repaint does.
  QFuture<std::shared_ptr<OverlayFrame>> whole =
      QtConcurrent::run(&repaintPool(), [limit = maxPagePixels_, size, ratio, page, overlays] {
        auto frame = std::make_shared<OverlayFrame>(limit);
        frame->update(size, ratio, page, overlays);
        return frame;
      });
  onUi(this, whole).then(this, [this, sheet](std::shared_ptr<OverlayFrame> painted) {
    repainting_ = false;
    // Taken when it fits what the canvas now shows, or when the kept frame fits that no
    // better (then it is the closer stand-in); otherwise the kept frame stays.
    const bool fits = !painted->startsOver(wantedSize_, wantedRatio_, wantedPage_);
    if (fits || frame_.startsOver(wantedSize_, wantedRatio_, wantedPage_)) {
      frame_ = std::move(*painted);  // moved out, so no other copy holds its pixels
      sheet_ = sheet;
    }
    emit landed();
  });
}

}  // namespace zarn::editor
