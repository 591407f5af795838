#pragma once
// A scroll bar that paints itself a short band of its length at a time.
//
//   area->setVerticalScrollBar(new BandedScrollBar(Qt::Vertical, area));
//
// Qt's raster engine hands every fill of more than about a hundred spans (the groove's
// gradient, its lines) to the global thread pool and waits for it, so a long scroll bar
// repainted on every scroll step makes the UI thread sleep until pool threads get a
// core. Drawn a short band at a time, each fill is done by the UI thread at once. The
// pixels are the style's own; on a horizontal bar an antialiased corner pixel of the
// handle may round a few levels differently. The bar keeps track of the part under the pointer and the
// part pressed, which the style draws highlighted, as the plain scroll bar does.
#include <QScrollBar>
#include <QStyle>

namespace zarn {

class BandedScrollBar : public QScrollBar {
  Q_OBJECT
public:
  explicit BandedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QStyle::SubControl partAt(const QPoint& point) const;

  QStyle::SubControl hovered_ = QStyle::SC_None;
  QStyle::SubControl pressed_ = QStyle::SC_None;
  bool pointerOutsidePressed_ = false;
};

}  // namespace zarn
