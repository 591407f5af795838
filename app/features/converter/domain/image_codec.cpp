/*
 * Turns encoded picture bytes into upright 32-bit images, and images back into bytes. Both reading
 * functions set up Qt through one helper and test the header before pixels are decoded. The
 * encoders hand the image to Qt's writer, assemble PNG chunks directly, or map pixels to a colour
 * table and feed giflib. The EXIF functions work on bytes alone: a block is taken from the source,
 * stripped of its orientation, then spliced into the newly encoded file. Decoding and encoding
 * report failure as an empty result, while the two insert functions give back their input
 * unchanged.
 */
#include "features/converter/domain/image_codec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <gif_lib.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace zarn::images {
namespace {

// Qt's own allocation limit (in MB), set a little above our pixel budget so that the
// budget, checked from the header first, is what decides.
constexpr int kReaderAllocationLimitMb = int(kMaxDecodedPixels * 4 / (1024 * 1024)) + 64;

// Shared by readHeader and decodeUpright so that both judge the same bytes alike. In Qt 6 the
// allocation limit is a static setting for the whole process; each call writes the same value, 457
// + 64 = 521 MB.
void prepareReader(QImageReader& reader) {
  reader.setDecideFormatFromContent(true);
  reader.setAllocationLimit(kReaderAllocationLimitMb);
}


// Uses plain ARGB32, not the premultiplied form, so colour channels can be read as they stand.
// Grey and indexed pictures are widened here too.
QImage to32Bit(QImage image) {
  const bool alpha = image.hasAlphaChannel();
  const QImage::Format want = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  if (image.format() != want) image = image.convertToFormat(want);
  return image;
}

// A value of -1 leaves the writer's own default in place. When writing fails, whatever already
// reached the buffer is dropped, so a caller never gets half a file.
QByteArray writeWith(const QImage& image, const char* format, int quality = -1, int compression = -1) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (compression >= 0) writer.setCompression(compression);
  if (!writer.write(image)) return {};
  return out;
}

// --- GIF ------------------------------------------------------------------------

struct Palette {
  std::vector<QRgb> colours;  // opaque RGB values
  bool exact = false;         // every colour of the picture is in the table
};

// The picture's own colours when there are at most `limit`, else nothing.
std::optional<std::vector<QRgb>> exactColours(const QImage& argb, bool skipTransparent, int limit) {
  std::unordered_map<QRgb, int> seen;
  // The list keeps the colours in the order they are first met, which becomes their order in the
  // table; the map just tells whether a colour is new.
  std::vector<QRgb> order;
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      // The threshold of 128 and the forced opaque alpha must match indexPixels, which looks up
      // the same keys. With alpha masked out, one colour at several opacities takes a single
      // entry.
      if (skipTransparent && qAlpha(row[x]) < 128) continue;
      const QRgb c = row[x] | 0xFF000000u;
      if (seen.emplace(c, int(order.size())).second) {
        order.push_back(c);
        // Giving up at the first colour too many keeps this cheap for photographs, which usually
        // pass the limit within a few rows.
        if (int(order.size()) > limit) return std::nullopt;
      }
    }
  }
  return order;
}

// A 6 x 7 x 6 colour cube (252 colours), green given the finest steps.
std::vector<QRgb> cubePalette() {
  std::vector<QRgb> p;
  // Red varies slowest and blue fastest; cubeIndex relies on this order. Red and blue step by 51,
  // green takes 0, 42, 85, 127, 170, 212 and 255.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 7; ++g)
      for (int b = 0; b < 6; ++b) p.push_back(qRgb(r * 255 / 5, g * 255 / 6, b * 255 / 5));
  return p;
}

