/*
 * Opens a source, draws its pages and turns the pixels into encoded pictures, raw BGRA bytes or a
 * rebuilt PDF. The document opened by openOnEngine is shared, so later engine jobs can pass it to
 * the other helpers without opening it again. A page that cannot be drawn ends the job with an
 * exception, while an interrupted batch returns with empty entries.
 */
#include "features/pdf_tools/domain/render/page_jobs.h"

#include "features/pdf_tools/domain/render/image_encoding.h"

#include <QThread>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zarn::pdf {

QFuture<OpenedSource> openOnEngine(const PdfSource& source) {
  return engine::engineWorker().run([source]() {
    OpenedSource opened;
    opened.document = std::make_shared<engine::EngineDocument>(openSource(source));
    opened.pages = opened.document->pages();
    return opened;
  });
}

QImage renderPageImage(const engine::EngineDocument& document, int index, QSize size,
                       const QString& sourceName) {
  QImage image = document.render(index, size.width(), size.height());
  if (image.isNull()) throw PdfToolException(PdfToolFailure::unreadable, sourceName);
  if (image.format() != QImage::Format_ARGB32) image = image.convertToFormat(QImage::Format_ARGB32);
  return image;
}

QList<QByteArray> renderEncodedPages(const engine::EngineDocument& document,
                                     const QList<engine::EngineDocument::PageSize>& pages, PageImageFormat format,
                                     int jpgQuality, const QString& sourceName, int maxThreads,
                                     const EncodedTransform& transform) {
  // One slot per page, made before drawing starts, lets the threads finish in any order and write
  // without a lock.
  std::vector<QByteArray> encoded(size_t(pages.size()));
  // Opaque pixels: the encoders write no alpha, so none is drawn.
  document.renderPagesEach(
      pages, engine::EngineDocument::PixelLayout::rgb,
      [&](int position, QImage image) {
        if (image.isNull()) {
          // The slot stays empty; without this test a cancel would be reported as an unreadable
          // page.
          if (document.isInterrupted()) return;
          throw PdfToolException(PdfToolFailure::unreadable, sourceName);
        }
        QByteArray bytes = encodeBgra(EncodeArgs{std::move(image), format, jpgQuality});
        if (bytes.isEmpty()) throw StateError(QStringLiteral("Could not encode the page"));
        encoded[size_t(position)] = transform ? transform(position, std::move(bytes)) : std::move(bytes);
      },
      maxThreads);
  return QList<QByteArray>(std::make_move_iterator(encoded.begin()), std::make_move_iterator(encoded.end()));
}

int pagesDrawnAtOnce(QSize pageSize) {
  // Widened before multiplying so that large pages do not overflow int, and at least 1 so that an
  // empty size does not divide by zero. A page of 2000 x 3000 pixels takes 18,000,000 bytes, so 14
  // fit, or fewer on a machine with fewer cores.
  const qint64 pageBytes = std::max<qint64>(1, qint64(pageSize.width()) * pageSize.height() * 3);
  return int(std::clamp<qint64>((qint64(256) << 20) / pageBytes, 1, std::max(1, QThread::idealThreadCount())));
}

RenderedPage toRenderedPage(const QImage& image, const engine::EnginePage& page) {
  RenderedPage rendered;
  rendered.width = image.width();
  rendered.height = image.height();
  rendered.pageWidth = page.width;
  rendered.pageHeight = page.height;
  const qsizetype row = qsizetype(image.width()) * 4;
  rendered.bgra.resize(row * image.height());
  char* out = rendered.bgra.data();
  // Copied row by row because the image's stride may differ from width x 4; the image must hold
  // four bytes per pixel, as renderPageImage ensures.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(out + row * y, image.constScanLine(y), size_t(row));
  return rendered;
}

QByteArray rebuildWithPictures(const engine::EngineDocument& document,
                               const QMap<int, ReplacementPage>& pictures) {
  engine::EngineDocumentBuilder builder;
  const int n = document.pageCount();
  for (int index = 0; index < n; ++index) {
    const auto it = pictures.constFind(index + 1);
    if (it == pictures.constEnd())
      builder.addPage(document, index);
    else
      builder.addJpegPage(it->jpeg, it->width, it->height);
  }
  return builder.save();
}

}  // namespace zarn::pdf
