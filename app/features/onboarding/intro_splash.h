#pragma once
// The intro splash over the whole window at every start: the logo grows into place, the
// word mark rises under it, then everything fades out over the last 270 ms of 1.5 s. While
// it is still mostly opaque it takes every click. With reduced motion it shows the logo and
// word mark at rest for 250 ms and goes.
#include "features/onboarding/domain/first_run_rules.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace zarn {

class IntroSplash : public QWidget {
  Q_OBJECT
public:
  explicit IntroSplash(std::function<void()> onDone, QWidget* parent = nullptr);
  ~IntroSplash() override;

  const SplashFrame& frame() const { return frame_; }
  bool hasStarted() const { return started_; }
  // True while clicks are taken here.
  bool takesInput() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
  void showEvent(QShowEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;

private:
  void apply(const SplashFrame& frame);
  void finish();

  std::function<void()> onDone_;
  SplashFrame frame_;
  bool started_ = false;
  bool done_ = false;
  QVariantAnimation* clock_ = nullptr;
  QImage logo_;
  QImage wordmark_;
};

}  // namespace zarn
