#include "features/pdf_tools/domain/render/png_encoding.h"

#include <QtEndian>

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace zarn::pdf {

namespace {

// One row of the picture as red, green, blue bytes: the picture's own row when it is
// RGB888, else converted into `scratch`.
const uchar* rgbRow(const QImage& image, int y, std::vector<uchar>& scratch) {
  const uchar* line = image.constScanLine(y);
  const int w = image.width();
  switch (image.format()) {
    case QImage::Format_RGB888:
      return line;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: {
      const auto* px = reinterpret_cast<const QRgb*>(line);
      uchar* out = scratch.data();
      for (int x = 0; x < w; ++x, out += 3) {
        out[0] = uchar(qRed(px[x]));
        out[1] = uchar(qGreen(px[x]));
        out[2] = uchar(qBlue(px[x]));
      }
      return scratch.data();
    }
    default:
      break;
  }
  const QImage converted = image.copy(0, y, w, 1).convertToFormat(QImage::Format_RGB888);
  std::memcpy(scratch.data(), converted.constScanLine(0), size_t(w) * 3);
  return scratch.data();
}

// Flat artwork (text, rules, filled shapes) repeats its neighbour's pixel nearly
// everywhere and compresses best unfiltered, where the compressor finds the repeated
// glyphs; a photograph rarely does and gains from "sub". A sample of rows decides.
PngRows chooseRows(const QImage& image, std::vector<uchar>& scratch) {
  const int h = image.height();
  const size_t rowBytes = size_t(image.width()) * 3;
  if (rowBytes <= 3) return PngRows::unfiltered;
  size_t same = 0;
  size_t seen = 0;
  const int step = std::max(1, h / 64);
  for (int y = 0; y < h; y += step) {
    const uchar* row = rgbRow(image, y, scratch);
    for (size_t x = 3; x < rowBytes; ++x) same += row[x] == row[x - 3];
    seen += rowBytes - 3;
  }
  return same * 2 >= seen ? PngRows::unfiltered : PngRows::sub;
}

void appendChunk(QByteArray& png, const char* type, const uchar* data, size_t size) {
  const qsizetype at = png.size();
  png.resize(at + qsizetype(size) + 12);
  uchar* p = reinterpret_cast<uchar*>(png.data()) + at;
  qToBigEndian<quint32>(quint32(size), p);
  std::memcpy(p + 4, type, 4);
  if (size) std::memcpy(p + 8, data, size);
  qToBigEndian<quint32>(quint32(libdeflate_crc32(0, p + 4, size + 4)), p + 8 + size);
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// A compressor per thread and level, kept for the thread's next picture.
libdeflate_compressor* compressorFor(int level) {
  thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> kept[13];
  auto& slot = kept[level];
  if (!slot) slot.reset(libdeflate_alloc_compressor(level));
  return slot.get();
}

}  // namespace

QByteArray encodeOpaquePng(QImage image, PngRows rows, int level) {
  if (image.isNull()) return {};
  const int w = image.width();
  const int h = image.height();
  const size_t rowBytes = size_t(w) * 3;
  std::vector<uchar> scratch(rowBytes);
  if (rows == PngRows::chosen) rows = chooseRows(image, scratch);
  if (level < 0) level = rows == PngRows::sub ? 1 : 2;
  level = std::clamp(level, 0, 12);

  // The filtered rows, each after its filter-type byte.
  std::vector<uchar> filtered(size_t(h) * (rowBytes + 1));
  uchar* out = filtered.data();
  for (int y = 0; y < h; ++y) {
    const uchar* row = rgbRow(image, y, scratch);
    if (rows == PngRows::sub) {
      *out++ = 1;
      std::memcpy(out, row, std::min<size_t>(3, rowBytes));
      for (size_t x = 3; x < rowBytes; ++x) out[x] = uchar(row[x] - row[x - 3]);
    } else {
      *out++ = 0;
      std::memcpy(out, row, rowBytes);
    }
    out += rowBytes;
  }
  // Every thread encodes a page at once: only the filtered rows and the file being made
  // are held while compressing, not the pixels too.
  scratch = {};
  image = QImage();

  libdeflate_compressor* compressor = compressorFor(level);
  if (!compressor) return {};
  uchar header[13];
  qToBigEndian<quint32>(quint32(w), header);
  qToBigEndian<quint32>(quint32(h), header + 4);
  header[8] = 8;   // bits per sample
  header[9] = 2;   // RGB
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering (one filter type per row)
  header[12] = 0;  // not interlaced
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  appendChunk(png, "IHDR", header, sizeof header);
  // The rows are compressed straight into the IDAT chunk, then the chunk is closed: its
  // length before it, its CRC after it.
  const qsizetype at = png.size();
  const size_t bound = libdeflate_zlib_compress_bound(compressor, filtered.size());
  png.resize(at + 8 + qsizetype(bound) + 4 + 12);
  uchar* chunk = reinterpret_cast<uchar*>(png.data()) + at;
  const size_t packedSize = libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(), chunk + 8, bound);
  if (packedSize == 0) return {};
  filtered = {};
  qToBigEndian<quint32>(quint32(packedSize), chunk);
  std::memcpy(chunk + 4, "IDAT", 4);
  qToBigEndian<quint32>(quint32(libdeflate_crc32(0, chunk + 4, packedSize + 4)), chunk + 8 + packedSize);
  png.resize(at + 8 + qsizetype(packedSize) + 4);
  appendChunk(png, "IEND", nullptr, 0);
  png.squeeze();  // the room the compressor did not need goes back
  return png;
}

}  // namespace zarn::pdf
