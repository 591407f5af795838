#include "features/editor/domain/overlays.h"

#include "features/editor/domain/compositor.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QFontMetricsF>
#include <QTextLine>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>
#include <cmath>

namespace zarn::editor {
namespace {

constexpr double kArrowHeadAngle = 2.670353755551324;  // 0.85 pi

// Text is shaped for one fixed resolution, so the same overlay gives the same glyphs on the
// screen canvas and on the page image painted for saving.
QPaintDevice* referenceDevice() {
  static QImage* device = [] {
    auto* image = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    image->setDotsPerMeterX(3780);  // 96 dpi
    image->setDotsPerMeterY(3780);
    return image;
  }();
  return device;
}

QFont overlayFont(const PageOverlay& o, double pixelSize) {
  QFont font;
  if (o.fontFamily) {
    font.setFamilies({*o.fontFamily, QStringLiteral("Helvetica"), QStringLiteral("Arial"),
                      QStringLiteral("sans-serif")});
  } else {
    font.setFamily(QGuiApplication::font().family());
  }
  // Points at the reference device's 96 dpi.
  font.setPointSizeF(std::max(0.01, pixelSize * 72.0 / 96.0));
  const int weight = o.kind == OverlayKind::stamp ? 800 : (o.bold ? 700 : 400);
  font.setWeight(QFont::Weight(weight));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}

double strokePixels(const PageOverlay& o, QSizeF size, double minimum) {
  return std::max(minimum, o.strokeWidth * size.width());
}

QColor argb(quint32 value) { return QColor::fromRgba(value); }

void drawText(QPainter& canvas, const OverlayText& text, QPointF topLeft, quint32 color) {
  canvas.save();
  canvas.setPen(argb(color));
  text.layout->draw(&canvas, topLeft);
  canvas.restore();
}

// A soft shadow under a rounded rectangle, as a card lifted by a few pixels.
void paintShadow(QPainter& canvas, const QRectF& r, double radius) {
  canvas.save();
  canvas.setPen(Qt::NoPen);
  for (int i = 4; i >= 1; --i) {
    QPainterPath path;
    path.addRoundedRect(r.adjusted(-i * 0.8, -i * 0.4, i * 0.8, i * 1.1).translated(0, 1.5),
                        radius + i, radius + i);
    canvas.setBrush(QColor(0, 0, 0, 14));
    canvas.drawPath(path);
  }
  canvas.restore();
}

}  // namespace

bool isTextKind(OverlayKind kind) {
  return kind == OverlayKind::text || kind == OverlayKind::stamp || kind == OverlayKind::note;
}

bool isPointKind(OverlayKind kind) {
  return kind == OverlayKind::ink || kind == OverlayKind::line || kind == OverlayKind::arrow;
}

EdgeRect EdgeRect::spanning(QPointF a, QPointF b) {
  return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
          std::max(a.y(), b.y())};
}

qint64 nextOverlayId() {
  static std::atomic<qint64> counter{1};
  return counter++;
}

void PageOverlay::translate(QPointF delta) {
  rect = rect.translated(delta);
  if (!points.isEmpty()) {
    QList<QPointF> moved;
    moved.reserve(points.size());
    for (const QPointF& p : points) moved.append(p + delta);
    points = moved;
  }
}

namespace {

// Laid-out texts by everything that shapes them. The canvas repaints every overlay on each
// change, and most texts do not change between two frames. One cache per thread, emptied
// when it grows large.
struct LayoutKey {
  QString text;
  QString family;  // the overlay's own, or else the application's at the time
  bool ownFamily;
  double pixelSize;
  double maxWidth;
  double lineHeight;
  int weight;
  bool operator==(const LayoutKey&) const = default;
};

size_t qHash(const LayoutKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.text, k.family, k.ownFamily, k.pixelSize, k.maxWidth, k.lineHeight, k.weight);
}

QHash<LayoutKey, OverlayText>& layoutCache() {
  thread_local QHash<LayoutKey, OverlayText> cache;
  return cache;
}

OverlayText layoutUncached(const PageOverlay& o, QSizeF size);

}  // namespace

OverlayText layoutOverlayText(const PageOverlay& o, QSizeF size) {
  const double W = size.width();
  const double maxWidth =
      std::max(1.0, o.boxWidth > 0 ? o.boxWidth * W : (1 - o.rect.left) * W - 2 - 0.024 * W);
  // Keyed by the application's family too: once it changes, the texts without a family of
  // their own are laid out in the new one (by every thread, each with its own cache).
  const LayoutKey key{o.text, o.fontFamily ? *o.fontFamily : QGuiApplication::font().family(), o.fontFamily.has_value(),
                      o.fontSize * size.height(), maxWidth,
                      o.lineHeight, o.kind == OverlayKind::stamp ? 800 : (o.bold ? 700 : 400)};
  QHash<LayoutKey, OverlayText>& cache = layoutCache();
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  if (cache.size() > 2000) cache.clear();
  OverlayText made = layoutUncached(o, size);
  cache.insert(key, made);
  return made;
}

