#pragma once
// The host's main window: its content area holds App's root view; its menu bar holds the
// host's menus. Closing it asks first (see setCloseGuard).
#include <QFuture>
#include <QMainWindow>
#include <QSize>
#include <QSizeF>

#include <functional>

#include "core/platform/host_view.h"

class QScreen;

namespace zarn::runner {

class MainWindow : public QMainWindow, public platform::HostView {
  Q_OBJECT

public:
  static constexpr QSize kContentSize{1280, 820};
  static constexpr QSize kMinimumContentSize{420, 640};

  explicit MainWindow(QWidget* parent = nullptr);

  // The central widget; it has a margin-free vertical layout for App's root view.
  QWidget* contentArea() override { return content_; }

  // Sizes the content area to kContentSize (less on a small screen) and centres the window
  // on screen's available area (the primary screen when none is given).
  void placeOnScreen(QScreen* screen = nullptr);

  // Resizes the window to suit a first page of `page` points within its screen's
  // available area, keeping its top edge. False, and nothing changes, for a size that is
  // not positive, in full screen or maximised, or without a screen.
  bool fitToPage(QSizeF page);

  // Asked before the window closes (the close button, Close Window, Quit): the window
  // closes only when the answer is true. Without a guard it closes at once.
  using CloseGuard = std::function<QFuture<bool>()>;
  void setCloseGuard(CloseGuard guard) { closeGuard_ = std::move(guard); }
  // Whether a close is waiting for the guard's answer.
  bool isAskingToClose() const { return askingToClose_; }

  // Shows the window once App's root view is in the content area, so that its first
  // frame is the app rather than an empty window; shows it anyway after fallbackMs.
  void showWhenFilled(int fallbackMs = kShowFallbackMs);
  static constexpr int kShowFallbackMs = 1500;

protected:
  void closeEvent(QCloseEvent* event) override;
  // Keys that the focused screen leaves unhandled reach the menu items bound to them.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool filled() const;

  QWidget* content_;
  CloseGuard closeGuard_;
  bool askingToClose_ = false;
  bool closeApproved_ = false;
  bool waitingForContent_ = false;
};

}  // namespace zarn::runner
