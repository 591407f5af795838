/*
 * Shows the current page with its overlays and turns left-button input into taps and drags.
 * Painting reads the editor state afresh each time, while input is only passed to the handlers,
 * together with the canvas size so that they can relate pixels to the page. A press stays
 * undecided until the pointer travels far enough to become a drag; otherwise its release counts as
 * a tap.
 */
#include "features/editor/editor_canvas.h"

#include "core/theme/zarn_colors.h"
#include "core/widgets/paint_utils.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zarn {

EditorCanvas::EditorCanvas(const editor::EditorState& state, Handlers handlers, QWidget* parent)
    : QWidget(parent), state_(state), handlers_(std::move(handlers)) {
  setObjectName(QStringLiteral("editor-canvas"));
  setMouseTracking(false);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  // The canvas repaints whenever the background frame reports a landed result.
  connect(&frame_, &editor::BackgroundFrame::landed, this, qOverload<>(&QWidget::update));
  updateCursor();
}

void EditorCanvas::setPageImage(const QImage& image, int page) {
  pageImage_ = image;
  pageImagePage_ = page;
  update();
}

// Reads the tool only when called, so a tool change needs another call to show.
void EditorCanvas::updateCursor() {
  setCursor(state_.tool == EditorTool::select ? Qt::ArrowCursor : Qt::CrossCursor);
}

void EditorCanvas::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  const QSizeF size = QSizeF(this->size());
  const QRectF box(QPointF(0, 0), size);

  const QImage none;
  // After a page change the stored image may still belong to the previous page; a null image is
  // passed until the matching one is set.
  const QImage& page = pageImagePage_ == state_.page ? pageImage_ : none;
  frame_.paint(p, size, devicePixelRatioF(), page, state_.page, state_.itemsOf(state_.page));

  if (state_.tool == EditorTool::editText) {
    QColor fill = c.info;
    fill.setAlphaF(0.10);
    QColor line = c.info;
    line.setAlphaF(0.55);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    for (const pdf::TextBlock& b : state_.currentBlocks()) {
      // Block edges are page fractions: a left edge of 0.25 on a canvas 800 wide is x = 200, drawn
      // from 198.5 after the outward adjustment.
      const QRectF r(QPointF(b.left() * size.width(), b.top() * size.height()),
                     QPointF(b.right() * size.width(), b.bottom() * size.height()));
      p.drawRoundedRect(r.adjusted(-1.5, -1.5, 1.5, 1.5), 3, 3);
    }
  }

  if (state_.selectedId) {
    for (const editor::PageOverlay& o : state_.itemsOf(state_.page)) {
      // A selected id that is not among this page's overlays draws no frame or handles.
      if (o.id != *state_.selectedId) continue;
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(c.info, 1.5));
      p.drawRect(editor::overlayBounds(o, size).adjusted(-3, -3, 3, 3));
      p.setPen(QPen(c.info, 2));
      p.setBrush(Qt::white);
      for (const QRectF& h : editor::EditorState::handleRects(o, size)) p.drawEllipse(h.center(), 8, 8);
    }
  }
}

void EditorCanvas::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  pressed_ = true;
  dragging_ = false;
  pressAt_ = e->position();
  e->accept();
}

void EditorCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (!pressed_) return;
  const QPointF at = e->position();
  if (!dragging_) {
    if (QLineF(at, pressAt_).length() < kDragSlop) return;
    dragging_ = true;
    // The drag starts from the press point, not the current one, so the distance covered before
    // the threshold is not lost; the update below then reports the current position in the same
    // event.
    if (handlers_.panStart) handlers_.panStart(pressAt_, QSizeF(size()));
  }
  if (handlers_.panUpdate) handlers_.panUpdate(at, QSizeF(size()));
  e->accept();
}

void EditorCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(e);
  // Both flags are cleared before a handler runs, so if the handler hides the canvas, event() does
  // not end the drag a second time.
  pressed_ = false;
  if (dragging_) {
    dragging_ = false;
    if (handlers_.panEnd) handlers_.panEnd();
  } else if (handlers_.tapUp) {
    handlers_.tapUp(e->position(), QSizeF(size()));
  }
  e->accept();
}

bool EditorCanvas::event(QEvent* e) {
  // A drag that loses its pointer ends as if released.
  if ((e->type() == QEvent::UngrabMouse || e->type() == QEvent::Hide) && pressed_) {
    // A release arriving later is then ignored here. A press that had not become a drag is dropped
    // without a tap.
    pressed_ = false;
    if (dragging_) {
      dragging_ = false;
      if (handlers_.panEnd) handlers_.panEnd();
    }
  }
  return QWidget::event(e);
}

}  // namespace zarn
