#include "features/pdf_tools/domain/render/page_rendering.h"

#include "features/pdf_tools/domain/engine/page_weights.h"
#include "features/pdf_tools/domain/render/async_run.h"
#include "features/pdf_tools/domain/render/image_encoding.h"
#include "features/pdf_tools/domain/render/page_jobs.h"
#include "features/pdf_tools/domain/render/pixel_diff.h"
#include "features/pdf_tools/domain/render/render_sizes.h"

#include <QElapsedTimer>
#include <QMap>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>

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

// Renders a batch of listed pages on the engine worker at the listed-page size, the pages
// of the batch spread over every core. After an interrupt (the run was cancelled) the pages
// not drawn come back as null images.
QFuture<QList<QImage>> renderBatch(const OpenedSource& opened, QList<int> pages, double scale,
                                   const QString& sourceName) {
  return engine::engineWorker().run([document = opened.document, pages, scale, sourceName]() {
    if (document->isInterrupted()) return QList<QImage>();
    QList<engine::EngineDocument::PageSize> sizes;
    for (int page : pages) {
      const engine::EnginePage p = document->page(page - 1);
      const QSize size = listedPageSize(p.width, p.height, scale);
      sizes.append({page - 1, size.width(), size.height()});
    }
    const QList<QImage> images = document->renderPages(sizes);
    for (const QImage& image : images)
      if (image.isNull() && !document->isInterrupted())
        throw PdfToolException(PdfToolFailure::unreadable, sourceName);
    return images;
  });
}

// Listed pages are rendered in batches, one page per core, on the engine worker, while the
// pictures made so far are encoded on background workers; the pictures waiting to be
// encoded are bounded, and the pictures are delivered in list order.
struct ListedState {
  OpenedSource opened;
  PdfSource source;
  QList<int> pages;
  PageImageFormat format = PageImageFormat::png;
  double scale = 1;
  RenderPagesOptions options;
  QList<std::optional<QByteArray>> pictures;  // one slot per entry started
  qsizetype delivered = 0;                     // the leading slots filled and reported
  int encoding = 0;                            // pictures being encoded
  bool rendering = false;
  QElapsedTimer renderClock;                   // since the page being drawn started
  bool stopped = false;                        // cancelled: start no more pages
  std::function<void(QList<QByteArray>)> whenDone;
};

int pagesPerBatch() { return std::max(1, QThread::idealThreadCount()); }

// Pictures drawn and not yet encoded are held as pixels: at most twice the pages of a batch,
// and no more than about 160 MB of them (at least one page), so that memory stays bounded
// whatever the number of cores and the page size.
int maxPicturesInFlight(QSize pageSize) {
  const qint64 pageBytes = std::max<qint64>(1, qint64(pageSize.width()) * pageSize.height() * 4);
  const qint64 byMemory = std::max<qint64>(1, (qint64(160) << 20) / pageBytes);
  return int(std::min<qint64>(2 * pagesPerBatch(), byMemory));
}

// The cancel test is asked before every page; besides, while one page has been drawing for
// more than a second, it is asked again every tenth of a second on the caller's thread, and
// a cancel then interrupts that page instead of waiting for it.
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
  const bool allStarted = s->stopped || s->pictures.size() == total;
  if (allStarted) {
    if (!s->rendering && s->encoding == 0) {
      QList<QByteArray> out;
      for (qsizetype i = 0; i < s->delivered; ++i) out.append(*s->pictures[i]);
      s->whenDone(out);
    }
    return;
  }
  if (s->rendering) return;
  const int next = s->pages.at(s->pictures.size());
  checkPage(next, int(s->opened.pages.size()));
  const engine::EnginePage& nextPage = s->opened.pages.at(next - 1);
  const int room = std::min(pagesPerBatch(),
                            maxPicturesInFlight(listedPageSize(nextPage.width, nextPage.height, s->scale)) - s->encoding);
  if (room <= 0) return;
  QList<int> batch;
  while (batch.size() < room && s->pictures.size() + batch.size() < total) {
    if (s->options.isCancelled && s->options.isCancelled()) {
      s->stopped = true;
      break;
    }
    const int page = s->pages.at(s->pictures.size() + batch.size());
    checkPage(page, int(s->opened.pages.size()));
    batch.append(page);
  }
  if (batch.isEmpty()) {
    pumpListed(run, s);  // stopped: finish with what is done
    return;
  }
  const qsizetype first = s->pictures.size();
  for (qsizetype i = 0; i < batch.size(); ++i) s->pictures.append(std::nullopt);
  s->rendering = true;
  s->renderClock.start();
  run->await(renderBatch(s->opened, batch, s->scale, s->source.name), [=](QList<QImage> images) {
    s->rendering = false;
    qsizetype drawn = 0;
    while (drawn < images.size() && drawn < batch.size() && !images[drawn].isNull()) ++drawn;
    if (drawn < batch.size()) {
      // Interrupted by a cancel: the entries not drawn are not delivered.
      s->stopped = true;
      s->pictures.resize(first + drawn);
    }
    for (qsizetype i = 0; i < drawn; ++i) {
      const qsizetype index = first + i;
      ++s->encoding;
      run->await(encodeInBackground(images[i], s->format, s->options.jpgQuality), [=](QByteArray bytes) {
        --s->encoding;
        s->pictures[index] = bytes;
        while (s->delivered < s->pictures.size() && s->pictures[s->delivered]) {
          ++s->delivered;
          if (s->options.onProgress) s->options.onProgress(int(s->delivered), int(total));
        }
        pumpListed(run, s);
      });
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
  std::optional<QByteArray>& picture = listed.pictures[index];
  const int page = listed.pages.at(index);
  if (double(picture->size()) < kReplaceBelow * double(state.weights.value(page - 1))) {
    const engine::EnginePage& p = listed.opened.pages.at(page - 1);
    state.chosen.insert(page, ReplacementPage{*picture, p.width, p.height});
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
