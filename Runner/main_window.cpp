#include "Runner/main_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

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
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect();
  const QRect content = initialContentRect(kContentSize, kMinimumContentSize, available);
  resize(content.size());
  // Whatever the window adds around the content area (a menu bar) comes on top of it.
  if (layout()) layout()->activate();
  const QSize extra = size() - content_->size();
  if (extra.width() > 0 || extra.height() > 0) resize(content.size() + extra.expandedTo({0, 0}));
  move(content.topLeft());
}

bool MainWindow::filled() const {
  return !content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

void MainWindow::showWhenFilled(int fallbackMs) {
  if (filled()) {
    show();
    return;
  }
  waitingForContent_ = true;
  content_->installEventFilter(this);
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
