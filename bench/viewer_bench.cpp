// The PDF view on a large document: time to the first painted page, the longest stall
// of the event loop while scrolling through every page, and the memory held.
//
//   zarn_viewer_bench [pages=1000] [width=1000] [height=800] [step=height/3] [interval_ms=8]
//
// The document is written here: every page carries a heading, a few lines of text and
// some vector drawing, so that rendering has real work to do.
//
// Beside the wall-clock stall it reports the UI thread's own CPU time (the stall counted
// in thread CPU time, and the CPU time inside the longest wall-clock stall): a stall with
// little CPU time in it is the thread waiting (for a lock, another thread, or a core on
// a busy machine), not the view's own work. ZARN_BENCH_TRACE=1 prints every delivered
// event and every stall over 10 ms with what the kernel saw of the thread meanwhile.
#include "core/theme/zarn_colors.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/viewer/pdf_view/pdf_view.h"
#include "support/pdf_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

using namespace zarn;

namespace {

QByteArray makeLargePdf(int pages) {
  test::PdfObjects pdf;
  pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
  QByteArray kids;
  for (int i = 0; i < pages; ++i) kids += test::pdfRef(4 + 2 * i) + " ";
  pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
  pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int i = 0; i < pages; ++i) {
    QByteArray content = "BT /F1 28 Tf 60 760 Td (Page " + QByteArray::number(i + 1) + ") Tj ET\n";
    for (int line = 0; line < 30; ++line) {
      content += "BT /F1 11 Tf 60 " + QByteArray::number(720 - line * 20) +
                 " Td (Line " + QByteArray::number(line + 1) +
                 " of a generated page with enough words to fill the measure.) Tj ET\n";
    }
    content += "0.2 0.4 0.8 RG 2 w 60 100 m 540 100 l S 0.9 0.5 0.1 rg 60 60 120 30 re f\n";
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
            "/Contents " + test::pdfRef(5 + 2 * i) + " >>");
    pdf.addStream({}, content);
  }
  return pdf.file(1);
}

// The machine's load average over the last minute, from /proc: the wall-clock figures
// swing with it on a shared machine.
double loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return file.readAll().split(' ').value(0).toDouble();
}

// Resident-set peak and current size in MiB, from /proc.
std::pair<double, double> memoryMiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  double peak = 0, now = 0;
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("VmHWM:")) peak = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
      if (line.startsWith("VmRSS:")) now = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
  }
  return {peak, now};
}

// CPU time the calling thread has used, in nanoseconds: beside the wall clock it tells
// the view's own work from time the thread spent waiting or not scheduled.
qint64 threadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// With the trace on: what the calling thread went through, from the kernel. Run-queue
// wait is time the thread was ready to run but not given a core.
struct ThreadCounters {
  long voluntarySwitches = 0, involuntarySwitches = 0, minorFaults = 0;
  qint64 runQueueWaitNs = 0;
  static ThreadCounters now() {
    ThreadCounters c;
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    c.voluntarySwitches = u.ru_nvcsw;
    c.involuntarySwitches = u.ru_nivcsw;
    c.minorFaults = u.ru_minflt;
    if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
      long long run = 0, wait = 0;
      if (std::fscanf(f, "%lld %lld", &run, &wait) == 2) c.runQueueWaitNs = wait;
      std::fclose(f);
    }
    return c;
  }
};

// Times every event the event loop delivers (the outermost ones: nested deliveries are
// part of their parent's time) in wall and thread CPU time, keeping the longest, and
// with ZARN_BENCH_TRACE set prints each one that took more than 10 ms of wall time.
class TimedApplication : public QApplication {
public:
  using QApplication::QApplication;

  bool timing = false;
  bool trace = qEnvironmentVariableIsSet("ZARN_BENCH_TRACE");
  qint64 longestWallNs = 0, longestCpuNs = 0;
  QString longestWhat;

  bool notify(QObject* receiver, QEvent* event) override {
    if (!timing || depth_ > 0) {
      ++depth_;
      const bool r = QApplication::notify(receiver, event);
      --depth_;
      return r;
    }
    // Read before delivery: the receiver may be deleted by its event.
    const int type = event->type();
    const char* className = receiver->metaObject()->className();
    const QString name = receiver->objectName();
    const auto what = [&] {
      return QStringLiteral("event %1 to %2 '%3'").arg(type).arg(QString::fromLatin1(className), name);
    };
    const ThreadCounters before = trace ? ThreadCounters::now() : ThreadCounters{};
    QElapsedTimer wall;
    wall.start();
    const qint64 cpu0 = threadCpuNs();
    ++depth_;
    const bool r = QApplication::notify(receiver, event);
    --depth_;
    const qint64 cpuNs = threadCpuNs() - cpu0;
    const qint64 wallNs = wall.nsecsElapsed();
    if (wallNs > longestWallNs) {
      longestWallNs = wallNs;
      longestWhat = what();
    }
    longestCpuNs = std::max(longestCpuNs, cpuNs);
    if (trace && wallNs > 10'000'000) {
      const ThreadCounters after = ThreadCounters::now();
      std::printf("  long delivery: %s: %.1f ms wall, %.1f ms CPU, %.1f ms waiting for a core; "
                  "%ld voluntary and %ld forced switches, %ld page faults\n",
                  qPrintable(what()), wallNs / 1e6, cpuNs / 1e6, (after.runQueueWaitNs - before.runQueueWaitNs) / 1e6,
                  after.voluntarySwitches - before.voluntarySwitches,
                  after.involuntarySwitches - before.involuntarySwitches, after.minorFaults - before.minorFaults);
    }
    return r;
  }

private:
  int depth_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TimedApplication app(argc, argv);
  const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
  const int width = argc > 2 ? atoi(argv[2]) : 1000;
  const int height = argc > 3 ? atoi(argv[3]) : 800;
  engine::initPdfEngine();

