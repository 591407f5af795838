/*
 * Converts, edits and combines pictures by chaining the codec functions: read the header, decode
 * upright, change the pixels, encode again. A conversion works out its target size from the header
 * first, so that a shrinking picture can be decoded small, and it carries EXIF over from the
 * source bytes at the end. The PDF path embeds suitable JPEGs untouched and re-encodes the rest.
 * Two functions wrap this kind of work in a worker and turn exceptions into empty results.
 */
#include "features/converter/domain/image_converter.h"

#include "core/pdf_writer/pdf_canvas.h"
#include "core/pdf_writer/pdf_document.h"
#include "core/pdf_writer/pdf_images.h"
#include "features/converter/domain/image_codec.h"
#include "features/converter/domain/native_image_encoder.h"

#include <QTransform>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace zarn {

QString extension(OutputFormat format) {
  switch (format) {
    case OutputFormat::jpg: return QStringLiteral("jpg");
    case OutputFormat::png: return QStringLiteral("png");
    case OutputFormat::bmp: return QStringLiteral("bmp");
    case OutputFormat::webp: return QStringLiteral("webp");
    case OutputFormat::gif: return QStringLiteral("gif");
    case OutputFormat::tiff: return QStringLiteral("tiff");
  }
  return {};
}

bool hasQuality(OutputFormat format) { return format == OutputFormat::jpg || format == OutputFormat::webp; }

// convertImage flattens onto white whenever this is false. GIF counts as keeping alpha, though its
// pixels are either opaque or transparent.
bool keepsAlpha(OutputFormat format) { return format != OutputFormat::jpg && format != OutputFormat::bmp; }

QString label(ExportFormat format) {
  switch (format) {
    case ExportFormat::jpg: return QStringLiteral("JPG");
    case ExportFormat::png: return QStringLiteral("PNG");
    case ExportFormat::webp: return QStringLiteral("WebP");
  }
  return {};
}

std::optional<std::pair<int, int>> readImageSize(const QByteArray& bytes) {
  // These are the stored dimensions: a photo turned by its EXIF orientation reports width and
  // height as they were before the turn.
  const auto header = images::readHeader(bytes);
  if (!header) return std::nullopt;
  return std::make_pair(header->storedSize.width(), header->storedSize.height());
}

