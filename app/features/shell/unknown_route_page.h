#pragma once
// The page of a location that matches no route: one centred error icon, no text.
#include <QWidget>

namespace zarn {

class UnknownRoutePage : public QWidget {
  Q_OBJECT
public:
  static constexpr int kIconSize = 48;
  explicit UnknownRoutePage(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace zarn
