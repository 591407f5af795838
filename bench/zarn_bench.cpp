// Times our document operations beside the peer command-line tools.
//
//   zarn_bench [--runs N] [--keep DIR] [--only WORD] [--core N]
//
// Inputs are made here: a 200-page text document (also turned, thinned, reversed, doubled,
// split and numbered, beside qpdf and mutool), a 50-page document of full-page
// photographs, 20 small documents to merge, four of 1,110 pages, text documents of 1,000
// and 1,600 pages, and flat page trees of 20,000 and 200,000 pages. Every measured run,
// ours and the peers', is its own process, timed by the wall clock from start to exit,
// with its peak resident memory measured by /usr/bin/time; ours and the peer take turns,
// and the best of N runs of each is reported. The ratio compares whole processes; our
// operation's own time inside its process is shown beside it (in the app the process is
// already running). Rows marked "one core" run ours and the peer pinned to the same single
// core (--core N picks it; the last core this bench may use otherwise).
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/domain/page_images.h"
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/pdf_tools/domain/protect/protect_operations.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "features/pdf_tools/domain/stamp/page_stamps.h"
#include "features/pdf_tools/domain/stamp/stamping.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdio>
#include <vector>

extern char** environ;

using namespace zarn;
using namespace zarn::pdf;

namespace {

// ---------------------------------------------------------------------------
// Inputs

QByteArray textDocument(int pages, int linesPerPage, const QString& title) {
  QList<QByteArray> objects;
  auto add = [&](const QByteArray& body) {
    objects.append(body);
    return int(objects.size());
  };
  auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };
  add("<< /Type /Catalog /Pages 2 0 R >>");
  add(QByteArray());  // the page tree, written last
  const int font = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  static const char* words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit",
                                "sed", "do", "eiusmod", "tempor", "incididunt", "ut", "labore", "et", "dolore",
                                "magna", "aliqua", "invoice", "total", "amount", "paid", "document"};
  QRandomGenerator random(42);
  QByteArray kids;
  for (int p = 1; p <= pages; ++p) {
    QByteArray content = "BT /F1 10 Tf 12 TL 56 770 Td\n";
    content += "(" + title.toLatin1() + " page " + QByteArray::number(p) + ") Tj T*\n";
    for (int l = 0; l < linesPerPage; ++l) {
      QByteArray line;
      while (line.size() < 90) {
        line += words[random.bounded(int(std::size(words)))];
        line += ' ';
      }
      content += "(" + line + ") Tj T*\n";
    }
    content += "ET\n0.2 0.4 0.8 RG 2 w 56 40 m 556 40 l S\n";
    const int stream = add("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                           "\nendstream");
    const int page = add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " +
                         ref(font) + " >> >> /Contents " + ref(stream) + " >>");
    kids += ref(page) + " ";
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
  QByteArray out = "%PDF-1.7\n";
  QList<qsizetype> offsets;
  for (int i = 0; i < objects.size(); ++i) {
    offsets.append(out.size());
    out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = out.size();
  out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (qsizetype o : offsets) out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

// `pages` pages in one flat page tree (every page a kid of the root), each with a box of
// its own and all sharing one small content stream.
QByteArray flatDocument(int pages) {
  QByteArray out = "%PDF-1.7\n";
  std::vector<qsizetype> offsets;
  offsets.reserve(size_t(pages) + 4);
  auto begin = [&](int number) {
    offsets.push_back(out.size());
    out += QByteArray::number(number) + " 0 obj\n";
  };
  begin(1);
  out += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  begin(2);
  out += "<< /Type /Pages /Count " + QByteArray::number(pages) + " /Kids [";
  for (int i = 0; i < pages; ++i) out += QByteArray::number(i + 5) + " 0 R ";
  out += "] >>\nendobj\n";
  begin(3);
  out += "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n";
  const QByteArray content = "BT /F1 12 Tf 20 20 Td (A page) Tj ET";
  begin(4);
  out += "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream\nendobj\n";
  for (int i = 0; i < pages; ++i) {
    begin(i + 5);
    out += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(300 + i % 300) + " " +
           QByteArray::number(400 + i % 400) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents 4 0 R >>\nendobj\n";
  }
  const qsizetype xref = out.size();
  out += "xref\n0 " + QByteArray::number(qsizetype(offsets.size()) + 1) + "\n0000000000 65535 f \n";
  for (qsizetype o : offsets) out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets.size()) + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

// A photograph-like picture: smooth gradients, shapes and grain, so JPEG has real work.
QByteArray photo(int index, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, width, height);
  gradient.setColorAt(0, QColor::fromHsv((index * 37) % 360, 160, 230));
  gradient.setColorAt(1, QColor::fromHsv((index * 37 + 140) % 360, 200, 90));
  painter.fillRect(image.rect(), gradient);
  QRandomGenerator random(quint32(index + 1));
  for (int i = 0; i < 60; ++i) {
    painter.setBrush(QColor::fromHsv(random.bounded(360), 120 + random.bounded(120), 80 + random.bounded(170), 140));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(random.bounded(width), random.bounded(height)), 20 + random.bounded(200),
                        20 + random.bounded(200));
  }
  painter.end();
  for (int y = 0; y < height; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int n = random.bounded(24) - 12;
      const QRgb c = line[x];
      line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                     std::clamp(qBlue(c) + n, 0, 255));
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 85);
  return bytes;
}

