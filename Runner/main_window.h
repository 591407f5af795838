#pragma once
// The host's main window: its content area holds App's root view.
#include <QMainWindow>
#include <QSize>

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

  // Shows the window once App's root view is in the content area, so that its first
  // frame is the app rather than an empty window; shows it anyway after fallbackMs.
  void showWhenFilled(int fallbackMs = kShowFallbackMs);
  static constexpr int kShowFallbackMs = 1500;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool filled() const;

  QWidget* content_;
  bool waitingForContent_ = false;
};

}  // namespace zarn::runner
