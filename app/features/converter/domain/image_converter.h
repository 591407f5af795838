#pragma once
// Operations on encoded image files: the size from the header, converting to another
// format, WebP through the desktop's encoder, one PDF from several images, and the quick
// edits of the converter's rows. Each takes its input by value and returns new bytes;
// convertImage, editImage and imagesToPdf are meant for short-lived workers.
#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace zarn {

// The converter's raster outputs, in this order.
enum class OutputFormat { jpg, png, bmp, webp, gif, tiff };
inline constexpr OutputFormat kOutputFormats[] = {OutputFormat::jpg,  OutputFormat::png, OutputFormat::bmp,
                                                  OutputFormat::webp, OutputFormat::gif, OutputFormat::tiff};
// "jpg", "png", "bmp", "webp", "gif", "tiff".
QString extension(OutputFormat format);
// JPEG and WebP take a quality.
bool hasQuality(OutputFormat format);
// Every format but JPEG and BMP keeps transparency.
bool keepsAlpha(OutputFormat format);

// The single-image tools' outputs.
enum class ExportFormat { jpg, png, webp };
// "JPG", "PNG", "WebP".
QString label(ExportFormat format);

enum class PhotoFilter { none, bw, sepia, vivid };
enum class WatermarkPos { center, topLeft, topRight, bottomLeft, bottomRight };
// The converter's row edits.
enum class ImageEdit { rotateLeft, rotateRight, flipHorizontal, flipVertical, cropSquare, crop4x3, crop3x2, crop16x9 };

struct ConversionRequest {
  QByteArray bytes;
  OutputFormat format = OutputFormat::jpg;
  int quality = 85;        // JPEG and WebP only, clamped to 1..100
  int scalePercent = 100;  // output width in percent of the upright source width
  bool keepExif = false;
};

struct ConversionResult {
  std::optional<QByteArray> bytes;
  // The extension of what was written: the format's, or "png" for a WebP that the
  // desktop's encoder could not make.
  QString extension;
  int width = 0;
  int height = 0;
  bool failed = false;  // the source could not be decoded
};

struct EditRequest {
  QByteArray bytes;
  ImageEdit edit = ImageEdit::rotateRight;
};

struct EditResult {
  QByteArray bytes;
  QString extension;  // "jpg" or "png"
  int width = 0;
  int height = 0;
};

struct ImagesToPdfRequest {
  QList<QByteArray> images;  // in page order
};

// Width and height from the header alone (as stored, before any EXIF rotation); nothing
// when no decoder recognises the bytes.
std::optional<std::pair<int, int>> readImageSize(const QByteArray& bytes);

// WebP goes through the desktop's encoder (nativeImageEncoder) with the decoded pixels.
ConversionResult convertImage(const ConversionRequest& request);

// WebP from PNG bytes through the desktop's encoder, on a worker; nothing on any
// failure or an empty answer.
QFuture<std::optional<QByteArray>> encodeWebp(const QByteArray& png, int quality, int width, int height);

// One page per image, 0.75 pt per pixel, each image a JPEG filling its page. Nothing
// when any image cannot be decoded; the index of the first one that could not is
// written to failedIndex when given.
std::optional<QByteArray> imagesToPdf(const ImagesToPdfRequest& request, int* failedIndex = nullptr);
// The same on a short-lived worker.
QFuture<std::optional<QByteArray>> imagesToPdfAsync(const ImagesToPdfRequest& request);

std::optional<EditResult> editImage(const EditRequest& request);

// The centred crop of the picture to the ratio a:b (b:a for a portrait picture).
QImage centerCrop(const QImage& image, int a, int b);

}  // namespace zarn
