#pragma once
// The guided tour: one step after the other, it dims the window, cuts a rounded hole
// around the step's target and explains it in a bubble with "Skip" and "Next" ("Done" on
// the last step). Only one tour is on screen at a time; nothing under it can be used.
#include "features/onboarding/domain/first_run_rules.h"
#include "features/shell/tour_targets.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVariantAnimation;

namespace zarn {

class FilledButton;
class TextView;

using TourStep = HomeTourStep;

class TourOverlay;

class GuidedTour {
public:
  // Starts a tour over the pages of the context's window and returns at once. Steps whose
  // target has no rectangle now are dropped; without any, onFinish runs at once. A started
  // tour runs onFinish once when it ends, however it ends. While a tour is on screen a
  // second start does nothing and its onFinish never runs.
  static void start(QWidget* context, std::function<void()> onFinish, QList<TourStep> steps);
  static bool isShowing();
  // The tour on screen, or null.
  static TourOverlay* current();
  // Makes this tour the one the home screen starts.
  static void installLauncher();

private:
  GuidedTour() = delete;
};

// Where the view that carries the label lies in the window's coordinates; nothing when no
// shown view carries it or it has no size.
std::optional<QRect> tourTargetRect(QWidget* window, const QString& label);

class TourOverlay : public QWidget {
  Q_OBJECT
public:
  TourOverlay(QWidget* window, QList<TourStep> steps, std::function<void()> onClose,
              QWidget* parent);
  ~TourOverlay() override;

  int currentStep() const { return index_; }
  int stepCount() const { return int(steps_.size()); }
  const QList<TourStep>& steps() const { return steps_; }
  bool isClosed() const { return closed_; }
  // The hole the cut-out is heading for, and where it is drawn now.
  QRectF hole() const { return hole_; }
  QRectF cutOut() const { return cutOut_; }
  bool isMoving() const;
  bool isRevealing() const { return revealing_; }
  // The bubble and its parts.
  QWidget* bubble() const { return bubble_; }
  TextView* counter() const { return counter_; }
  TextView* titleView() const { return title_; }
  TextView* bodyView() const { return body_; }
  QPushButton* skipButton() const { return skip_; }
  FilledButton* nextButton() const { return next_; }

  void next();
  void close();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;

private:
  void reveal();
  void rebuild();
  void closeOnce();
  void moveCutOut(const QRectF& to);
  void watchTarget(QWidget* target);
  void queueRebuild();
  void retext();
  QRectF windowRectOf(const QRect& inWindow) const;

  QPointer<QWidget> window_;
  QPointer<QWidget> watched_;  // the current target, whose hiding ends the step
  QList<TourStep> steps_;
  std::function<void()> onClose_;
  int index_ = 0;
  bool closed_ = false;
  bool revealing_ = false;
  bool rebuildQueued_ = false;
  bool shown_ = false;
  std::optional<QRectF> lastHole_;
  QRectF hole_;
  QRectF cutOut_;
  QVariantAnimation* move_ = nullptr;
  QVariantAnimation* scroll_ = nullptr;
  QWidget* bubble_ = nullptr;
  TextView* counter_ = nullptr;
  TextView* title_ = nullptr;
  TextView* body_ = nullptr;
  QPushButton* skip_ = nullptr;
  FilledButton* next_ = nullptr;
};

}  // namespace zarn
