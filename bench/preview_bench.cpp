// How fast a stamping tool's live preview follows an option change, on a 200-page document:
// page 1 is rendered once; every change repaints it with the tool's painter and shows the
// new picture. Reports the time from each change to the picture on show (the tools aim at
// 100 ms), measured in the running application's way: the view on screen, the event loop
// turning.
//
//   zarn_preview_bench [--changes N]
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/domain/stamp/page_stamps.h"
#include "features/pdf_tools/stamp_preview.h"
#include "support/pdf_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace zarn;

namespace {

// A PDF is built in memory and handed to one preview widget, whose first picture is timed apart
// from the later ones. Each option change then passes a new painter to setContent and turns the
// event loop until the widget shows the generation that call produced. The exit code carries the
// verdict: 0 when even the slowest change met the target, 3 when it did not, 1 when a picture
// never came.
QByteArray document(int pages) {
  test::PdfObjects pdf;
  // Catalog and page tree get their numbers first because each page names the tree as its parent,
  // while the tree's own text needs the finished list of pages.
  const int catalog = pdf.reserve();
  const int tree = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  QByteArray kids;
  for (int p = 1; p <= pages; ++p) {
    // The text starts at height 760 and drops 14 points a line, so the last of 48 lines sits at
    // 760 - 47 * 14 = 102, still on the 792-point page.
    QByteArray content = "BT /F1 11 Tf 14 TL 56 760 Td\n";
    for (int l = 0; l < 48; ++l) content += "(Line " + QByteArray::number(l) + " of page " + QByteArray::number(p) + ", some words to draw) Tj T*\n";
    content += "ET\n";
    const int stream = pdf.addStream({}, content);
    kids += test::pdfRef(pdf.add("<< /Type /Page /Parent " + test::pdfRef(tree) +
                                 " /MediaBox [0 0 612 792] /Resources << /Font << /F1 " + test::pdfRef(font) +
                                 " >> >> /Contents " + test::pdfRef(stream) + " >>")) +
            " ";
  }
  // Count has to equal the number of references in Kids.
  pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + test::pdfRef(tree) + " >>");
  return pdf.file(catalog);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  // Asking once more lets a condition met during the last turn of the loop count as success, even
  // if the time ran out in that turn.
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int changes = 30;
  const QStringList args = app.arguments();
  // The extra ++i skips the value. A missing or non-numeric value reads as 0 and becomes 1 change.
  for (int i = 1; i < args.size(); ++i)
    if (args[i] == QLatin1String("--changes")) changes = std::max(1, args.value(++i).toInt());
  engine::initPdfEngine();
  const pdf::PdfSource source{QStringLiteral("doc.pdf"), document(200)};

  StampPreview preview;
  preview.resize(600, 480);
  preview.show();
  auto painterFor = [](double size) {
    // The size is captured by value, since the preview calls this painter after painterFor has
    // returned.
    return [size](QPainter& canvas, QSizeF page) {
      pdf::paintPageNumber(canvas, page, pdf::NumberPosition::bottomCenter, QStringLiteral("1 / 200"), size);
    };
  };
  QElapsedTimer first;
  first.start();
  // This first call also pays for rendering the page, so it is kept out of the list of change
  // times.
  preview.setContent(source, painterFor(0.018), QVariantList{0.018});
  if (!waitUntil([&] { return !preview.picture().isNull(); }, 30000)) {
    std::fprintf(stderr, "the preview never showed a picture\n");
    return 1;
  }
  const double firstMs = first.nsecsElapsed() / 1e6;

  QList<double> times;
  for (int i = 0; i < changes; ++i) {
    // Sizes run from 0.012 to 0.0323 and start over at the 31st change.
    const double size = 0.012 + 0.0007 * (i % 30);
    QElapsedTimer timer;
    timer.start();
    // With i in the list, its values differ from every earlier change even when a size comes round
    // again.
    preview.setContent(source, painterFor(size), QVariantList{size, i});
    // Read after setContent so that it is this change's number; a late picture from an earlier
    // change does not end the wait.
    const int wanted = preview.generation();
    if (!waitUntil([&] { return preview.shownGeneration() == wanted; }, 10000)) return 1;
    times.append(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  std::printf("preview benchmark, 200-page document, %d option changes\n", changes);
  std::printf("%-58s %10s\n", "measurement", "ms");
  std::printf("%-58s %10.1f\n", "first picture of page 1 (render at 1.1 px/pt and paint)", firstMs);
  std::printf("%-58s %10.1f\n", "option change to new picture, median", times[times.size() / 2]);
  std::printf("%-58s %10.1f\n", "option change to new picture, slowest", times.last());
  std::printf("%-58s %10s\n", "target", "100.0");
  engine::engineWorker().stop();
  // The slowest change decides, not the median: a single one above 100 ms gives exit code 3.
  return times.last() <= 100 ? 0 : 3;
}
