#pragma once
// The saved dialog: a check badge, "Done", the save message, an optional "Start a new one"
// and "Keep editing", centred over its window on a dimming scrim. A tap on the scrim or
// Escape is the same as "Keep editing".
#include "core/widgets/modal_overlay.h"

#include <functional>

class QAbstractButton;
class QVariantAnimation;

namespace zarn {

class SavedBadge;
class TextView;

class SavedDialog : public ModalOverlay {
  Q_OBJECT
public:
  // `startNewOne` runs after the dialog has closed when the user asks to start again;
  // without it that button is not offered.
  SavedDialog(QWidget* anyWidgetInWindow, const QString& message,
              std::function<void()> startNewOne = {});

  bool offersStartNewOne() const { return startNew_ != nullptr; }
  QAbstractButton* startNewOneButton() const { return startNew_; }
  QAbstractButton* keepEditingButton() const { return keepEditing_; }
  QString title() const;
  QString message() const;
  // The badge's present scale (0 at the start of its entrance, 1 at rest).
  double badgeScale() const;

  static constexpr int kMaxWidth = 380;
  static constexpr double kCornerRadius = 24;

protected:
  QRect panelGeometry(const QRect& area) const override;
  QPainterPath panelShape(const QRectF& panelRect) const override;
  void showEvent(QShowEvent*) override;

private:
  void retext();

  std::function<void()> startNewOne_;
  QWidget* body_ = nullptr;
  SavedBadge* badge_ = nullptr;
  TextView* title_ = nullptr;
  TextView* message_ = nullptr;
  QAbstractButton* startNew_ = nullptr;
  QAbstractButton* keepEditing_ = nullptr;
  QVariantAnimation* entrance_ = nullptr;
};

// The badge's scale along its entrance: an elastic-out curve, clamped to at most 1.3.
// t is the elapsed fraction of the 650 ms, 0..1.
double savedBadgeScaleAt(double t);

}  // namespace zarn
