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
  std::optional<QByteArray> image;  // JPEG (quality 80) of the marked page, when ratio > 0.0005
};

// A page counts as changed, and gets its marked picture, above this share of pixels.
inline constexpr double kDifferenceImageRatio = 0.0005;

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

// markDifferences, the ratio and, above the threshold, the marked page as JPEG.
DiffOutput diffPages(const DiffInput& input);

}  // namespace zarn::pdf
