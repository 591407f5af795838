#pragma once
// Pictures made in code for the image tests.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <zlib.h>

namespace zarn::test {

inline QByteArray encodeWith(const QImage& image, const char* format, int quality = -1) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  writer.write(image);
  return out;
}

// Opaque red on the left half, blue on the right.
inline QImage halves(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QPainter p(&image);
  p.fillRect(0, 0, w / 2, h, Qt::red);
  return image;
}

// Transparent everywhere except an opaque green square in the middle.
inline QImage transparentWithSquare(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.fillRect(w / 4, h / 4, w / 2, h / 2, Qt::green);
  return image;
}

inline void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
inline void put32(QByteArray& b, quint32 v) { put16(b, quint16(v & 0xFFFF)); put16(b, quint16(v >> 16)); }

// A little-endian EXIF payload with a camera make and, when orientation > 0, an
// orientation entry.
inline QByteArray exifPayload(const QByteArray& make, int orientation) {
  QByteArray tiff("II*\0", 4);
  put32(tiff, 8);
  const int count = orientation > 0 ? 2 : 1;
  put16(tiff, quint16(count));
  const quint32 makeOffset = 8 + 2 + count * 12 + 4;
  QByteArray makeZ = make + '\0';
  put16(tiff, 0x010F); put16(tiff, 2); put32(tiff, quint32(makeZ.size())); put32(tiff, makeOffset);
  if (orientation > 0) {
    put16(tiff, 0x0112); put16(tiff, 3); put32(tiff, 1); put16(tiff, quint16(orientation)); put16(tiff, 0);
  }
  put32(tiff, 0);
  tiff.append(makeZ);
  return tiff;
}

// A JPEG of the picture carrying the EXIF payload right after its start marker.
inline QByteArray jpegWithExif(const QImage& image, const QByteArray& exif) {
  QByteArray jpeg = encodeWith(image, "jpeg", 95);
  QByteArray seg("\xFF\xE1", 2);
  const int len = 2 + 6 + int(exif.size());
  seg.append(char(len >> 8)).append(char(len & 0xFF)).append("Exif\0\0", 6).append(exif);
  jpeg.insert(2, seg);
  return jpeg;
}

inline QByteArray pngChunk(const char* type, const QByteArray& data) {
  QByteArray c(4, '\0');
  qToBigEndian<quint32>(quint32(data.size()), reinterpret_cast<uchar*>(c.data()));
  c.append(type, 4).append(data);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(c.constData() + 4), uInt(c.size() - 4));
  QByteArray crcBytes(4, '\0');
  qToBigEndian<quint32>(quint32(crc), reinterpret_cast<uchar*>(crcBytes.data()));
  return c + crcBytes;
}

// A small PNG file whose header declares width x height (its pixel data is a stub).
inline QByteArray pngDeclaring(quint32 width, quint32 height) {
  QByteArray ihdr(13, '\0');
  qToBigEndian<quint32>(width, reinterpret_cast<uchar*>(ihdr.data()));
  qToBigEndian<quint32>(height, reinterpret_cast<uchar*>(ihdr.data() + 4));
  ihdr[8] = 8;  // bit depth
  ihdr[9] = 6;  // RGBA
  QByteArray idat = QByteArray::fromHex("789c030000000001");
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) +
         pngChunk("IEND", {});
}

}  // namespace zarn::test
