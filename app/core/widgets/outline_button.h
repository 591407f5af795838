#pragma once
// A full-width button outlined in the border colour with a brand-text label, 44 high.
#include <QAbstractButton>

namespace zarn {

class OutlineButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit OutlineButton(QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace zarn