namespace {

OverlayText layoutUncached(const PageOverlay& o, QSizeF size) {
  const double W = size.width();
  const double H = size.height();
  const double pixelSize = o.fontSize * H;
  const double maxWidth =
      std::max(1.0, o.boxWidth > 0 ? o.boxWidth * W : (1 - o.rect.left) * W - 2 - 0.024 * W);

  OverlayText out;
  out.maxWidth = maxWidth;
  QString text = o.text;
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  out.layout = std::make_shared<QTextLayout>(text, overlayFont(o, pixelSize), referenceDevice());
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(Qt::LeftToRight);
  out.layout->setTextOption(option);
  out.layout->setCacheEnabled(true);

  const double advance = o.lineHeight * pixelSize;
  double y = 0;
  double natural = 0;
  out.layout->beginLayout();
  for (;;) {
    QTextLine line = out.layout->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(maxWidth);
    // The line's extra height is shared above and below its glyphs.
    const double glyphs = line.ascent() + line.descent();
    line.setPosition(QPointF(0, y + (advance - glyphs) / 2));
    line.setLeadingIncluded(false);
    y += advance;
    natural = std::max(natural, line.naturalTextWidth());
  }
  out.layout->endLayout();
  // The natural one-line width: each written line unwrapped.
  double oneLine = 0;
  const QFontMetricsF metrics(out.layout->font(), referenceDevice());
  for (const QString& part : text.split(QChar::LineSeparator))
    oneLine = std::max(oneLine, metrics.horizontalAdvance(part));
  out.width = std::min(maxWidth, std::max(natural, oneLine));
  out.height = y;
  return out;
}

}  // namespace

QRectF overlayBounds(const PageOverlay& o, QSizeF size) {
  const double W = size.width();
  const double H = size.height();
  if (isTextKind(o.kind)) {
    const double pad = o.kind == OverlayKind::text ? 0 : 0.012 * W;
    const OverlayText text = layoutOverlayText(o, size);
    const double left = o.rect.left * W;
    const double top = o.rect.top * H;
    return QRectF(QPointF(left, top),
                  QPointF(left + text.width + 2 * pad, top + text.height + 2 * pad));
  }
  if (isPointKind(o.kind)) {
    if (o.points.isEmpty()) return QRectF();
    double x0 = o.points.first().x(), x1 = x0, y0 = o.points.first().y(), y1 = y0;
    for (const QPointF& p : o.points) {
      x0 = std::min(x0, p.x());
      x1 = std::max(x1, p.x());
      y0 = std::min(y0, p.y());
      y1 = std::max(y1, p.y());
    }
    const double grow = 2 * o.strokeWidth * W;
    return QRectF(QPointF(x0 * W - grow, y0 * H - grow), QPointF(x1 * W + grow, y1 * H + grow));
  }
  return QRectF(QPointF(o.rect.left * W, o.rect.top * H), QPointF(o.rect.right * W, o.rect.bottom * H));
}

namespace {

// How far past its bounds an overlay may paint, in pixels: half its pen and the
// antialiased edge, round caps, arrow heads, the note's shadow, glyphs reaching out of
// their lines. Bands that it cannot reach leave it out.
double paintReach(const PageOverlay& o, QSizeF size) {
  const double W = size.width();
  const double pen = std::max(1.0, o.strokeWidth * W);
  const double glyphs = 0.5 * o.fontSize * size.height();
  switch (o.kind) {
    case OverlayKind::text: return 2 + glyphs;
    case OverlayKind::stamp: return 2 + std::max(2.0, 0.004 * W) + glyphs;
    case OverlayKind::note: return 8 + glyphs;
    case OverlayKind::arrow: return 8 + 5.5 * pen;
    case OverlayKind::ink:
    case OverlayKind::line:
    case OverlayKind::rect:
    case OverlayKind::ellipse: return 2 + pen;
    case OverlayKind::underline:
    case OverlayKind::strikeout: return 2 + std::max(1.5, o.strokeWidth * W);
    case OverlayKind::highlight:
    case OverlayKind::image:
    case OverlayKind::redact: return 2;
  }
  return 16 + 6 * pen + glyphs;
}

}  // namespace

