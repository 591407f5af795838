#pragma once
// The editor's canvas: the page box showing the current page, the overlays over it, the
// outlines of editable text, and the selection with its handles. Taps and drags on it go
// to the screen's handlers in pixels of the page box.
#include "features/editor/domain/editor_state.h"
#include "features/editor/domain/background_frame.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

namespace zarn {

class EditorCanvas : public QWidget {
  Q_OBJECT
public:
  struct Handlers {
    std::function<void(QPointF position, QSizeF size)> tapUp;
    std::function<void(QPointF position, QSizeF size)> panStart;
    std::function<void(QPointF position, QSizeF size)> panUpdate;
    std::function<void()> panEnd;
  };

  EditorCanvas(const editor::EditorState& state, Handlers handlers, QWidget* parent = nullptr);

  // The rendered page shown under the overlays (any size; drawn stretched to the box).
  void setPageImage(const QImage& image, int page);
  const QImage& pageImage() const { return pageImage_; }
  int pageImagePage() const { return pageImagePage_; }
  // The pointer follows the tool: an arrow for select, a cross for every other tool.
  void updateCursor();
  // After a change of size or page image the canvas shows its last frame stretched until
  // the whole frame, painted on another thread, lands; true until then.
  bool repainting() const { return frame_.repainting(); }

  // The movement after which a press becomes a drag.
  static constexpr double kDragSlop = 3;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  bool event(QEvent*) override;

private:
  const editor::EditorState& state_;
  Handlers handlers_;
  QImage pageImage_;
  // The page and its overlays, painted off the screen, only where they changed since the
  // last frame (whole on another thread after a change of size or page image), and then
  // put on the widget as they are.
  editor::BackgroundFrame frame_;
  int pageImagePage_ = 0;
  bool pressed_ = false;
  bool dragging_ = false;
  QPointF pressAt_;
};

}  // namespace zarn