// Rounds each channel to its nearest level and computes the position in cubePalette without a
// search. For (200, 100, 30) the levels are 4, 2 and 1, so the index is (4 * 7 + 2) * 6 + 1 = 181,
// which holds (204, 85, 51). Channels must lie in 0..255.
int cubeIndex(int r, int g, int b) {
  const int ri = (r * 5 + 127) / 255, gi = (g * 6 + 127) / 255, bi = (b * 5 + 127) / 255;
  return (ri * 7 + gi) * 6 + bi;
}

// Indexes of every pixel; transparent pixels get `transparentIndex`.
std::vector<GifByteType> indexPixels(const QImage& argb, const Palette& palette, int transparentIndex) {
  const int w = argb.width(), h = argb.height();
  std::vector<GifByteType> out(size_t(w) * size_t(h));
  if (palette.exact) {
    std::unordered_map<QRgb, int> index;
    // The lookup below assumes that every pixel not made transparent is in this map; that holds
    // because exactColours walked the same picture with the same test.
    for (size_t i = 0; i < palette.colours.size(); ++i) index[palette.colours[i]] = int(i);
    for (int y = 0; y < h; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < w; ++x) {
        out[size_t(y) * w + x] = (transparentIndex >= 0 && qAlpha(row[x]) < 128)
                                     ? GifByteType(transparentIndex)
                                     : GifByteType(index[row[x] | 0xFF000000u]);
      }
    }
    return out;
  }
  // Floyd-Steinberg onto the cube, errors carried in two rows of ints.
  std::vector<int> cur(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    // After the swap this buffer still holds errors that were already used, so it has to be
    // cleared before it collects those for the row below.
    std::fill(next.begin(), next.end(), 0);
    for (int x = 0; x < w; ++x) {
      // A transparent pixel neither uses the error carried to it nor passes any on, so colour does
      // not bleed across a cut-out area.
      if (transparentIndex >= 0 && qAlpha(row[x]) < 128) {
        out[size_t(y) * w + x] = GifByteType(transparentIndex);
        continue;
      }
      int c[3] = {qRed(row[x]), qGreen(row[x]), qBlue(row[x])};
      // Errors are stored in sixteenths and divided only when read. Pixel x keeps its error at
      // slot x + 1; the spare slot at each end lets the first and last pixels spread theirs
      // without edge tests. The clamp keeps cubeIndex within the table.
      for (int k = 0; k < 3; ++k) c[k] = std::clamp(c[k] + cur[size_t(x + 1) * 3 + k] / 16, 0, 255);
      const int idx = cubeIndex(c[0], c[1], c[2]);
      out[size_t(y) * w + x] = GifByteType(idx);
      const QRgb q = palette.colours[size_t(idx)];
      const int e[3] = {c[0] - qRed(q), c[1] - qGreen(q), c[2] - qBlue(q)};
      // The weights 7, 3, 5 and 1 add up to 16, so the whole error is handed on. Green 100 with
      // nothing carried maps to 85, leaving 15: the right neighbour gets 105, and the row below
      // gets 45, 75 and 15 sixteenths.
      for (int k = 0; k < 3; ++k) {
        cur[size_t(x + 2) * 3 + k] += e[k] * 7;
        next[size_t(x) * 3 + k] += e[k] * 3;
        next[size_t(x + 1) * 3 + k] += e[k] * 5;
        next[size_t(x + 2) * 3 + k] += e[k];
      }
    }
    std::swap(cur, next);
  }
  return out;
}

// The output callback for giflib. UserData is the byte array given to EGifOpen, and returning the
// full length tells giflib that the write succeeded.
int gifWrite(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

// --- EXIF helpers -----------------------------------------------------------------

quint16 read16(const uchar* p, bool little) { return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p); }
// EXIF values may start at any address; Qt's endian readers accept unaligned pointers, where a
// cast to an integer pointer would not be portable.
quint32 read32(const uchar* p, bool little) { return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p); }
void write16(uchar* p, quint16 v, bool little) {
  if (little) qToLittleEndian(v, p); else qToBigEndian(v, p);
}

}  // namespace

