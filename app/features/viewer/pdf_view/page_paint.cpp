// Drawing the view's pages, their shadows and images.
#include "features/viewer/pdf_view/page_paint.h"

#include "core/widgets/paint_utils.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

// Kept strip sets; pages of a document have few sizes, and zooming makes new ones.
constexpr int kMaxShadowSizes = 16;

// A strip of the shadow of the page rectangle `page`, covering `area` (logical pixels).
QImage shadowStrip(const QRect& page, const QRect& area, qreal dpr) {
  if (area.isEmpty()) return {};
  const QSize device(static_cast<int>(std::ceil(area.width() * dpr)), static_cast<int>(std::ceil(area.height() * dpr)));
  QImage strip(device, QImage::Format_ARGB32_Premultiplied);
  strip.setDevicePixelRatio(dpr);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.translate(-area.topLeft());
  paintInBands(p, area, dpr, [&] { paintPageShadow(p, page); });
  return strip;
}

}  // namespace

void paintPageShadow(QPainter& p, const QRectF& page) {
  const QRectF base = page.translated(2, 2);
  constexpr int kLayers = 4;
  const double alphaEach = 1.0 - std::pow(1.0 - 0.54, 1.0 / kLayers);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < kLayers; ++i) {
    const double grow = 2.0 + 4.0 * (i + 0.5) / kLayers - 2.0;  // spread ± half the blur
    p.setBrush(QColor(0, 0, 0, static_cast<int>(std::lround(255 * alphaEach))));
    p.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), grow, grow);
  }
}

PageShadowCache::Strips PageShadowCache::makeStrips(const QSize& size, qreal dpr) {
  const QRect page(QPoint(0, 0), size);
  const int r = kPageShadowReach;
  Strips s;
  s.top = shadowStrip(page, QRect(-r, -r, size.width() + 2 * r, r), dpr);
  s.bottom = shadowStrip(page, QRect(-r, size.height(), size.width() + 2 * r, r), dpr);
  s.left = shadowStrip(page, QRect(-r, 0, r, size.height()), dpr);
  s.right = shadowStrip(page, QRect(size.width(), 0, r, size.height()), dpr);
  return s;
}

void PageShadowCache::paint(QPainter& painter, const QRect& page, qreal dpr) {
  if (page.isEmpty()) return;
  const Key key{page.size(), dpr};
  auto it = strips_.find(key);
  if (it == strips_.end()) {
    if (strips_.size() >= kMaxShadowSizes) strips_.clear();
    it = strips_.insert(key, makeStrips(page.size(), dpr));
  }
  const int r = kPageShadowReach;
  const QPoint at = page.topLeft();
  painter.drawImage(at + QPoint(-r, -r), it->top);
  painter.drawImage(at + QPoint(-r, page.height()), it->bottom);
  painter.drawImage(at + QPoint(-r, 0), it->left);
  painter.drawImage(at + QPoint(page.width(), 0), it->right);
}

void drawPageImage(QPainter& painter, const QRect& page, const QImage& image) {
  if (page.isEmpty() || image.isNull()) return;
  const qreal dpr = image.devicePixelRatio();
  const QSizeF shownDevice = QSizeF(page.size()) * dpr;
  // The page's rectangle is widened to whole pixels on both sides, so an image drawn for
  // the page's exact size may be up to two pixels smaller.
  const bool atShownSize = std::abs(image.width() - shownDevice.width()) <= 2.0 * dpr + 0.5 &&
                           std::abs(image.height() - shownDevice.height()) <= 2.0 * dpr + 0.5;
  if (!atShownSize) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintInBands(painter, page, dpr, [&] { painter.drawImage(QRectF(page), image); });
    painter.restore();
    return;
  }
  const int w = std::min(image.width(), static_cast<int>(std::floor(shownDevice.width())));
  const int h = std::min(image.height(), static_cast<int>(std::floor(shownDevice.height())));
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (w == image.width() && h == image.height()) {
    painter.drawImage(QPointF(page.topLeft()), image);
  } else {
    painter.drawImage(QPointF(page.topLeft()), image, QRectF(0, 0, w, h));
  }
  // What rounding left uncovered: the page is white there.
  const qreal right = page.left() + w / dpr, bottom = page.top() + h / dpr;
  const QRectF whole(page);
  if (right < whole.right()) painter.fillRect(QRectF(right, whole.top(), whole.right() - right, whole.height()), Qt::white);
  if (bottom < whole.bottom()) painter.fillRect(QRectF(whole.left(), bottom, right - whole.left(), whole.bottom() - bottom), Qt::white);
  painter.restore();
}

}  // namespace zarn
