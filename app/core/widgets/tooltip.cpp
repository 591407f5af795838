/*
 * Replaces the toolkit's tooltips with a bubble drawn inside the window. An event filter on the
 * application watches pointer events, finds the control that owns a tooltip and starts a
 * single-shot timer; when it fires, the bubble is created, sized and placed. Presses, keys, the
 * wheel and leaving the control take it down again. The target and the bubble are held in guarded
 * pointers, which become null if either widget is destroyed.
 */
#include "core/widgets/tooltip.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/widgets/text_style.h"

namespace zarn {
namespace {
constexpr int kPadX = 8;
constexpr int kPadY = 4;
constexpr int kMinHeight = 24;
constexpr int kEdgeMargin = 8;
constexpr int kMaxTextWidth = 320;
}  // namespace

// The bubble is a child of the window, so it lives in window coordinates and cannot extend past
// the window's edges.
ToolTipBubble::ToolTipBubble(QWidget* window, const QString& text)
    : QWidget(window), text_(text) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
}

void ToolTipBubble::setText(const QString& text) {
  text_ = text;
  resize(sizeHint());
  update();
}

QSize ToolTipBubble::sizeHint() const {
  const QFontMetrics fm(zarnFont(this, 12, 400));
  // Only the width limits the text; the height of 10000 just leaves room for the wrapped lines.
  const QRect r = fm.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap, text_);
  // Text measuring 100 x 15 gives a bubble of 116 x 24, since 15 + 8 = 23 is below the minimum
  // height.
  return QSize(r.width() + 2 * kPadX, qMax(kMinHeight, r.height() + 2 * kPadY));
}

void ToolTipBubble::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(background());
  p.drawRoundedRect(QRectF(rect()), 8, 8);
  p.setFont(zarnFont(this, 12, 400));
  p.setPen(Qt::white);
  p.drawText(rect().adjusted(kPadX, kPadY, -kPadX, -kPadY), Qt::AlignCenter | Qt::TextWordWrap,
             text_);
}

ToolTipController* ToolTipController::instance() {
  static ToolTipController* controller = new ToolTipController(qApp);
  return controller;
}

ToolTipController::ToolTipController(QObject* parent) : QObject(parent) {
  wake_.setSingleShot(true);
  wake_.setInterval(kWakeUpDelayMs);
  connect(&wake_, &QTimer::timeout, this, [this] { showForTarget(); });
}

// Keeps target_, so the next move over the same control starts a new wait. The pointer is cleared
// at once although deletion is deferred, which lets a new bubble be made straight away.
void ToolTipController::hideNow() {
  wake_.stop();
  if (bubble_) bubble_->deleteLater();
  bubble_ = nullptr;
}

void ToolTipController::pointerAt(QWidget* widget) {
  // The nearest control, from the one under the pointer outwards, that has a tooltip.
  QWidget* t = widget;
  while (t && t->toolTip().isEmpty() && !t->isWindow()) t = t->parentWidget();
  // The walk stops at the window even when that has no tooltip either.
  if (t && t->toolTip().isEmpty()) t = nullptr;
  if (t != target_) {
    hideNow();
    target_ = t;
  }
  // The pointer must rest: every move restarts the wait until the bubble shows.
  if (target_ && !bubble_) wake_.start();
}

// The target is checked again because it may have been destroyed, hidden or stripped of its text
// during the wait. With a bubble already up, this updates and repositions it.
void ToolTipController::showForTarget() {
  if (!target_ || !target_->isVisible() || target_->toolTip().isEmpty()) return;
  QWidget* win = target_->window();
  if (!bubble_) bubble_ = new ToolTipBubble(win, target_->toolTip());
  else bubble_->setText(target_->toolTip());
  const QSize size = bubble_->sizeHint();
  const QRect tr(target_->mapTo(win, QPoint(0, 0)), target_->size());
  // Below the control, centred on it; above it when there is no room below.
  int x = tr.center().x() - size.width() / 2;
  // In a 400-px window a 100-px bubble may start between 8 and 292. The inner qMax keeps the upper
  // bound from falling below the lower one when the bubble is too wide to fit.
  x = qBound(kEdgeMargin, x, qMax(kEdgeMargin, win->width() - kEdgeMargin - size.width()));
  // The offset counts from the control's centre: 24 px for low controls, 34 px for one 60 px high.
  int y = tr.center().y() + qMax(24, tr.height() / 2 + 4);
  if (y + size.height() > win->height() - kEdgeMargin)
    y = tr.center().y() - qMax(24, tr.height() / 2 + 4) - size.height();
  bubble_->setGeometry(x, y, size.width(), size.height());
  bubble_->show();
  bubble_->raise();
}

bool ToolTipController::eventFilter(QObject* watched, QEvent* event) {
  // An application-wide filter also sees objects that are not widgets.
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::ToolTip:
      // The toolkit's own tooltip never shows; ours does.
      return true;
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::HoverMove: {
      if (bubble_ && w == bubble_.data()) return false;
      // A move passed on to a parent still points at the deepest control under it.
      const QPoint pos = static_cast<QSinglePointEvent*>(event)->position().toPoint();
      // With no child at that point, the receiving widget itself is the starting point.
      QWidget* deepest = w->childAt(pos);
      if (deepest == bubble_.data()) deepest = nullptr;
      pointerAt(deepest ? deepest : w);
      break;
    }
    case QEvent::Leave:
      if (target_ && (w == target_ || w->isAncestorOf(target_))) {
        hideNow();
        target_ = nullptr;
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::WindowDeactivate:
      // The event itself still goes on to its receiver, since the filter returns false.
      hideNow();
      break;
    case QEvent::Hide:
      if (w == target_) hideNow();
      break;
    case QEvent::ToolTipChange:
      // A change during the wait needs no action, because the text is read when the timer fires.
      if (w == target_ && bubble_) {
        if (w->toolTip().isEmpty()) hideNow();
        else showForTarget();
      }
      break;
    default:
      break;
  }
  return false;
}

void installToolTips() {
  static bool installed = false;
  // The flag is set only once a QApplication exists, so a call made too early does not block a
  // later one.
  if (installed || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  installed = true;
  qApp->installEventFilter(ToolTipController::instance());
}

}  // namespace zarn

// Every widget application that holds the shared controls shows its tooltips this way.
static void installZarnToolTipsAtStart() { zarn::installToolTips(); }
Q_COREAPP_STARTUP_FUNCTION(installZarnToolTipsAtStart)
