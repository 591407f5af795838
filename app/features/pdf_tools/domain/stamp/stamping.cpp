/*
 * Stamps or crops a document by rendering pages, compositing each into a picture and rebuilding
 * the document with those pictures. Both entry points open the source, list the pages to paint and
 * supply a step that turns one rendered page into its replacement. The shared loop runs render,
 * step and store for one page, then calls itself for the next, and rebuilds when none is left.
 * State shared by the callbacks carries the opened document, the page list and the finished
 * pictures.
 */
#include "features/pdf_tools/domain/stamp/stamping.h"

#include "core/errors.h"
#include "features/editor/domain/compositor.h"
#include "features/pdf_tools/domain/render/async_run.h"
#include "features/pdf_tools/domain/render/page_jobs.h"
#include "features/pdf_tools/domain/render/render_sizes.h"

#include <QList>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace zarn::pdf {

namespace {

constexpr int kStampQuality = 90;
constexpr double kCropScale = 2.2;

// The page (1-based) rendered for painting, on the engine worker.
QFuture<RenderedPage> renderForPainting(const OpenedSource& opened, int page, double scale,
                                        const QString& sourceName) {
  return engine::engineWorker().run([document = opened.document, page, scale, sourceName]() {
    // Page numbers are 1-based here, while the engine counts from 0.
    const engine::EnginePage p = document->page(page - 1);
    const QImage image = renderPageImage(*document, page - 1,
                                         singlePageSize(p.width, p.height, scale), sourceName);
    return toRenderedPage(image, p);
  });
}

// Pages are painted one after another; `pictures` grows by one page per step.
struct PaintState {
  OpenedSource opened;
  QList<int> pages;  // the pages to paint, ascending
  // Keyed by 1-based page number. Its size also tells paintNext which page comes next, so the page
  // list must hold no duplicates: a repeated key would not grow the map and the same page would be
  // painted again.
  QMap<int, ReplacementPage> pictures;
};

using PageStep = std::function<void(RenderedPage rendered, int page,
                                    std::function<void(ReplacementPage)> done)>;

// With pages 2, 5 and 7 listed and one picture stored, the next page is at index 1, page 5. The
// third picture makes both sizes equal and leads to the rebuild.
void paintNext(std::shared_ptr<AsyncRun<QByteArray>> run, std::shared_ptr<PaintState> state,
               PdfSource source, double scale, PageStep step, ProgressCallback onProgress) {
  const int total = int(state->pages.size());
  const int doneCount = int(state->pictures.size());
  if (doneCount == total) {
    run->await(engine::engineWorker().run([state]() {
                 return rebuildWithPictures(*state->opened.document, state->pictures);
               }),
               [run](QByteArray bytes) { run->finish(bytes); });
    return;
  }
  const int page = state->pages.at(doneCount);
  run->await(renderForPainting(state->opened, page, scale, source.name),
             [=](RenderedPage rendered) {
               // The step reports through a callback because compositing finishes later; a step
               // that never calls it stops the chain at this page.
               step(rendered, page, [=](ReplacementPage picture) {
                 state->pictures.insert(page, picture);
                 // Reported after storing, so the count runs from 1 to the total, before the
                 // rebuild has started.
                 if (onProgress) onProgress(int(state->pictures.size()), total);
                 paintNext(run, state, source, scale, step, onProgress);
               });
             });
}

}  // namespace

QFuture<QByteArray> stampPages(const PdfSource& source, StampPainter painter, StampOptions options) {
  auto run = AsyncRun<QByteArray>::start();
  auto state = std::make_shared<PaintState>();
  run->await(openOnEngine(source), [=](OpenedSource opened) {
    const int n = int(opened.pages.size());
    state->opened = opened;
    for (int page = 1; page <= n; ++page)
      if (!options.pages || options.pages->contains(page)) state->pages.append(page);
    // With nothing selected the source bytes come back unchanged, without a rebuild.
    if (state->pages.isEmpty()) {
      run->finish(source.bytes);
      return;
    }
    PageStep step = [run, painter, n](RenderedPage rendered, int page,
                                      std::function<void(ReplacementPage)> done) {
      auto paint = [&painter, page, n](QPainter& canvas, QSizeF size) {
        if (painter) painter(canvas, size, page, n);
      };
      run->await(compositeWithPainter(rendered, paint, kStampQuality), [=](QByteArray jpeg) {
        // The page keeps its size in points, whatever scale it was rendered at.
        done(ReplacementPage{jpeg, rendered.pageWidth, rendered.pageHeight});
      });
    };
    paintNext(run, state, source, options.scale, step, options.onProgress);
  });
  return run->future();
}

QFuture<QByteArray> cropPages(const PdfSource& source, ProgressCallback onProgress, double left,
                              double top, double right, double bottom) {
  for (double margin : {left, top, right, bottom}) {
    // Written as a negation so that NaN is refused as well.
    if (!(margin >= 0))
      return QtFuture::makeExceptionalFuture<QByteArray>(
          std::make_exception_ptr(ArgumentError(QStringLiteral("Crop margins must not be negative"))));
  }
  // Margins are shares of the page, so more than a tenth must remain each way: left 0.5 with right
  // 0.4 is refused. Infinite margins fail here too.
  if (left + right >= 0.9 || top + bottom >= 0.9)
    return QtFuture::makeExceptionalFuture<QByteArray>(
        std::make_exception_ptr(RangeError(QStringLiteral("Crop leaves no page"))));
  auto run = AsyncRun<QByteArray>::start();
  auto state = std::make_shared<PaintState>();
  run->await(openOnEngine(source), [=](OpenedSource opened) {
    state->opened = opened;
    for (int page = 1; page <= int(opened.pages.size()); ++page) state->pages.append(page);
    PageStep step = [run, left, top, right, bottom](RenderedPage rendered, int page,
                                                   std::function<void(ReplacementPage)> done) {
      const double w = rendered.width, h = rendered.height;
      // Right and bottom margins become edges measured from the top left: 1000 pixels wide with
      // left 0.1 and right 0.2 keeps 100 to 800.
      const CropRect rect{left * w, top * h, (1 - right) * w, (1 - bottom) * h};
      run->await(compositeWithPainter(rendered, Painter{}, kStampQuality, rect),
                 [=](QByteArray jpeg) {
                   // The size in points shrinks by the same shares, so the content keeps its
                   // scale: 600 points become 420 in that example.
                   done(ReplacementPage{jpeg, rendered.pageWidth * (1 - left - right),
                                        rendered.pageHeight * (1 - top - bottom)});
                 });
    };
    paintNext(run, state, source, kCropScale, step, onProgress);
  });
  return run->future();
}

}  // namespace zarn::pdf
