#pragma once
// The pixel comparison of two rendered pages. Runs on a short-lived background worker.
#include <QByteArray>
#include <QImage>

#include <optional>

namespace zarn::pdf {

// Two rendered pages; any 32-bit format of QImage (they are read as ARGB32).
struct DiffInput {
  QImage first;
  QImage second;
};

struct DiffOutput {
  double ratio = 0;                 // changed pixels / max(1, pixels of the first page)
  long long changedPixels = 0;
  std::optional<QByteArray> image;  // JPEG (quality 80) of the marked page, when isVisibleChange
};

// A page counts as changed, and gets its marked picture, above this share of pixels...
inline constexpr double kDifferenceImageRatio = 0.0005;
// ...or from this many changed pixels on: one changed digit of 10-point text at one pixel
// per point changes about 20 pixels, far below the share on a letter-size page.
inline constexpr long long kMinChangedPixels = 4;

// True when the changed pixels alone make the page a changed one.
bool isVisibleChange(long long changedPixels, double ratio);

// A pixel is changed when the summed red, green and blue differences exceed this.
inline constexpr int kChangedPixelDistance = 90;

// The marked page and the count of changed pixels: the second page is resized to the first
// one's size (nearest neighbour) when they differ; changed pixels become (229, 32, 42), the
// others a faded grey of the first page. A missing second page counts as changed everywhere.
struct MarkedPage {
  QImage image;  // RGB888, the first page's size
  long long changedPixels = 0;
};
MarkedPage markDifferences(const QImage& first, const QImage& second);

// markDifferences, the ratio and, for a visible change, the marked page as JPEG.
DiffOutput diffPages(const DiffInput& input);

// The marked page of two pages as JPEG (quality 80), whatever the change.
QByteArray markedPicture(const QImage& first, const QImage& second);

}  // namespace zarn::pdf