QByteArray imageDocument(int pages) {
  QList<QByteArray> jpegs;
  for (int i = 0; i < pages; ++i) jpegs.append(photo(i, 1700, 2200));
  return engine::engineWorker()
      .run([jpegs] {
        engine::EngineDocumentBuilder builder;
        for (const QByteArray& jpeg : jpegs) builder.addJpegPage(jpeg, 612, 792);
        return builder.save();
      })
      .result();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---------------------------------------------------------------------------
// Our side, run in a child process

template <typename T>
T wait(QFuture<T> future) {
  QFutureWatcher<T> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(future);
  if (!future.isFinished()) loop.exec();
  return future.result();
}

int runTask(const QStringList& args);

// Runs one task and leaves the time it took inside this process (reading the inputs to
// writing the outputs) in the file named by ZARN_BENCH_TIME_FILE.
int runOurs(const QStringList& args) {
  QElapsedTimer timer;
  timer.start();
  const int code = runTask(args);
  const QString timeFile = qEnvironmentVariable("ZARN_BENCH_TIME_FILE");
  if (!timeFile.isEmpty()) writeBytes(timeFile, QByteArray::number(timer.nsecsElapsed() / 1e9, 'f', 6));
  return code;
}

int runTask(const QStringList& args) {
  const QString task = args.value(0);
  const QString out = args.value(1);
  if (task == "render") {
    const PdfSource source{"in", readBytes(args.value(2))};
    const int n = wait(readPageCount(source));
    QList<int> pages;
    for (int i = 1; i <= n; ++i) pages.append(i);
    const QList<QByteArray> pngs = wait(renderPdfPages(source, pages, PageImageFormat::png, 2.0));
    for (int i = 0; i < pngs.size(); ++i) writeBytes(out + QStringLiteral("/%1.png").arg(i + 1), pngs[i]);
    return pngs.size() == n ? 0 : 1;
  }
  if (task == "images") {
    // The PDF-to-images tool: every page at 144 dpi as PNG, named as the tool names them.
    const PdfSource source{"in", readBytes(args.value(2))};
    const int n = wait(readPageCount(source));
    const QList<int> pages = *exportPages(true, QString(), n);
    const QStringList names = pageImageNames(QStringLiteral("in"), pages, PageImageFormat::png);
    const QList<QByteArray> pngs = wait(renderPdfPages(source, pages, PageImageFormat::png, 2.0));
    for (int i = 0; i < pngs.size(); ++i)
      if (!writeBytes(out + QLatin1Char('/') + names[i], pngs[i])) return 1;
    return pngs.size() == n ? 0 : 1;
  }
  if (task == "compress") {
    // The compress tool at its default level (JPEG quality 70, 1.5 pixels per point).
    const PdfSource source{"in", readBytes(args.value(2))};
    const CompressResult result = wait(compressPdf(source, {}, {}, 70, 1.5));
    return writeBytes(out + "/compressed.pdf", result.bytes) ? 0 : 1;
  }
  if (task == "pixels") {
    // The engine's share of rendering: every page drawn at scale 2 to the opaque RGB pixels
    // that listed pages, compress and compare encode or compare, on every core this process
    // may use (one when pinned), and kept in memory only (the peer writes PNM to /dev/null).
    const PdfSource source{"in", readBytes(args.value(2))};
    const int drawn = wait(engine::engineWorker().run([source] {
      const engine::EngineDocument doc = openSource(source);
      QList<engine::EngineDocument::PageSize> sizes;
      for (int i = 0; i < doc.pageCount(); ++i) {
        const engine::EnginePage page = doc.page(i);
        sizes.append({i, qRound(page.width * 2), qRound(page.height * 2)});
      }
      std::atomic<int> count{0};
      doc.renderPagesEach(sizes, engine::EngineDocument::PixelLayout::rgb,
                          [&](int, QImage image) { count += !image.isNull(); });
      return count.load();
    }));
    return drawn > 0 ? 0 : 1;
  }
  if (task == "merge") {
    QList<PdfSource> sources;
    for (int i = 2; i < args.size(); ++i) sources.append({args[i], readBytes(args[i])});
    return writeBytes(out, wait(mergePdfs(sources)).bytes) ? 0 : 1;
  }
  if (task == "text") {
    // What the extract-text tool does: the text written to a file as the pages are read.
    const PdfSource source{"in", readBytes(args.value(2))};
    return wait(writeAllText(source, out)) > 0 ? 0 : 1;
  }
  if (task == "idle") {
    // The process with the engine started and no work: what every measured run starts from.
    engine::initPdfEngine();
    return 0;
  }
  if (task == "measure") {
    // Opening and measuring every page, as the viewer does before it shows the first one.
    const PdfSource source{"in", readBytes(args.value(2))};
    const QList<PageSize> sizes = wait(readPageSizes(source));
    std::printf("%lld\n", static_cast<long long>(sizes.size()));
    return sizes.isEmpty() ? 1 : 0;
  }
  if (task == "rotate" || task == "delete" || task == "reverse" || task == "duplicate") {
    // The page-list tools: every page turned, every even page gone, the order reversed,
    // every page twice.
    const PdfSource source{"in", readBytes(args.value(2))};
    const int n = wait(readPageCount(source));
    QList<PageEdit> edits;
    for (int p = 1; p <= n; ++p) {
      if (task == "rotate") edits.append({p, 1});
      if (task == "delete" && p % 2 == 1) edits.append({p, 0});
      if (task == "reverse") edits.append({n + 1 - p, 0});
      if (task == "duplicate") edits << PageEdit{p, 0} << PageEdit{p, 0};
    }
    return writeBytes(out, wait(rearrangePdf(source, edits))) ? 0 : 1;
  }
  if (task == "split") {
    const PdfSource source{"in", readBytes(args.value(2))};
    const int n = wait(readPageCount(source));
    QList<QList<int>> groups;
    for (int p = 1; p <= n; ++p) groups.append(QList<int>{p});
    const QList<QByteArray> files = wait(extractPageGroups(source, groups));
    for (int i = 0; i < files.size(); ++i) {
      if (!writeBytes(out + QStringLiteral("/p-%1.pdf").arg(i + 1), files[i])) return 1;
    }
    return files.size() == n ? 0 : 1;
  }
  if (task == "numbers") {
    // The page-numbers tool: every page drawn at 2.2 pixels per point, numbered, encoded.
    const PdfSource source{"in", readBytes(args.value(2))};
    const QByteArray stamped = wait(stampPages(source, [](QPainter& canvas, QSizeF size, int page, int count) {
      paintPageNumber(canvas, size, NumberPosition::bottomCenter, formatPageNumber(page, count, NumberStyle::nOfTotal, {}),
                      0.018);
    }));
    return writeBytes(out, stamped) ? 0 : 1;
  }
  if (task == "protect") {
    // Every page rendered to a JPEG at 2.08 pixels per point and written encrypted.
    const PdfSource source{"in", readBytes(args.value(2))};
    return writeBytes(out, wait(protectPdf(source, QStringLiteral("s3cret"), {}, 2.08))) ? 0 : 1;
  }
  if (task == "count") {
    const PdfSource source{"in", readBytes(args.value(2))};
    std::printf("%d\n", wait(readPageCount(source)));
    return 0;
  }
  return 2;
}

// ---------------------------------------------------------------------------
// Measuring

struct Measure {
  double seconds = 0;
  double inside = 0;  // ours only: the operation's time inside the process
  double peakMb = 0;
  bool ok = false;
};

// The core the rows of one core run on (-1: every core this bench may use).
int g_core = -1;

// The last core this process may run on.
int lastAllowedCore() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
    if (CPU_ISSET(cpu, &set)) return cpu;
  return 0;
}

