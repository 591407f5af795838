/*
 * Turns encoded picture bytes into an image on a background worker, deciding from the header
 * whether and how large to decode. Every refusal leaves as the same FormatError.
 */
#include "features/editor/domain/picture_decoding.h"

#include "core/errors.h"
#include "features/pdf_tools/domain/render/async_run.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace zarn::editor {

QSize placedDecodeSize(QSize header, int maxSide) {
  const int longer = std::max(header.width(), header.height());
  if (longer <= maxSide || longer <= 0) return header;
  // A 6000 x 4000 header with maxSide 3000 gives f = 0.5 and 3000 x 2000. A 9000 x 1 strip would
  // round to height 0, so each side is held at 1.
  const double f = double(maxSide) / longer;
  return QSize(std::max(1, int(std::lround(header.width() * f))),
               std::max(1, int(std::lround(header.height() * f))));
}

QFuture<QImage> decodePlacedPicture(const QByteArray& bytes) {
  return pdf::runInBackground([bytes]() -> QImage {
    const auto refuse = [] { return FormatError(QStringLiteral("Could not decode the picture")); };
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize header = reader.size();
    if (!header.isValid() || header.isEmpty()) throw refuse();
    // Widened before multiplying, since the product of two int sides can overflow.
    if (qint64(header.width()) * header.height() > kMaxPicturePixels) throw refuse();
    const QSize target = placedDecodeSize(header);
    if (target != header) reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull()) throw refuse();
    return image;
  });
}

}  // namespace zarn::editor
