/*
 * Covers a window with a scrim and a panel and reports how the user left it. open() lays out,
 * shows and focuses the overlay; done() hides it and emits the result, and both do nothing when
 * the state already matches. relayout() asks the virtual panelGeometry() for the panel's place,
 * which sheets and dialogs compute differently, and the event filter repeats this when the window
 * or the content changes size. exec() runs the same course inside a local event loop.
 */
#include "core/widgets/modal_overlay.h"

#include "core/widgets/layout_rules.h"

#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"

namespace zarn {
namespace {

// Prefers height for width, because wrapped text grows taller in a narrow panel; the size hint is
// the fallback. The widget's own minimum height is a floor.
int contentHeightFor(const QWidget* w, int width) {
  if (!w) return 0;
  int h = 0;
  if (w->layout() && w->layout()->hasHeightForWidth()) h = w->layout()->totalHeightForWidth(width);
  else if (w->hasHeightForWidth()) h = w->heightForWidth(width);
  else if (w->layout()) h = w->layout()->totalSizeHint().height();
  else h = w->sizeHint().height();
  return qMax(h, w->minimumHeight());
}

int contentWidth(const QWidget* w) {
  if (!w) return 0;
  if (w->layout()) return w->layout()->totalSizeHint().width();
  return w->sizeHint().width();
}

}  // namespace

QColor ModalOverlay::scrimColour() { return QColor(0, 0, 0, 138); }  // black at 54 %

ModalOverlay::ModalOverlay(QWidget* anyWidgetInWindow)
    : QWidget(anyWidgetInWindow ? anyWidgetInWindow->window() : nullptr),
      window_(anyWidgetInWindow ? anyWidgetInWindow->window() : nullptr) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::StrongFocus);
  panel_ = new QWidget(this);
  panel_->setAttribute(Qt::WA_TranslucentBackground);
  panel_->installEventFilter(this);
  if (window_) window_->installEventFilter(this);
  // An explicit hide keeps the overlay from appearing together with its window before open() is
  // called.
  hide();
  connect(uiChanges(), &UiChanges::changed, this, [this] { update(); });
}

void ModalOverlay::setContent(QWidget* content) {
  if (!panel_->layout()) {
    auto* col = new QVBoxLayout(panel_);
    col->setContentsMargins(0, 0, 0, 0);
  }
  content_ = content;
  panel_->layout()->addWidget(content);
  relayout();
}

void ModalOverlay::open() {
  if (open_) return;
  // Set before the layout and show, because the event filter ignores requests while this is false.
  open_ = true;
  relayout();
  show();
  raise();
  // Keyboard focus moves into the panel: its first focusable control, else the overlay.
  QWidget* first = nullptr;
  for (QWidget* w : panel_->findChildren<QWidget*>())
    if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      first = w;
      break;
    }
  if (first) first->setFocus(Qt::OtherFocusReason);
  else setFocus(Qt::OtherFocusReason);
}

int ModalOverlay::exec() {
  QPointer<ModalOverlay> self(this);
  QEventLoop loop;
  int result = Rejected;
  // The loop is the connection's context, so the captured locals are not used after this call
  // returns.
  connect(this, &ModalOverlay::finished, &loop, [&](int r) {
    result = r;
    loop.quit();
  });
  open();
  // A handler may have closed the overlay during open(); the quit has then passed already and the
  // loop would wait for nothing.
  if (open_) loop.exec(QEventLoop::DialogExec);
  return result;
}

void ModalOverlay::done(int result) {
  if (!open_) return;
  // Cleared before the signals, so a slot that calls done() again returns at the guard and no
  // second result is sent.
  open_ = false;
  result_ = result;
  hide();
  emit finished(result);
  if (result == Accepted) emit accepted();
  else emit rejected();
  // Deferred, so that the slots and the event handler still running can finish with the object.
  if (deleteOnClose_) deleteLater();
}

void ModalOverlay::relayout() {
  if (!window_) return;
  // The overlay is sized first, since the panel is placed within its rect().
  setGeometry(window_->rect());
  panel_->setGeometry(panelGeometry(rect()));
  update();
}

QPainterPath ModalOverlay::panelShape(const QRectF& r) const {
  QPainterPath path;
  path.addRoundedRect(r, kRadius, kRadius);
  return path;
}

void ModalOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), scrimColour());
  p.setPen(Qt::NoPen);
  p.setBrush(rc(this).surface);
  p.drawPath(panelShape(QRectF(panel_->geometry())));
}

void ModalOverlay::mousePressEvent(QMouseEvent* e) {
  // Every press is taken here so nothing behind the overlay receives it.
  pressOnScrim_ = !panel_->geometry().contains(e->position().toPoint());
  e->accept();
}

// Dismisses only when press and release both fall on the scrim, so a drag that starts in the panel
// and ends outside does not close it.
void ModalOverlay::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (pressOnScrim_ && dismissible_ && !panel_->geometry().contains(e->position().toPoint()))
    reject();
  pressOnScrim_ = false;
}

void ModalOverlay::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && dismissible_) {
    reject();
    return;
  }
  // Taken here so that the key does not travel on to the window behind; this includes Escape when
  // the overlay is not dismissible.
  e->accept();
}

bool ModalOverlay::focusNextPrevChild(bool next) {
  // Tab cycles among the panel's controls only.
  QList<QWidget*> chain;
  for (QWidget* w : panel_->findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) chain << w;
  // Returning true without moving keeps focus from leaving for the widgets behind.
  if (chain.isEmpty()) return true;
  int i = chain.indexOf(focusWidget());
  // Adding the size before the modulo wraps both ways: with three controls, forward from 2 gives 0
  // and back from 0 gives 2. Focus outside the chain starts at the first control.
  i = i < 0 ? 0 : (i + (next ? 1 : -1) + chain.size()) % chain.size();
  chain[i]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize && open_) relayout();
  // Queued, so the panel's geometry is not changed while its layout request is being handled. The
  // overlay may close in between, hence the second test of open_.
  if (watched == panel_ && event->type() == QEvent::LayoutRequest && open_)
    QMetaObject::invokeMethod(this, [this] { if (open_) relayout(); }, Qt::QueuedConnection);
  return QWidget::eventFilter(watched, event);
}

BottomSheet::BottomSheet(QWidget* anyWidgetInWindow, double maxHeightFraction)
    : ModalOverlay(anyWidgetInWindow), maxHeightFraction_(maxHeightFraction) {}

void BottomSheet::setSheetContent(QWidget* content) {
  auto* scroll = new QScrollArea(panel());
  preparePageScroll(scroll);
  scroll->setWidget(content);
  // The sheet's surface shows through the scrolling area and its content.
  content->setAutoFillBackground(false);
  // Kept for measuring, as the scroll area's own hint does not stand for the full height of its
  // content. It must be set before setContent(), which may lay out at once.
  body_ = content;
  setContent(scroll);
}

QRect BottomSheet::panelGeometry(const QRect& area) const {
  const int w = qMin(area.width(), kMaxWidth);
  const QWidget* measured = body_ ? body_ : content();
  int h = contentHeightFor(measured, w);
  h = qMin(h, int(area.height() * maxHeightFraction_));
  // QRect::bottom() is the last row inside, hence the + 1: in an area of 800 rows from 0, a sheet
  // 300 high starts at 500 and ends on row 799.
  return QRect(area.x() + (area.width() - w) / 2, area.bottom() + 1 - h, w, h);
}

QPainterPath BottomSheet::panelShape(const QRectF& r) const {
  // Rounded top corners, square bottom corners.
  QPainterPath path;
  path.addRoundedRect(r, kRadius, kRadius);
  QPainterPath bottom;
  bottom.addRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2));
  // The square lower half fills in the rounded bottom corners, and simplifying leaves one outline.
  return path.united(bottom).simplified();
}

DialogFrame::DialogFrame(QWidget* anyWidgetInWindow) : ModalOverlay(anyWidgetInWindow) {}

QRect DialogFrame::panelGeometry(const QRect& area) const {
  const QWidget* measured = content() ? content() : panel();
  // Never below kMinWidth, because std::clamp needs its upper bound to be no less than its lower
  // one.
  const int maxW = qMax(kMinWidth, qMin(kMaxWidth, area.width() - 80));
  const int w = std::clamp(contentWidth(measured), kMinWidth, maxW);
  const int h = qMin(contentHeightFor(measured, w), area.height() - 48);
  return QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
}

}  // namespace zarn
