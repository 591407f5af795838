#pragma once
// The entrance animation and the loading placeholder. Both honour reduce motion by showing
// their end (or half-way) state at once.
#include <QColor>
#include <QTimer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace zarn {

// Shows its child fading in while rising into place: over the duration, with an ease-out
// cubic curve, the opacity goes from 0 to 1 and the downward offset from the distance to 0.
// It starts the first time it is shown, after the delay when there is one.
class FadeSlideIn : public QWidget {
  Q_OBJECT
public:
  explicit FadeSlideIn(QWidget* child, int delayMs = 0, int durationMs = 420,
                       double distance = 14, QWidget* parent = nullptr);
  ~FadeSlideIn() override;

  QWidget* child() const { return child_; }
  double opacity() const { return opacity_; }
  double offset() const { return offset_; }
  bool hasStarted() const { return started_; }
  bool isDelayPending() const { return delay_.isActive(); }
  bool isAnimating() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  // The child is placed by hand, so a change of its layout is passed on to ours.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void start();
  void apply(double t);
  void placeChild();

  QWidget* child_;
  int durationMs_;
  double distance_;
  double opacity_ = 0;
  double offset_;
  bool started_ = false;
  bool placed_ = false;
  QTimer delay_;
  QVariantAnimation* anim_ = nullptr;
  QGraphicsOpacityEffect* effect_ = nullptr;
};

// A loading placeholder filling its space, whose colour moves between the muted fill and
// the border colour and back, 1100 ms each way, while it is shown.
class Skeleton : public QWidget {
  Q_OBJECT
public:
  explicit Skeleton(double cornerRadius = 8, QWidget* parent = nullptr);
  double cornerRadius() const { return radius_; }
  // The mix drawn now: 0 = muted fill, 1 = border.
  double phase() const;
  QColor currentColour() const;
  bool isMoving() const;

protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  double radius_;
  QVariantAnimation* anim_ = nullptr;
};

}  // namespace zarn