// A JPEG cut short still decodes in Qt (the rest comes out grey); we refuse it instead.
bool jpegLooksComplete(const QByteArray& bytes) {
  // The search runs from the back, so extra bytes after the marker are accepted. A missing marker
  // gives -1 and fails the same comparison.
  return bytes.lastIndexOf(QByteArrayLiteral("\xFF\xD9")) > 2;
}

std::optional<ImageHeader> readHeader(const QByteArray& bytes) {
  if (bytes.isEmpty()) return std::nullopt;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  prepareReader(reader);
  if (!reader.canRead()) return std::nullopt;
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return std::nullopt;
  ImageHeader header;
  header.storedSize = size;
  header.format = reader.format();
  // The quarter-turn flag is also part of the 270-degree turn and of both mirrored quarter turns,
  // so one bit test covers all four. A half turn lacks it and keeps width and height.
  header.turnsSideways = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
  header.upright = reader.transformation() == QImageIOHandler::TransformationNone;
  return header;
}

// The checks run from cheap to costly: side length, pixel budget and JPEG ending are settled
// before read() allocates the picture. Sizes here are as stored, but a turn does not change which
// length is the longer one.
std::optional<Decoded> decodeUpright(const QByteArray& bytes, int maxSide) {
  if (bytes.isEmpty()) return std::nullopt;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  prepareReader(reader);
  reader.setAutoTransform(true);
  if (!reader.canRead()) return std::nullopt;
  const QByteArray format = reader.format();
  const QSize stored = reader.size();
  if (!stored.isValid() || stored.isEmpty()) return std::nullopt;
  if (stored.width() > kMaxSide || stored.height() > kMaxSide) {
    // Only a decoder that can shrink while it decodes may take such a picture.
    if (maxSide <= 0 || !reader.supportsOption(QImageIOHandler::ScaledSize)) return std::nullopt;
  }
  const qint64 pixels = qint64(stored.width()) * stored.height();
  const int longer = std::max(stored.width(), stored.height());
  const bool shrink = maxSide > 0 && longer > maxSide;
  // Over the budget, a picture passes only if it is to shrink and its decoder can scale while
  // decoding. One of 20000 x 10000 is refused with maxSide 0, but may pass with maxSide 2000.
  if (pixels > kMaxDecodedPixels && !(shrink && reader.supportsOption(QImageIOHandler::ScaledSize)))
    return std::nullopt;
  if (format == "jpeg" && !jpegLooksComplete(bytes)) return std::nullopt;
  if (shrink) {
    // The scaled size applies before the orientation, so it is given in stored width and height.
    // For 4000 x 3000 and maxSide 1001 the result is 1001 x 751; the lower bound of 1 keeps a very
    // thin picture from rounding to nothing.
    const double f = double(maxSide) / longer;
    reader.setScaledSize(QSize(std::max(1, int(std::lround(stored.width() * f))),
                               std::max(1, int(std::lround(stored.height() * f)))));
  }
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return Decoded{to32Bit(std::move(image)), format};
}

bool hasTransparency(const QImage& image) {
  if (!image.hasAlphaChannel()) return false;
  const QImage argb = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
  // Stops at the first pixel that is not fully opaque; an alpha channel that is opaque throughout
  // costs a full scan and counts as no transparency.
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(row[x]) != 255) return true;
  }
  return false;
}

QImage flattenOnWhite(const QImage& image) {
  QImage out(image.size(), QImage::Format_RGB32);
  // A new QImage has undefined pixels, and drawing blends over what is there, so the white must
  // come first.
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(0, 0, image);
  painter.end();
  return out;
}

// The mere presence of an alpha channel triggers flattening, since JPEG has no place for one;
// callers may pass either kind.
QByteArray encodeJpeg(const QImage& image, int quality) {
  const QImage opaque = image.hasAlphaChannel() ? flattenOnWhite(image) : image;
  return writeWith(opaque, "jpeg", std::clamp(quality, 1, 100));
}