QRect overlayReach(const PageOverlay& o, QSizeF size, double ratio) {
  const QRectF bounds = overlayBounds(o, size);
  const double reach = paintReach(o, size);
  const QRectF device(QPointF((bounds.left() - reach) * ratio, (bounds.top() - reach) * ratio),
                      QPointF((bounds.right() + reach) * ratio, (bounds.bottom() + reach) * ratio));
  // Whole pixels, one more on each side for the rounding of the edges.
  return QRect(QPoint(int(std::floor(device.left())) - 1, int(std::floor(device.top())) - 1),
               QPoint(int(std::ceil(device.right())), int(std::ceil(device.bottom()))));
}

namespace {

// Paints the overlays; with `area` set (in device pixels of the painter's device), those
// that cannot reach it are left out.
void paintOverlaysIn(QPainter& canvas, QSizeF size, const QList<PageOverlay>& overlays,
                     const QRegion* area, double ratio) {
  const double W = size.width();
  const double H = size.height();
  canvas.save();
  canvas.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                        QPainter::SmoothPixmapTransform);
  for (const PageOverlay& o : overlays) {
    if (area && !area->intersects(overlayReach(o, size, ratio))) continue;
    canvas.save();
    const QColor colour = argb(o.color);
    switch (o.kind) {
      case OverlayKind::text: {
        if (o.text.isEmpty()) break;
        const OverlayText text = layoutOverlayText(o, size);
        drawText(canvas, text, QPointF(o.rect.left * W, o.rect.top * H), o.color);
        break;
      }
      case OverlayKind::highlight: {
        QColor fill = colour;
        fill.setAlphaF(0.55 * colour.alphaF());
        canvas.setCompositionMode(QPainter::CompositionMode_Multiply);
        canvas.fillRect(overlayBounds(o, size), fill);
        break;
      }
      case OverlayKind::rect:
      case OverlayKind::ellipse: {
        const QRectF r = overlayBounds(o, size);
        if (o.filled) {
          canvas.setPen(Qt::NoPen);
          canvas.setBrush(colour);
        } else {
          canvas.setPen(QPen(colour, strokePixels(o, size, 1), Qt::SolidLine, Qt::SquareCap,
                             Qt::MiterJoin));
          canvas.setBrush(Qt::NoBrush);
        }
        if (o.kind == OverlayKind::rect) canvas.drawRect(r);
        else canvas.drawEllipse(r);
        break;
      }
      case OverlayKind::ink: {
        if (o.points.isEmpty()) break;
        const double w = strokePixels(o, size, 1);
        if (o.points.size() == 1) {
          canvas.setPen(Qt::NoPen);
          canvas.setBrush(colour);
          const QPointF c(o.points.first().x() * W, o.points.first().y() * H);
          canvas.drawEllipse(c, w / 2, w / 2);
          break;
        }
        QPainterPath path(QPointF(o.points.first().x() * W, o.points.first().y() * H));
        for (qsizetype i = 1; i < o.points.size(); ++i)
          path.lineTo(o.points[i].x() * W, o.points[i].y() * H);
        canvas.setPen(QPen(colour, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawPath(path);
        break;
      }
      case OverlayKind::image: {
        if (o.image.isNull()) break;
        canvas.drawImage(overlayBounds(o, size), o.image);
        break;
      }
      case OverlayKind::redact:
        canvas.fillRect(overlayBounds(o, size), QColor(0, 0, 0));
        break;
      case OverlayKind::line:
      case OverlayKind::arrow: {
        if (o.points.size() < 2) break;
        const double w = strokePixels(o, size, 1);
        const QPointF a(o.points.first().x() * W, o.points.first().y() * H);
        const QPointF b(o.points.last().x() * W, o.points.last().y() * H);
        canvas.setPen(QPen(colour, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        canvas.drawLine(a, b);
        if (o.kind == OverlayKind::arrow) {
          const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
          const double length = 4.5 * w + 6;
          for (double turn : {kArrowHeadAngle, -kArrowHeadAngle}) {
            canvas.drawLine(b, b + QPointF(std::cos(angle + turn), std::sin(angle + turn)) * length);
          }
        }
        break;
      }
      case OverlayKind::underline:
      case OverlayKind::strikeout: {
        const QRectF r = overlayBounds(o, size);
        const double y = o.kind == OverlayKind::underline ? r.bottom() : r.center().y();
        canvas.setPen(QPen(colour, strokePixels(o, size, 1.5), Qt::SolidLine, Qt::RoundCap));
        canvas.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        break;
      }
      case OverlayKind::stamp:
      case OverlayKind::note: {
        if (o.text.isEmpty()) break;
        const QRectF r = overlayBounds(o, size);
        const double radius = o.kind == OverlayKind::stamp ? 6 : 4;
        QPainterPath shape;
        shape.addRoundedRect(r, radius, radius);
        if (o.kind == OverlayKind::note) {
          paintShadow(canvas, r, radius);
          canvas.fillPath(shape, QColor::fromRgba(0xFFFFF1A8));
          canvas.setPen(QPen(QColor::fromRgba(0xFFE0C240), 1));
          canvas.setBrush(Qt::NoBrush);
          canvas.drawPath(shape);
        } else {
          canvas.setPen(QPen(colour, std::max(2.0, 0.004 * W)));
          canvas.setBrush(Qt::NoBrush);
          canvas.drawPath(shape);
        }
        const OverlayText text = layoutOverlayText(o, size);
        drawText(canvas, text, QPointF(r.left() + 0.012 * W, r.top() + 0.012 * W), o.color);
        break;
      }
    }
    canvas.restore();
  }
  canvas.restore();
}

}  // namespace

void paintOverlays(QPainter& canvas, QSizeF size, const QList<PageOverlay>& overlays) {
  paintOverlaysIn(canvas, size, overlays, nullptr, 1);
}

namespace {

// The threads that paint the lower bands while the caller paints the first. They stay
// alive, so the text layouts each one keeps are there for the next frame.
QThreadPool& bandPool() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
    p->setExpiryTimeout(-1);
    return p;
  }();
  return *pool;
}

}  // namespace

int bandCount(const QImage& image) {
  const QImage::Format format = image.format();
  const bool bandable = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                        format == QImage::Format_ARGB32_Premultiplied;
  // Fewer than 64 rows a band is not worth another thread.
  return bandable ? std::max(1, std::min(bandPool().maxThreadCount() + 1, image.height() / 64)) : 1;
}

void forEachBand(int rows, int bands, const std::function<void(int top, int bottom)>& band) {
  auto run = [&](int i) { band(int(qint64(rows) * i / bands), int(qint64(rows) * (i + 1) / bands)); };
  // The other bands are waited for on every path: they write into the caller's images.
  struct WaitForAll {
    QList<QFuture<void>> bands;
    ~WaitForAll() {
      for (QFuture<void>& f : bands) f.waitForFinished();
    }
  } lower;
  for (int i = 1; i < bands; ++i) lower.bands.append(QtConcurrent::run(&bandPool(), run, i));
  run(0);
}

void paintOverlays(QImage& image, QSizeF size, const QList<PageOverlay>& overlays) {
  if (image.isNull() || overlays.isEmpty()) return;
  // A handful of overlays is not worth another thread.
  const int bands = overlays.size() < 8 ? 1 : bandCount(image);
  if (bands <= 1) {
    QPainter canvas(&image);
    paintOverlays(canvas, size, overlays);
    return;
  }
  uchar* bits = image.bits();  // the one detach, before any thread writes
  const qsizetype stride = image.bytesPerLine();
  const int width = image.width();
  const QImage::Format format = image.format();
  const double ratio = image.devicePixelRatio();
  forEachBand(image.height(), bands, [&](int top, int bottom) {
    // Each band's painter covers the whole image, clipped to the band's rows: the shapes
    // are rasterized at the same device positions as by one painter, so every pixel comes
    // out the same (moving the origin instead makes Qt round some edges differently).
    // The clip is set in whole device rows, so no row belongs to two bands.
    QImage whole(bits, width, image.height(), stride, format);
    whole.setDevicePixelRatio(ratio);
    paintOverlays(whole, size, overlays, QRegion(0, top, width, bottom - top));
  });
}

void paintOverlays(QImage& image, QSizeF size, const QList<PageOverlay>& overlays, const QRegion& area) {
  if (image.isNull() || area.isEmpty()) return;
  const double ratio = image.devicePixelRatio();
  // Clipped in device pixels before the scale.
  QImage device(image.bits(), image.width(), image.height(), image.bytesPerLine(), image.format());
  QPainter canvas(&device);
  if (area.rectCount() == 1) canvas.setClipRect(area.boundingRect());
  else canvas.setClipRegion(area);
  canvas.scale(ratio, ratio);
  paintOverlaysIn(canvas, size, overlays, &area, ratio);
}

QFuture<QByteArray> compositePageToJpeg(const pdf::RenderedPage& page,
                                        const QList<PageOverlay>& overlays, int quality) {
  return pdf::compositeWithPainter(
      page,
      [overlays](QPainter& canvas, QSizeF size) { paintOverlays(canvas, size, overlays); },
      quality);
}

}  // namespace zarn::editor
