// Times password protection beside qpdf's AES encryption.
//
//   zarn_bench_protect [--runs N]
//
// Inputs are made here: 30 pages of 1600 x 1200 photographs (JPEG), and a 20-page
// text document. Three measurements, the best of N runs each:
//   - encrypting the photo document with our AES handler while the writer saves it,
//     beside `qpdf --encrypt pw pw 128 --use-aes=y` over the same document saved
//     unencrypted (qpdf is a process of its own, so its start-up is included);
//   - the whole protect operation (render every page at 2.08 pixels per point, JPEG,
//     encrypt) over the text document;
//   - over a 50-page text document: stamping page numbers on every page, protecting it,
//     and qpdf's AES encryption of the same document (qpdf only encrypts; our protect
//     also turns every page into a picture, so that pair is not like for like).
#include "core/pdf_writer/pdf_layout.h"
#include "features/pdf_tools/domain/protect/aes_v2_encryption.h"
#include "features/pdf_tools/domain/protect/protect_operations.h"
#include "features/pdf_tools/domain/stamp/page_stamps.h"
#include "features/pdf_tools/domain/stamp/stamping.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace zarn;
using namespace zarn::writer;

namespace {

QByteArray photo(int seed) {
  QImage img(1600, 1200, QImage::Format_RGB32);
  QRandomGenerator random{quint32(seed)};
  QPainter p(&img);
  for (int i = 0; i < 400; ++i)
    p.fillRect(random.bounded(1600), random.bounded(1200), 40 + random.bounded(300), 40 + random.bounded(300),
               QColor::fromRgb(random.generate() | 0xFF000000u));
  p.end();
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "JPG", 85);
  return bytes;
}

QByteArray photoDocument(const QList<QByteArray>& photos, const QString& password) {
  PdfLayoutDocument doc;
  if (!password.isEmpty()) pdf::AesV2Encryption::attach(doc.pdf(), password);
  for (const QByteArray& jpeg : photos)
    doc.addPage(PageFormat{1200, 900}, stack({positionedFill(image(doc.addImage(jpeg)))}));
  return doc.saveBytes();
}

QByteArray textDocument(int pages) {
  PdfLayoutDocument doc;
  std::vector<ElementPtr> items;
  for (int i = 0; i < pages * 40; ++i)
    items.push_back(text(QStringLiteral("Line %1 of a text document that fills its pages with words.").arg(i)));
  doc.addFlow(PageFormat::a4(EdgeInsets::all(48)), items);
  return doc.saveBytes();
}

template <typename Fn>
double bestMs(int runs, Fn fn) {
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    fn();
    best = std::min(best, double(t.nsecsElapsed()) / 1e6);
  }
  return best;
}

template <typename T>
T await(QFuture<T> future) {
  while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();
  return future.result();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  int runs = 3;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i)
    if (args[i] == "--runs") runs = std::max(1, args.value(++i).toInt());

  QList<QByteArray> photos;
  for (int i = 0; i < 30; ++i) photos << photo(i);
  QTemporaryDir dir;
  const QString plainPath = dir.filePath("photos.pdf");
  {
    QFile f(plainPath);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(photoDocument(photos, {}));
  }
  const double inputMb = double(QFile(plainPath).size()) / 1e6;

  qint64 ourSize = 0;
  const double ours = bestMs(runs, [&] { ourSize = photoDocument(photos, "s3cret").size(); });
  const double plain = bestMs(runs, [&] { photoDocument(photos, {}); });
  const QString outPath = dir.filePath("qpdf.pdf");
  bool qpdfOk = true;
  const double peer = bestMs(runs, [&] {
    const int rc = QProcess::execute("qpdf", {"--encrypt", "s3cret", "s3cret", "128", "--use-aes=y", "--",
                                              plainPath, outPath});
    qpdfOk = qpdfOk && rc == 0;
  });

  const pdf::PdfSource text{"text.pdf", textDocument(20)};
  qint64 protectedSize = 0;
  const double protect = bestMs(runs, [&] {
    protectedSize = await(pdf::protectPdf(text, "s3cret", {}, 2.08)).size();
  });

  const pdf::PdfSource fifty{"fifty.pdf", textDocument(50)};
  const QString fiftyPath = dir.filePath("fifty.pdf");
  {
    QFile f(fiftyPath);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(fifty.bytes);
  }
  const double stamp50 = bestMs(runs, [&] {
    await(pdf::stampPages(fifty, [](QPainter& canvas, QSizeF size, int page, int count) {
      pdf::paintPageNumber(canvas, size, pdf::NumberPosition::bottomCenter,
                           QStringLiteral("%1 / %2").arg(page).arg(count), 0.02);
    }));
  });
  const double protect50 = bestMs(runs, [&] { await(pdf::protectPdf(fifty, "s3cret", {}, 2.08)); });
  const QString fiftyOut = dir.filePath("fifty-qpdf.pdf");
  const double peer50 = bestMs(runs, [&] {
    const int rc = QProcess::execute("qpdf", {"--encrypt", "s3cret", "s3cret", "128", "--use-aes=y", "--",
                                              fiftyPath, fiftyOut});
    qpdfOk = qpdfOk && rc == 0;
  });

  std::printf("protect benchmark, best of %d runs\n", runs);
  std::printf("%-58s %10s\n", "measurement", "ms");
  std::printf("%-58s %10.1f\n", qPrintable(QStringLiteral("ours: save 30 photo pages (%1 MB), no encryption").arg(inputMb, 0, 'f', 1)), plain);
  std::printf("%-58s %10.1f\n", "ours: save the same pages, AES-128 encrypted", ours);
  std::printf("%-58s %10.1f%s\n", "qpdf --encrypt ... 128 --use-aes=y over the saved pages", peer,
              qpdfOk ? "" : "  (qpdf failed)");
  std::printf("%-58s %10.1f\n", "ours: protectPdf of 20 text pages at 2.08 px/pt", protect);
  std::printf("%-58s %10.1f\n", "ours: stampPages, page numbers on 50 text pages", stamp50);
  std::printf("%-58s %10.1f\n", "ours: protectPdf of 50 text pages at 2.08 px/pt", protect50);
  std::printf("%-58s %10.1f\n", "qpdf --encrypt ... 128 --use-aes=y over the 50 pages", peer50);
  std::printf("sizes: ours encrypted %lld bytes, qpdf %lld bytes, protected text %lld bytes\n",
              static_cast<long long>(ourSize), static_cast<long long>(QFile(outPath).size()),
              static_cast<long long>(protectedSize));
  return 0;
}
