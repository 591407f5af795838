// Hostile pages: memory and time bombs stay one page's failure, runs can be stopped from
// outside, and large page trees are indexed once.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "features/pdf_tools/domain/engine/engine_context.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "pdf_fixtures.h"

using namespace zarn;
using namespace zarn::engine;
using zarn::test::await;

namespace {

template <typename F>
auto onWorker(F fn) {
  return await(engineWorker().run(std::move(fn)));
}

// The most memory the process has held so far, in bytes.
long long peakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}

bool isBlank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != 0xFFFFFFFFu) return false;
  return true;
}

// Shortens the time budget of a page run for one test.
struct RunBudget {
  std::chrono::milliseconds saved = pageRunBudget();
  explicit RunBudget(std::chrono::milliseconds budget) { setPageRunBudget(budget); }
  ~RunBudget() { setPageRunBudget(saved); }
};

// Page 2 of `pdf` would run for minutes or hours: whether drawing it gave a picture,
// whether reading its text came back and failed, and whether page 1 still draws after.
struct EndlessPageRun {
  bool drawn = true;
  bool textReturned = false;
  bool textFailed = false;
  bool fineDrawn = false;
};
EndlessPageRun runEndlessPage(const QByteArray& pdf) {
  return onWorker([pdf] {
    const EngineDocument doc = EngineDocument::openBytes(pdf);
    EndlessPageRun out;
    out.drawn = !doc.render(1, 400, 400).isNull();
    try {
      doc.text(1);
    } catch (const EngineError&) {
      out.textFailed = true;
    }
    out.textReturned = true;
    out.fineDrawn = !isBlank(doc.render(0, 200, 200));
    return out;
  });
}

}  // namespace

TEST(EngineLimits, APageBeyondTheMemoryBudgetFailsAloneAndTheDocumentKeepsWorking) {
  initPdfEngine();
  const QByteArray pdf = zarn::test::makeImageBombPdf();
  struct Result {
    bool bombDrawn = false;
    bool fineDrawn = false;
    bool fineAgain = false;
    QString fineText;
  };
  const Result r = onWorker([pdf] {
    const EngineDocument doc = EngineDocument::openBytes(pdf);
    Result out;
    out.fineDrawn = !isBlank(doc.render(0, 200, 200));
    out.bombDrawn = !doc.render(1, 200, 200).isNull();
    out.fineAgain = !isBlank(doc.render(0, 200, 200));
    out.fineText = doc.text(0).text;
    return out;
  });
  EXPECT_FALSE(r.bombDrawn);
  EXPECT_TRUE(r.fineDrawn);
  EXPECT_TRUE(r.fineAgain);
  EXPECT_EQ(r.fineText, QStringLiteral("Fine"));
  // The 3.6 GB picture was never held: the budget refused it before it was filled.
  EXPECT_LT(peakResidentBytes(), (contextMemoryBudget() * 3) / 4 + (400LL << 20));
}

TEST(EngineLimits, APageThatRunsPastItsTimeBudgetFailsAndTheWorkerMovesOn) {
  initPdfEngine();
  const RunBudget budget(std::chrono::milliseconds(300));
  // Without the budget the page takes minutes; the awaits below give up after 20 s.
  const EndlessPageRun r = runEndlessPage(zarn::test::makeFormFanOutPdf());
  EXPECT_FALSE(r.drawn);
  EXPECT_TRUE(r.textReturned);
  EXPECT_TRUE(r.textFailed);
  EXPECT_TRUE(r.fineDrawn);
  // The next job runs at once.
  EXPECT_EQ(onWorker([] { return 7; }), 7);
}

TEST(EngineLimits, APatternOfCountlessCellsEndsItsPageWithinTheBudget) {
  initPdfEngine();
  const RunBudget budget(std::chrono::milliseconds(300));
  // Without the bound the drawing repeats the cell for hours; the awaits give up after 20 s.
  // Reading the page's text may fail at the budget or find none.
  const EndlessPageRun r = runEndlessPage(zarn::test::makeTinyTilePdf());
  EXPECT_FALSE(r.drawn);  // the page fails rather than showing a wrong picture
  EXPECT_TRUE(r.textReturned);
  EXPECT_TRUE(r.fineDrawn);
  EXPECT_EQ(onWorker([] { return 7; }), 7);
}

