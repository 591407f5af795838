/*
 * Holds App's view in a content area and controls when the window appears, how large it is and
 * when it may close. Sizes are worked out for the content area, then enlarged by what surrounds
 * it. Showing waits until a child widget arrives or a time limit passes. Closing can take two
 * passes: the first asks the guard and is ignored while the answer is pending, and a yes then
 * closes the window again with approval set.
 */
#include "Runner/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "Runner/menus.h"
#include "Runner/window_fit.h"
#include "Runner/window_geometry.h"

namespace zarn::runner {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), content_(new QWidget(this)) {
  setWindowTitle(QStringLiteral("Zarn"));
  content_->setObjectName(QStringLiteral("zarnContentArea"));
  content_->setMinimumSize(kMinimumContentSize);
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(content_);
  placeOnScreen();
}

void MainWindow::placeOnScreen(QScreen* screen) {
  // Without any screen, initialContentRect receives an empty rectangle.
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect();
  const QRect content = initialContentRect(kContentSize, kMinimumContentSize, available);
  resize(content.size());
  // Whatever the window adds around the content area (a menu bar) comes on top of it.
  if (layout()) layout()->activate();
  // Measured after the layout has run. If 1280 by 800 was requested and a menu bar takes 24
  // pixels, the content area is 776 high, extra is 24 and the window grows to 824. expandedTo
  // keeps a negative difference from shrinking it.
  const QSize extra = size() - content_->size();
  if (extra.width() > 0 || extra.height() > 0) resize(content.size() + extra.expandedTo({0, 0}));
  move(content.topLeft());
}

bool MainWindow::fitToPage(QSizeF page) {
  // Written as a negation so that NaN is refused as well, since any comparison with it is false.
  if (!(page.width() > 0) || !(page.height() > 0)) return false;
  // A full-screen or maximized window has its size set by that state, so it is left as it is.
  if (isFullScreen() || isMaximized()) return false;
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QRect visible = screen->availableGeometry();
  const QSize content =
      fitContentSize(page, visible.size(), QSizeF(kMinimumContentSize)).toSize();
  if (layout()) layout()->activate();
  // The frame's decorations and the menu bar come on top of the content area.
  const QSize extra = frameGeometry().size() - content_->size();
  const QRect frame = fittedFrame(frameGeometry(), extra, content, visible);
  // resize() counts without the frame but move() places the frame's corner, so two sizes are
  // needed. With content 1000 high, a 24 pixel menu bar and a 30 pixel title bar, extra is 54 high
  // while inner is 1024.
  const QSize inner = content + (size() - content_->size());
  resize(inner);
  move(frame.topLeft());
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closeApproved_ || !closeGuard_) {
    QMainWindow::closeEvent(event);
    return;
  }
  // Ignored by default, so the window stays open unless a branch below accepts. Further attempts
  // to close while a question is pending are dropped and do not ask twice.
  event->ignore();
  if (askingToClose_) return;
  QFuture<bool> answer;
  try {
    answer = closeGuard_();
  } catch (...) {
    // A guard that throws counts as a yes, so an error there cannot trap the user in the window.
    answer = QtFuture::makeReadyFuture(true);
  }
  if (answer.isFinished() && !answer.isCanceled()) {
    // Answered at once (nobody to ask): no round trip through the event loop.
    bool mayClose = true;
    try {
      // A future without a result also counts as yes, and an exception from result() leaves
      // mayClose true.
      mayClose = answer.resultCount() == 0 || answer.result();
    } catch (...) {
    }
    if (mayClose) {
      event->accept();
      QMainWindow::closeEvent(event);
    }
    return;
  }
  // Set before the continuation is attached, because decide clears it again.
  askingToClose_ = true;
  QPointer<MainWindow> self(this);
  auto decide = [self](bool mayClose) {
    if (!self) return;
    // Cleared for either answer, so after a no the next attempt asks anew. After a yes,
    // closeApproved_ lets the second close() pass without the guard.
    self->askingToClose_ = false;
    if (!mayClose) return;
    self->closeApproved_ = true;
    self->close();
  };
  answer.then(this, decide).onFailed(this, [decide] { decide(true); });
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // menuWidget() gives null when there is no menu bar, whereas menuBar() would create one. Keys
  // that match no menu action go on to the base class.
  if (auto* bar = qobject_cast<QMenuBar*>(menuWidget())) {
    if (QAction* action = menuActionForKey(*bar, *event)) {
      action->trigger();
      event->accept();
      return;
    }
  }
  QMainWindow::keyPressEvent(event);
}

bool MainWindow::filled() const {
  // The layout is also a child of content_, but it is no widget and so does not count as content.
  return !content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

void MainWindow::showWhenFilled(int fallbackMs) {
  if (filled()) {
    show();
    return;
  }
  waitingForContent_ = true;
  content_->installEventFilter(this);
  // The time limit shows the window even if it is still empty. If the view came first, the flag is
  // already false and this does nothing.
  QTimer::singleShot(fallbackMs, this, [this] {
    if (!waitingForContent_) return;
    waitingForContent_ = false;
    content_->removeEventFilter(this);
    show();
  });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::ChildAdded && waitingForContent_ &&
      static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
    // Cleared at once, so neither a second child nor the time limit shows the window again.
    // Children that are not widgets do not get this far.
    waitingForContent_ = false;
    content_->removeEventFilter(this);
    // On the next turn, once the view is fully made: it is laid out at the window's size
    // before the window appears, so that the first frame shows it in place.
    QTimer::singleShot(0, this, [this] {
      ensurePolished();
      if (layout()) layout()->activate();
      if (content_->layout()) content_->layout()->activate();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      show();
    });
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace zarn::runner
