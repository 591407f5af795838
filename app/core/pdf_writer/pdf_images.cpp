/*
 * Gathers what is needed to put a picture in a PDF, by two separate paths. A JPEG is not decoded:
 * readJpegInfo walks its segments up to the frame header, and jpegImageDictionary turns the result
 * into the dictionary for the unchanged bytes. A QImage goes through rasterSamples, which converts
 * it to tightly packed grey or RGB bytes and moves any alpha into a plane of its own.
 */
#include "core/pdf_writer/pdf_images.h"

#include <cstring>

namespace zarn::writer {

namespace {

int u8(const QByteArray& b, qsizetype i) { return static_cast<unsigned char>(b.at(i)); }
// Big-endian, as JPEG stores its numbers. The caller must make sure that i + 1 is inside the
// array.
int u16(const QByteArray& b, qsizetype i) { return (u8(b, i) << 8) | u8(b, i + 1); }

bool isFrameMarker(int m) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

}  // namespace

std::optional<JpegInfo> readJpegInfo(const QByteArray& bytes) {
  const qsizetype n = bytes.size();
  if (n < 4 || u8(bytes, 0) != 0xFF || u8(bytes, 1) != 0xD8) return std::nullopt;
  JpegInfo info;
  qsizetype i = 2;
  while (i + 1 < n) {
    if (u8(bytes, i) != 0xFF) return std::nullopt;
    int marker = u8(bytes, i + 1);
    if (marker == 0xFF) {  // fill byte
      // Moves by one byte only, so that the last 0xFF of a run is still read as the start of the
      // marker.
      ++i;
      continue;
    }
    i += 2;
    // Markers without a length.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before the scan
    if (i + 2 > n) return std::nullopt;
    const int length = u16(bytes, i);
    // The length counts its own two bytes, so a value below 2 is malformed. The second test keeps
    // the reads below inside the array.
    if (length < 2 || i + length > n) return std::nullopt;
    // The segment counts only when it comes before the frame header, where the walk ends. Seven is
    // the two length bytes plus the five letters.
    if (marker == 0xEE && length >= 7 && bytes.mid(i + 2, 5) == "Adobe") info.adobe = true;
    if (isFrameMarker(marker)) {
      // Eight bytes reach the last field read, the component count at offset 7.
      if (length < 8) return std::nullopt;
      info.bitsPerComponent = u8(bytes, i + 2);
      info.height = u16(bytes, i + 3);
      info.width = u16(bytes, i + 5);
      info.components = u8(bytes, i + 7);
      if (info.width <= 0 || info.height <= 0) return std::nullopt;
      if (info.components != 1 && info.components != 3 && info.components != 4) return std::nullopt;
      return info;
    }
    i += length;
  }
  return std::nullopt;
}

PdfDict jpegImageDictionary(const JpegInfo& jpeg) {
  PdfDict d;
  d.set("Type", name("XObject"));
  d.set("Subtype", name("Image"));
  d.set("Width", jpeg.width);
  d.set("Height", jpeg.height);
  d.set("ColorSpace", name(jpeg.components == 1   ? "DeviceGray"
                           : jpeg.components == 3 ? "DeviceRGB"
                                                  : "DeviceCMYK"));
  d.set("BitsPerComponent", 8);
  // Adobe's CMYK JPEGs store inverted samples.
  if (jpeg.components == 4 && jpeg.adobe) d.set("Decode", PdfArray{1, 0, 1, 0, 1, 0, 1, 0});
  d.set("Filter", name("DCTDecode"));
  return d;
}

RasterSamples rasterSamples(const QImage& source) {
  RasterSamples out;
  out.width = source.width();
  out.height = source.height();
  const bool hasAlpha = source.hasAlphaChannel();
  const bool gray = !hasAlpha && (source.format() == QImage::Format_Grayscale8 ||
                                  source.format() == QImage::Format_Grayscale16 ||
                                  source.format() == QImage::Format_Mono ||
                                  source.format() == QImage::Format_MonoLSB ||
                                  (source.format() == QImage::Format_Indexed8 && source.isGrayscale()));
  out.gray = gray;
  const int w = out.width;
  const int h = out.height;
  if (gray) {
    const QImage img = source.convertToFormat(QImage::Format_Grayscale8);
    out.samples.resize(qsizetype(w) * h);
    char* dst = out.samples.data();
    // QImage aligns the rows it allocates to four bytes, so rows are copied one by one: a grey
    // image 5 wide has 8-byte rows, of which 5 bytes are kept.
    for (int y = 0; y < h; ++y) {
      memcpy(dst + qsizetype(y) * w, img.constScanLine(y), size_t(w));
    }
    return out;
  }
  // Straight (not premultiplied) colour, so the soft mask does the blending.
  const QImage img = source.convertToFormat(hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  out.samples.resize(qsizetype(w) * h * 3);
  char* dst = out.samples.data();
  if (!hasAlpha) {
    for (int y = 0; y < h; ++y) memcpy(dst + qsizetype(y) * w * 3, img.constScanLine(y), size_t(w) * 3);
    return out;
  }
  QByteArray alpha(qsizetype(w) * h, Qt::Uninitialized);
  char* a = alpha.data();
  bool opaque = true;
  for (int y = 0; y < h; ++y) {
    const uchar* src = img.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      *dst++ = char(src[0]);
      *dst++ = char(src[1]);
      *dst++ = char(src[2]);
      *a++ = char(src[3]);
      if (src[3] != 255) opaque = false;
      src += 4;
    }
  }
  // An alpha channel whose values are all 255 is dropped here.
  if (!opaque) out.alpha = alpha;
  return out;
}

}  // namespace zarn::writer
