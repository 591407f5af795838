#include "core/widgets/banded_scroll_bar.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

namespace zarn {

namespace {

// Device rows painted at once: fewer than the raster engine shares out.
constexpr int kBandDeviceRows = 64;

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
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  opt.subControls = QStyle::SC_All;
  if (pressed_ != QStyle::SC_None) {
    opt.activeSubControls = pressed_;
    if (!pointerOutsidePressed_) opt.state |= QStyle::State_Sunken;
  } else {
    opt.activeSubControls = hovered_;
  }
  QPainter p(this);
  const QRect area = event->rect();
  const int bandRows = std::max(1, static_cast<int>(kBandDeviceRows / devicePixelRatioF()));
  for (int top = area.top(); top <= area.bottom(); top += bandRows) {
    p.setClipRect(QRect(area.left(), top, area.width(), std::min(bandRows, area.bottom() + 1 - top)));
    style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
  }
}

}  // namespace zarn
