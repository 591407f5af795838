#pragma once
// Operations on pictures for the single-image tools: decoding a file into a picture,
// shrinking the preview, resizing, cropping, rotating and flipping, photo filters,
// pixelated zones, captions, text watermarks and encoding the result.
//
// Each operation paints a new picture with QPainter and never changes its input. The
// plain functions do the work where they are called; the ones returning a QFuture run
// the same work on a short-lived worker over copies (QImage is implicitly shared), so
// the screens stay responsive.
#include "features/converter/domain/image_converter.h"

#include <QColor>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

namespace zarn {

struct Margins {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool operator==(const Margins&) const = default;
};

struct ExportResult {
  QByteArray bytes;
  QString extension;  // "jpg", "png" or "webp"
  bool fellBackToPng = false;
};

// Rows R, G, B, A; columns R, G, B, A and an offset in 0..255 units.
using ColorMatrix = std::array<std::array<double, 5>, 4>;

// --- Pure rules ---------------------------------------------------------------
// The margins (fractions of width and height) of a centred crop to a:b.
Margins ratioMargins(double width, double height, double a, double b);
// The colour matrix of a filter with brightness, contrast and saturation.
ColorMatrix photoMatrix(PhotoFilter filter, double brightness, double contrast, double saturation);
// p after q (q applied first).
ColorMatrix composeMatrix(const ColorMatrix& p, const ColorMatrix& q);
// The output size of a rotation by quarterTurns and degrees.
QSize rotatedSize(int width, int height, int quarterTurns, double degrees);

// --- Pictures -----------------------------------------------------------------
// Decoded upright, at most 6000 pixels on the longer side; nothing when undecodable.
std::optional<QImage> decodePicture(const QByteArray& bytes);
QFuture<std::optional<QImage>> decodeToUi(const QByteArray& bytes);

// The picture itself when its longer side is at most 1100 pixels, else a smaller copy.
QImage downscaleImage(const QImage& picture);
QImage resizeImage(const QImage& picture, int width, int height);
QImage cropImage(const QImage& picture, const Margins& margins);
QImage rotateFlipImage(const QImage& picture, int quarterTurns, double degrees, bool flipH, bool flipV);
QImage photoEditImage(const QImage& picture, PhotoFilter filter, double blur, double brightness,
                      double contrast, double saturation);
// Zones are fractions of the picture (left, top, right, bottom from the top-left).
QImage pixelateImage(const QImage& picture, const QList<QRectF>& zones, double block);
QImage memeImage(const QImage& picture, const QString& top, const QString& bottom);
QImage watermarkImage(const QImage& picture, const QString& text, const QColor& color, double opacity,
                      double size, WatermarkPos position, bool tiled);

QFuture<QImage> downscale(const QImage& picture);
QFuture<QImage> resizeTo(const QImage& picture, int width, int height);
QFuture<QImage> cropMargins(const QImage& picture, const Margins& margins);
QFuture<QImage> rotateFlip(const QImage& picture, int quarterTurns, double degrees, bool flipH, bool flipV);
QFuture<QImage> photoEdit(const QImage& picture, PhotoFilter filter, double blur, double brightness,
                          double contrast, double saturation);
QFuture<QImage> pixelate(const QImage& picture, const QList<QRectF>& zones, double block);
QFuture<QImage> meme(const QImage& picture, const QString& top, const QString& bottom);
QFuture<QImage> watermark(const QImage& picture, const QString& text, const QColor& color, double opacity,
                          double size, WatermarkPos position, bool tiled);

// JPEG on white, PNG, or WebP (PNG with fellBackToPng when the encoder fails).
QFuture<ExportResult> exportImage(const QImage& picture, ExportFormat format, int quality);

}  // namespace zarn
