#pragma once
// The snack bar: a short message floating at the bottom of the window, drawn over the
// window's content (not a modal dialog). Showing one replaces the one on screen.
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zarn {

class TextView;

struct SnackBarOptions {
  QString actionLabel;             // an action button when given together with onAction
  std::function<void()> onAction;  // runs after the snack bar has closed
  int durationMs = 4000;           // 0 or less: it stays until acted on, hidden or replaced
};

class SnackBar : public QWidget {
  Q_OBJECT
public:
  SnackBar(QWidget* window, const QString& text, SnackBarOptions options);

  QString text() const { return text_; }
  QString actionLabel() const;
  bool hasAction() const;
  // Closes the snack bar and runs its action.
  void triggerAction();
  // Closes it now (it is deleted later).
  void dismiss();
  bool isDismissed() const { return dismissed_; }
  QColor backgroundColour() const;
  QColor textColour() const;

  // Floating snack bars are at most this wide, centred at the window's foot.
  static constexpr int kMaxWidth = 640;

signals:
  void dismissed();

protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void place();
  void restyle();

  QWidget* window_;
  QString text_;
  SnackBarOptions options_;
  TextView* label_ = nullptr;
  QWidget* actionButton_ = nullptr;
  QTimer timer_;
  bool dismissed_ = false;
};

// Shows a snack bar in the window that holds the widget, first closing the one on screen.
SnackBar* showSnackBar(QWidget* anyWidgetInWindow, const QString& text,
                       SnackBarOptions options = {});
// Closes the snack bar on screen in that window, if any.
void hideSnackBar(QWidget* anyWidgetInWindow);
// The snack bar on screen in that window, or null.
SnackBar* currentSnackBar(QWidget* anyWidgetInWindow);

}  // namespace zarn
