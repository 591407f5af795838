// The organize screen on a generated 500-page document, beside pdftoppm drawing the same
// cards' pages at the same size: time from the load until every card in view has its
// picture, the longest stall of the event loop while the grid scrolls from the first page
// to the last, and the pictures and resident memory held on the way.
//
//   zarn_organize_bench [pages=500]
#include "core/platform/preferences_memory.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/organize_screen.h"
#include "pdf_view/pdf_view_fixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace zarn;

namespace {

void spinUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// The process's resident memory in MB (VmRSS).
double residentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// Processor time of the calling thread, in ms.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setvbuf(stdout, nullptr, _IOLBF, 0);
  const int pages = argc > 1 ? std::max(10, atoi(argv[1])) : 500;
  engine::initPdfEngine();
  platform::MemoryPreferencesStore store;
  rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, store);
  const QByteArray pdf = test::makeNumberedPdf(pages, 612, 792);

  OrganizeScreen screen;
  screen.resize(1440, 1000);
  screen.show();
  spinUntil([] { return false; }, 200);
  const double baseMb = residentMb();
  PageGrid* grid = screen.grid();
  auto allShown = [&] {
    const auto [first, last] = grid->indicesInView();
    return grid->isVisible() && last >= first && grid->picturesShown() == last - first + 1;
  };

  QElapsedTimer clock;
  clock.start();
  screen.load(QStringLiteral("large.pdf"), pdf);
  spinUntil([&] { return grid->isVisible(); });
  const double gridMs = clock.nsecsElapsed() / 1e6;
  spinUntil(allShown);
  const double firstMs = clock.nsecsElapsed() / 1e6;
  const auto [first, last] = grid->indicesInView();
  const int inView = last - first + 1;
  const QRectF page = grid->pageRect(first);
  std::printf("organize: %d pages; the grid stood after %.1f ms and its %d cards in view (%.0f x %.0f px pages) had "
              "their pictures %.1f ms after the load began\n",
              pages, gridMs, inView, page.width(), page.height(), firstMs);

  // Drawing the cards in view once, as each scroll step does (the median of 31 draws), in
  // the time of the clock and in the processor time of the drawing thread alone, which
  // other programs on a busy machine do not stretch.
  QList<double> draws, cpuDraws;
  for (int i = 0; i < 31; ++i) {
    QElapsedTimer paint;
    const double cpu0 = threadCpuMs();
    paint.start();
    grid->viewport()->repaint();
    draws.append(paint.nsecsElapsed() / 1e6);
    cpuDraws.append(threadCpuMs() - cpu0);
  }
  std::sort(draws.begin(), draws.end());
  std::sort(cpuDraws.begin(), cpuDraws.end());
  std::printf("organize: drawing the %d cards in view takes %.1f ms (median; %.1f ms of processor time)\n", inView,
              draws[15], cpuDraws[15]);

  // Scrolling: one step every 8 ms from top to bottom, measuring each event-loop turn.
  QScrollBar* bar = grid->verticalScrollBar();
  const int step = std::max(1, grid->viewport()->height() / 3);
  qint64 worstGapNs = 0;
  double worstTurnCpuMs = 0;
  double lastCpu = threadCpuMs();
  int steps = 0;
  int mostPictures = 0;
  qint64 mostPictureBytes = 0;
  double peakMb = residentMb();
  QElapsedTimer gap;
  gap.start();
  QTimer beat;
  beat.setInterval(0);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    const qint64 ns = gap.nsecsElapsed();
    if (ns > 30'000'000 && qEnvironmentVariableIsSet("ZARN_BENCH_GAPS"))
      std::printf("  stall %.1f ms at step %d\n", ns / 1e6, steps);
    worstGapNs = std::max(worstGapNs, ns);
    const double cpu = threadCpuMs();
    worstTurnCpuMs = std::max(worstTurnCpuMs, cpu - lastCpu);
    lastCpu = cpu;
    gap.restart();
    mostPictures = std::max(mostPictures, grid->picturesHeld());
    mostPictureBytes = std::max(mostPictureBytes, grid->pictureBytes());
  });
  QTimer scroller;
  scroller.setInterval(8);
  QObject::connect(&scroller, &QTimer::timeout, [&] {
    bar->setValue(bar->value() + step);
    ++steps;
    if (steps % 16 == 0) peakMb = std::max(peakMb, residentMb());
  });
  clock.restart();
  gap.restart();
  lastCpu = threadCpuMs();
  beat.start();
  scroller.start();
  spinUntil([&] { return bar->value() >= bar->maximum(); }, 600000);
  scroller.stop();
  const double scrollMs = clock.nsecsElapsed() / 1e6;
  spinUntil(allShown);
  // Back to the top and down again: the memory held must not grow with each pass.
  bar->setValue(0);
  spinUntil(allShown);
  scroller.start();
  spinUntil([&] { return bar->value() >= bar->maximum(); }, 600000);
  scroller.stop();
  spinUntil(allShown);
  beat.stop();
  peakMb = std::max(peakMb, residentMb());
  std::printf("organize: scrolled %d steps through %d pages in %.0f ms; longest event-loop stall %.1f ms (the UI "
              "thread's own processor time in that turn at most %.1f ms)\n",
              steps / 2, pages, scrollMs, worstGapNs / 1e6, worstTurnCpuMs);
  std::printf("organize: at most %d pictures held (%.1f MB of pixels) for %d pages; resident memory %.0f MB before "
              "the load, at most %.0f MB while scrolling twice, %.0f MB at the end\n",
              mostPictures, mostPictureBytes / 1048576.0, pages, baseMb, peakMb, residentMb());

  // The peer: pdftoppm drawing the first cards' pages at the same size.
  QTemporaryDir dir;
  const QString input = dir.filePath(QStringLiteral("large.pdf"));
  QFile file(input);
  if (file.open(QIODevice::WriteOnly)) file.write(pdf);
  file.close();
  const QSize pixels = thumbnailPixelSize(QSizeF(612, 792), page.size(), grid->devicePixelRatioF());
  clock.restart();
  QProcess peer;
  peer.start(QStringLiteral("pdftoppm"),
             {QStringLiteral("-png"), QStringLiteral("-scale-to-x"), QString::number(pixels.width()),
              QStringLiteral("-scale-to-y"), QString::number(pixels.height()), QStringLiteral("-f"),
              QString::number(first + 1), QStringLiteral("-l"), QString::number(last + 1), input,
              dir.filePath(QStringLiteral("card"))});
  if (peer.waitForFinished(120000) && peer.exitCode() == 0) {
    const double peerMs = clock.nsecsElapsed() / 1e6;
    std::printf("pdftoppm: the same %d pages at %d x %d px in %.1f ms (process start and document load included); "
                "ratio ours / pdftoppm %.2f\n",
                inView, pixels.width(), pixels.height(), peerMs, firstMs / peerMs);
  } else {
    std::printf("pdftoppm: not run\n");
  }
  return 0;
}
