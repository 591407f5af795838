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
  std::optional<QByteArray> encodeWebp(const QByteArray& source, int minWidth, int minHeight,
                                       int quality) const override {
    auto decoded = images::decodeUpright(source);
    if (!decoded) return std::nullopt;
    QImage image = decoded->image;
    // Never smaller than asked: grow to cover the minimum, keeping the aspect ratio.
    if (image.width() < minWidth || image.height() < minHeight) {
      const double f = std::max(double(minWidth) / image.width(), double(minHeight) / image.height());
      image = image.scaled(int(std::ceil(image.width() * f)), int(std::ceil(image.height() * f)),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const bool alpha = images::hasTransparency(image);
    const QImage rgba = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // The advanced interface, to let libwebp use a second thread.
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return std::nullopt;
    config.quality = float(std::clamp(quality, 1, 100));
    config.thread_level = 1;
    picture.use_argb = 0;
    picture.width = rgba.width();
    picture.height = rgba.height();
    const int imported = alpha ? WebPPictureImportRGBA(&picture, rgba.constBits(), int(rgba.bytesPerLine()))
                               : WebPPictureImportRGB(&picture, rgba.constBits(), int(rgba.bytesPerLine()));
    WebPMemoryWriter memory;
    WebPMemoryWriterInit(&memory);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &memory;
    const bool encoded = imported && WebPEncode(&config, &picture);
    WebPPictureFree(&picture);
    if (!encoded || memory.size == 0) {
      WebPMemoryWriterClear(&memory);
      return std::nullopt;
    }
    QByteArray bytes(reinterpret_cast<const char*>(memory.mem), qsizetype(memory.size));
    WebPMemoryWriterClear(&memory);
    return bytes;
  }
};

std::mutex gMutex;
std::shared_ptr<const NativeImageEncoder>& current() {
  static std::shared_ptr<const NativeImageEncoder> encoder = std::make_shared<LibWebpEncoder>();
  return encoder;
}

}  // namespace

std::shared_ptr<const NativeImageEncoder> nativeImageEncoder() {
  std::lock_guard lock(gMutex);
  return current();
}

void setNativeImageEncoder(std::shared_ptr<const NativeImageEncoder> encoder) {
  std::lock_guard lock(gMutex);
  current() = encoder ? std::move(encoder) : std::make_shared<LibWebpEncoder>();
}

}  // namespace zarn
