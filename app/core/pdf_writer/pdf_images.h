#pragma once
// Reading what an image XObject needs from encoded pictures.
#include "core/pdf_writer/pdf_objects.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace zarn::writer {

// What the frame header (SOF marker) of a JPEG says.
struct JpegInfo {
  int width = 0;
  int height = 0;
  int components = 0;        // 1 grey, 3 colour, 4 CMYK
  int bitsPerComponent = 0;  // the sample precision
  bool adobe = false;        // an Adobe APP14 segment is present (CMYK is then stored inverted)
};

// The JPEG's frame header, or nothing when the bytes are not a JPEG with a readable
// frame header.
std::optional<JpegInfo> readJpegInfo(const QByteArray& bytes);

// The dictionary of an image XObject that holds the JPEG unchanged (/DCTDecode).
PdfDict jpegImageDictionary(const JpegInfo& jpeg);

// The pieces of an image XObject built from decoded pixels: samples in DeviceGray
// or DeviceRGB, and a DeviceGray soft mask when any pixel is not opaque.
struct RasterSamples {
  int width = 0;
  int height = 0;
  bool gray = false;
  QByteArray samples;  // 8 bits per component, rows top to bottom, no padding
  QByteArray alpha;    // empty when every pixel is opaque
};

RasterSamples rasterSamples(const QImage& image);

}  // namespace zarn::writer
