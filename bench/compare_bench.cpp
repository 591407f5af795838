// Comparing two versions of a 100-page document page by page, beside pdftoppm drawing both
// documents at the same resolution (72 dpi, one pixel per point). The second version
// differs from the first on every tenth page (one figure changed) and on every 25th page (a
// paragraph rewritten), so the pages that changed also have their marked pictures encoded.
// Ours runs inside this process (the documents opened, every page drawn, compared and the
// changed ones encoded); the peer is two pdftoppm processes, one per document, one after
// the other. Best of N runs each.
//
//   zarn_compare_bench [--pages N] [--runs N]
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "support/pdf_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace zarn;
using namespace zarn::pdf;

namespace {

// `pages` letter pages of 50 lines of 10-point text; `edited` changes a figure on every
// tenth page and rewrites a paragraph on every 25th.
QByteArray document(int pages, bool edited) {
  test::PdfObjects pdf;
  const int catalog = pdf.reserve();
  const int tree = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  QByteArray kids;
  for (int p = 1; p <= pages; ++p) {
    QByteArray content = "BT /F1 10 Tf 13 TL 56 760 Td\n";
    for (int l = 0; l < 50; ++l) {
      QByteArray amount = "1,000.00";
      if (edited && p % 10 == 0 && l == 20) amount = "7,000.00";
      QByteArray words = "of page " + QByteArray::number(p) + ", the amount due is " + amount + " as agreed before";
      if (edited && p % 25 == 0 && l >= 30 && l < 36) words = "rewritten in the second version, with other words here";
      content += "(Line " + QByteArray::number(l) + " " + words + ") Tj T*\n";
    }
    content += "ET\n";
    const int stream = pdf.addStream({}, content);
    kids += test::pdfRef(pdf.add("<< /Type /Page /Parent " + test::pdfRef(tree) +
                                 " /MediaBox [0 0 612 792] /Resources << /Font << /F1 " + test::pdfRef(font) +
                                 " >> >> /Contents " + test::pdfRef(stream) + " >>")) +
            " ";
  }
  pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + test::pdfRef(tree) + " >>");
  return pdf.file(catalog);
}

template <typename T>
T wait(QFuture<T> future) {
  QFutureWatcher<T> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(future);
  if (!future.isFinished()) loop.exec();
  return future.result();
}

bool write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

double peakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // KiB on Linux
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  setvbuf(stdout, nullptr, _IOLBF, 0);
  int pages = 100;
  int runs = 3;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--pages") pages = std::max(1, args.value(++i).toInt());
    if (args[i] == "--runs") runs = std::max(1, args.value(++i).toInt());
  }
  engine::initPdfEngine();
  const PdfSource original{"original.pdf", document(pages, false)};
  const PdfSource changed{"changed.pdf", document(pages, true)};

  double ours = 1e9;
  int changedPages = 0;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer clock;
    clock.start();
    const QList<PageDifference> diffs = wait(comparePdfs(original, changed, {}));
    ours = std::min(ours, clock.nsecsElapsed() / 1e9);
    changedPages = int(std::count_if(diffs.begin(), diffs.end(), [](const PageDifference& d) { return d.changed; }));
  }
  std::printf("compare: %d pages against %d, %d pages changed, best of %d: %.3f s; peak %.0f MB\n", pages, pages,
              changedPages, runs, ours, peakMb());

  QTemporaryDir dir;
  const QString a = dir.filePath("original.pdf");
  const QString b = dir.filePath("changed.pdf");
  if (!write(a, original.bytes) || !write(b, changed.bytes)) return 1;
  double peer = 1e9;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer clock;
    clock.start();
    for (const QString& input : {a, b}) {
      QProcess tool;
      tool.start("pdftoppm", {"-r", "72", input, dir.filePath(QFileInfo(input).baseName())});
      if (!tool.waitForFinished(600000) || tool.exitCode() != 0) {
        std::printf("pdftoppm: not run\n");
        return 0;
      }
    }
    peer = std::min(peer, clock.nsecsElapsed() / 1e9);
  }
  std::printf("pdftoppm -r 72: both documents, best of %d: %.3f s\n", runs, peer);
  std::printf("ratio compare / pdftoppm: %.2f (aim: at most 2)\n", ours / peer);
  engine::engineWorker().stop();
  return 0;
}
