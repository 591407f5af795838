/*
 * Encodes pictures to WebP with libwebp and keeps the process-wide encoder that other code asks
 * for. The libwebp encoder turns a picture file into upright pixels, enlarges them if needed and
 * passes them to its pixel method. The base class goes the other way, from pixels through a PNG to
 * encodeWebp, so a replacement needs to implement only that one method. The encoder in use is one
 * shared pointer, read and replaced under gMutex.
 */
#include "features/converter/domain/native_image_encoder.h"

#include "features/converter/domain/image_codec.h"

#include <QImage>

#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace zarn {
namespace {

class LibWebpEncoder final : public NativeImageEncoder {
public:
  // A picture that cannot be decoded gives nothing. The size is compared after decoding upright,
  // so the minimum applies to the picture as it is seen.
  std::optional<QByteArray> encodeWebp(const QByteArray& source, int minWidth, int minHeight,
                                       int quality) const override {
    auto decoded = images::decodeUpright(source);
    if (!decoded) return std::nullopt;
    QImage image = decoded->image;
    // Never smaller than asked: grow to cover the minimum, keeping the aspect ratio.
    if (image.width() < minWidth || image.height() < minHeight) {
      // The larger factor covers both sides: 100 x 50 with a minimum of 200 x 200 gives max(2, 4)
      // = 4, hence 400 x 200. Rounding up keeps a fraction from falling below the minimum.
      const double f = std::max(double(minWidth) / image.width(), double(minHeight) / image.height());
      image = image.scaled(int(std::ceil(image.width() * f)), int(std::ceil(image.height() * f)),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return encodeWebpPixels(image, quality);
  }

  std::optional<QByteArray> encodeWebpPixels(const QImage& source, int quality) const override {
    if (source.isNull()) return std::nullopt;
    const bool alpha = images::hasTransparency(source);
    // The advanced interface, to let libwebp use a second thread.
    WebPConfig config;
    WebPPicture picture;
    // Both calls fail when the libwebp in use does not match the header's ABI version; nothing is
    // allocated yet, so returning here leaks nothing.
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return std::nullopt;
    config.quality = float(std::clamp(quality, 1, 100));
    config.thread_level = 1;
    picture.use_argb = 0;
    picture.width = source.width();
    picture.height = source.height();
    int imported = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Qt's 32-bit pixels lie in memory as B, G, R, A (or X): libwebp reads them in place.
    // An opaque picture in any 32-bit form is read as it is; the fourth byte is skipped.
    const QImage::Format format = source.format();
    const bool opaque32 = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                          format == QImage::Format_ARGB32_Premultiplied;
    // ARGB32 undoes premultiplied colour, because libwebp expects straight alpha.
    const QImage pixels = alpha ? source.convertToFormat(QImage::Format_ARGB32)
                                : (opaque32 ? source : source.convertToFormat(QImage::Format_RGB32));
    imported = alpha ? WebPPictureImportBGRA(&picture, pixels.constBits(), int(pixels.bytesPerLine()))
                     : WebPPictureImportBGRX(&picture, pixels.constBits(), int(pixels.bytesPerLine()));
#else
    const QImage pixels = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    imported = alpha ? WebPPictureImportRGBA(&picture, pixels.constBits(), int(pixels.bytesPerLine()))
                     : WebPPictureImportRGB(&picture, pixels.constBits(), int(pixels.bytesPerLine()));
#endif
    WebPMemoryWriter memory;
    WebPMemoryWriterInit(&memory);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &memory;
    // A failed import skips the encoder, and the cleanup below still runs.
    const bool encoded = imported && WebPEncode(&config, &picture);
    WebPPictureFree(&picture);
    if (!encoded || memory.size == 0) {
      WebPMemoryWriterClear(&memory);
      return std::nullopt;
    }
    // Copies the bytes, so libwebp's buffer can be released before returning.
    QByteArray bytes(reinterpret_cast<const char*>(memory.mem), qsizetype(memory.size));
    WebPMemoryWriterClear(&memory);
    return bytes;
  }
};

// Guards only the pointer; encoding itself runs outside the lock.
std::mutex gMutex;
// Call with gMutex held, since the reference gives direct access to the shared pointer.
std::shared_ptr<const NativeImageEncoder>& current() {
  static std::shared_ptr<const NativeImageEncoder> encoder = std::make_shared<LibWebpEncoder>();
  return encoder;
}

}  // namespace

std::optional<QByteArray> NativeImageEncoder::encodeWebpPixels(const QImage& image, int quality) const {
  if (image.isNull()) return std::nullopt;
  const QByteArray png = images::encodePngFast(image);
  if (png.isEmpty()) return std::nullopt;
  return encodeWebp(png, image.width(), image.height(), quality);
}

// Returns a copy of the pointer, so an encoder replaced during a call lives until that call lets
// go of it.
std::shared_ptr<const NativeImageEncoder> nativeImageEncoder() {
  std::lock_guard lock(gMutex);
  return current();
}

void setNativeImageEncoder(std::shared_ptr<const NativeImageEncoder> encoder) {
  std::lock_guard lock(gMutex);
  current() = encoder ? std::move(encoder) : std::make_shared<LibWebpEncoder>();
}

}  // namespace zarn