QByteArray encodePng(const QImage& image) { return writeWith(image, "png"); }

QByteArray encodePngFast(const QImage& image) {
  // Rows unfiltered and stored without compression: about a memory copy, where Qt's
  // writer spends a second on a 24-megapixel picture even at its lowest level.
  if (image.isNull()) return {};
  const bool alpha = image.hasAlphaChannel();
  // These two formats hold bytes in the order PNG expects whatever the machine's byte order, so
  // rows can be copied as they are.
  const QImage rows = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const int w = rows.width(), h = rows.height();
  const qsizetype rowBytes = qsizetype(w) * (alpha ? 4 : 3);
  QByteArray raw(qsizetype(h) * (rowBytes + 1), Qt::Uninitialized);
  char* out = raw.data();
  for (int y = 0; y < h; ++y) {
    *out++ = 0;  // filter type: none
    // Rows are copied one at a time because QImage pads each to a multiple of four bytes: three
    // RGB pixels are 9 bytes but occupy 12. The padding must stay out of the file.
    std::memcpy(out, rows.constScanLine(y), size_t(rowBytes));
    out += rowBytes;
  }
  // packedSize goes in as the room available and comes back as the length used, hence the truncate
  // afterwards.
  uLongf packedSize = compressBound(uLong(raw.size()));
  QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.constData()),
                uLong(raw.size()), 0) != Z_OK)
    return {};
  packed.truncate(qsizetype(packedSize));
  // Frees the unpacked rows before the chunks are joined, which lowers peak memory.
  raw = QByteArray();
  // The length field counts the data alone, while the checksum covers type and data; that is why
  // it starts at byte 4.
  auto chunk = [](const char* type, const QByteArray& data) {
    QByteArray c(8, '\0');
    qToBigEndian<quint32>(quint32(data.size()), reinterpret_cast<uchar*>(c.data()));
    std::memcpy(c.data() + 4, type, 4);
    c.append(data);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(c.constData() + 4), uInt(c.size() - 4));
    QByteArray tail(4, '\0');
    qToBigEndian<quint32>(quint32(crc), reinterpret_cast<uchar*>(tail.data()));
    return c + tail;
  };
  // The last three bytes stay zero: deflate compression, the standard filter set and no
  // interlacing.
  QByteArray header(13, '\0');
  qToBigEndian<quint32>(quint32(w), reinterpret_cast<uchar*>(header.data()));
  qToBigEndian<quint32>(quint32(h), reinterpret_cast<uchar*>(header.data() + 4));
  header[8] = 8;                  // bits per sample
  header[9] = char(alpha ? 6 : 2);  // RGBA or RGB
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", {});
}

QByteArray encodeBmp(const QImage& image) {
  const QImage opaque = image.hasAlphaChannel() ? flattenOnWhite(image) : image;
  return writeWith(opaque, "bmp");
}

QByteArray encodeTiff(const QImage& image) { return writeWith(image, "tiff", -1, 1 /* LZW */); }

