// The desktop viewer's page thumbnails on a 1,000-page document, beside pdftoppm drawing
// the same pages at the same size: time from opening the panel until every thumbnail in
// view has its picture, and the longest stall of the event loop while the list scrolls
// from the first page to the last.
//
//   zarn_thumbnails_bench [pages=1000]
#include "core/platform/preferences_memory.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/viewer/desktop/desk_bars.h"
#include "features/viewer/desktop/desk_panels.h"
#include "features/viewer/viewer_screen.h"
#include "pdf_view/pdf_view_fixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace zarn;

namespace {

// Runs the event loop in passes of about 1 ms, testing the condition before each one. It returns
// nothing, so a caller can't tell a met condition from a timeout; after a timeout the figures that
// follow are still printed.
void spinUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setvbuf(stdout, nullptr, _IOLBF, 0);
  // At least 10 pages: text that isn't a number makes atoi return 0, which also becomes 10.
  const int pages = argc > 1 ? std::max(10, atoi(argv[1])) : 1000;
  engine::initPdfEngine();
  platform::MemoryPreferencesStore store;
  rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, store);
  const QByteArray pdf = test::makeNumberedPdf(pages, 612, 792);

  ViewerScreen screen(ViewerArgs{QStringLiteral("large.pdf"), std::nullopt, pdf});
  screen.resize(1600, 1000);
  screen.show();
  // Waits for the first page's own picture too, so that opening the document isn't counted in the
  // thumbnail time.
  spinUntil([&] { return screen.state().pageCount == pages && screen.pdfView()->hasCurrentImage(0); });

  QElapsedTimer clock;
  clock.start();
  screen.deskStatusBar()->pagesButton()->click();
  ThumbnailList* list = screen.deskLeftPanel()->thumbnails();
  // An empty range must not pass: with first 0 and last -1 the expected count is 0, which would
  // match a list that has drawn nothing yet.
  auto allShown = [&] {
    const auto [first, last] = list->pagesInView();
    return last >= first && list->picturesShown() == last - first + 1;
  };
  spinUntil(allShown);
  const double firstMs = clock.nsecsElapsed() / 1e6;
  const auto [first, last] = list->pagesInView();
  const QSize box = list->boxRect(first).size();
  std::printf("thumbnails: %d pages in view (%d x %d px each) drawn %.1f ms after the panel opened\n", last - first + 1,
              box.width(), box.height(), firstMs);

  // Scrolling: one step every 8 ms from top to bottom, measuring each event-loop turn.
  QScrollBar* bar = list->verticalScrollBar();
  // A third of the visible height, so 900 px gives steps of 300. The minimum of 1 keeps the bar
  // moving; a step of 0 would leave the scroll waiting for its timeout.
  const int step = std::max(1, list->viewport()->height() / 3);
  qint64 worstGapNs = 0;
  QElapsedTimer gap;
  gap.start();
  QTimer beat;
  // A zero interval fires on each turn of the loop, so the time between two beats is the length of
  // one turn.
  beat.setInterval(0);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    worstGapNs = std::max(worstGapNs, gap.nsecsElapsed());
    gap.restart();
  });
  beat.start();
  QTimer scroller;
  scroller.setInterval(8);
  int steps = 0;
  QObject::connect(&scroller, &QTimer::timeout, [&] {
    bar->setValue(bar->value() + step);
    ++steps;
  });
  clock.restart();
  gap.restart();
  scroller.start();
  // QScrollBar clamps its value to the maximum, so the last step lands exactly there even when it
  // is a partial one.
  spinUntil([&] { return bar->value() >= bar->maximum(); }, 600000);
  scroller.stop();
  const double scrollMs = clock.nsecsElapsed() / 1e6;
  // The beat is still running here, so a stall while the last pictures arrive counts, though
  // scrollMs is already taken.
  spinUntil(allShown);
  beat.stop();
  std::printf("thumbnails: scrolled %d steps through %d pages in %.0f ms; longest event-loop stall %.1f ms\n", steps,
              pages, scrollMs, worstGapNs / 1e6);

  // The peer: pdftoppm drawing the same first pages at the thumbnails' width.
  QTemporaryDir dir;
  const QString input = dir.filePath(QStringLiteral("large.pdf"));
  QFile file(input);
  if (file.open(QIODevice::WriteOnly)) file.write(pdf);
  file.close();
  // Restarted after the input is written, so that pdftoppm isn't charged for the file.
  clock.restart();
  QProcess peer;
  peer.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-scale-to-x"), QString::number(box.width()),
                                         QStringLiteral("-scale-to-y"), QStringLiteral("-1"), QStringLiteral("-f"),
                                         QString::number(first), QStringLiteral("-l"), QString::number(last), input,
                                         dir.filePath(QStringLiteral("thumb"))});
  // A missing program makes waitForFinished return false, so it is reported as not run, as are a
  // timeout and a nonzero exit code.
  if (peer.waitForFinished(120000) && peer.exitCode() == 0) {
    const double peerMs = clock.nsecsElapsed() / 1e6;
    std::printf("pdftoppm: the same %d pages at that size in %.1f ms (process start and document load included); "
                "ratio ours / pdftoppm %.2f\n",
                last - first + 1, peerMs, firstMs / peerMs);
  } else {
    std::printf("pdftoppm: not run\n");
  }
  return 0;
}
