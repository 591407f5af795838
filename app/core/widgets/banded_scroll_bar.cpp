#include "core/widgets/banded_scroll_bar.h"

#include "core/widgets/paint_utils.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

// Device pixels of the bar's length drawn at once, so that every fill stays under the
// spans that the raster engine shares out: rows of a vertical bar, and fewer columns of a
// horizontal one, whose lines are a span per pixel along them (an outline of two such
// lines and two short ones is drawn in one go).
constexpr int kBandDeviceColumns = 24;

}  // namespace

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QStyle::SubControl BandedScrollBar::partAt(const QPoint& point) const {
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, point, this);
}

bool BandedScrollBar::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
      hovered_ = partAt(static_cast<QHoverEvent*>(event)->position().toPoint());
      break;
    case QEvent::HoverLeave:
      hovered_ = QStyle::SC_None;
      break;
    default:
      break;
  }
  return QScrollBar::event(event);
}

void BandedScrollBar::mousePressEvent(QMouseEvent* event) {
  const bool first = (event->buttons() & ~event->button()) == Qt::NoButton;
  QScrollBar::mousePressEvent(event);
  if (!first || maximum() == minimum()) return;
  if (isSliderDown()) {
    pressed_ = QStyle::SC_ScrollBarSlider;
  } else if (event->button() == Qt::LeftButton) {
    pressed_ = partAt(event->position().toPoint());
  }
  pointerOutsidePressed_ = false;
  update();
}

void BandedScrollBar::mouseMoveEvent(QMouseEvent* event) {
  QScrollBar::mouseMoveEvent(event);
  if (pressed_ == QStyle::SC_None || pressed_ == QStyle::SC_ScrollBarSlider) return;
  const bool outside = partAt(event->position().toPoint()) != pressed_;
  if (outside != pointerOutsidePressed_) {
    pointerOutsidePressed_ = outside;
    update();
  }
}

void BandedScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  QScrollBar::mouseReleaseEvent(event);
  if (event->buttons() != Qt::NoButton) return;
  pressed_ = QStyle::SC_None;
  pointerOutsidePressed_ = false;
  update();
}

void BandedScrollBar::paintEvent(QPaintEvent* event) {
  const qreal dpr = devicePixelRatioF();
  const bool vertical = orientation() == Qt::Vertical;
  const QRect area = event->rect();
  const int bandDevice = vertical ? kDirectFillDeviceRows : kBandDeviceColumns;
  if ((vertical ? area.height() : area.width()) * dpr <= bandDevice) {
    QScrollBar::paintEvent(event);
    return;
  }
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  opt.subControls = QStyle::SC_All;
  if (pressed_ != QStyle::SC_None) {
    opt.activeSubControls = pressed_;
    if (!pointerOutsidePressed_) opt.state |= QStyle::State_Sunken;
  } else {
    opt.activeSubControls = hovered_;
  }
  // Drawn a band at a time along the bar's length (rows of a vertical bar, columns of a
  // horizontal one, where a long line is a span per pixel along it), each into a picture
  // that bounds every fill the style makes (a style may set clips of its own), and
  // copied in one pass.
  const int length = std::max(1, static_cast<int>(bandDevice / dpr));
  const QSize bandSize = vertical ? QSize(width(), length) : QSize(length, height());
  QImage band(QSize(static_cast<int>(std::ceil(bandSize.width() * dpr)), static_cast<int>(std::ceil(bandSize.height() * dpr))),
              QImage::Format_ARGB32_Premultiplied);
  band.setDevicePixelRatio(dpr);
  QPainter p(this);
  const int first = vertical ? area.top() : area.left();
  const int last = vertical ? area.bottom() : area.right();
  for (int from = first; from <= last; from += length) {
    const QPoint at = vertical ? QPoint(0, from) : QPoint(from, 0);
    band.fill(Qt::transparent);
    QPainter bp(&band);
    bp.translate(-at);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &bp, this);
    bp.end();
    p.drawImage(at, band);
  }
}

}  // namespace zarn
