#pragma once
// A rounded box in the palette's surface colour, optionally outlined in its border colour,
// that follows theme changes. Put a layout in it for its content.
#include <QWidget>

namespace zarn {

class SurfacePanel : public QWidget {
  Q_OBJECT
public:
  explicit SurfacePanel(double radius, bool bordered = false, QWidget* parent = nullptr);
  double radius() const { return radius_; }
  bool isBordered() const { return bordered_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  double radius_;
  bool bordered_;
};

}  // namespace zarn
