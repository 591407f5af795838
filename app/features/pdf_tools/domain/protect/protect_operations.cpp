#include "features/pdf_tools/domain/protect/protect_operations.h"

#include "core/errors.h"
#include "core/pdf_writer/pdf_layout.h"
#include "features/pdf_tools/domain/protect/aes_v2_encryption.h"
#include "features/pdf_tools/domain/render/async_run.h"
#include "features/pdf_tools/domain/render/page_rendering.h"

#include <algorithm>
#include <memory>

namespace zarn::pdf {

using namespace writer;

namespace {

constexpr int kProtectJpegQuality = 85;

// Pictures that fill their page, no margins.
ElementPtr fullPagePicture(PdfLayoutDocument& doc, const QByteArray& picture) {
  return positionedFill(image(doc.addImage(picture)));
}

// A fraction of a page side as a length of at least 1 and at most the side.
double boxLength(double fraction, double side) {
  return std::clamp(fraction * side, 1.0, std::max(side, 1.0));
}

}  // namespace

QFuture<QByteArray> protectPdf(const PdfSource& source, const QString& password, ProgressCallback onProgress,
                               double scale) {
  if (password.isEmpty())
    return QtFuture::makeExceptionalFuture<QByteArray>(std::make_exception_ptr(ArgumentError(QStringLiteral("password is empty"))));
  auto run = AsyncRun<QByteArray>::start();
  run->await(readPageSizes(source), [run, source, password, onProgress, scale](QList<PageSize> sizes) {
    QList<int> pages;
    for (int i = 1; i <= sizes.size(); ++i) pages << i;
    RenderPagesOptions options;
    options.jpgQuality = kProtectJpegQuality;
    options.onProgress = onProgress;
    run->await(renderPdfPages(source, pages, PageImageFormat::jpg, scale, options),
               [run, sizes, password](QList<QByteArray> pictures) {
                 if (pictures.size() != sizes.size())
                   throw StateError(QStringLiteral("Not every page was rendered"));
                 PdfLayoutDocument doc;
                 AesV2Encryption::attach(doc.pdf(), password);
                 for (qsizetype i = 0; i < pictures.size(); ++i)
                   doc.addPage(PageFormat{sizes[i].width, sizes[i].height},
                               stack({fullPagePicture(doc, pictures[i])}));
                 run->await(doc.save(), [run](QByteArray bytes) { run->finish(std::move(bytes)); });
               });
  });
  return run->future();
}

QFuture<QByteArray> buildSearchablePdf(const QList<SearchablePage>& pages) {
  try {
    if (pages.isEmpty()) throw ArgumentError(QStringLiteral("no pages"));
    PdfLayoutDocument doc;
    for (const SearchablePage& page : pages) {
      const double w = page.width;
      const double h = page.height;
      std::vector<ElementPtr> layers{fullPagePicture(doc, page.image)};
      for (const SearchableLine& line : page.lines) {
        if (line.text.trimmed().isEmpty()) continue;
        const QRectF box(line.left * w, line.top * h, boxLength(line.width, w), boxLength(line.height, h));
        layers.push_back(positioned(box, opacity(0, fitted(text(line.text)))));
      }
      doc.addPage(PageFormat{w, h}, stack(std::move(layers)));
    }
    return doc.save();
  } catch (...) {
    return QtFuture::makeExceptionalFuture<QByteArray>(std::current_exception());
  }
}

}  // namespace zarn::pdf
