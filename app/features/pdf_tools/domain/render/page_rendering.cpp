#include "features/pdf_tools/domain/render/page_rendering.h"

#include "features/pdf_tools/domain/engine/page_weights.h"
#include "features/pdf_tools/domain/render/async_run.h"
#include "features/pdf_tools/domain/render/page_jobs.h"
#include "features/pdf_tools/domain/render/pixel_diff.h"
#include "features/pdf_tools/domain/render/render_sizes.h"

#include <QElapsedTimer>
#include <QMap>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace zarn::pdf {

namespace {

// Renders and encodes a batch of listed pages on the engine worker at the listed-page size:
// every core draws a page and encodes it at once, so only encoded pictures are held. After
// an interrupt (the run was cancelled) the pages not drawn come back empty.
// A transform is given each picture with its entry: `first` plus its place in the batch.
QFuture<QList<QByteArray>> renderBatch(const OpenedSource& opened, QList<int> pages, double scale,
                                       PageImageFormat format, int jpgQuality, const QString& sourceName,
                                       qsizetype first,
                                       EncodedTransform transform) {
  return engine::engineWorker().run([document = opened.document, pages, scale, format, jpgQuality, sourceName,
                                     first, transform = std::move(transform)]() {
    if (document->isInterrupted()) return QList<QByteArray>();
    QList<engine::EngineDocument::PageSize> sizes;
    int atOnce = 0;
    for (int page : pages) {
      const engine::EnginePage p = document->page(page - 1);
      const QSize size = listedPageSize(p.width, p.height, scale);
      sizes.append({page - 1, size.width(), size.height()});
      const int fits = pagesDrawnAtOnce(size);
      atOnce = atOnce == 0 ? fits : std::min(atOnce, fits);
    }
    EncodedTransform entryTransform;
    if (transform)
      entryTransform = [&transform, first](int position, QByteArray picture) {
        return transform(int(first) + position, std::move(picture));
      };
    return renderEncodedPages(*document, sizes, format, jpgQuality, sourceName, atOnce, entryTransform);
  });
}

// Listed pages are rendered and encoded in batches of a few pages per core on the engine
// worker; the pictures are delivered in list order.
struct ListedState {
  OpenedSource opened;
  PdfSource source;
  QList<int> pages;
  PageImageFormat format = PageImageFormat::png;
  double scale = 1;
  RenderPagesOptions options;
  QList<QByteArray> pictures;  // the pictures delivered so far, in list order (none with a take)
  qsizetype delivered = 0;     // entries delivered
  qsizetype started = 0;       // entries handed to a batch
  bool rendering = false;
  QElapsedTimer renderClock;   // since the batch being drawn started
  bool stopped = false;        // cancelled: start no more pages
  std::function<void(QList<QByteArray>)> whenDone;
};

// Enough pages per batch that the threads seldom wait for one another at its end.
int pagesPerBatch() { return 3 * std::max(1, QThread::idealThreadCount()); }

// The cancel test is asked before every page; besides, while a batch has been drawing for
// more than a second, it is asked again every tenth of a second on the caller's thread, and
// a cancel then interrupts the batch instead of waiting for it.
void watchCancel(std::weak_ptr<ListedState> weak) {
  QTimer::singleShot(100, [weak] {
    const auto s = weak.lock();
    if (!s || s->stopped || !s->opened.document) return;
    if (s->rendering && s->renderClock.elapsed() >= 1000 && s->options.isCancelled()) {
      s->stopped = true;
      s->opened.document->interrupt();
      return;
    }
    watchCancel(weak);
  });
}

template <typename Run>
void pumpListed(std::shared_ptr<Run> run, std::shared_ptr<ListedState> s) {
  const qsizetype total = s->pages.size();
  if (s->rendering) return;
  if (s->stopped || s->started == total) {
    s->whenDone(s->pictures);
    return;
  }
  QList<int> batch;
  while (batch.size() < pagesPerBatch() && s->started + batch.size() < total) {
    if (s->options.isCancelled && s->options.isCancelled()) {
      s->stopped = true;
      break;
    }
    const int page = s->pages.at(s->started + batch.size());
    checkPage(page, int(s->opened.pages.size()));
    batch.append(page);
  }
  if (batch.isEmpty()) {
    pumpListed(run, s);  // stopped: finish with what is done
    return;
  }
  const qsizetype first = s->started;
  s->started += batch.size();
  s->rendering = true;
  s->renderClock.start();
  run->await(renderBatch(s->opened, batch, s->scale, s->format, s->options.jpgQuality, s->source.name, first,
                         s->options.transform),
             [=](QList<QByteArray> encoded) {
               s->rendering = false;
               qsizetype drawn = 0;
               while (drawn < encoded.size() && drawn < batch.size() && !encoded[drawn].isEmpty()) ++drawn;
               // Interrupted by a cancel: the entries not drawn are not delivered.
               if (drawn < batch.size()) s->stopped = true;
               for (qsizetype i = 0; i < drawn; ++i) {
                 if (s->options.take)
                   s->options.take(int(first + i), std::exchange(encoded[i], QByteArray()));
                 else
                   s->pictures.append(encoded[i]);
                 ++s->delivered;
                 if (s->options.onProgress) s->options.onProgress(int(s->delivered), int(total));
               }
               pumpListed(run, s);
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
  state->source = source;
  state->pages = pages;
  state->format = format;
  state->scale = scale;
  state->options = options;
  state->whenDone = [run](QList<QByteArray> pictures) { run->finish(pictures); };
  run->await(openOnEngine(source), [=](OpenedSource opened) {
    state->opened = opened;
    if (state->options.isCancelled) watchCancel(state);
    pumpListed(run, state);
  });
  return run->future();
}

// --- Flattening ---

QFuture<QByteArray> flattenPdf(const PdfSource& source, ProgressCallback onProgress) {
  auto run = AsyncRun<QByteArray>::start();
  auto state = std::make_shared<ListedState>();
  state->source = source;
  state->format = PageImageFormat::jpg;
  state->scale = 2.0;
  state->options.jpgQuality = 88;
  state->options.onProgress = std::move(onProgress);
  // The state does not own itself: a weak reference keeps it collectable on every path.
  state->whenDone = [run, weak = std::weak_ptr<ListedState>(state)](QList<QByteArray> pictures) {
    const auto state = weak.lock();
    if (!state) return;
    QMap<int, ReplacementPage> replacements;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
      const engine::EnginePage& p = state->opened.pages.at(i);
      replacements.insert(int(i) + 1, ReplacementPage{pictures.at(i), p.width, p.height});
    }
    run->await(engine::engineWorker().run([document = state->opened.document, replacements]() {
                 return rebuildWithPictures(*document, replacements);
               }),
               [run](QByteArray bytes) { run->finish(bytes); });
  };
  run->await(openOnEngine(source), [=](OpenedSource opened) {
    state->opened = opened;
    for (int page = 1; page <= int(opened.pages.size()); ++page) state->pages.append(page);
    pumpListed(run, state);
  });
  return run->future();
}

// --- Compressing ---

namespace {

// A page is replaced when its picture is clearly lighter than what the page weighs alone.
constexpr double kReplaceBelow = 0.85;

struct CompressState {
  QList<qint64> weights;              // each page's own weight (see pageOwnWeights)
  QMap<int, ReplacementPage> chosen;  // the pages to replace, by page number
  int pageCount = 0;
  int reported = 0;                   // pages handled and reported, from the first
  ProgressCallback onProgress;

  // Reports every page up to `page` not reported yet.
  void reportUpTo(int page) {
    for (; reported < page; ++reported)
      if (onProgress) onProgress(reported + 1, pageCount);
  }
};

// The fewest bytes a baseline JPEG of that many pixels takes: every 8x8 block of each
// component codes at least two symbols (its DC difference, then an end-of-block or AC
// symbol) of at least one bit each, and the fewest blocks per pixel are those of 4:2:0
// subsampling (six per 16x16 pixels); headers not counted.
qint64 leastJpegBytes(QSize pixels) {
  const qint64 mcus = qint64((pixels.width() + 15) / 16) * ((pixels.height() + 15) / 16);
  return mcus * 6 * 2 / 8;
}

// Rebuilds the document with the chosen pictures and keeps it only when it is smaller.
void compressFinish(std::shared_ptr<AsyncRun<CompressResult>> run, std::shared_ptr<ListedState> listed,
                    std::shared_ptr<CompressState> state) {
  const QByteArray& input = listed->source.bytes;
  const int n = int(listed->opened.pages.size());
  const int inputSize = int(input.size());
  const CompressResult unchanged{input, inputSize, 0, n};
  if (state->chosen.isEmpty()) {
    run->finish(unchanged);
    return;
  }
  run->await(engine::engineWorker().run([document = listed->opened.document, chosen = state->chosen]() {
               return rebuildWithPictures(*document, chosen);
             }),
             [=](QByteArray candidate) {
               if (candidate.size() < inputSize)
                 run->finish(CompressResult{candidate, inputSize, int(state->chosen.size()), n});
               else
                 run->finish(unchanged);
             });
}

// Called as each page's picture is delivered, in page order: keeps the picture when it is
// clearly lighter than the page, and lets go of it otherwise.
void compressWeigh(ListedState& listed, CompressState& state, int delivered) {
  const int index = delivered - 1;
  QByteArray& picture = listed.pictures[index];
  const int page = listed.pages.at(index);
  if (double(picture.size()) < kReplaceBelow * double(state.weights.value(page - 1))) {
    const engine::EnginePage& p = listed.opened.pages.at(page - 1);
    state.chosen.insert(page, ReplacementPage{picture, p.width, p.height});
  }
  picture = QByteArray();  // delivered: only the chosen pictures are kept
  state.reportUpTo(page);
}

}  // namespace

QFuture<CompressResult> compressPdf(const PdfSource& source, CancelTest isCancelled,
                                    ProgressCallback onProgress, int quality, double scale) {
  auto run = AsyncRun<CompressResult>::start();
  auto listed = std::make_shared<ListedState>();
  auto state = std::make_shared<CompressState>();
  state->onProgress = std::move(onProgress);
  listed->source = source;
  listed->format = PageImageFormat::jpg;
  listed->scale = scale;
  listed->options.jpgQuality = quality;
  listed->options.isCancelled = isCancelled;
  // The listed pages' state holds the compress state through its callbacks; it does not
  // hold itself: a weak reference keeps it collectable on every path.
  const std::weak_ptr<ListedState> weakListed(listed);
  listed->options.onProgress = [weakListed, state](int done, int) {
    if (const auto l = weakListed.lock()) compressWeigh(*l, *state, done);
  };
  listed->whenDone = [run, weakListed, state, isCancelled](QList<QByteArray>) {
    const auto l = weakListed.lock();
    if (!l) return;
    // The pages after the last one drawn were never candidates; a cancelled run stops
    // where it was.
    if (!l->stopped && !(isCancelled && isCancelled())) state->reportUpTo(state->pageCount);
    compressFinish(run, l, state);
  };
  run->await(openOnEngine(source), [=](OpenedSource opened) {
    listed->opened = opened;
    run->await(engine::engineWorker().run([document = opened.document]() {
                 return engine::pageOwnWeights(*document);
               }),
               [=](QList<qint64> weights) {
                 state->weights = weights;
                 state->pageCount = int(listed->opened.pages.size());
                 // Only the pages whose picture could come out clearly lighter are drawn.
                 for (int page = 1; page <= state->pageCount; ++page) {
                   const engine::EnginePage& p = listed->opened.pages.at(page - 1);
                   const qint64 least = leastJpegBytes(listedPageSize(p.width, p.height, scale));
                   if (double(least) < kReplaceBelow * double(weights.value(page - 1))) listed->pages.append(page);
                 }
                 if (isCancelled) watchCancel(listed);
                 pumpListed(run, listed);
               });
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

// Inside a job: whether the page's text differs between the two documents, blanks aside.
// A page whose text cannot be read counts as not differing.
bool pageTextsDiffer(const CompareState& state, int index) {
  try {
    return state.first.document->text(index).text.simplified() !=
           state.second.document->text(index).text.simplified();
  } catch (const std::exception&) {
    return false;
  }
}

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
    added(PageDifference{page, 1.0, std::nullopt, true, true});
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
               [=](DiffOutput out) {
                 if (out.changedPixels == 0 || isVisibleChange(out.changedPixels, out.ratio)) {
                   added(PageDifference{page, out.ratio, out.image, false, out.changedPixels > 0});
                   return;
                 }
                 // A few changed pixels (a full stop become a comma): the page's text decides.
                 run->await(engine::engineWorker().run([state, page] { return pageTextsDiffer(*state, page - 1); }),
                            [=](bool differs) {
                              if (!differs) {
                                added(PageDifference{page, out.ratio, std::nullopt, false, false});
                                return;
                              }
                              run->await(runInBackground([pair] { return markedPicture(pair.first, pair.second); }),
                                         [=](QByteArray jpeg) {
                                           added(PageDifference{page, out.ratio,
                                                                jpeg.isEmpty() ? std::nullopt
                                                                               : std::optional<QByteArray>(jpeg),
                                                                false, true});
                                         });
                            });
               });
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