// While it lives, processes this thread starts run on `core` alone (they inherit the
// thread's affinity; so do their children); -1 leaves them free.
class PinnedChildren {
public:
  explicit PinnedChildren(int core) {
    if (core < 0) return;
    pinned_ = pthread_getaffinity_np(pthread_self(), sizeof saved_, &saved_) == 0;
    if (!pinned_) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    pinned_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
  }
  ~PinnedChildren() {
    if (pinned_) pthread_setaffinity_np(pthread_self(), sizeof saved_, &saved_);
  }
  PinnedChildren(const PinnedChildren&) = delete;
  PinnedChildren& operator=(const PinnedChildren&) = delete;

private:
  cpu_set_t saved_{};
  bool pinned_ = false;
};

// The peak memory comes from /usr/bin/time (a small parent), which writes the child's
// maximum resident size in KiB to a file. With a core given, the measured process runs
// on it alone.
Measure runOnce(const QStringList& measured, int core) {
  QTemporaryDir scratch;
  const QString peakFile = scratch.filePath("peak");
  const QString timeFile = scratch.filePath("time");
  qputenv("ZARN_BENCH_TIME_FILE", timeFile.toLocal8Bit());
  const QStringList command = QStringList{"/usr/bin/time", "-f", "%M", "-o", peakFile} + measured;
  std::vector<QByteArray> storage;
  for (const QString& part : command) storage.push_back(part.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& part : storage) argv.push_back(part.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  QElapsedTimer timer;
  timer.start();
  pid_t pid = 0;
  Measure m;
  int spawned = 0;
  {
    const PinnedChildren pin(core);
    spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  }
  if (spawned != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return m;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  m.seconds = timer.nsecsElapsed() / 1e9;
  m.peakMb = readBytes(peakFile).trimmed().toDouble() / 1024.0;
  m.inside = readBytes(timeFile).trimmed().toDouble();
  m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return m;
}

// Keeps the fastest of the runs (with the highest peak of them all); a failed run fails the
// whole.
void keepBest(Measure& best, const Measure& m, bool first) {
  if (!m.ok) {
    best = m;
    return;
  }
  if (!first && !best.ok) return;
  const double peak = std::max(best.peakMb, m.peakMb);
  if (first || m.seconds < best.seconds) best = m;
  best.peakMb = peak;
}

// The bytes of the files a run left in `path` (its outputs).
double dirMegabytes(const QString& path) {
  qint64 total = 0;
  for (const QFileInfo& info : QDir(path).entryInfoList(QDir::Files)) total += info.size();
  return double(total) / (1024.0 * 1024.0);
}

void cleanDir(const QString& path) {
  QDir(path).removeRecursively();
  QDir().mkpath(path);
}

// pdftoppm draws on one core; the peer of our parallel export runs one pdftoppm per core,
// each over its own run of pages.
QStringList pdftoppmOnEveryCore(const QString& input, int pages, const QString& out) {
  const int cores = std::max(1, QThread::idealThreadCount());
  const int share = (pages + cores - 1) / cores;
  QString script;
  for (int first = 1; first <= pages; first += share)
    script += QStringLiteral("pdftoppm -r 144 -png -f %1 -l %2 '%3' '%4/p' & ")
                  .arg(first)
                  .arg(std::min(pages, first + share - 1))
                  .arg(input, out);
  script += QStringLiteral("wait");
  return {"sh", "-c", script};
}

QStringList ghostscriptEbook(const QString& input, const QString& out) {
  return {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite", "-dPDFSETTINGS=/ebook",
          "-sOutputFile=" + out + "/gs.pdf", input};
}

}  // namespace

int main(int argc, char** argv) {
  // Painting page numbers needs fonts, which only a GUI application has.
  const bool paints = argc > 2 && QByteArray(argv[1]) == "--child" && QByteArray(argv[2]) == "numbers";
  std::unique_ptr<QCoreApplication> application(paints ? new QGuiApplication(argc, argv)
                                                       : new QCoreApplication(argc, argv));
  QCoreApplication& app = *application;
  QStringList args = app.arguments().mid(1);
  if (args.value(0) == "--child") return runOurs(args.mid(1));

  int runs = 3;
  QString keep;
  QString only;  // --only WORD: just the rows whose task names hold WORD
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == "--runs") runs = std::max(1, args.value(++i).toInt());
    if (args[i] == "--keep") keep = args.value(++i);
    if (args[i] == "--only") only = args.value(++i);
    if (args[i] == "--core") g_core = args.value(++i).toInt();
  }
  if (g_core < 0) g_core = lastAllowedCore();
  QTemporaryDir temp;
  const QString dir = keep.isEmpty() ? temp.path() : keep;
  QDir().mkpath(dir);

  engine::initPdfEngine();
  std::fprintf(stderr, "Making the inputs in %s ...\n", qPrintable(dir));
  const QString text200 = dir + "/text200.pdf";
  const QString images50 = dir + "/images50.pdf";
  writeBytes(text200, textDocument(200, 50, "Report"));
  writeBytes(images50, imageDocument(50));
  QStringList small;
  for (int i = 1; i <= 20; ++i) {
    const QString path = dir + QStringLiteral("/small%1.pdf").arg(i, 2, 10, QLatin1Char('0'));
    writeBytes(path, textDocument(10, 30, QStringLiteral("Part %1").arg(i)));
    small.append(path);
  }
  QStringList manuals;  // four documents of 1,110 pages: 4,440 pages to merge
  for (int i = 1; i <= 4; ++i) {
    const QString path = dir + QStringLiteral("/manual%1.pdf").arg(i);
    writeBytes(path, textDocument(1110, 40, QStringLiteral("Manual %1").arg(i)));
    manuals.append(path);
  }
  const QString text1600 = dir + "/text1600.pdf";
  writeBytes(text1600, textDocument(1600, 50, "Handbook"));
  const QString text1000 = dir + "/text1000.pdf";
  writeBytes(text1000, textDocument(1000, 50, "Guide"));
  const QString flat20k = dir + "/flat20000.pdf";
  const QString flat200k = dir + "/flat200000.pdf";
  writeBytes(flat20k, flatDocument(20000));
  writeBytes(flat200k, flatDocument(200000));
  const QString text50 = dir + "/text50.pdf";
  writeBytes(text50, textDocument(50, 50, "Numbers"));
  QStringList twice;
  for (int p = 1; p <= 200; ++p) twice << QString::number(p) << QString::number(p);
  const QString self = QCoreApplication::applicationFilePath();
  const QString out = dir + "/out";

  struct Row {
    QString task;
    QStringList ours;
    QString peerName;
    QStringList peer;
    bool oneCore = false;  // ours and the peer pinned to g_core
  };
  const QList<Row> rows = {
      {"render 200 text pages, scale 2, PNG", {self, "--child", "render", out, text200}, "mutool draw",
       {"mutool", "draw", "-q", "-r", "144", "-o", out + "/%d.png", text200}},
      {"draw 200 text pages, scale 2, pixels only, one core", {self, "--child", "pixels", out, text200},
       "mutool draw -F pnm to /dev/null", {"mutool", "draw", "-q", "-r", "144", "-F", "pnm", "-o", "/dev/null", text200},
       true},
      {"draw 50 photo pages, scale 2, pixels only, one core", {self, "--child", "pixels", out, images50},
       "mutool draw -F pnm to /dev/null", {"mutool", "draw", "-q", "-r", "144", "-F", "pnm", "-o", "/dev/null", images50},
       true},
      // mutool draws PNM in grey (one byte a pixel, P5); PPM is drawn in RGB like ours.
      {"draw 200 text pages, scale 2, pixels only, one core", {self, "--child", "pixels", out, text200},
       "mutool draw -F ppm (RGB) to /dev/null", {"mutool", "draw", "-q", "-r", "144", "-F", "ppm", "-o", "/dev/null", text200},
       true},
      {"draw 50 photo pages, scale 2, pixels only, one core", {self, "--child", "pixels", out, images50},
       "mutool draw -F ppm (RGB) to /dev/null", {"mutool", "draw", "-q", "-r", "144", "-F", "ppm", "-o", "/dev/null", images50},
       true},
      {"render 200 text pages, scale 2, PNG, one core", {self, "--child", "render", out, text200}, "mutool draw",
       {"mutool", "draw", "-q", "-r", "144", "-o", out + "/%d.png", text200}, true},
      {"render 50 photo pages, scale 2, PNG, one core", {self, "--child", "render", out, images50}, "mutool draw",
       {"mutool", "draw", "-q", "-r", "144", "-o", out + "/%d.png", images50}, true},
      {"render 200 text pages, scale 2, PNG", {self, "--child", "render", out, text200}, "pdftoppm",
       {"pdftoppm", "-r", "144", "-png", text200, out + "/p"}},
      {"render 50 photo pages, scale 2, PNG", {self, "--child", "render", out, images50}, "mutool draw",
       {"mutool", "draw", "-q", "-r", "144", "-o", out + "/%d.png", images50}},
      {"render 50 photo pages, scale 2, PNG", {self, "--child", "render", out, images50}, "pdftoppm",
       {"pdftoppm", "-r", "144", "-png", images50, out + "/p"}},
      {"PDF to images, 200 text pages, 144 dpi, PNG", {self, "--child", "images", out, text200},
       "pdftoppm -r 144 -png, one process per core", pdftoppmOnEveryCore(text200, 200, out)},
      {"compress 50 photo pages, balanced", {self, "--child", "compress", out, images50},
       "gs pdfwrite /ebook", ghostscriptEbook(images50, out)},
      {"compress 200 text pages, balanced", {self, "--child", "compress", out, text200},
       "gs pdfwrite /ebook", ghostscriptEbook(text200, out)},
      {"merge 20 documents of 10 pages", QStringList{self, "--child", "merge", out + "/merged.pdf"} + small,
       "qpdf --empty --pages", QStringList{"qpdf", "--empty", "--pages"} + small + QStringList{"--", out + "/merged.pdf"}},
      {"merge 4 documents of 1,110 pages", QStringList{self, "--child", "merge", out + "/merged.pdf"} + manuals,
       "mutool merge", QStringList{"mutool", "merge", "-o", out + "/merged.pdf"} + manuals},
      {"render 1,000 text pages, scale 2, PNG", {self, "--child", "render", out, text1000}, "mutool draw",
       {"mutool", "draw", "-q", "-r", "144", "-o", out + "/%d.png", text1000}},
      {"text of 1,600 pages", {self, "--child", "text", out + "/text.txt", text1600}, "pdftotext",
       {"pdftotext", text1600, out + "/text.txt"}},
      {"text of 200 pages", {self, "--child", "text", out + "/text.txt", text200}, "pdftotext",
       {"pdftotext", text200, out + "/text.txt"}},
      {"rotate 200 pages", {self, "--child", "rotate", out + "/r.pdf", text200}, "qpdf --rotate=+90",
       {"qpdf", text200, "--rotate=+90", "--", out + "/r.pdf"}},
      {"delete every even page of 200", {self, "--child", "delete", out + "/d.pdf", text200}, "qpdf --pages 1-z:odd",
       {"qpdf", text200, "--pages", text200, "1-z:odd", "--", out + "/d.pdf"}},
      {"reverse 200 pages", {self, "--child", "reverse", out + "/v.pdf", text200}, "qpdf --pages z-1",
       {"qpdf", text200, "--pages", text200, "z-1", "--", out + "/v.pdf"}},
      {"duplicate each of 200 pages", {self, "--child", "duplicate", out + "/u.pdf", text200}, "qpdf --pages 1,1,2,2,...",
       {"qpdf", text200, "--pages", text200, twice.join(','), "--", out + "/u.pdf"}},
      {"split 200 pages into single pages", {self, "--child", "split", out, text200}, "qpdf --split-pages",
       {"qpdf", "--split-pages", text200, out + "/p-%d.pdf"}},
      {"page numbers on 50 pages, scale 2.2", {self, "--child", "numbers", out + "/n.pdf", text50},
       "mutool draw -r 158.4 (PNG)", {"mutool", "draw", "-q", "-r", "158.4", "-o", out + "/%d.png", text50}},
      // qpdf only encrypts; ours also turns every page into a picture: the row shows our
      // peak memory beside the size of what we write.
      {"protect 1,000 text pages (pictures, AES)", {self, "--child", "protect", out + "/p.pdf", text1000},
       "qpdf --encrypt 128 AES", {"qpdf", "--encrypt", "s3cret", "s3cret", "128", "--use-aes=y", "--", text1000,
                                  out + "/p.pdf"}},
      {"page count of 200 pages", {self, "--child", "count", out + "/x", text200}, "qpdf --show-npages",
       {"qpdf", "--show-npages", text200}},
      {"page sizes of 20,000 pages, flat tree", {self, "--child", "measure", out + "/x", flat20k},
       "qpdf --show-npages", {"qpdf", "--show-npages", flat20k}},
      {"page sizes of 200,000 pages, flat tree", {self, "--child", "measure", out + "/x", flat200k},
       "qpdf --show-npages", {"qpdf", "--show-npages", flat200k}},
  };

  // What each of our runs starts from: the process with its libraries loaded and the engine
  // started, doing nothing.
  Measure idle;
  for (int i = 0; i < runs; ++i) keepBest(idle, runOnce({self, "--child", "idle", out, out}, -1), i == 0);
  std::printf("Our process with no work: %.0f MB peak.\n\n", idle.peakMb);
  std::printf("| task | ours (s) | ours, operation only (s) | peer | peer (s) | ours/peer | ours peak MB | peer peak MB | "
              "ours output MB | peer output MB |\n");
  std::printf("|---|---:|---:|---|---:|---:|---:|---:|---:|---:|\n");
  for (const Row& row : rows) {
    if (!only.isEmpty() && !row.task.contains(only)) continue;
    const auto fresh = [&] { cleanDir(out); };
    const int core = row.oneCore ? g_core : -1;
    // Ours and the peer take turns, so a change in the machine's load touches both alike.
    Measure ours, peer;
    double oursOut = 0, peerOut = 0;
    for (int i = 0; i < runs && (i == 0 || (ours.ok && peer.ok)); ++i) {
      fresh();
      keepBest(ours, runOnce(row.ours, core), i == 0);
      oursOut = dirMegabytes(out);
      fresh();
      keepBest(peer, runOnce(row.peer, core), i == 0);
      peerOut = dirMegabytes(out);
    }
    if (!ours.ok || !peer.ok) {
      std::printf("| %s | %s | - | %s | %s | - | - | - |\n", qPrintable(row.task), ours.ok ? "ok" : "FAILED",
                  qPrintable(row.peerName), peer.ok ? "ok" : "FAILED");
      continue;
    }
    std::printf("| %s | %.3f | %.3f | %s | %.3f | %.2f | %.0f | %.0f | %.1f | %.1f |\n", qPrintable(row.task),
                ours.seconds, ours.inside, qPrintable(row.peerName), peer.seconds, ours.seconds / peer.seconds,
                ours.peakMb, peer.peakMb, oursOut, peerOut);
    std::fflush(stdout);
  }
  engine::engineWorker().stop();
  return 0;
}
