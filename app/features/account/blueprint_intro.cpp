/*
 * Draws an illustration from a single progress value and fades it over into a child widget.
 * BlueprintIntro runs one animation from 0 to 1 when it is first shown; its steps go through
 * apply(), which sets both opacities and hands the value to the canvas, whose paint event calls
 * paintBlueprint(). There the parts have time windows of their own, cut out with blueprintSeg()
 * and shaped by an easing curve, so a frame depends on size and progress and not on the frame
 * before. leadingPart() cuts the traced outlines and also yields the pen's position. When the fade
 * is complete the canvas is deleted and painting_ is null.
 */
#include "features/account/blueprint_intro.h"

#include "core/platform/accessibility.h"

#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

const QColor kInk(0xF7, 0xE9, 0xEB);
const QColor kAccent(0xE5, 0x20, 0x2A);
const QColor kPageRed(0xFF, 0x5A, 0x63);

// The clamp keeps the opacity in the range 0 to 1 that setAlphaF() accepts.
QColor withAlpha(QColor c, double a) {
  c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
  return c;
}

// y of the cubic Bézier easing curve through (0, 0), (x1, y1), (x2, y2), (1, 1) at x = t.
double cubicEase(double t, double x1, double y1, double x2, double y2) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const auto at = [](double s, double p1, double p2) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  // With x1 and x2 in 0..1 the x curve never falls, so halving the interval finds the s where x
  // equals t; 60 rounds use up the precision of a double. The y curve is then read at that s. For
  // easeInOut(0.5) the search ends at s = 0.5, which gives y = 0.5.
  double lo = 0, hi = 1, s = t;
  for (int i = 0; i < 60; ++i) {
    s = (lo + hi) / 2;
    if (at(s, x1, x2) < t)
      lo = s;
    else
      hi = s;
  }
  return at(s, y1, y2);
}

QPen linePen(double width) {
  QPen p(kInk, width);
  p.setCapStyle(Qt::RoundCap);
  p.setJoinStyle(Qt::RoundJoin);
  return p;
}

QPen thinPen() {
  QPen p(withAlpha(kInk, 0.85), 1.4);
  p.setCapStyle(Qt::RoundCap);
  return p;
}

void label(QPainter& p, const QString& text, const QPointF& centre, double opacity,
           bool bold = false, const QColor& colour = kInk, double size = 12) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPixelSize(int(std::lround(size)));
  f.setWeight(bold ? QFont::ExtraBold : QFont::DemiBold);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  p.save();
  p.setFont(f);
  p.setPen(withAlpha(colour, opacity));
  // The box takes the measured size of the text, so a label of any length stays centred on its
  // point.
  const QFontMetricsF m(f);
  const QRectF box(0, 0, m.horizontalAdvance(text), m.height());
  p.drawText(QRectF(centre.x() - box.width() / 2, centre.y() - box.height() / 2, box.width(),
                    box.height()),
             Qt::AlignCenter, text);
  p.restore();
}

// The page's outline with its folded corner.
QPainterPath pageOutline(const QRectF& P) {
  // Runs clockwise from below the top left corner, because leadingPart() traces the path in the
  // order it is built. The slanted line across 22 units at the top right is the fold.
  QPainterPath path;
  path.moveTo(P.left(), P.top() + 8);
  path.quadTo(P.left(), P.top(), P.left() + 8, P.top());
  path.lineTo(P.right() - 22, P.top());
  path.lineTo(P.right(), P.top() + 22);
  path.lineTo(P.right(), P.bottom() - 8);
  path.quadTo(P.right(), P.bottom(), P.right() - 8, P.bottom());
  path.lineTo(P.left() + 8, P.bottom());
  path.quadTo(P.left(), P.bottom(), P.left(), P.bottom() - 8);
  path.closeSubpath();
  return path;
}

// The drawing's own layer: it paints one moment and takes no pointer input.
class BlueprintCanvas : public QWidget {
public:
  explicit BlueprintCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setT(double t) {
    if (t == t_) return;
    t_ = t;
    update();
  }
  double radius = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = t_;
    const QSizeF area(size());
    paintRoundedRight(p, QRectF(rect()), radius, [t, area](QPainter& q) { paintBlueprint(q, area, t); });
  }

private:
  // Lies outside the progress range, so the first setT(0) counts as a change and asks for a paint.
  double t_ = -1;
};

}  // namespace

