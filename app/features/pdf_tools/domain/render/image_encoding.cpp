#include "features/pdf_tools/domain/render/image_encoding.h"

#include "features/pdf_tools/domain/render/png_encoding.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <utility>

namespace zarn::pdf {

namespace {

QByteArray encode(const QImage& image, const char* format, int quality) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (!writer.write(image)) return {};
  return out;
}

}  // namespace

QString extension(PageImageFormat format) {
  return format == PageImageFormat::png ? QStringLiteral("png") : QStringLiteral("jpg");
}

QString name(PageImageFormat format) { return extension(format); }

QString toString(PageImageFormat format) {
  return QStringLiteral("PageImageFormat.") + name(format);
}

QImage bgraImage(const QByteArray& bgra, int width, int height) {
  if (width <= 0 || height <= 0 || bgra.size() / 4 / width < height) return {};
  // On little-endian machines ARGB32 keeps each pixel as blue, green, red, alpha in memory.
  return QImage(reinterpret_cast<const uchar*>(bgra.constData()), width, height, width * 4,
                QImage::Format_ARGB32);
}

QByteArray encodeJpeg(const QImage& image, int quality) {
  return encode(image, "jpeg", std::clamp(quality, 1, 100));
}

QByteArray encodeBgra(EncodeArgs args) {
  if (args.pixels.isNull()) return {};
  // Rendered pages are opaque: written without an alpha channel, the file is smaller and
  // quicker to make.
  if (args.format == PageImageFormat::png) return encodeOpaquePng(std::move(args.pixels));
  return encodeJpeg(args.pixels, args.jpgQuality);
}

}  // namespace zarn::pdf