QByteArray encodeGif(const QImage& image) {
  // GIF stores width and height in 16 bits.
  if (image.isNull() || image.width() > 65535 || image.height() > 65535) return {};
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const bool alpha = hasTransparency(argb);
  Palette palette;
  // One of the 256 entries is held back when a transparent slot is needed. The cube's 252 colours
  // leave room for it as well.
  if (auto exact = exactColours(argb, alpha, alpha ? 255 : 256)) {
    palette.colours = std::move(*exact);
    palette.exact = true;
  } else {
    palette.colours = cubePalette();
  }
  if (palette.colours.empty()) palette.colours.push_back(qRgb(0, 0, 0));  // every pixel transparent
  const int transparentIndex = alpha ? int(palette.colours.size()) : -1;
  const std::vector<GifByteType> pixels = indexPixels(argb, palette, transparentIndex);

  // A GIF colour table has a power-of-two length of at least 2. Five used entries give a table of
  // 8 and 3 bits; the entries left over stay black.
  int used = int(palette.colours.size()) + (alpha ? 1 : 0);
  int tableSize = 2;
  int bits = 1;
  while (tableSize < used) { tableSize *= 2; ++bits; }
  std::vector<GifColorType> table(size_t(tableSize), GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.colours.size(); ++i)
    table[i] = GifColorType{GifByteType(qRed(palette.colours[i])), GifByteType(qGreen(palette.colours[i])),
                            GifByteType(qBlue(palette.colours[i]))};

  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, gifWrite, &error);
  if (!gif) return {};
  ColorMapObject* map = GifMakeMapObject(tableSize, table.data());
  bool ok = map != nullptr;
  // Transparency needs the 89a version, and it must be set before the screen descriptor, which
  // writes the file header.
  EGifSetGifVersion(gif, true);
  ok = ok && EGifPutScreenDesc(gif, argb.width(), argb.height(), bits, 0, map) == GIF_OK;
  if (ok) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    gcb.TransparentColor = alpha ? transparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    // The extension applies to the image that follows it, so it has to be written before the image
    // descriptor.
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK;
  }
  // The null colour map makes the image use the global table.
  ok = ok && EGifPutImageDesc(gif, 0, 0, argb.width(), argb.height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < argb.height(); ++y)
    ok = EGifPutLine(gif, const_cast<GifByteType*>(pixels.data() + size_t(y) * argb.width()), argb.width()) == GIF_OK;
  if (map) GifFreeMapObject(map);
  // Called even after an earlier step failed, because it also frees the handle; on success it
  // writes the closing byte.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? out : QByteArray();
}

// --- EXIF ---------------------------------------------------------------------

QByteArray extractExif(const QByteArray& encoded) {
  const auto* p = reinterpret_cast<const uchar*>(encoded.constData());
  const qsizetype n = encoded.size();
  if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
    qsizetype i = 2;
    while (i + 4 <= n && p[i] == 0xFF) {
      const uchar marker = p[i + 1];
      // These markers stand alone without a length field, so only their two bytes are skipped.
      if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { i += 2; continue; }
      // Pixel data or the end of the image starts here; the EXIF segment is looked for before that
      // point.
      if (marker == 0xDA || marker == 0xD9) break;
      const int len = (p[i + 2] << 8) | p[i + 3];
      if (len < 2 || i + 2 + len > n) break;
      // The length includes its own two bytes and the six-byte identifier, so a length of 108
      // means 100 bytes of payload, starting 10 bytes after the marker. Other APP1 segments fail
      // the identifier test and are stepped over.
      if (marker == 0xE1 && len >= 8 && std::memcmp(p + i + 4, "Exif\0\0", 6) == 0)
        return encoded.mid(i + 10, len - 8);
      i += 2 + len;
    }
    return {};
  }
  if (n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) {
    qsizetype i = 8;
    while (i + 12 <= n) {
      const quint32 len = qFromBigEndian<quint32>(p + i);
      // Each chunk has 12 bytes around its data. Comparing against what remains, rather than
      // adding to i, keeps a huge declared length from overflowing.
      if (len > quint32(n - i - 12)) break;
      if (std::memcmp(p + i + 4, "eXIf", 4) == 0) return encoded.mid(i + 8, len);
      if (std::memcmp(p + i + 4, "IDAT", 4) == 0 || std::memcmp(p + i + 4, "IEND", 4) == 0) break;
      i += 12 + len;
    }
  }
  return {};
}

