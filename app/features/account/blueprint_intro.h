#pragma once
// The animated illustration beside the sign-in form: over 5.2 seconds a technical drawing
// of a window, a document page marked "PDF", an arrow to an output card and a few interface
// shapes is traced on a dark sheet with a pen that follows the outlines; in the last part
// of the run the drawing fades out while the child fades in. It runs once; with reduced
// motion the child shows at once and nothing is drawn.
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace zarn {

class BlueprintIntro : public QWidget {
  Q_OBJECT
public:
  explicit BlueprintIntro(QWidget* child, QWidget* parent = nullptr);

  static constexpr int kDurationMs = 5200;

  QWidget* child() const { return child_; }
  // The run's progress, 0..1.
  double value() const { return value_; }
  // The child's opacity now.
  double childOpacity() const;
  // Whether the drawing is still on screen (it goes once the child is fully visible).
  bool paintingShown() const;
  bool hasStarted() const { return started_; }
  // Rounds the drawing's right-hand corners (where it meets a rounded frame).
  void setRightCornerRadius(double radius);
  double rightCornerRadius() const { return radius_; }

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void start();
  void apply(double v);

  QWidget* child_;
  QWidget* painting_ = nullptr;
  QGraphicsOpacityEffect* childEffect_ = nullptr;
  QGraphicsOpacityEffect* paintingEffect_ = nullptr;
  QVariantAnimation* anim_ = nullptr;
  double value_ = 0;
  double radius_ = 0;
  bool started_ = false;
};

// Paints `draw` (in the rectangle's coordinates) with the rectangle's right-hand corners
// rounded to the radius, edges smoothed.
void paintRoundedRight(QPainter& painter, const QRectF& rect, double radius,
                       const std::function<void(QPainter&)>& draw);

// (x - a) / (b - a) clamped to 0..1.
double blueprintSeg(double x, double a, double b);
// The standard cubic easing curves by their control points.
double easeOut(double t);       // (0, 0), (0.58, 1)
double easeInOut(double t);     // (0.42, 0), (0.58, 1)
double easeOutBack(double t);   // (0.175, 0.885), (0.32, 1.275)

// The first `fraction` of a path's length as a polyline, and its end point.
struct PathPart {
  QPolygonF points;
  QPointF end;
};
PathPart leadingPart(const QPainterPath& path, double fraction);

// The window outline: a rounded rectangle traced clockwise from the lower end of its left
// edge.
QPainterPath blueprintWindowOutline(const QRectF& rect, double radius);

// Paints the drawing at progress t on an area of the size; gives the pen's position when
// there is one.
std::optional<QPointF> paintBlueprint(QPainter& painter, const QSizeF& size, double t);

}  // namespace zarn