TEST(EngineLimits, LargeOrBoxlessCellsAtATinyStepEndTheirPageWithinTheBudget) {
  initPdfEngine();
  const RunBudget budget(std::chrono::milliseconds(300));
  // Few steps over the filled area, but a cell as large as the page (none has a box) or
  // covering most of it, or a fill of nothing, which the drawing counts wrongly, or of no
  // height, which it widens by the cell drawn as a whole pixel: it repeated the cell for
  // minutes to hours at small sizes. A cell without a box and an
  // empty fill fail their page; a large cell may still be drawn where the repeats are few
  // enough.
  const struct {
    const char* what;
    QByteArray pdf;
    bool fails;
  } cases[] = {
      {"no box", zarn::test::makeTinyTilePdf(0.001, -1, "0 0 200 0 re f"), true},
      {"a fill of no path", zarn::test::makeTinyTilePdf(0.001, 0, "f"), true},
      {"a fill of no height", zarn::test::makeTinyTilePdf(0.001, 0, "0 0 200 0 re f"), true},
      {"a 200-point cell every half point", zarn::test::makeTinyTilePdf(0.5, 200), false},
  };
  for (const auto& c : cases) {
    for (int side : {30, 91, 400}) {
      SCOPED_TRACE(testing::Message() << c.what << " at " << side);
      struct Outcome {
        bool drawn = false;
        bool fineDrawn = false;
      };
      QFuture<Outcome> job = engineWorker().run([pdf = c.pdf, side] {
        const EngineDocument doc = EngineDocument::openBytes(pdf);
        Outcome out;
        out.drawn = !doc.render(1, side, side).isNull();
        out.drawn = !doc.render(1, side, side, EngineDocument::PixelLayout::rgb).isNull() || out.drawn;
        out.fineDrawn = !isBlank(doc.render(0, 200, 200));
        return out;
      });
      zarn::test::spinUntil([&] { return job.isFinished(); });
      ASSERT_TRUE(job.isFinished()) << "still drawing after 20 s";
      if (c.fails) EXPECT_FALSE(job.result().drawn);
      EXPECT_TRUE(job.result().fineDrawn);  // the other page is unharmed
    }
  }
  EXPECT_EQ(onWorker([] { return 7; }), 7);
}

