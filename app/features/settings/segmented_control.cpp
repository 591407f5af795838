/*
 * Paints a row of equal segments and finds clicks from the same geometry: segmentRect() serves
 * both paintEvent() and segmentAt(), so what is drawn and what can be clicked agree. Mouse and
 * arrow keys meet in choose(), which moves the selection and emits chosen(), while setSelected()
 * stays silent for callers that mirror outside state. pressed_ lasts from a press to the next
 * release.
 */
#include "features/settings/segmented_control.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_style.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zarn {
namespace {

constexpr int kHeight = 40;
constexpr double kRadius = 12;
constexpr int kGap = 4;
constexpr int kLabelSpace = 6;

}  // namespace

SegmentedControl::SegmentedControl(QStringList labels, int selected, QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)), selected_(selected) {
  capTextScale(this);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Brings a repaint when the cursor enters or leaves; paintEvent() then asks for the cursor's
  // position itself, so no hover state is stored.
  setAttribute(Qt::WA_Hover);
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    updateGeometry();
    update();
  });
}

void SegmentedControl::setLabels(const QStringList& labels) {
  labels_ = labels;
  updateGeometry();
  update();
}

void SegmentedControl::setSelected(int index) {
  if (index == selected_) return;
  selected_ = index;
  update();
}

// Edges are cut to whole pixels from the exact width, so rounding does not add up along the row.
// Three labels in 300 give w = 97.33, and segment 1 runs from 101 to 198. With no labels n is 1,
// which avoids a division by zero.
QRect SegmentedControl::segmentRect(int index) const {
  const int n = qMax(1, int(labels_.size()));
  const double w = (width() - kGap * (n - 1)) / double(n);
  const int left = int(index * (w + kGap));
  const int right = int((index + 1) * (w + kGap) - kGap);
  return QRect(left, 0, right - left, height());
}

int SegmentedControl::segmentAt(const QPoint& pos) const {
  for (int i = 0; i < labels_.size(); ++i) {
    if (segmentRect(i).contains(pos)) return i;
  }
  return -1;
}

// Segments share one width, so the widest label counts for all: three labels, the widest 60, ask
// for 3 * 72 + 2 * 4 = 224.
QSize SegmentedControl::sizeHint() const {
  const QFontMetrics fm(zarnFont(this, 13, 600));
  int widest = 0;
  for (const QString& l : labels_) widest = qMax(widest, fm.horizontalAdvance(l));
  const int n = int(labels_.size());
  return QSize(n * (widest + 2 * kLabelSpace) + qMax(0, n - 1) * kGap,
               qMax(kHeight, fm.height() + 16));
}

// No minimum width: in a narrow place paintEvent() shortens the labels with an ellipsis.
QSize SegmentedControl::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void SegmentedControl::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFont font = zarnFont(this, 13, 600);
  p.setFont(font);
  for (int i = 0; i < labels_.size(); ++i) {
    const QRectF box(segmentRect(i));
    const bool on = i == selected_;
    QColor fill = on ? c.brand : c.mutedFill;
    if (!on && (i == pressed_ || (underMouse() && box.contains(mapFromGlobal(QCursor::pos())))))
      fill = mixColors(c.mutedFill, c.border, i == pressed_ ? 0.7 : 0.4);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(path, fill);
    p.setPen(on ? QColor(Qt::white) : c.textPrimary);
    const QRectF text = box.adjusted(kLabelSpace, 0, -kLabelSpace, 0);
    p.drawText(text, Qt::AlignCenter,
               QFontMetrics(font).elidedText(labels_[i], Qt::ElideRight, int(text.width())));
    if (keyboardFocus_ && on) paintFocusRing(p, box, kRadius, c.info);
  }
}

void SegmentedControl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  pressed_ = segmentAt(e->position().toPoint());
  update();
}

// A click counts when press and release hit the same segment. A gap gives -1 at both ends, which
// the at >= 0 test rejects.
void SegmentedControl::mouseReleaseEvent(QMouseEvent* e) {
  const int at = segmentAt(e->position().toPoint());
  const int was = pressed_;
  pressed_ = -1;
  update();
  if (e->button() == Qt::LeftButton && at >= 0 && at == was) choose(at);
}

// The arrows are consumed even at the first and last segment, so they do not pass on to a parent
// such as a scroll area.
void SegmentedControl::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left:
      if (selected_ > 0) choose(selected_ - 1);
      return;
    case Qt::Key_Right:
      if (selected_ + 1 < labels_.size()) choose(selected_ + 1);
      return;
    default:
      QWidget::keyPressEvent(e);
  }
}

// Focus gained by a click shows no ring, unlike focus gained with Tab or Shift+Tab.
void SegmentedControl::focusInEvent(QFocusEvent* e) {
  keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  update();
  QWidget::focusInEvent(e);
}

void SegmentedControl::focusOutEvent(QFocusEvent* e) {
  keyboardFocus_ = false;
  update();
  QWidget::focusOutEvent(e);
}

void SegmentedControl::choose(int index) {
  // Selected before the signal, so a listener that reads selected() or sets the same index back
  // finds it already in place.
  setSelected(index);
  emit chosen(index);
}

}  // namespace zarn
