/*
 * Turns the bytes of one photo into a JPEG page: decode, shrink, turn, filter, encode. The filter
 * maps grey values through a 256-entry table, and black and white adds a threshold taken from the
 * page's own mean. A page that cannot be decoded or encoded gives nothing.
 */
#include "features/scan/scan_filters.h"

#include "features/converter/domain/image_codec.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace zarn {
namespace {

constexpr int kScanMaxSide = 2200;

int grey(QRgb c) { return int(std::lround(0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c))); }

// Stretches a value around the middle grey and clips it. With brightness 1.0 and contrast 1.4, 200
// becomes 229 and 30 becomes 0.
int curve(int v, double brightness, double contrast) {
  const double x = v / 255.0 * brightness;
  return int(std::lround(std::clamp((x - 0.5) * contrast + 0.5, 0.0, 1.0) * 255));
}

}  // namespace

QImage& threshold(QImage& image) {
  if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const qint64 count = qint64(image.width()) * image.height();
  double sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) sum += qRed(row[x]);
  }
  const double mean = count > 0 ? sum / double(count) : 128.0;
  // The limit follows the page's exposure: a mean of 200 puts it near 164, so 170 turns white and
  // 160 black. A page of one even tone turns wholly white.
  const double t = 0.82 * mean;
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int a = qAlpha(row[x]);
      row[x] = qRed(row[x]) >= t ? qRgba(255, 255, 255, a) : qRgba(0, 0, 0, a);
    }
  }
  return image;
}

QImage applyScanFilter(const QImage& page, ScanFilter filter) {
  if (filter == ScanFilter::color) return page;
  QImage out = page.convertToFormat(page.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const bool bw = filter == ScanFilter::blackWhite;
  int table[256];
  for (int v = 0; v < 256; ++v) table[v] = bw ? curve(v, 1.0, 1.4) : curve(v, 1.05, 1.25);
  for (int y = 0; y < out.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int g = table[std::clamp(grey(row[x]), 0, 255)];
      row[x] = qRgba(g, g, g, qAlpha(row[x]));
    }
  }
  // Red alone can stand for brightness here, because the loop above made the three channels equal.
  if (bw) threshold(out);
  return out;
}

std::optional<QByteArray> prepareScanPage(const ScanRequest& request) {
  auto decoded = images::decodeUpright(request.bytes, kScanMaxSide);
  if (!decoded) return std::nullopt;
  QImage page = std::move(decoded->image);
  const int longer = std::max(page.width(), page.height());
  // 4000 x 3000 becomes 2200 x 1650.
  if (longer > kScanMaxSide) {
    page = page.width() >= page.height()
               ? page.scaledToWidth(kScanMaxSide, Qt::SmoothTransformation)
               : page.scaledToHeight(kScanMaxSide, Qt::SmoothTransformation);
  }
  // The mask also handles negative turns: -1 gives 3.
  const int turns = request.quarterTurns & 3;
  if (turns != 0) page = page.transformed(QTransform().rotate(90.0 * turns));
  page = applyScanFilter(page, request.filter);
  QByteArray jpeg = images::encodeJpeg(page, 88);
  if (jpeg.isEmpty()) return std::nullopt;
  return jpeg;
}

}  // namespace zarn