TEST(EngineLimits, AShortRunIsStoppedAtItsOwnBudgetWhileALongerOneIsInProgress) {
  // The watch sleeps until the earliest deadline it knows; a run that starts later with a
  // nearer deadline must still be stopped on time, and the longer one keeps going.
  std::atomic<bool> longStarted{false};
  std::atomic<bool> finish{false};
  std::atomic<bool> longTimedOut{true};
  std::thread longSide;
  {
    const RunBudget budget(std::chrono::minutes(10));
    longSide = std::thread([&] {
      PageRun run(nullptr);
      longStarted = true;
      while (!finish) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      longTimedOut = run.timedOut() || run.aborted();
    });
    while (!longStarted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool stopped = false;
  {
    const RunBudget budget(std::chrono::milliseconds(100));
    PageRun run(nullptr);
    QElapsedTimer waited;
    waited.start();
    while (!(stopped = run.timedOut() && run.aborted()) && waited.elapsed() < 20000)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  finish = true;
  longSide.join();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(longTimedOut);
}

TEST(EngineLimits, InterruptingADocumentStopsTheRunInProgressAndTheOnesAfter) {
  initPdfEngine();
  const QByteArray pdf = zarn::test::makeFormFanOutPdf();
  auto doc = std::make_shared<std::optional<EngineDocument>>();
  onWorker([pdf, doc] { doc->emplace(EngineDocument::openBytes(pdf)); });
  std::atomic<bool> started{false};
  QFuture<bool> drawn = engineWorker().run([doc, &started] {
    started = true;
    return !(*doc)->render(1, 400, 400).isNull();
  });
  QFuture<bool> later = engineWorker().run([doc] { return !(*doc)->render(0, 200, 200).isNull(); });
  zarn::test::spinUntil([&] { return started.load(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the run get going
  (*doc)->interrupt();                                          // from this thread, while the worker draws
  EXPECT_FALSE(await(drawn));
  EXPECT_FALSE(await(later));
  // Other documents are not touched.
  const QByteArray other = zarn::test::makeNumberedPdf(1);
  EXPECT_FALSE(onWorker([other] { return EngineDocument::openBytes(other).render(0, 100, 100).isNull(); }));
  onWorker([doc] { doc->reset(); });
}

TEST(EngineLimits, CancellingARenderStopsThePageBeingDrawnAndKeepsThePicturesMade) {
  initPdfEngine();
  const QByteArray pdf = zarn::test::makeFormFanOutPdf();
  pdf::RenderPagesOptions options;
  QElapsedTimer clock;
  // Cancelled while the second page is being drawn (the first one draws at once, beside it
  // or before it).
  options.isCancelled = [&] {
    if (!clock.isValid()) clock.start();
    return clock.elapsed() > 300;
  };
  const QList<QByteArray> pictures = await(pdf::renderPdfPages(pdf::PdfSource{QStringLiteral("fan-out.pdf"), pdf},
                                                               {1, 2}, pdf::PageImageFormat::png, 1.0, options));
  ASSERT_EQ(pictures.size(), 1);
  EXPECT_FALSE(QImage::fromData(pictures.first()).isNull());
}

TEST(EngineLimits, AFlatTreeOfManyPagesIsMeasuredFromItsIndex) {
  initPdfEngine();
  const int n = 3000;
  const QByteArray pdf = zarn::test::makeFlatTreePdf(n);
  struct Result {
    QList<EnginePage> pages;
    QString lastText;
    QString middleText;
  };
  const Result r = onWorker([pdf] {
    const EngineDocument doc = EngineDocument::openBytes(pdf);
    Result out;
    out.pages = doc.pages();
    out.lastText = doc.text(doc.pageCount() - 1).text;
    out.middleText = doc.text(1234).text;
    return out;
  });
  ASSERT_EQ(r.pages.size(), n);
  for (int i : {0, 1, 6, 7, 10, 11, 1234, n - 1})
    EXPECT_EQ(r.pages[i], (EnginePage{double(100 + i % 7), double(200 + i % 11), 0})) << "page " << i;
  EXPECT_EQ(r.lastText, QStringLiteral("Page %1").arg(n));
  EXPECT_EQ(r.middleText, QStringLiteral("Page 1235"));
}

TEST(EngineRender, ManyPagesDrawnAtOnceMatchPageByPageInTheOrderAsked) {
  initPdfEngine();
  const QByteArray pdf = zarn::test::makeNumberedPdf(12);
  struct Result {
    QList<QImage> together;
    QList<QImage> oneByOne;
  };
  const QList<int> order = {11, 0, 5, 5, 3, 7, 2, 9, 1, 10, 4, 8, 6};
  const Result r = onWorker([pdf, order] {
    const EngineDocument doc = EngineDocument::openBytes(pdf);
    QList<EngineDocument::PageSize> sizes;
    Result out;
    for (int i : order) {
      sizes.append({i, 61 + i, 79});
      out.oneByOne << doc.render(i, 61 + i, 79);
    }
    out.together = doc.renderPages(sizes);
    return out;
  });
  ASSERT_EQ(r.together.size(), order.size());
  for (qsizetype k = 0; k < order.size(); ++k) {
    EXPECT_FALSE(r.together[k].isNull()) << k;
    EXPECT_EQ(r.together[k], r.oneByOne[k]) << "entry " << k << ", page " << order[k];
  }
}

// Every page a closed document drew, read or linked to leaves nothing of it behind in the
// engine's memory: looking pages up through the page-tree map must not keep them.
TEST(EngineLimits, AClosedDocumentLeavesNoPageBehind) {
  initPdfEngine();
  const QByteArray pdf = zarn::test::makePdf(
      {zarn::test::FixturePage{{QStringLiteral("One")}, 612, 792, 0, true, 2},
       zarn::test::FixturePage{{QStringLiteral("Two")}, 300, 400, 90}},
      {zarn::test::OutlineItem{QStringLiteral("First"), 1, {zarn::test::OutlineItem{QStringLiteral("Second"), 2}}}});
  const auto bytes = onWorker([pdf] {
    fz_context* ctx = engineContext();
    auto settled = [ctx] {
      fz_empty_store(ctx);  // cached fonts and pictures are not the document's
      return contextBytesInUse(ctx);
    };
    // The first opening also sets up what the engine keeps for every document.
    { EngineDocument::openBytes(pdf).render(0, 40, 40); }
    const std::size_t before = settled();
    for (int round = 0; round < 3; ++round) {
      const EngineDocument doc = EngineDocument::openBytes(pdf);
      for (int i = 0; i < doc.pageCount(); ++i) {
        doc.render(i, 60, 60);
        doc.text(i);
      }
      doc.texts({0, 1});
      doc.outline();
    }
    return std::make_pair(before, settled());
  });
  EXPECT_EQ(bytes.second, bytes.first);
}