ConversionResult convertImage(const ConversionRequest& request) {
  ConversionResult failed;
  failed.failed = true;
  const auto header = images::readHeader(request.bytes);
  if (!header) return failed;
  // Scaling is worked out on upright dimensions because the decoded picture will already be
  // turned.
  const int uprightW = header->turnsSideways ? header->storedSize.height() : header->storedSize.width();
  const int uprightH = header->turnsSideways ? header->storedSize.width() : header->storedSize.height();

  int targetW = uprightW, targetH = uprightH;
  if (request.scalePercent != 100) {
    const int percent = std::clamp(request.scalePercent, 1, 400);
    targetW = std::clamp(int(std::lround(percent / 100.0 * uprightW)), 1, 16000);
    // The height follows the width after clamping, so the proportions survive the limit. At 200
    // percent, 12000 x 3000 would be 24000 wide; it becomes 16000 x 4000.
    targetH = std::max(1, int(std::lround(double(targetW) * uprightH / uprightW)));
  }
  // Shrinking pictures are decoded at about the size they end up at (JPEG decodes scaled).
  int maxSide = 0;
  if (targetW < uprightW) {
    const int longer = std::max(uprightW, uprightH);
    // Aims one pixel above the final longer side, so that the last scaling step still shrinks. For
    // 4000 x 3000 at 25 percent the picture is decoded at 1001 x 751 and then scaled to 1000 x
    // 750. If the margin reaches the original size, it is decoded whole.
    maxSide = std::max(1, int(std::ceil(double(longer) * targetW / uprightW)) + 1);
    if (maxSide >= longer) maxSide = 0;
  }
  auto decoded = images::decodeUpright(request.bytes, maxSide);
  if (!decoded) return failed;
  QImage image = std::move(decoded->image);
  if (image.width() != targetW || image.height() != targetH)
    image = image.scaled(targetW, targetH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (!keepsAlpha(request.format) && image.hasAlphaChannel()) image = images::flattenOnWhite(image);

  QByteArray out;
  // Records the format really written, which differs from the request when WebP falls back to PNG.
  QString written = extension(request.format);
  switch (request.format) {
    case OutputFormat::jpg: out = images::encodeJpeg(image, request.quality); break;
    case OutputFormat::png: out = images::encodePng(image); break;
    case OutputFormat::webp: {
      // The decoded pixels go straight to the desktop's encoder; a PNG when it cannot.
      std::optional<QByteArray> webp;
      // An exception from the encoder is treated like an empty answer, so it leads to the PNG
      // fallback and not to a failed conversion.
      try {
        webp = nativeImageEncoder()->encodeWebpPixels(image, request.quality);
      } catch (...) {
        webp.reset();
      }
      if (webp && !webp->isEmpty()) {
        out = std::move(*webp);
      } else {
        out = images::encodePng(image);
        written = extension(OutputFormat::png);
      }
      break;
    }
    case OutputFormat::bmp: out = images::encodeBmp(image); break;
    case OutputFormat::gif: out = images::encodeGif(image); break;
    case OutputFormat::tiff: out = images::encodeTiff(image); break;
  }
  if (out.isEmpty()) return failed;
  if (request.keepExif) {
    // The pixels are already upright; keeping the orientation entry would make viewers turn them a
    // second time.
    const QByteArray exif = images::withoutOrientation(images::extractExif(request.bytes));
    if (request.format == OutputFormat::jpg) out = images::insertExifIntoJpeg(out, exif);
    else if (request.format == OutputFormat::png) out = images::insertExifIntoPng(out, exif);
  }
  ConversionResult result;
  result.bytes = std::move(out);
  result.extension = written;
  result.width = image.width();
  result.height = image.height();
  return result;
}

QFuture<std::optional<QByteArray>> encodeWebp(const QByteArray& png, int quality, int width, int height) {
  const int q = std::clamp(quality, 1, 100);
  // The encoder is fetched on the calling thread and captured by value, together with the PNG
  // bytes, so the worker does not depend on the caller's variables.
  auto encoder = nativeImageEncoder();
  return QtConcurrent::run([png, q, width, height, encoder]() -> std::optional<QByteArray> {
    try {
      auto bytes = encoder->encodeWebp(png, width, height, q);
      if (!bytes || bytes->isEmpty()) return std::nullopt;
      return bytes;
    } catch (...) {
      return std::nullopt;
    }
  });
}

// All or nothing: the first picture that cannot be used ends the run, and its position goes to
// failedIndex when given. An empty list also gives nothing, but leaves failedIndex untouched.
std::optional<QByteArray> imagesToPdf(const ImagesToPdfRequest& request, int* failedIndex) {
  writer::PdfWriterDocument doc;
  for (int i = 0; i < request.images.size(); ++i) {
    const QByteArray& source = request.images[i];
    // An upright grey or colour JPEG goes onto its page as it is: no second compression,
    // and no time spent decoding it.
    if (const auto header = images::readHeader(source);
        header && header->format == "jpeg" && header->upright && images::jpegLooksComplete(source)) {
      // Both parsers must agree on the size, and four-component JPEGs are excluded; whatever fails
      // these tests takes the decoding path below.
      const auto info = writer::readJpegInfo(source);
      if (info && (info->components == 1 || info->components == 3) && info->bitsPerComponent == 8 &&
          info->width == header->storedSize.width() && info->height == header->storedSize.height()) {
        // Each pixel becomes 0.75 of a page unit, so a 1600 x 1200 picture gets a page of 1200 x
        // 900 and fills it.
        const double w = info->width * 0.75, h = info->height * 0.75;
        const int page = doc.addPage(w, h);
        const writer::PdfImage image = doc.addImage(source);
        writer::PdfCanvas canvas(doc, page);
        canvas.drawImage(image, QRectF(0, 0, w, h));
        continue;
      }
    }
    auto decoded = images::decodeUpright(source);
    QByteArray jpeg;
    if (decoded) {
      const QImage opaque =
          decoded->image.hasAlphaChannel() ? images::flattenOnWhite(decoded->image) : decoded->image;
      jpeg = images::encodeJpeg(opaque, 92);
    }
    // Catches a failed decode and a failed encode alike; past this point decoded is known to hold
    // a picture.
    if (jpeg.isEmpty()) {
      if (failedIndex) *failedIndex = i;
      return std::nullopt;
    }
    const double w = decoded->image.width() * 0.75, h = decoded->image.height() * 0.75;
    const int page = doc.addPage(w, h);
    const writer::PdfImage image = doc.addImage(jpeg);
    writer::PdfCanvas canvas(doc, page);
    canvas.drawImage(image, QRectF(0, 0, w, h));
  }
  if (request.images.isEmpty()) return std::nullopt;
  return doc.saveBytes();
}

QFuture<std::optional<QByteArray>> imagesToPdfAsync(const ImagesToPdfRequest& request) {
  // The request is copied into the worker. No failedIndex is passed, so callers learn that the PDF
  // failed but not which picture caused it.
  return QtConcurrent::run([request]() -> std::optional<QByteArray> {
    try {
      return imagesToPdf(request);
    } catch (...) {
      return std::nullopt;
    }
  });
}

QImage centerCrop(const QImage& image, int a, int b) {
  const int W = image.width(), H = image.height();
  // The ratio turns with the picture: 4:3 on a portrait image is cut as 3:4.
  const double r = W < H ? double(b) / a : double(a) / b;
  int w = W;
  int h = int(std::lround(w / r));
  // Full width is tried first. For 16:9, 4000 x 3000 becomes 4000 x 2250, starting at y = 375. On
  // 4000 x 2000 that height does not fit, so the full height is kept and the width becomes 3556,
  // starting at x = 222.
  if (h > H) {
    h = H;
    w = int(std::lround(h * r));
  }
  const int x = int(std::lround((W - w) / 2.0));
  const int y = int(std::lround((H - h) / 2.0));
  return image.copy(x, y, w, h);
}

std::optional<EditResult> editImage(const EditRequest& request) {
  auto decoded = images::decodeUpright(request.bytes);
  if (!decoded) return std::nullopt;
  QImage image = std::move(decoded->image);
  switch (request.edit) {
    // Positive angles turn clockwise on screen, so 270 is a quarter turn to the left.
    case ImageEdit::rotateLeft: image = image.transformed(QTransform().rotate(270)); break;
    case ImageEdit::rotateRight: image = image.transformed(QTransform().rotate(90)); break;
    case ImageEdit::flipHorizontal: image = image.mirrored(true, false); break;
    case ImageEdit::flipVertical: image = image.mirrored(false, true); break;
    case ImageEdit::cropSquare: image = centerCrop(image, 1, 1); break;
    case ImageEdit::crop4x3: image = centerCrop(image, 4, 3); break;
    case ImageEdit::crop3x2: image = centerCrop(image, 3, 2); break;
    case ImageEdit::crop16x9: image = centerCrop(image, 16, 9); break;
  }
  EditResult result;
  // A JPEG stays a JPEG at high quality. Other sources become PNG, which keeps transparency and
  // loses nothing further; the extension tells the caller that the type may have changed.
  if (decoded->format == "jpeg") {
    result.bytes = images::encodeJpeg(image, 95);
    result.extension = QStringLiteral("jpg");
  } else {
    result.bytes = images::encodePng(image);
    result.extension = QStringLiteral("png");
  }
  if (result.bytes.isEmpty()) return std::nullopt;
  result.width = image.width();
  result.height = image.height();
  return result;
}

}  // namespace zarn
