#pragma once
// A scroll bar that paints itself a band of rows at a time.
//
//   area->setVerticalScrollBar(new BandedScrollBar(Qt::Vertical, area));
//
// Qt's raster engine hands every fill of more than about a hundred rows (the groove's
// gradient, its lines) to the global thread pool and waits for it, so a tall scroll bar
// repainted on every scroll step makes the UI thread sleep until pool threads get a
// core. Clipped to bands of fewer rows, each fill is done by the UI thread at once; the
// pixels are the style's own. The bar keeps track of the part under the pointer and the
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
