/*
 * Converts one PDF into the bytes of another file format through a chain of asynchronous steps
 * that share one run object. Text targets go from page texts through a text-layer test to
 * fileFromTexts; the presentation goes from page sizes to rendered JPEGs to slides. Each step
 * starts in the callback of the one before it, and the output file is built in the background.
 */
#include "features/pdf_tools/domain/office/pdf_conversion.h"

#include "core/errors.h"
#include "features/pdf_tools/domain/office/office_export.h"
#include "features/pdf_tools/domain/render/async_run.h"
#include "features/pdf_tools/domain/render/page_rendering.h"

#include <memory>

namespace zarn::pdf {

QString name(ConvertTarget target) {
  switch (target) {
    case ConvertTarget::word: return QStringLiteral("word");
    case ConvertTarget::pptx: return QStringLiteral("pptx");
    case ConvertTarget::excel: return QStringLiteral("excel");
    case ConvertTarget::txt: return QStringLiteral("txt");
    case ConvertTarget::markdown: return QStringLiteral("markdown");
  }
  return {};
}

std::optional<ConvertTarget> parseConvertTarget(const QString& value) {
  // This list is written out by hand: a target missing here would have a name but could not be
  // parsed back from it. The comparison is exact, so "Word" gives no target.
  for (ConvertTarget t : {ConvertTarget::word, ConvertTarget::pptx, ConvertTarget::excel, ConvertTarget::txt,
                          ConvertTarget::markdown}) {
    if (name(t) == value) return t;
  }
  return std::nullopt;
}

QString extension(ConvertTarget target) {
  switch (target) {
    case ConvertTarget::word: return QStringLiteral("docx");
    case ConvertTarget::pptx: return QStringLiteral("pptx");
    case ConvertTarget::excel: return QStringLiteral("xlsx");
    case ConvertTarget::txt: return QStringLiteral("txt");
    case ConvertTarget::markdown: return QStringLiteral("md");
  }
  return {};
}

// convertPdf branches on this, and fileFromTexts throws for the one target excluded here, so the
// two must stay in step.
bool readsText(ConvertTarget target) { return target != ConvertTarget::pptx; }

bool hasTextLayer(const QStringList& pageTexts) {
  for (const QString& text : pageTexts) {
    if (!text.trimmed().isEmpty()) return true;
  }
  return false;
}

QByteArray fileFromTexts(ConvertTarget target, const QStringList& pageTexts) {
  switch (target) {
    case ConvertTarget::word: return buildDocx(pageTexts);
    case ConvertTarget::excel: return buildXlsx(tableRowsFrom(pageTexts));
    case ConvertTarget::txt: return buildPlainText(pageTexts).toUtf8();
    case ConvertTarget::markdown: return buildMarkdown(pageTexts).toUtf8();
    case ConvertTarget::pptx: break;
  }
  throw ArgumentError(QStringLiteral("the presentation is made from page pictures"));
}

QFuture<Conversion> convertPdf(const PdfSource& source, ConvertTarget target, ProgressCallback onProgress) {
  auto run = AsyncRun<Conversion>::start();
  if (readsText(target)) {
    // The by-reference capture needs the lambda to run before convertPdf returns; the callbacks
    // nested in it may run later and so capture copies.
    run->guard([&] {
      run->await(readPageTexts(source, std::move(onProgress)), [run, target](QStringList texts) {
        if (!hasTextLayer(texts)) {
          // Finishing with no bytes lets the caller tell a document without text from a file that
          // was built.
          run->finish(Conversion{});
          return;
        }
        run->await(runInBackground([target, texts] { return fileFromTexts(target, texts); }),
                   [run](QByteArray bytes) { run->finish(Conversion{bytes}); });
      });
    });
    return run->future();
  }
  run->guard([&] {
    run->await(readPageSizes(source), [run, source, onProgress](QList<PageSize> sizes) {
      QList<int> pages;
      // Page numbers are 1-based here: three sizes give pages 1, 2, 3.
      for (int page = 1; page <= int(sizes.size()); ++page) pages.append(page);
      RenderPagesOptions options;
      options.jpgQuality = 88;
      options.onProgress = onProgress;
      run->await(renderPdfPages(source, pages, PageImageFormat::jpg, 2.0, options),
                 [run, sizes](QList<QByteArray> pictures) {
                   QList<SlideImage> slides;
                   // Picture i belongs to size i because both follow page order; the double bound
                   // keeps the index inside the shorter list.
                   for (qsizetype i = 0; i < pictures.size() && i < sizes.size(); ++i) {
                     slides.append(SlideImage{pictures[i], sizes[i].width, sizes[i].height});
                   }
                   run->await(runInBackground([slides] { return buildPptx(slides); }),
                              [run](QByteArray bytes) { run->finish(Conversion{bytes}); });
                 });
    });
  });
  return run->future();
}

}  // namespace zarn::pdf
