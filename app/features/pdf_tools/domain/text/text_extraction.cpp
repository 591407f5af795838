/*
 * Runs the text layout functions over an opened document on the engine worker and returns the
 * results as futures. The search goes through the pages in order and collects the hits of each.
 * The two page readers share runsOfPage, and the block reader then groups the runs it returns.
 */
#include "features/pdf_tools/domain/text/text_extraction.h"

#include <QPromise>

namespace zarn::pdf {

namespace {

// The page's size travels with its runs, so grouping them needs no second look at the document.
struct PageRuns {
  QList<TextRun> runs;
  double width = 0;
  double height = 0;
};

// Callers count pages from 1 and the engine from 0, so page 1 reads index 0, once the number is
// checked.
PageRuns runsOfPage(const PdfSource& source, int page) {
  const engine::EngineDocument document = openSource(source);
  checkPage(page, document.pageCount());
  const engine::EnginePage p = document.page(page - 1);
  return PageRuns{textRunsFromChars(document.text(page - 1), p.width, p.height), p.width, p.height};
}

}  // namespace

QFuture<QList<TextHit>> findTextHits(const PdfSource& source, const QStringList& terms,
                                     ProgressCallback onProgress) {
  const QStringList prepared = searchTerms(terms);
  if (prepared.isEmpty()) {
    QPromise<QList<TextHit>> none;
    none.start();
    none.addResult(QList<TextHit>{});
    none.finish();
    return none.future();
  }
  ProgressCallback progress = relayToCallerThread(std::move(onProgress));
  // Captured by value, since the job may run after the reference parameters are gone.
  return engine::engineWorker().run([source, prepared, progress]() {
    const engine::EngineDocument document = openSource(source);
    QList<TextHit> hits;
    const int n = document.pageCount();
    for (int index = 0; index < n; ++index) {
      const engine::EnginePage p = document.page(index);
      hits.append(findHitsInPage(document.text(index), prepared, index + 1, p.width, p.height));
      if (progress) progress(index + 1, n);
    }
    return hits;
  });
}

QFuture<QList<TextRun>> readTextRuns(const PdfSource& source, int page) {
  return engine::engineWorker().run([source, page]() { return runsOfPage(source, page).runs; });
}

QFuture<PageTextBlocks> readTextBlocks(const PdfSource& source, int page) {
  return engine::engineWorker().run([source, page]() {
    const PageRuns r = runsOfPage(source, page);
    return groupTextBlocks(r.runs, r.width, r.height);
  });
}

}  // namespace zarn::pdf
