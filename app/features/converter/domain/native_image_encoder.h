#pragma once
// The desktop's own image encoder, asked only for WebP. The default one encodes with
// libwebp; tests put a failing one in its place to see the PNG fallback.
#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>

namespace zarn {

class NativeImageEncoder {
public:
  virtual ~NativeImageEncoder() = default;
  // WebP bytes of the encoded picture `source` (any format Qt decodes), no smaller than
  // minWidth x minHeight, at quality 1..100, without EXIF. Nothing on any failure.
  // Must be safe to call from any thread.
  virtual std::optional<QByteArray> encodeWebp(const QByteArray& source, int minWidth, int minHeight,
                                               int quality) const = 0;
  // WebP bytes of decoded pixels at their size, at quality 1..100, without EXIF;
  // transparency is kept where the picture has any. Nothing on any failure. This one
  // hands the pixels to encodeWebp as a quickly stored PNG; libwebp's takes them as they
  // are, with no file in between.
  virtual std::optional<QByteArray> encodeWebpPixels(const QImage& image, int quality) const;
};

// The encoder in use (libwebp unless replaced); callers keep the pointer for the call.
std::shared_ptr<const NativeImageEncoder> nativeImageEncoder();
// Replaces it; nullptr restores the default. For tests and the host.
void setNativeImageEncoder(std::shared_ptr<const NativeImageEncoder> encoder);

}  // namespace zarn
