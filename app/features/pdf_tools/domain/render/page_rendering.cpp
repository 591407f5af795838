#include "features/pdf_tools/domain/render/page_rendering.h"

#include "features/pdf_tools/domain/render/async_run.h"
#include "features/pdf_tools/domain/render/image_encoding.h"
#include "features/pdf_tools/domain/render/page_jobs.h"
#include "features/pdf_tools/domain/render/pixel_diff.h"
#include "features/pdf_tools/domain/render/render_sizes.h"

#include <QMap>

namespace zarn::pdf {

namespace {

// Encodes a rendered page on a background worker; an encoder failure fails the future.
QFuture<QByteArray> encodeInBackground(QImage image, PageImageFormat format, int quality) {
  return runInBackground([image, format, quality]() {
    QByteArray bytes = encodeBgra(EncodeArgs{image, format, quality});
    if (bytes.isEmpty()) throw StateError(QStringLiteral("Could not encode the page"));
    return bytes;
  });
}

// Renders entry `index` of a listed page on the engine worker, at the listed-page size.
QFuture<QImage> renderListed(const OpenedSource& opened, int page, double scale,
                             const QString& sourceName) {
  return engine::engineWorker().run([document = opened.document, page, scale, sourceName]() {
    const engine::EnginePage p = document->page(page - 1);
    return renderPageImage(*document, page - 1, listedPageSize(p.width, p.height, scale), sourceName);
  });
}

struct ListedState {
  OpenedSource opened;
  QList<QByteArray> pictures;
};

void renderNextListed(std::shared_ptr<AsyncRun<QList<QByteArray>>> run,
                      std::shared_ptr<ListedState> state, PdfSource source, QList<int> pages,
                      PageImageFormat format, double scale, RenderPagesOptions options) {
  const qsizetype done = state->pictures.size();
  if (done == pages.size() || (options.isCancelled && options.isCancelled())) {
    run->finish(state->pictures);
    return;
  }
  const int page = pages.at(done);
  checkPage(page, int(state->opened.pages.size()));
  run->await(renderListed(state->opened, page, scale, source.name),
             [=](QImage image) {
               run->await(encodeInBackground(image, format, options.jpgQuality),
                          [=](QByteArray bytes) {
                            state->pictures.append(bytes);
                            if (options.onProgress)
                              options.onProgress(int(state->pictures.size()), int(pages.size()));
                            renderNextListed(run, state, source, pages, format, scale, options);
                          });
             });
}

}  // namespace

QFuture<RenderedPage> renderPageBgra(const PdfSource& source, int page, double scale) {
  return engine::engineWorker().run([source, page, scale]() {
    const engine::EngineDocument document = openSource(source);
    checkPage(page, document.pageCount());
    const engine::EnginePage p = document.page(page - 1);
    const QImage image = renderPageImage(document, page - 1, singlePageSize(p.width, p.height, scale),
                                         source.name);
    return toRenderedPage(image, p);
  });
}

QFuture<QList<QByteArray>> renderPdfPages(const PdfSource& source, const QList<int>& pages,
                                          PageImageFormat format, double scale,
                                          RenderPagesOptions options) {
  auto run = AsyncRun<QList<QByteArray>>::start();
  auto state = std::make_shared<ListedState>();
  run->await(openOnEngine(source), [=](OpenedSource opened) {
    state->opened = opened;
    renderNextListed(run, state, source, pages, format, scale, options);
  });
  return run->future();
}

// --- Flattening ---

namespace {

struct FlattenState {
  OpenedSource opened;
  QMap<int, ReplacementPage> pictures;
};

void flattenNext(std::shared_ptr<AsyncRun<QByteArray>> run, std::shared_ptr<FlattenState> state,
                 PdfSource source, ProgressCallback onProgress) {
  const int n = int(state->opened.pages.size());
  const int page = int(state->pictures.size()) + 1;
  if (page > n) {
    run->await(engine::engineWorker().run([state]() {
                 return rebuildWithPictures(*state->opened.document, state->pictures);
               }),
               [run](QByteArray bytes) { run->finish(bytes); });
    return;
  }
  run->await(renderListed(state->opened, page, 2.0, source.name), [=](QImage image) {
    run->await(encodeInBackground(image, PageImageFormat::jpg, 88), [=](QByteArray jpeg) {
      const engine::EnginePage& p = state->opened.pages.at(page - 1);
      state->pictures.insert(page, ReplacementPage{jpeg, p.width, p.height});
      if (onProgress) onProgress(page, n);
      flattenNext(run, state, source, onProgress);
    });
  });
}

}  // namespace

QFuture<QByteArray> flattenPdf(const PdfSource& source, ProgressCallback onProgress) {
  auto run = AsyncRun<QByteArray>::start();
  auto state = std::make_shared<FlattenState>();
  run->await(openOnEngine(source), [=](OpenedSource opened) {
    state->opened = opened;
    flattenNext(run, state, source, onProgress);
  });
  return run->future();
}

// --- Compressing ---

namespace {

struct CompressState {
  OpenedSource opened;
  QMap<int, ReplacementPage> chosen;
  int page = 0;  // pages handled
};

struct PageCandidate {
  qsizetype singlePageSize = 0;  // bytes of the page alone as a PDF
  QImage image;
};

void compressFinish(std::shared_ptr<AsyncRun<CompressResult>> run,
                    std::shared_ptr<CompressState> state, PdfSource source) {
  const int n = int(state->opened.pages.size());
  const int inputSize = int(source.bytes.size());
  const CompressResult unchanged{source.bytes, inputSize, 0, n};
  if (state->chosen.isEmpty()) {
    run->finish(unchanged);
    return;
  }
  run->await(engine::engineWorker().run([state]() {
               return rebuildWithPictures(*state->opened.document, state->chosen);
             }),
             [=](QByteArray candidate) {
               if (candidate.size() < source.bytes.size())
                 run->finish(CompressResult{candidate, inputSize, int(state->chosen.size()), n});
               else
                 run->finish(unchanged);
             });
}

void compressNext(std::shared_ptr<AsyncRun<CompressResult>> run,
                  std::shared_ptr<CompressState> state, PdfSource source, CancelTest isCancelled,
                  ProgressCallback onProgress, int quality, double scale) {
  const int n = int(state->opened.pages.size());
  if (state->page >= n || (isCancelled && isCancelled())) {
    compressFinish(run, state, source);
    return;
  }
  const int page = state->page + 1;
  auto job = engine::engineWorker().run([document = state->opened.document, page, scale,
                                         name = source.name]() {
    engine::EngineDocumentBuilder single;
    single.addPage(*document, page - 1);
    PageCandidate c;
    c.singlePageSize = single.save().size();
    const engine::EnginePage p = document->page(page - 1);
    c.image = renderPageImage(*document, page - 1, listedPageSize(p.width, p.height, scale), name);
    return c;
  });
  run->await(job, [=](PageCandidate c) {
    run->await(encodeInBackground(c.image, PageImageFormat::jpg, quality), [=](QByteArray jpeg) {
      if (double(jpeg.size()) < 0.85 * double(c.singlePageSize)) {
        const engine::EnginePage& p = state->opened.pages.at(page - 1);
        state->chosen.insert(page, ReplacementPage{jpeg, p.width, p.height});
      }
      state->page = page;
      if (onProgress) onProgress(page, n);
      compressNext(run, state, source, isCancelled, onProgress, quality, scale);
    });
  });
}

}  // namespace

QFuture<CompressResult> compressPdf(const PdfSource& source, CancelTest isCancelled,
                                    ProgressCallback onProgress, int quality, double scale) {
  auto run = AsyncRun<CompressResult>::start();
  auto state = std::make_shared<CompressState>();
  run->await(openOnEngine(source), [=](OpenedSource opened) {
    state->opened = opened;
    compressNext(run, state, source, isCancelled, onProgress, quality, scale);
  });
  return run->future();
}

// --- Comparing ---

namespace {

struct CompareState {
  OpenedSource first;
  OpenedSource second;
  QList<PageDifference> differences;
};

struct PagePair {
  QImage first;
  QImage second;
};

void compareNext(std::shared_ptr<AsyncRun<QList<PageDifference>>> run,
                 std::shared_ptr<CompareState> state, PdfSource a, PdfSource b,
                 ProgressCallback onProgress) {
  const int nA = int(state->first.pages.size());
  const int nB = int(state->second.pages.size());
  const int n = std::max(nA, nB);
  const int page = int(state->differences.size()) + 1;
  if (page > n) {
    run->finish(state->differences);
    return;
  }
  auto added = [=](PageDifference d) {
    state->differences.append(d);
    if (onProgress) onProgress(page, n);
    compareNext(run, state, a, b, onProgress);
  };
  if (page > nA || page > nB) {
    added(PageDifference{page, 1.0, std::nullopt, true});
    return;
  }
  auto job = engine::engineWorker().run([state, page, nameA = a.name, nameB = b.name]() {
    auto render = [page](const OpenedSource& s, const QString& name) {
      const engine::EnginePage& p = s.pages.at(page - 1);
      return renderPageImage(*s.document, page - 1, singlePageSize(p.width, p.height, 1.0), name);
    };
    return PagePair{render(state->first, nameA), render(state->second, nameB)};
  });
  run->await(job, [=](PagePair pair) {
    run->await(runInBackground([pair]() { return diffPages(DiffInput{pair.first, pair.second}); }),
               [=](DiffOutput out) { added(PageDifference{page, out.ratio, out.image, false}); });
  });
}

}  // namespace

QFuture<QList<PageDifference>> comparePdfs(const PdfSource& first, const PdfSource& second,
                                           ProgressCallback onProgress) {
  auto run = AsyncRun<QList<PageDifference>>::start();
  auto state = std::make_shared<CompareState>();
  run->await(openOnEngine(first), [=](OpenedSource a) {
    state->first = a;
    run->await(openOnEngine(second), [=](OpenedSource b) {
      state->second = b;
      compareNext(run, state, first, second, onProgress);
    });
  });
  return run->future();
}

}  // namespace zarn::pdf