QByteArray withoutOrientation(const QByteArray& exif) {
  // Works on a copy. A malformed block gives empty bytes, which the insert functions treat as
  // nothing to add; a block without the entry comes back unchanged.
  QByteArray out = exif;
  auto* p = reinterpret_cast<uchar*>(out.data());
  const qsizetype n = out.size();
  if (n < 8) return {};
  bool little;
  if (p[0] == 'I' && p[1] == 'I') little = true;
  else if (p[0] == 'M' && p[1] == 'M') little = false;
  else return {};
  if (read16(p + 2, little) != 42) return {};
  const quint32 ifd = read32(p + 4, little);
  if (ifd < 8 || qsizetype(ifd) + 2 > n) return {};
  const int count = read16(p + ifd, little);
  const qsizetype entries = qsizetype(ifd) + 2;
  // Requires room for all 12-byte entries and the 4-byte offset after them. With the directory at
  // 8 and three entries, the block needs at least 10 + 36 + 4 = 50 bytes.
  if (entries + qsizetype(count) * 12 + 4 > n) return {};
  for (int i = 0; i < count; ++i) {
    uchar* e = p + entries + qsizetype(i) * 12;
    if (read16(e, little) != 0x0112) continue;
    // Move the later entries and the next-directory offset up by one entry.
    const qsizetype tail = qsizetype(count - i - 1) * 12 + 4;
    // Removing the second of three entries moves 16 bytes and clears the 12 they leave. The block
    // keeps its length, so offsets to values stored outside the directory remain valid.
    std::memmove(e, e + 12, size_t(tail));
    std::memset(e + tail, 0, 12);
    write16(p + ifd, quint16(count - 1), little);
    return out;
  }
  return out;
}

QByteArray insertExifIntoJpeg(const QByteArray& jpeg, const QByteArray& exif) {
  if (exif.isEmpty() || jpeg.size() < 4 || quint8(jpeg[0]) != 0xFF || quint8(jpeg[1]) != 0xD8) return jpeg;
  const qsizetype segmentLength = 2 + 6 + exif.size();
  // The segment length is a 16-bit field that counts itself and the identifier, so a payload above
  // 65527 bytes is left out and the JPEG returned as it was.
  if (segmentLength > 0xFFFF) return jpeg;
  // After the JFIF segment when there is one, else right after the start of image.
  qsizetype at = 2;
  const auto* p = reinterpret_cast<const uchar*>(jpeg.constData());
  // The JFIF length excludes its marker: a length of 16 puts the insertion point at byte 20.
  if (jpeg.size() >= 6 && p[2] == 0xFF && p[3] == 0xE0) {
    const int len = (p[4] << 8) | p[5];
    if (2 + 2 + len <= jpeg.size()) at = 4 + len;
  }
  QByteArray segment;
  segment.append('\xFF').append('\xE1');
  segment.append(char(segmentLength >> 8)).append(char(segmentLength & 0xFF));
  segment.append("Exif\0\0", 6);
  segment.append(exif);
  QByteArray out = jpeg;
  out.insert(at, segment);
  return out;
}

QByteArray insertExifIntoPng(const QByteArray& png, const QByteArray& exif) {
  if (exif.isEmpty() || png.size() < 33 || !png.startsWith("\x89PNG\r\n\x1a\n")) return png;
  const auto* p = reinterpret_cast<const uchar*>(png.constData());
  if (std::memcmp(p + 12, "IHDR", 4) != 0) return png;
  // Signature, chunk overhead and a 13-byte header give 33, so the chunk lands before the pixel
  // data, where extractExif looks for it.
  const qsizetype at = 8 + 12 + qFromBigEndian<quint32>(p + 8);
  if (at > png.size()) return png;
  QByteArray chunk(8, '\0');
  qToBigEndian<quint32>(quint32(exif.size()), reinterpret_cast<uchar*>(chunk.data()));
  std::memcpy(chunk.data() + 4, "eXIf", 4);
  chunk.append(exif);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(chunk.size() - 4));
  QByteArray crcBytes(4, '\0');
  qToBigEndian<quint32>(quint32(crc), reinterpret_cast<uchar*>(crcBytes.data()));
  chunk.append(crcBytes);
  QByteArray out = png;
  out.insert(at, chunk);
  return out;
}

}  // namespace zarn::images
