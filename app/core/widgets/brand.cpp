/*
 * Paints pictures from the app's resources in boxes of fixed height. The base class loads its
 * image once, on construction, and scales it at each paint, while the logo and word mark only
 * choose a path, a box and an accessible name. The word mark's picture is also read before the
 * base is built, because the box's width follows from its proportions.
 */
#include "core/widgets/brand.h"

#include <QPainter>

#include "core/widgets/app_assets.h"

namespace zarn {
namespace {
QImage loadAsset(const QString& path) {
  ensureAppAssets();
  return QImage(path);
}
}  // namespace

AssetPicture::AssetPicture(const QString& resourcePath, QSize size, QWidget* parent)
    : QWidget(parent), image_(loadAsset(resourcePath)), size_(size) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Fixed height; the width may shrink, the picture then fits the narrower box.
  setFixedHeight(size_.height());
  setMinimumWidth(0);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void AssetPicture::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  // Fit inside the box, keeping the picture's shape.
  const QSizeF s = QSizeF(image_.size()).scaled(QSizeF(size_), Qt::KeepAspectRatio);
  // Refits only when the layout grants less than the box's width: a 300 x 100 picture in a 90 x 30
  // box draws at 90 x 30, but at width 60 it becomes 60 x 20, placed 5 down.
  const QSizeF fit = s.width() > width() ? s.scaled(QSizeF(width(), height()), Qt::KeepAspectRatio) : s;
  const QRectF r(0, (height() - fit.height()) / 2, fit.width(), fit.height());
  p.drawImage(r, image_);
}

ZarnLogo::ZarnLogo(int size, QWidget* parent)
    : AssetPicture(QStringLiteral(":/assets/images/logo.png"), QSize(size, size), parent) {
  setFixedSize(size, size);
  setAccessibleName(QStringLiteral("Zarn"));
}

namespace {
QSize wordmarkSize(int height) {
  ensureAppAssets();
  const QImage img(QStringLiteral(":/assets/images/wordmark.png"));
  // Avoids dividing by zero and still reserves room, assuming 3:1. A 400 x 100 picture at height
  // 20 gives 80 x 20.
  if (img.isNull() || img.height() == 0) return QSize(height * 3, height);
  return QSize(qRound(double(img.width()) * height / img.height()), height);
}
}  // namespace

ZarnWordmark::ZarnWordmark(int height, QWidget* parent)
    : AssetPicture(QStringLiteral(":/assets/images/wordmark.png"), wordmarkSize(height), parent) {
  setAccessibleName(QStringLiteral("Zarn"));
}

}  // namespace zarn
