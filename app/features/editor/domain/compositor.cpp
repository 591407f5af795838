/*
 * Builds a page picture in two stages: composePage draws the page and the caller's additions on
 * the calling thread, then a worker turns the finished image into a JPEG. Only the finished image
 * crosses to the worker, so the painter callback never runs there. decodeUiImage is separate and
 * decodes wholly on a worker.
 */
#include "features/editor/domain/compositor.h"

#include "core/errors.h"
#include "features/pdf_tools/domain/render/async_run.h"
#include "features/pdf_tools/domain/render/image_encoding.h"
#include "features/pdf_tools/domain/render/render_sizes.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace zarn::pdf {

QImage composePage(const RenderedPage& page, const Painter& painter,
                   const std::optional<CropRect>& crop) {
  const QImage pageImage = bgraImage(page.bgra, page.width, page.height);
  if (pageImage.isNull())
    throw ArgumentError(QStringLiteral("The page's pixels do not match its size"));

  // Without a crop the rectangle is the whole page, so one path serves both cases.
  const CropRect rect = crop.value_or(CropRect{0, 0, double(page.width), double(page.height)});
  const QSize size = composedSize(rect.left, rect.top, rect.right, rect.bottom);
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) throw StateError(QStringLiteral("Could not read the composed page"));
  out.fill(Qt::white);
  {
    // The inner scope ends the painter before the image is returned.
    QPainter canvas(&out);
    if (!canvas.isActive()) throw StateError(QStringLiteral("Could not read the composed page"));
    canvas.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::SmoothPixmapTransform);
    // Moves the crop's corner to the origin: with left = 100, page x 130 lands at output x 30. The
    // callback can therefore keep using page coordinates.
    canvas.translate(-rect.left, -rect.top);
    canvas.drawImage(QPointF(0, 0), pageImage);
    if (painter) {
      // Restored also when the painter throws half-way.
      canvas.save();
      struct Restore {
        QPainter& canvas;
        ~Restore() { canvas.restore(); }
      } restore{canvas};
      // Passes the full page size, even when a crop is given.
      painter(canvas, QSizeF(page.width, page.height));
    }
  }
  return out;
}

QFuture<QByteArray> compositeWithPainter(const RenderedPage& page, const Painter& painter,
                                         int quality, const std::optional<CropRect>& crop) {
  QImage composed;
  try {
    composed = composePage(page, painter, crop);
  } catch (...) {
    // Callers handle one kind of failure: what composePage or the painter throws arrives through
    // the future, as encoding errors do.
    return QtFuture::makeExceptionalFuture<QByteArray>(std::current_exception());
  }
  return runInBackground([composed, quality]() -> QByteArray {
    QByteArray jpeg = encodeJpeg(composed, quality);
    if (jpeg.isEmpty()) throw StateError(QStringLiteral("Could not read the composed page"));
    return jpeg;
  });
}

QFuture<QImage> decodeUiImage(const QByteArray& bytes) {
  return runInBackground([bytes]() -> QImage {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so the picture comes back upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) throw FormatError(QStringLiteral("Could not decode the picture"));
    return image;
  });
}

}  // namespace zarn::pdf
