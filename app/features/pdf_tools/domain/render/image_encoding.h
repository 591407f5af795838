#pragma once
// Encoding rendered pixels to picture files. These run on short-lived background workers:
// every argument is a copy and nothing is shared with the caller.
#include "features/pdf_tools/domain/render/render_records.h"

#include <QByteArray>
#include <QImage>

namespace zarn::pdf {

// One rendered page to encode as a picture file.
struct EncodeArgs {
  QImage pixels;  // the rendered page, opaque (QImage::Format_RGB888 or Format_ARGB32)
  PageImageFormat format = PageImageFormat::png;
  int jpgQuality = 90;
};

// An RGB PNG without alpha (see png_encoding.h), or JPEG at the quality (kept within
// 1..100); empty when the codec fails. The pixels are let go of as soon as the encoder
// is done with them.
QByteArray encodeBgra(EncodeArgs args);

// JPEG of an image at a quality (kept within 1..100); empty when the codec fails.
QByteArray encodeJpeg(const QImage& image, int quality);

// Wraps BGRA bytes as an image without copying them; the bytes must outlive the image.
// Null when the bytes are fewer than width x height x 4.
QImage bgraImage(const QByteArray& bgra, int width, int height);

}  // namespace zarn::pdf
