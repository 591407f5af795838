#pragma once
// Preparing one photographed page for a scanned PDF: made upright, at most 2200 pixels
// on its longer side, turned, filtered, and encoded as JPEG.
#include "features/converter/domain/image_converter.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace zarn {

enum class ScanFilter { color, grayscale, blackWhite };

struct ScanRequest {
  QByteArray bytes;
  ScanFilter filter = ScanFilter::color;
  int quarterTurns = 0;  // clockwise; only the value modulo 4 counts
};

// The page as JPEG at quality 88; nothing when the photo cannot be decoded.
std::optional<QByteArray> prepareScanPage(const ScanRequest& request);

// The filter alone, on a decoded page (for tests and previews).
QImage applyScanFilter(const QImage& page, ScanFilter filter);

// Every pixel whose red value is at least 0.82 of the mean red becomes white, every
// other black; alpha stays. Changes the picture in place and returns it.
QImage& threshold(QImage& image);

}  // namespace zarn