void paintRoundedRight(QPainter& painter, const QRectF& rect, double radius,
                       const std::function<void(QPainter&)>& draw) {
  // Without a radius there is nothing to round, and an empty rectangle gives no picture to paint
  // into. The translation keeps the coordinates draw() sees the same as on the longer way below.
  if (radius <= 0 || rect.isEmpty()) {
    painter.save();
    painter.translate(rect.topLeft());
    draw(painter);
    painter.restore();
    return;
  }
  // Drawn into a picture first, then filled through the rounded shape: a clip would leave
  // the corners jagged.
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  // Sized in device pixels but marked with the ratio, so draw() goes on working in logical units:
  // 300 by 200 at a ratio of 2 gives 600 by 400 pixels.
  QImage picture((rect.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(dpr);
  // A new QImage has undefined pixels; what draw() leaves untouched has to come out transparent.
  picture.fill(Qt::transparent);
  {
    // The enclosing block ends this painter before the picture is used as a brush.
    QPainter q(&picture);
    q.setRenderHint(QPainter::Antialiasing);
    draw(q);
  }
  QPainterPath shape;
  // At most half the shorter side, so the two corner arcs cannot overlap.
  const double r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
  const QRectF R(QPointF(0, 0), rect.size());
  shape.moveTo(R.topLeft());
  shape.lineTo(R.right() - r, R.top());
  // Qt counts angles counter-clockwise from three o'clock, so 90 with a sweep of -90 runs
  // clockwise from the top edge to the right edge.
  shape.arcTo(QRectF(R.right() - 2 * r, R.top(), 2 * r, 2 * r), 90, -90);
  shape.lineTo(R.right(), R.bottom() - r);
  shape.arcTo(QRectF(R.right() - 2 * r, R.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
  shape.lineTo(R.bottomLeft());
  shape.closeSubpath();
  painter.save();
  painter.translate(rect.topLeft());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // A texture brush starts at the painter's origin, which the translation has moved to the
  // rectangle's corner; that lines the picture up with the shape.
  QBrush brush(picture);
  painter.setBrush(brush);
  painter.drawPath(shape);
  painter.restore();
}

// a and b must differ. In a window from 0.08 to 0.3, x = 0.19 gives 0.11 / 0.22 = 0.5. Before the
// window the result stays 0 and after it 1, so a finished part remains in the drawing.
double blueprintSeg(double x, double a, double b) { return std::clamp((x - a) / (b - a), 0.0, 1.0); }
double easeOut(double t) { return cubicEase(t, 0, 0, 0.58, 1); }
double easeInOut(double t) { return cubicEase(t, 0.42, 0, 0.58, 1); }
// The second control point lies above 1, so the curve passes 1 before it settles there. Callers
// have to cope with results above 1.
double easeOutBack(double t) { return cubicEase(t, 0.175, 0.885, 0.32, 1.275); }

// Flattens the path into straight segments, measures them and walks along until the wanted length
// is used up. With segments of 30 and 10 and a fraction of 0.5, 20 units are wanted and the first
// segment is cut at two thirds. Subpaths are strung together, so a gap between two of them would
// be drawn as a stroke. An empty path gives no points and an end of (0, 0).
PathPart leadingPart(const QPainterPath& path, double fraction) {
  PathPart part;
  QPolygonF all;
  for (const QPolygonF& poly : path.toSubpathPolygons()) all += poly;
  if (all.isEmpty()) return part;
  double total = 0;
  for (int i = 1; i < all.size(); ++i) total += QLineF(all[i - 1], all[i]).length();
  double left = std::clamp(fraction, 0.0, 1.0) * total;
  part.points.append(all.first());
  part.end = all.first();
  for (int i = 1; i < all.size(); ++i) {
    const QLineF seg(all[i - 1], all[i]);
    if (seg.length() >= left) {
      // A segment without length cannot be divided, so its end point is taken as it stands.
      part.end = seg.length() > 0 ? seg.pointAt(left / seg.length()) : all[i];
      part.points.append(part.end);
      return part;
    }
    left -= seg.length();
    part.points.append(all[i]);
    part.end = all[i];
  }
  // Reached for a path of a single point, or when rounding leaves a trace of length after the last
  // segment; the whole path has been taken by then.
  return part;
}

QPainterPath blueprintWindowOutline(const QRectF& R, double r) {
  QPainterPath path;
  path.moveTo(R.left(), R.bottom() - r);
  path.lineTo(R.left(), R.top() + r);
  path.arcTo(QRectF(R.left(), R.top(), 2 * r, 2 * r), 180, -90);
  path.lineTo(R.right() - r, R.top());
  path.arcTo(QRectF(R.right() - 2 * r, R.top(), 2 * r, 2 * r), 90, -90);
  path.lineTo(R.right(), R.bottom() - r);
  path.arcTo(QRectF(R.right() - 2 * r, R.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
  path.lineTo(R.left() + r, R.bottom());
  // This arc ends where the path began, so the outline is closed without closeSubpath().
  path.arcTo(QRectF(R.left(), R.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
  return path;
}

// The steps paint in order, later ones over earlier ones. The large shapes scale with the area,
// while strokes, gaps and small details have fixed sizes. penAt holds the end of the outline
// traced last and stays empty until the window outline begins after t = 0.22.
std::optional<QPointF> paintBlueprint(QPainter& p, const QSizeF& size, double t) {
  const double W = size.width(), H = size.height();
  std::optional<QPointF> penAt;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);

  // 1. The sheet.
  QLinearGradient sheet(0, 0, W, H);
  sheet.setColorAt(0, QColor(0x1B, 0x1B, 0x22));
  sheet.setColorAt(1, QColor(0x0D, 0x0D, 0x11));
  p.fillRect(QRectF(0, 0, W, H), sheet);

  // 2. The glow.
  {
    const double k = easeOut(blueprintSeg(t, 0, 0.2));
    const QPointF c(0.92 * W, 0.05 * H);
    const double r = 0.62 * W;
    if (r > 0) {
      QRadialGradient g(c, r);
      g.setColorAt(0, withAlpha(kAccent, 0.55 * k));
      g.setColorAt(1, withAlpha(kAccent, 0));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawEllipse(c, r, r);
    }
  }

  // 3. The dot grid.
  {
    const double k = easeOut(blueprintSeg(t, 0, 0.14));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(kInk, 0.2 * k));
    // Starts one step in and stops short of the far edge: a width of 100 gives columns at 26, 52
    // and 78.
    for (double y = 26; y < H; y += 26)
      for (double x = 26; x < W; x += 26) p.drawEllipse(QPointF(x, y), 1.3, 1.3);
  }
  p.setBrush(Qt::NoBrush);

  // Steps 4 to 9 are placed from this frame. On an area of 1000 by 800 it runs from (120, 208) to
  // (880, 544).
  const QRectF R(QPointF(0.12 * W, 0.26 * H), QPointF(0.88 * W, 0.68 * H));

  // 4. The dimension lines and their labels.
  {
    const double h = easeInOut(blueprintSeg(t, 0.08, 0.3));
    if (h > 0) {
      p.setPen(thinPen());
      const double y = R.top() - 34, x1 = R.left() + h * R.width();
      p.drawLine(QPointF(R.left(), y), QPointF(x1, y));
      p.drawLine(QPointF(R.left(), y - 7), QPointF(R.left(), y + 7));
      p.drawLine(QPointF(x1, y - 7), QPointF(x1, y + 7));
      const double x = R.left() - 30, y1 = R.top() + h * R.height();
      p.drawLine(QPointF(x, R.top()), QPointF(x, y1));
      p.drawLine(QPointF(x - 7, R.top()), QPointF(x + 7, R.top()));
      p.drawLine(QPointF(x - 7, y1), QPointF(x + 7, y1));
      if (h > 0.7) {
        // Spreads the last 30 percent of h over 0..1, so the labels fade in while the lines reach
        // full length: h = 0.85 gives an opacity of 0.5.
        const double q = blueprintSeg(h, 0.7, 1);
        label(p, QStringLiteral("1440"), QPointF(R.center().x(), R.top() - 50), q);
        p.save();
        // The origin moves to the label's centre first, so the rotation turns the text on the
        // spot.
        p.translate(R.left() - 48, R.center().y());
        p.rotate(-90);
        label(p, QStringLiteral("900"), QPointF(0, 0), q);
        p.restore();
      }
    }
  }

  // 5. The window outline.
  {
    const double k = easeInOut(blueprintSeg(t, 0.22, 0.5));
    if (k > 0) {
      const PathPart part = leadingPart(blueprintWindowOutline(R, 18), k);
      p.setPen(linePen(2.4));
      p.drawPolyline(part.points);
      penAt = part.end;
    }
  }

  // 6. The title bar and the sidebar rule.
  {
    const double k = easeOut(blueprintSeg(t, 0.46, 0.56));
    if (k > 0) {
      p.setPen(linePen(1.8));
      p.drawLine(QPointF(R.left(), R.top() + 34), QPointF(R.left() + k * R.width(), R.top() + 34));
      p.drawLine(QPointF(R.left() + 70, R.top() + 34),
                 QPointF(R.left() + 70, R.top() + 34 + k * (R.bottom() - R.top() - 34)));
      p.setPen(thinPen());
      for (double dx : {22.0, 38.0, 54.0})
        p.drawEllipse(QPointF(R.left() + dx, R.top() + 17), 4.2 * k, 4.2 * k);
    }
  }

  // 7. The sidebar blocks.
  p.setPen(thinPen());
  for (int i = 0; i < 4; ++i) {
    // The blocks start 0.035 apart; the third one, i = 2, runs from 0.61 to 0.69.
    const double s = easeOutBack(blueprintSeg(t, 0.54 + 0.035 * i, 0.62 + 0.035 * i));
    if (s <= 0) continue;
    // Near s = 0 the block is almost 2 units smaller on each side. Where the easing passes 1, d
    // turns negative and the block swells slightly beyond its size before it settles.
    const double d = 2 * (1 - s);
    const QRectF block(R.left() + 14, R.top() + 50 + 38 * i, 42, 28);
    p.drawRoundedRect(block.adjusted(d, d, -d, -d), 8, 8);
  }

  // 8. The document page with its lines and badge.
  const QRectF P(R.left() + 110, R.top() + 56, 0.3 * R.width(), 0.62 * R.height());
  const double o = easeInOut(blueprintSeg(t, 0.6, 0.8));
  if (o > 0) {
    const PathPart part = leadingPart(pageOutline(P), o);
    QPen red(kPageRed, 2.4);
    red.setCapStyle(Qt::RoundCap);
    red.setJoinStyle(Qt::RoundJoin);
    p.setPen(red);
    p.drawPolyline(part.points);
    // Takes the pen over from the window outline, at whose end it has rested since t = 0.5.
    penAt = part.end;

    const double u = blueprintSeg(o, 0.7, 1);
    p.setPen(thinPen());
    for (int i = 0; i < 5; ++i) {
      const double g = std::clamp(5.5 * u - i, 0.0, 1.0);
      if (g <= 0) continue;
      const double full = (P.width() - 32) * (i == 4 ? 0.55 : 1.0);
      const QPointF from(P.left() + 16, P.top() + 40 + 20 * i);
      p.drawLine(from, from + QPointF(g * full, 0));
    }
    const double b = blueprintSeg(o, 0.55, 0.9);
    if (b > 0) {
      const QRectF badge(P.left() + 12, P.top() + 12, 46, 20);
      p.setPen(Qt::NoPen);
      p.setBrush(withAlpha(kAccent, b));
      p.drawRoundedRect(badge, 6, 6);
      // Without this the card, the dial and the bar drawn later would be filled with the badge's
      // colour.
      p.setBrush(Qt::NoBrush);
      label(p, QStringLiteral("PDF"), badge.center(), b, true, Qt::white, 11);
    }
  }

  // 9. The arrow and the output card.
  {
    const double w = easeOut(blueprintSeg(t, 0.72, 0.82));
    if (w > 0) {
      const double x0 = P.right() + 24, y = P.center().y();
      p.setPen(linePen(2.0));
      p.drawLine(QPointF(x0, y), QPointF(x0 + 42 * w, y));
      // The head is drawn at the shaft's final end, so it waits until the shaft is close: at w =
      // 0.8 it has 33.6 of its 42 units.
      if (w > 0.8) {
        p.drawLine(QPointF(x0 + 42, y), QPointF(x0 + 34, y - 7));
        p.drawLine(QPointF(x0 + 42, y), QPointF(x0 + 34, y + 7));
      }
      p.setPen(thinPen());
      p.drawRoundedRect(QRectF(x0 + 56, y - 34, 56 * w, 68 * w), 10, 10);
    }
  }

  // 10. The dial and the bar.
  {
    const double k = easeOut(blueprintSeg(t, 0.74, 0.86));
    if (k > 0) {
      const QPointF c(0.16 * W, 0.82 * H);
      p.setPen(thinPen());
      p.drawEllipse(c, 26 * k, 26 * k);
      p.setPen(linePen(2.0));
      p.drawLine(c, c + QPointF(5 * k, -20 * k));
      p.setPen(thinPen());
      p.drawRect(QRectF(0.56 * W, 0.76 * H, 0.32 * W * k, 56));
      // The contents have fixed places inside the bar, so they wait until its growing width is
      // nearly complete.
      if (k > 0.9) {
        label(p, QStringLiteral("ZARN"), QPointF(0.56 * W + 56, 0.76 * H + 14), 1, true, kInk, 11);
        p.setPen(thinPen());
        for (int i = 0; i < 3; ++i) p.drawRect(QRectF(0.56 * W + 12 + 52 * i, 0.76 * H + 30, 44, 10));
      }
    }
  }

  // 11. The pen.
  {
    const double e = blueprintSeg(t, 0.82, 0.88);
    // Nothing is drawn before an outline has begun, nor from t = 0.88 on, when the nib has faded
    // out completely.
    if (penAt && 1 - e > 0) {
      p.save();
      p.translate(*penAt);
      p.rotate(40);
      QPolygonF nib;
      // The first corner is the origin, so that corner stays on the traced point whatever the
      // rotation.
      nib << QPointF(0, 0) << QPointF(7, -14) << QPointF(14, -10) << QPointF(6, 6);
      p.setBrush(withAlpha(Qt::white, 1 - e));
      QPen outline(withAlpha(kAccent, 1 - e), 1.2);
      p.setPen(outline);
      p.drawPolygon(nib);
      p.restore();
    }
  }
  p.restore();
  return penAt;
}

// Makes the child its own, so child must not be null. The child starts transparent under an opaque
// drawing, and both effects belong to the widgets they are set on.
BlueprintIntro::BlueprintIntro(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  child_->setParent(this);
  childEffect_ = new QGraphicsOpacityEffect(child_);
  childEffect_->setOpacity(0);
  child_->setGraphicsEffect(childEffect_);
  // Created after the child was added, so it is stacked above it.
  painting_ = new BlueprintCanvas(this);
  paintingEffect_ = new QGraphicsOpacityEffect(painting_);
  painting_->setGraphicsEffect(paintingEffect_);
  apply(0);
}

double BlueprintIntro::childOpacity() const {
  // After the fade the effect is gone, which means full opacity.
  return childEffect_ ? childEffect_->opacity() : 1.0;
}

bool BlueprintIntro::paintingShown() const { return painting_ != nullptr; }

void BlueprintIntro::setRightCornerRadius(double radius) {
  radius_ = radius;
  if (painting_) {
    static_cast<BlueprintCanvas*>(painting_)->radius = radius;
    painting_->update();
  }
}

void BlueprintIntro::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Hiding and showing the widget again does not replay the run.
  if (!started_) start();
}

void BlueprintIntro::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  child_->setGeometry(rect());
  if (painting_) painting_->setGeometry(rect());
}

void BlueprintIntro::start() {
  started_ = true;
  if (platform::reduceMotion()) {
    // Takes the same way as the end of a run: the canvas is deleted before it is painted, and
    // anim_ stays null.
    apply(1);
    return;
  }
  anim_ = new QVariantAnimation(this);
  anim_->setStartValue(0.0);
  anim_->setEndValue(1.0);
  anim_->setDuration(kDurationMs);
  connect(anim_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { apply(v.toDouble()); });
  anim_->start();
}

void BlueprintIntro::apply(double v) {
  value_ = v;
  // The cross-fade fills the last 16 percent of the run: v = 0.92 gives f = 0.5, with child and
  // drawing both at half opacity.
  const double f = easeInOut(blueprintSeg(v, 0.84, 1));
  if (f >= 1) {
    // The child stands alone; the drawing is gone and nothing of it is painted again.
    child_->setGraphicsEffect(nullptr);
    // Removing the effect from the child has deleted it, so the pointer must go too.
    childEffect_ = nullptr;
    // This also deletes the canvas's effect, so paintingEffect_ may be used only after painting_
    // has been tested, as below.
    delete painting_;
    painting_ = nullptr;
    return;
  }
  if (childEffect_) childEffect_->setOpacity(f);
  if (painting_) {
    paintingEffect_->setOpacity(1 - f);
    static_cast<BlueprintCanvas*>(painting_)->setT(v);
  }
}

}  // namespace zarn