  const QByteArray pdf = makeLargePdf(pages);
  const auto [rssBeforePeak, rssBefore] = memoryMiB();
  std::printf("document: %d pages, %.1f MiB; view %d x %d; RSS before opening %.1f MiB; load average %.2f\n", pages,
              pdf.size() / 1048576.0, width, height, rssBefore, loadAverage());

  setvbuf(stdout, nullptr, _IOLBF, 0);
  auto controllerOwner = std::make_unique<PdfViewController>();
  auto viewOwner = std::make_unique<PdfView>(controllerOwner.get());
  PdfView& view = *viewOwner;
  view.resize(width, height);
  view.show();

  QElapsedTimer clock;
  qint64 readyMs = -1, firstPaintMs = -1;
  PdfViewParams params;
  params.margin = 14;
  params.onReady = [&](const PdfViewDocument&) { readyMs = clock.elapsed(); };
  view.setParams(params);
  QObject::connect(&view, &PdfView::firstPagePainted, [&] {
    if (firstPaintMs < 0) firstPaintMs = clock.elapsed();
  });
  clock.start();
  view.open(PdfViewSource::fromBytes(pdf, QStringLiteral("large.pdf")), QStringLiteral("bench"));
  while (firstPaintMs < 0 && clock.elapsed() < 30000) app.processEvents(QEventLoop::WaitForMoreEvents, 5);
  std::printf("ready after %lld ms; first page painted after %lld ms\n", static_cast<long long>(readyMs),
              static_cast<long long>(firstPaintMs));

  // Scroll through the whole document, one step every 8 ms, like a fast fling, while a
  // 1 ms timer watches how long the event loop goes without turning.
  QScrollBar* bar = view.verticalScrollBar();
  const int step = argc > 4 ? std::max(1, atoi(argv[4])) : std::max(1, height / 3);
  const int intervalMs = argc > 5 ? std::max(1, atoi(argv[5])) : 8;
  qint64 maxGapNs = 0, sumGapNs = 0, ticks = 0, peakCache = 0;
  qint64 maxGapCpuNs = 0, cpuInMaxGapNs = 0, lastCpuNs = threadCpuNs();
  QElapsedTimer gap;
  gap.start();
  QTimer watch;
  watch.setInterval(1);
  watch.setTimerType(Qt::PreciseTimer);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const qint64 ns = gap.nsecsElapsed();
    gap.restart();
    const qint64 cpuNow = threadCpuNs();
    const qint64 cpuNs = cpuNow - lastCpuNs;
    lastCpuNs = cpuNow;
    if (ns > maxGapNs) {
      maxGapNs = ns;
      cpuInMaxGapNs = cpuNs;
    }
    maxGapCpuNs = std::max(maxGapCpuNs, cpuNs);
    if (app.trace && ns > 10'000'000) std::printf("  stall: %.1f ms wall, %.1f ms CPU\n", ns / 1e6, cpuNs / 1e6);
    sumGapNs += ns;
    ++ticks;
  });
  QTimer scroller;
  scroller.setInterval(intervalMs);
  int steps = 0;
  bool done = false;
  QObject::connect(&scroller, &QTimer::timeout, [&] {
    peakCache = std::max(peakCache, view.cacheBytes());
    if (bar->value() >= bar->maximum()) {
      done = true;
      return;
    }
    bar->setValue(bar->value() + step);
    ++steps;
  });
  QElapsedTimer scrollClock;
  scrollClock.start();
  gap.restart();
  lastCpuNs = threadCpuNs();
  app.timing = true;
  watch.start();
  scroller.start();
  while (!done) app.processEvents(QEventLoop::WaitForMoreEvents, 5);
  const qint64 scrollMs = scrollClock.elapsed();
  app.timing = false;
  watch.stop();
  scroller.stop();
  // Let the renders for the final place finish.
  QElapsedTimer settle;
  settle.start();
  while ((view.pendingRenderCount() > 0 || !view.hasCurrentImage(pages - 1)) && settle.elapsed() < 10000) {
    app.processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  const auto [rssPeak, rssNow] = memoryMiB();
  std::printf("scrolled %d steps of %d px every %d ms through %d pages in %lld ms\n", steps, step, intervalMs, pages,
              static_cast<long long>(scrollMs));
  std::printf("event loop while scrolling: longest stall %.1f ms, mean turn %.2f ms (%lld turns)\n", maxGapNs / 1e6,
              ticks ? sumGapNs / 1e6 / ticks : 0.0, static_cast<long long>(ticks));
  std::printf("  UI thread CPU time: %.1f ms in the longest stall; longest stall counted in CPU time %.1f ms\n",
              cpuInMaxGapNs / 1e6, maxGapCpuNs / 1e6);
  std::printf("  longest single event: %.1f ms wall (%s), longest in CPU time %.1f ms\n", app.longestWallNs / 1e6,
              qPrintable(app.longestWhat), app.longestCpuNs / 1e6);
  std::printf("renders dropped as stale: %d; images cached at the end: %d (%.1f MiB); peak cache %.1f MiB of %.0f MiB budget\n",
              view.droppedRenderCount(), view.cachedPageCount(), view.cacheBytes() / 1048576.0, peakCache / 1048576.0,
              view.cacheBudget() / 1048576.0);
  std::printf("RSS now %.1f MiB, peak %.1f MiB; load average %.2f\n", rssNow, rssPeak, loadAverage());
  // The view drops its document on the worker, so it goes before the worker stops.
  viewOwner.reset();
  controllerOwner.reset();
  engine::engineWorker().stop();
  return 0;
}
