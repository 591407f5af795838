#pragma once
// The page compositor: paints over a rendered page and encodes the result as a JPEG.
// Painting happens on the calling thread; the JPEG is encoded on a short-lived worker.
#include "features/pdf_tools/domain/render/render_records.h"

#include <QFuture>
#include <QImage>
#include <QSizeF>

#include <functional>
#include <optional>

class QPainter;

namespace zarn::pdf {

// Draws over a page. Receives the canvas and the page's full size in pixels; it draws in
// page pixel coordinates (origin at the top left) and is called exactly once.
using Painter = std::function<void(QPainter& canvas, QSizeF pageSize)>;

// A rectangle in the page's pixels.
struct CropRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  bool operator==(const CropRect&) const = default;
};

// Paints the page and the painter's drawing and keeps the crop rectangle (the whole page
// when none is given); each output side is rounded and kept within 1..20000 pixels. Areas of
// the rectangle outside the page stay white. Throws StateError "Could not read the composed
// page" when the output cannot be made, ArgumentError when the page's pixels do not match
// its size.
QImage composePage(const RenderedPage& page, const Painter& painter,
                   const std::optional<CropRect>& crop = std::nullopt);

// composePage, then the JPEG at the quality (1..100) encoded on a background worker.
// The painter runs before this returns; failures of composePage fail the future.
QFuture<QByteArray> compositeWithPainter(const RenderedPage& page, const Painter& painter,
                                         int quality,
                                         const std::optional<CropRect>& crop = std::nullopt);

// Decodes PNG, JPEG or another format Qt reads; the first frame, on a background worker.
// Fails with FormatError "Could not decode the picture" for bytes that are no picture.
QFuture<QImage> decodeUiImage(const QByteArray& bytes);

}  // namespace zarn::pdf
