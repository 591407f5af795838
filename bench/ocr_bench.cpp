// Text recognition beside the tesseract command, pdftoppm and ocrmypdf.
//
//   zarn_ocr_bench [--runs N]
//
// Inputs are made here: A4 pages of printed text rendered at 2.8 pixels per point (the
// scale the recognition screen sends) and a 10-page image-only PDF of them. Reported:
// - one page: our recognizer inside the running program (its engine already loaded, and
//   the first call that loads it) beside `tesseract page.jpg stdout` on the same JPEG;
// - ten pages: the recognition screen's run (pages rendered, then recognized several at
//   a time) beside `pdftoppm` + `tesseract` per page, one after the other and in parallel
//   over the machine's cores;
// - the longest the UI thread went without running its event loop during our run;
// - word recall of our searchable PDF and of ocrmypdf's on the same scan (pdftotext).
#include "Runner/ocr_channel.h"
#include "Runner/text_recognizer.h"
#include "engine/engine.h"
#include "features/ocr/ocr_screen.h"
#include "features/ocr/ocr_service.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/domain/protect/protect_operations.h"
#include "features/pdf_tools/domain/render/page_rendering.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <type_traits>

using namespace zarn;

namespace {

const char* kWords[] = {"report", "invoice", "total", "amount", "meeting", "budget", "window", "garden",
                        "informe", "factura", "importe", "reunión", "presupuesto", "ventana", "jardín",
                        "niño", "piña", "canción", "year", "march", "delivery", "customer", "número"};

struct Page {
  QByteArray jpeg;
  QStringList words;
};

Page makePage(int seed) {
  QRandomGenerator random{quint32(seed)};
  QImage image(1667, 2357, QImage::Format_RGB32);  // A4 at 2.8 px/pt
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPixelSize(34);
  p.setFont(font);
  p.setPen(Qt::black);
  Page page;
  for (int line = 0; line < 40; ++line) {
    QStringList words;
    for (int w = 0; w < 9; ++w) words << QString::fromUtf8(kWords[random.bounded(int(std::size(kWords)))]);
    page.words << words;
    p.drawText(QPoint(150, 180 + line * 52), words.join(u' '));
  }
  p.end();
  QBuffer buffer(&page.jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return page;
}

double seconds(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

double runProcess(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  QElapsedTimer t;
  t.start();
  QProcess process;
  process.start(program, args);
  process.waitForFinished(-1);
  if (out) *out = process.readAllStandardOutput();
  if (process.exitCode() != 0) std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
  return seconds(t);
}

double best(int runs, const std::function<double()>& once) {
  double b = 1e9;
  for (int i = 0; i < runs; ++i) b = std::min(b, once());
  return b;
}

double recall(const QString& text, const QList<Page>& pages) {
  QStringList found = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  QHash<QString, int> counts;
  for (const QString& w : found) ++counts[w];
  int total = 0, hit = 0;
  for (const Page& page : pages) {
    for (const QString& w : page.words) {
      ++total;
      if (counts.value(w) > 0) {
        --counts[w];
        ++hit;
      }
    }
  }
  return total ? double(hit) / total : 0;
}

template <class T>
T wait(QFuture<T> f) {
  while (!f.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  if constexpr (!std::is_void_v<T>) return f.result();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int runs = 3;
  for (int i = 1; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == "--runs") runs = std::max(1, QByteArray(argv[i + 1]).toInt());
  engine::initPdfEngine();
  QTemporaryDir dir;
  const QString tessdata = runner::defaultTessdataFolder();
  const int cores = QThread::idealThreadCount();
  std::printf("Text recognition (best of %d runs, %d cores)\n", runs, cores);

  // One page.
  const Page one = makePage(1);
  const QString jpegPath = dir.filePath("page.jpg");
  QFile f(jpegPath);
  f.open(QIODevice::WriteOnly);
  f.write(one.jpeg);
  f.close();
  const QStringList languages{"eng", "spa"};
  QElapsedTimer cold;
  cold.start();
  runner::recognizeText(QImage::fromData(one.jpeg), languages, tessdata);
  const double first = seconds(cold);
  const double ours = best(runs, [&] {
    QElapsedTimer t;
    t.start();
    runner::recognizeText(QImage::fromData(one.jpeg), languages, tessdata);
    return seconds(t);
  });
  const double peer = best(runs, [&] { return runProcess("tesseract", {jpegPath, "stdout", "-l", "eng+spa"}); });
  std::printf("  one A4 page at 2.8 px/pt: ours %.2f s (first call, engine loading: %.2f s), tesseract %.2f s, ratio %.2f\n",
              ours, first, peer, ours / peer);

  // Ten pages: the scan as a PDF of pictures.
  QList<Page> pages;
  QList<pdf::SearchablePage> scanned;
  for (int i = 0; i < 10; ++i) {
    pages << makePage(100 + i);
    scanned.append({pages.last().jpeg, 595.28, 841.89, {}});
  }
  const QByteArray scanPdf = wait(pdf::buildSearchablePdf(scanned));
  const QString scanPath = dir.filePath("scan.pdf");
  QFile s(scanPath);
  s.open(QIODevice::WriteOnly);
  s.write(scanPdf);
  s.close();

  engine::Engine eng;
  runner::OcrChannel channel(eng.hostMessenger(), tessdata);
  OcrService::attach(&eng.messenger());
  qint64 longestStall = 0;
  QList<pdf::SearchablePage> recognized;
  const double ourRun = best(runs, [&] {
    recognized.clear();
    QElapsedTimer t, tick;
    t.start();
    tick.start();
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      longestStall = std::max(longestStall, tick.elapsed());
      tick.restart();
    });
    probe.start();
    // The recognition screen's own run: pages rendered on the engine and recognized by the
    // host several at a time.
    OcrScreen screen;
    screen.resize(1200, 800);
    screen.show();
    wait(screen.load(QStringLiteral("scan.pdf"), scanPdf));
    screen.setLanguage(OcrLanguage::en);
    wait(screen.run());
    for (const OcrPageResult& result : screen.results()) {
      pdf::SearchablePage out{result.image, 595.28, 841.89, {}};
      for (const OcrLine& line : result.page.lines)
        out.lines.append({line.text, line.box.left(), line.box.top(), line.box.width(), line.box.height()});
      recognized.append(out);
    }
    probe.stop();
    return seconds(t);
  });
  auto peerPages = [&](bool parallel) {
    QElapsedTimer t;
    t.start();
    const QString prefix = dir.filePath("p");
    runProcess("pdftoppm", {"-r", "202", "-jpeg", "-jpegopt", "quality=90", scanPath, prefix});
    QStringList images = QDir(dir.path()).entryList({"p-*.jpg"}, QDir::Files, QDir::Name);
    if (parallel) {
      const QString list = images.join('\n');
      QProcess sh;
      sh.setWorkingDirectory(dir.path());
      // One thread per tesseract process, as its documentation advises for running many at once:
      // its own thread team on every core of every process only makes them wait on one another.
      sh.start("sh", {"-c", QStringLiteral("printf '%1\\n' | OMP_THREAD_LIMIT=1 xargs -P %2 -I{} tesseract {} {}.out -l eng+spa 2>/dev/null")
                                .arg(list).arg(cores)});
      sh.waitForFinished(-1);
    } else {
      for (const QString& image : images) runProcess("tesseract", {dir.filePath(image), "stdout", "-l", "eng+spa"});
    }
    return seconds(t);
  };
  const double peerSeq = best(runs, [&] { return peerPages(false); });
  const double peerPar = best(runs, [&] { return peerPages(true); });
  std::printf("  ten pages: ours %.2f s (the screen's run), pdftoppm + tesseract one after the other %.2f s "
              "(ratio %.2f), in parallel on %d cores %.2f s (ratio %.2f)\n",
              ourRun, peerSeq, ourRun / peerSeq, cores, peerPar, ourRun / peerPar);
  std::printf("  longest UI-thread stall during our run: %lld ms\n", longestStall);

  // Word recall on the same scan.
  const QByteArray ourPdf = wait(pdf::buildSearchablePdf(recognized));
  const QString ourPath = dir.filePath("ours.pdf");
  QFile o(ourPath);
  o.open(QIODevice::WriteOnly);
  o.write(ourPdf);
  o.close();
  QByteArray ourText;
  runProcess("pdftotext", {"-enc", "UTF-8", ourPath, "-"}, &ourText);
  std::printf("  word recall: ours %.3f", recall(QString::fromUtf8(ourText), pages));
  if (QProcess::execute("sh", {"-c", "command -v ocrmypdf >/dev/null"}) == 0) {
    const QString theirs = dir.filePath("ocrmypdf.pdf");
    const double t = runProcess("ocrmypdf", {"-q", "-l", "eng+spa", scanPath, theirs});
    QByteArray theirText;
    runProcess("pdftotext", {"-enc", "UTF-8", theirs, "-"}, &theirText);
    std::printf(", ocrmypdf %.3f (ocrmypdf took %.2f s for the ten pages)\n", recall(QString::fromUtf8(theirText), pages), t);
  } else {
    std::printf(", ocrmypdf not installed\n");
  }
  OcrService::attach(nullptr);
  return 0;
}
