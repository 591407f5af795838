#pragma once
// The filled button of the theme and the app's main button built on it.
#include <QAbstractButton>

#include <functional>

#include "core/widgets/material_icons.h"

class QVariantAnimation;

namespace zarn {

// A filled button in the brand colour: corners 12, white content, brand variant while
// hovered, deeper brand while pressed, brand at 40 % opacity when disabled, and the 2-px
// info focus ring while it holds keyboard focus. Without an action it is disabled.
class FilledButton : public QAbstractButton {
  Q_OBJECT
public:
  struct Metrics {
    int height = 40;
    int paddingX = 24;
    double fontSize = 14;
    int fontWeight = 500;
    int iconSize = 18;
    int gap = 8;
    double radius = 12;
  };

  explicit FilledButton(const QString& label, std::function<void()> action = {},
                        QWidget* parent = nullptr);

  QString label() const { return text(); }
  void setLabel(const QString& label);
  // An empty action disables the button.
  void setAction(std::function<void()> action);
  bool hasAction() const { return bool(action_); }
  void setButtonIcon(MaterialIcon icon);
  MaterialIcon buttonIcon() const { return icon_; }
  // While busy a white spinner stands in place of the icon; busy alone does not disable.
  void setBusy(bool busy);
  bool isBusy() const { return busy_; }
  void setMetrics(const Metrics& metrics);
  const Metrics& metrics() const { return metrics_; }

  // The fill the button paints in its present state.
  QColor currentFill() const;
  bool showsFocusRing() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  bool event(QEvent*) override;
  void changeEvent(QEvent*) override;

private:
  void runAction();
  void updateSpinner();

  std::function<void()> action_;
  MaterialIcon icon_;
  bool busy_ = false;
  bool keyboardFocus_ = false;
  Metrics metrics_;
  QVariantAnimation* spinner_ = nullptr;
};

// The main button of a screen: 52 high, label 16 weight 500, white icon at 20.
class PrimaryButton : public FilledButton {
  Q_OBJECT
public:
  explicit PrimaryButton(const QString& label, std::function<void()> action = {},
                         MaterialIcon icon = {}, bool busy = false, QWidget* parent = nullptr);
};

}  // namespace zarn
