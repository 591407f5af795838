#pragma once
// The editor canvas's picture, kept up to date without holding up a frame: while the
// size, pixel ratio and page image stay, each paint brings the kept frame up to date
// (only the rows that changed overlays reach); when one of them changes, the frame would
// have to be painted whole, so the paint shows at once the last frame stretched to the
// new size (white when there is none) and the whole frame is painted on another thread.
// When it lands, it becomes the kept frame and landed() asks for the next paint, which
// catches up with every overlay changed meanwhile.
//
// One whole repaint runs at a time. A paint that finds the size changed again meanwhile
// waits for it to land and then starts the next, from the latest size, page and overlays.
#include "features/editor/domain/overlay_frame.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSizeF>

class QPainter;
class QThreadPool;

namespace zarn::editor {

class BackgroundFrame : public QObject {
  Q_OBJECT
public:
  explicit BackgroundFrame(qint64 maxPagePixels = OverlayFrame::kDefaultPagePixels, QObject* parent = nullptr)
      : QObject(parent), maxPagePixels_(maxPagePixels), frame_(maxPagePixels) {}

  // Paints the page `sheet` at `size` logical pixels from (0, 0), `ratio` device pixels to
  // one, with `page` (null: none) under `overlays`. True when it shows the frame as it
  // stands; false when it shows the stretched stand-in while the whole frame is painted.
  bool paint(QPainter& painter, QSizeF size, double ratio, const QImage& page, int sheet,
             const QList<PageOverlay>& overlays);

  // The thread whole frames are painted on. Its own, not Qt's global pool: the raster
  // engine fills large areas on the global pool's threads while the UI thread waits.
  static QThreadPool& repaintPool();

  // A whole repaint is running on another thread.
  bool repainting() const { return repainting_; }
  // The frame kept (the last one painted; after a change of size, the stretched stand-in).
  const QImage& image() const { return frame_.image(); }

signals:
  // A whole repaint landed: paint again.
  void landed();

private:
  void startRepaint(QSizeF size, double ratio, const QImage& page, int sheet, const QList<PageOverlay>& overlays);

  qint64 maxPagePixels_;
  OverlayFrame frame_;
  int sheet_ = 0;  // the page the kept frame shows
  bool repainting_ = false;
  // What the last paint asked for.
  QSizeF wantedSize_;
  double wantedRatio_ = 1;
  QImage wantedPage_;
};

}  // namespace zarn::editor
