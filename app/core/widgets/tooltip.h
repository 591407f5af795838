#pragma once
// Tooltips in the app's look: a dark bubble (0xFF26262B, corners 8) with white 12-px
// text, shown below a control after the pointer has rested on it for 500 ms. Controls
// give their text with QWidget::setToolTip as usual.
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zarn {

class ToolTipBubble : public QWidget {
  Q_OBJECT
public:
  ToolTipBubble(QWidget* window, const QString& text);
  QString text() const { return text_; }
  void setText(const QString& text);
  QSize sizeHint() const override;
  static QColor background() { return QColor::fromRgba(0xFF26262B); }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QString text_;
};

class ToolTipController : public QObject {
  Q_OBJECT
public:
  static constexpr int kWakeUpDelayMs = 500;

  // The one controller of the application, made on first use.
  static ToolTipController* instance();

  // The bubble on screen, or null.
  ToolTipBubble* shownBubble() const { return bubble_; }
  // The control whose tooltip is pending or shown.
  QWidget* target() const { return target_; }
  void hideNow();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit ToolTipController(QObject* parent);
  void pointerAt(QWidget* widget);
  void showForTarget();

  QPointer<QWidget> target_;
  QPointer<ToolTipBubble> bubble_;
  QTimer wake_;
};

// Routes every tooltip of the application through the controller. It runs by itself when
// the application object is made; calling it again does nothing.
void installToolTips();

}  // namespace zarn
