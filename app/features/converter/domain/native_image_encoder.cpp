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
    uint8_t* output = nullptr;
    const float q = float(std::clamp(quality, 1, 100));
    const size_t size = alpha ? WebPEncodeRGBA(rgba.constBits(), rgba.width(), rgba.height(),
                                               int(rgba.bytesPerLine()), q, &output)
                              : WebPEncodeRGB(rgba.constBits(), rgba.width(), rgba.height(),
                                              int(rgba.bytesPerLine()), q, &output);
    if (size == 0 || !output) {
      WebPFree(output);
      return std::nullopt;
    }
    QByteArray bytes(reinterpret_cast<const char*>(output), qsizetype(size));
    WebPFree(output);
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
