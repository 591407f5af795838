#pragma once
// Modal surfaces drawn over the window: a dimming scrim that blocks the content behind
// and a panel in the palette's surface colour. The bottom sheet sits at the window's foot
// (top corners 16); the dialog frame is centred (corners 16).
#include <QWidget>

namespace zarn {

class ModalOverlay : public QWidget {
  Q_OBJECT
public:
  enum Result { Rejected = 0, Accepted = 1 };

  // The overlay covers the window that holds anyWidgetInWindow. It deletes itself once
  // closed unless setDeleteOnClose(false).
  explicit ModalOverlay(QWidget* anyWidgetInWindow);

  // The panel that holds the content; put a layout or one content widget in it.
  QWidget* panel() const { return panel_; }
  // Puts one widget as the panel's whole content.
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

  // A tap on the scrim or Escape closes with Rejected (default on).
  void setDismissible(bool on) { dismissible_ = on; }
  void setDeleteOnClose(bool on) { deleteOnClose_ = on; }

  // Shows the overlay over the window without waiting.
  void open();
  // Shows it and waits in a local event loop until it closes; returns the result.
  int exec();
  void done(int result);
  void accept() { done(Accepted); }
  void reject() { done(Rejected); }
  bool isOpen() const { return open_; }
  int result() const { return result_; }

  // The panel's corner radius and the scrim colour.
  static constexpr double kRadius = 16;
  static QColor scrimColour();

signals:
  void finished(int result);
  void accepted();
  void rejected();

protected:
  // Where the panel goes inside the overlay's area.
  virtual QRect panelGeometry(const QRect& area) const = 0;
  virtual QPainterPath panelShape(const QRectF& panelRect) const;
  void relayout();

  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* window_;
  QWidget* panel_;
  QWidget* content_ = nullptr;
  bool dismissible_ = true;
  bool deleteOnClose_ = true;
  bool open_ = false;
  bool pressOnScrim_ = false;
  int result_ = Rejected;
};

// A modal sheet rising from the window's foot: full width up to 640, as high as its
// content up to a fraction of the window's height, scrolling within it.
class BottomSheet : public ModalOverlay {
  Q_OBJECT
public:
  explicit BottomSheet(QWidget* anyWidgetInWindow, double maxHeightFraction = 0.82);
  // The content scrolls when it is higher than the sheet may be.
  void setSheetContent(QWidget* content);
  static constexpr int kMaxWidth = 640;

protected:
  QRect panelGeometry(const QRect& area) const override;
  QPainterPath panelShape(const QRectF& panelRect) const override;

private:
  double maxHeightFraction_;
  QWidget* body_ = nullptr;
};

// A modal dialog centred in the window: between 280 and 560 wide, kept 40 from the sides
// and 24 from the top and bottom of the window.
class DialogFrame : public ModalOverlay {
  Q_OBJECT
public:
  explicit DialogFrame(QWidget* anyWidgetInWindow);
  static constexpr int kMinWidth = 280;
  static constexpr int kMaxWidth = 560;

protected:
  QRect panelGeometry(const QRect& area) const override;
};

}  // namespace zarn
