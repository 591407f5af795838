/*
 * Compares two rendered pages pixel by pixel and redraws the first one faded, with differing
 * pixels in red. One loop yields both the picture and the count of changed pixels. The page
 * comparison turns that count into a ratio and encodes the picture only when the change is large
 * enough, while the last function encodes it regardless.
 */
#include "features/pdf_tools/domain/render/pixel_diff.h"

#include "features/pdf_tools/domain/render/image_encoding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zarn::pdf {

namespace {

// RGB32 shares ARGB32's layout of one QRgb per pixel, so it passes through unconverted; the
// marking loop casts scan lines to QRgb and relies on this. A null image stays null.
QImage asArgb32(const QImage& image) {
  if (image.isNull() || image.format() == QImage::Format_ARGB32 ||
      image.format() == QImage::Format_RGB32)
    return image;
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

MarkedPage markDifferences(const QImage& firstImage, const QImage& secondImage) {
  MarkedPage result;
  const QImage a = asArgb32(firstImage);
  const QImage b = asArgb32(secondImage);
  const int w = a.width();
  const int h = a.height();
  if (a.isNull() || w <= 0 || h <= 0) return result;
  result.image = QImage(w, h, QImage::Format_RGB888);
  if (result.image.isNull()) return result;

  // Column of the second page sampled for each column of the first (nearest neighbour).
  const bool hasB = !b.isNull() && b.width() > 0 && b.height() > 0;
  // With 100 columns against 50, column 99 samples 99 * 50 / 100 = 49. Since x stays below w, the
  // index stays below the second page's width.
  std::vector<int> columnB(static_cast<size_t>(w));
  if (hasB)
    for (int x = 0; x < w; ++x)
      columnB[size_t(x)] = static_cast<int>(static_cast<long long>(x) * b.width() / w);

  // The faded grey of each luminance.
  uchar faded[256];
  // Black becomes 255 - 115 = 140 and white stays 255, so unchanged content remains legible but
  // pale.
  for (int l = 0; l < 256; ++l)
    faded[l] = static_cast<uchar>(255 - static_cast<int>(std::round((255 - l) * 0.45)));

  long long changed = 0;
  for (int y = 0; y < h; ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* rowB = hasB ? reinterpret_cast<const QRgb*>(
                                  b.constScanLine(static_cast<int>(static_cast<long long>(y) * b.height() / h)))
                            : nullptr;
    uchar* out = result.image.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const QRgb pa = rowA[x];
      const int rA = qRed(pa), gA = qGreen(pa), bA = qBlue(pa);
      bool isChanged = true;
      if (rowB) {
        const QRgb pb = rowB[columnB[size_t(x)]];
        const int d = std::abs(rA - qRed(pb)) + std::abs(gA - qGreen(pb)) + std::abs(bA - qBlue(pb));
        // The limit itself still passes as unchanged: 30 off in each channel sums to 90 and is
        // ignored, 91 is marked.
        isChanged = d > kChangedPixelDistance;
      }
      uchar* o = out + x * 3;
      if (isChanged) {
        ++changed;
        o[0] = 229;
        o[1] = 32;
        o[2] = 42;
      } else {
        const int l = static_cast<int>(std::round(0.3 * rA + 0.59 * gA + 0.11 * bA));
        o[0] = o[1] = o[2] = faded[std::clamp(l, 0, 255)];
      }
    }
  }
  result.changedPixels = changed;
  return result;
}

// Three changed pixels pass by ratio only on a picture of fewer than 6000 pixels; from four on,
// the count decides alone.
bool isVisibleChange(long long changedPixels, double ratio) {
  return ratio > kDifferenceImageRatio || changedPixels >= kMinChangedPixels;
}

DiffOutput diffPages(const DiffInput& input) {
  DiffOutput out;
  const MarkedPage marked = markDifferences(input.first, input.second);
  // A null first page has no pixels, so the divisor falls back to 1 and the ratio is 0.
  const long long all = static_cast<long long>(input.first.width()) * input.first.height();
  out.changedPixels = marked.changedPixels;
  out.ratio = static_cast<double>(marked.changedPixels) / static_cast<double>(std::max(1LL, all));
  if (isVisibleChange(out.changedPixels, out.ratio) && !marked.image.isNull())
    out.image = encodeJpeg(marked.image, 80);
  return out;
}

QByteArray markedPicture(const QImage& first, const QImage& second) {
  const MarkedPage marked = markDifferences(first, second);
  return marked.image.isNull() ? QByteArray() : encodeJpeg(marked.image, 80);
}

}  // namespace zarn::pdf
