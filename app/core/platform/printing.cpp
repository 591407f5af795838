/*
 * Shows the print dialog and takes an accepted job down one of three paths: a PDF written to a
 * file, a PDF job sent to CUPS, or page images painted on the printer. printPdf opens the dialog
 * and returns a future at once; the dialog's finished handler calls printWith, which works out the
 * pages and picks the path. CUPS calls and file writing run on pool threads, while the dialog and
 * the painting stay on the UI thread. Standard exceptions from these paths reach the caller as a
 * StateError in that future.
 */
#include "core/platform/printing.h"

#include "core/files/atomic_file.h"
#include "core/state/ui_future.h"

#include "core/errors.h"

#include <QDir>
#include <QPageRanges>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPromise>
#include <QTemporaryFile>
#include <QWidget>
#include <QtConcurrent>

#include <cups/cups.h>

#include <algorithm>
#include <memory>
#include <set>

namespace zarn::platform {

namespace {

Printing*& installed() {
  static Printing* printing = nullptr;
  return printing;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  if (const std::optional<QString> why = files::replaceFile(path, bytes))
    throw StateError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + *why);
}

// One CUPS job of a PDF file with the dialog's choices; throws when CUPS refuses it.
void sendToCups(const QString& printerName, const QString& jobName, const QByteArray& pdf,
                const QList<int>& pages, int pageCount, int copies, bool collate, QPrinter::DuplexMode duplex,
                QPrinter::ColorMode colour) {
  // QTemporaryFile deletes the file when this function returns. That is late enough, because
  // cupsPrintFile has passed the contents on by the time it returns.
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zarn-print-XXXXXX.pdf"));
  // The flush is needed because CUPS opens the file by its name and would miss bytes still held in
  // Qt's buffer.
  if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
    throw StateError(QStringLiteral("Cannot write the print file"));
  cups_option_t* options = nullptr;
  int count = 0;
  count = cupsAddOption("copies", QByteArray::number(std::max(1, copies)).constData(), count, &options);
  if (copies > 1)
    count = cupsAddOption("multiple-document-handling",
                          collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies",
                          count, &options);
  // printedPages gives each page at most once and none outside the document, so equal sizes mean
  // that every page is wanted and no range has to be sent.
  if (pages.size() != pageCount)
    count = cupsAddOption("page-ranges", cupsPageRanges(pages).toLatin1().constData(), count, &options);
  // DuplexAuto matches none of these three tests, so no "sides" option is sent and the queue's own
  // setting applies.
  if (duplex == QPrinter::DuplexLongSide) count = cupsAddOption("sides", "two-sided-long-edge", count, &options);
  if (duplex == QPrinter::DuplexShortSide) count = cupsAddOption("sides", "two-sided-short-edge", count, &options);
  if (duplex == QPrinter::DuplexNone) count = cupsAddOption("sides", "one-sided", count, &options);
  count = cupsAddOption("print-color-mode", colour == QPrinter::GrayScale ? "monochrome" : "color", count, &options);
  // The result is the job's number, with 0 for failure. The options are freed before that test so
  // that the throw does not leak them.
  const int job = cupsPrintFile(printerName.toUtf8().constData(), file.fileName().toLocal8Bit().constData(),
                                jobName.toUtf8().constData(), count, options);
  cupsFreeOptions(count, options);
  if (job == 0) throw StateError(QStringLiteral("CUPS refused the job: ") + QString::fromUtf8(cupsLastErrorString()));
}

// Paints the pages one after the other on the printer (for printers that take no PDF).
struct RasterJob {
  // Declared before painter and so destroyed after it: a QPainter must not outlive the device it
  // paints on.
  std::shared_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  QList<int> pages;
  // A position in pages, not a page index of the document.
  int next = 0;
  std::function<QFuture<QImage>(int, QSize)> render;
  QPromise<bool> promise;
};

// Handles one page, then calls itself from the continuation once that page's image is painted, so
// only one image is requested at a time. The lambdas share ownership of the job, which keeps the
// printer and the painter alive between pages. Running past the last page ends the painter and
// completes the promise with true.
void paintNext(const std::shared_ptr<RasterJob>& job, QObject* context) {
  if (job->next >= job->pages.size()) {
    job->painter->end();
    job->promise.addResult(true);
    job->promise.finish();
    return;
  }
  const QRect area = job->printer->pageLayout().paintRectPixels(job->printer->resolution());
  // At most 300 dots per inch: finer pictures only make the job bigger.
  const double limit = 300.0 / std::max(1, job->printer->resolution());
  // At 1200 dots per inch the factor is 300 / 1200 = 0.25, so an area of 9600 by 13200 pixels is
  // rendered at 2400 by 3300. At 150 the limit would be 2, and min keeps the factor at 1.
  const QSize pixels = (QSizeF(area.size()) * std::min(1.0, limit)).toSize();
  onUi(context, job->render(job->pages[job->next], pixels))
      .then(context, [job, context, area](const QImage& image) {
        // begin() has already opened the first page, so a new one is started only from the second
        // image on.
        if (job->next > 0) job->printer->newPage();
        // Fits the image into the area without distortion and centres it. An image of 2000 by 3000
        // in an area of 4800 by 6000 is drawn at 4000 by 6000, with 400 pixels free on the left
        // and on the right.
        const QSize shown = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        job->painter->drawImage(QRect(QPoint((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2), shown),
                                image);
        ++job->next;
        paintNext(job, context);
      })
      .onFailed(context, [job](const std::exception& error) {
        // Reached when rendering fails and also when the continuation above throws; the remaining
        // pages are then not painted.
        job->painter->end();
        job->promise.setException(std::make_exception_ptr(StateError(QString::fromUtf8(error.what()))));
        job->promise.finish();
      });
}

QFuture<bool> paintPages(const std::shared_ptr<QPrinter>& printer, const PrintRequest& request, const QList<int>& pages,
                         QObject* context);

// Completes with true once the file is written, CUPS has taken the job or the last page is
// painted. Some failures are thrown directly, before there is a future to carry them, so a caller
// has to handle both forms.
QFuture<bool> printWith(const std::shared_ptr<QPrinter>& printer, const PrintRequest& request, QObject* context) {
  // Stays empty unless the user chose a page range, and printedPages reads an empty list as the
  // whole document.
  QList<std::pair<int, int>> ranges;
  if (printer->printRange() == QPrinter::PageRange)
    for (const QPageRanges::Range& range : printer->pageRanges().toRangeList()) ranges.append({range.from, range.to});
  const QList<int> pages = printedPages(ranges, request.pageCount);
  const bool everyPage = pages.size() == request.pageCount;

  if (printer->outputFormat() == QPrinter::PdfFormat) {
    const QString path = printer->outputFileName();
    if (path.isEmpty()) throw StateError(QStringLiteral("No file to print to"));
    // The document's own bytes are used unchanged when every page is wanted; extractPages is
    // called only for a smaller choice, and only when the request provides it.
    QFuture<QByteArray> bytes = everyPage || !request.extractPages ? QtFuture::makeReadyFuture(request.pdf)
                                                                   : request.extractPages(pages);
    // The async launch moves the file write to a pool thread, so a slow disk does not hold up the
    // dialog's thread.
    return bytes.then(QtFuture::Launch::Async, [path](const QByteArray& pdf) {
      writeFile(path, pdf);
      return true;
    });
  }

  // Asking CUPS may take a while (a printer on the network): it is done off the UI thread.
  const QString name = printer->printerName();
  // The settings are read here, before the task starts, so the pool thread works on copies and
  // does not touch the QPrinter.
  const QString jobName = request.jobName;
  const QByteArray pdf = request.pdf;
  const int count = request.pageCount;
  const int copies = printer->copyCount();
  const bool collate = printer->collateCopies();
  const QPrinter::DuplexMode duplex = printer->duplex();
  const QPrinter::ColorMode colour = printer->colorMode();
  QPointer<QObject> owner(context);
  return onUi(context, QtConcurrent::run([=] {
           // False is not an error: it makes the continuation below paint the pages instead. Once
           // the queue has said it takes PDF, a refused job throws and there is no second attempt
           // by painting.
           if (!QtPrinting::queueTakesPdf(name)) return false;
           sendToCups(name, jobName, pdf, pages, count, copies, collate, duplex, colour);
           return true;
         }))
      .then(context, [printer, request, pages, owner](bool sent) -> QFuture<bool> {
        if (sent) return QtFuture::makeReadyFuture(true);
        return paintPages(printer, request, pages, owner ? owner.data() : qApp);
      })
      .unwrap();
}

// A printer that takes no PDF: pictures of the pages, painted on the UI thread.
QFuture<bool> paintPages(const std::shared_ptr<QPrinter>& printer, const PrintRequest& request, const QList<int>& pages,
                         QObject* context) {
  if (!request.renderPage) throw StateError(QStringLiteral("The printer takes no PDF"));
  auto job = std::make_shared<RasterJob>();
  job->printer = printer;
  job->pages = pages;
  job->render = request.renderPage;
  job->painter = std::make_unique<QPainter>();
  // The empty list is tested first, so that begin() does not open a print job with nothing to
  // paint.
  if (pages.isEmpty() || !job->painter->begin(printer.get())) throw StateError(QStringLiteral("Cannot print"));
  job->promise.start();
  QFuture<bool> done = job->promise.future();
  paintNext(job, context);
  return done;
}

}  // namespace

// The choice is made at each call, so a reference kept from before a setPrinting call still names
// the earlier object.
Printing& printing() {
  static QtPrinting qt;
  return installed() ? *installed() : qt;
}

// The pointer is borrowed. Whoever installs an object must pass null or another object before
// destroying it; null brings back the built-in one.
void setPrinting(Printing* printing) { installed() = printing; }

QList<int> printedPages(const QList<std::pair<int, int>>& ranges, int pageCount) {
  QList<int> pages;
  if (ranges.isEmpty()) {
    for (int i = 0; i < pageCount; ++i) pages.append(i);
    return pages;
  }
  std::set<int> chosen;
  // Ranges may be reversed or overlap. With 6 pages, 5-3 covers 3 to 5 and 4-9 is cut to 4 to 6;
  // the set merges them into the sorted indices 2, 3, 4, 5.
  for (const auto& [from, to] : ranges)
    for (int p = std::max(1, std::min(from, to)); p <= std::min(pageCount, std::max(from, to)); ++p) chosen.insert(p - 1);
  for (int p : chosen) pages.append(p);
  return pages;
}

QString cupsPageRanges(const QList<int>& pageIndices) {
  QStringList parts;
  for (qsizetype i = 0; i < pageIndices.size();) {
    // Stretches j to the end of a run of consecutive pages, so the indices must be ascending. For
    // 0, 1, 2, 4 the first run ends at j = 2 and gives "1-3"; the next starts at i = 3 and gives
    // "5".
    qsizetype j = i;
    while (j + 1 < pageIndices.size() && pageIndices[j + 1] == pageIndices[j] + 1) ++j;
    parts.append(i == j ? QString::number(pageIndices[i] + 1)
                        : QString::number(pageIndices[i] + 1) + QLatin1Char('-') + QString::number(pageIndices[j] + 1));
    i = j + 1;
  }
  return parts.join(QLatin1Char(','));
}

bool QtPrinting::queueTakesPdf(const QString& printerName) {
  if (printerName.isEmpty()) return false;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.toUtf8().constData(), nullptr);
  if (!dest) return false;
  bool takes = false;
  // If CUPS gives no details about the queue, the answer stays false and the caller falls back to
  // painting.
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    takes = cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, "document-format", "application/pdf") != 0;
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
  return takes;
}

QFuture<bool> QtPrinting::printPdf(QWidget* parent, const PrintRequest& request) {
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(request.jobName);
  // The dialog counts pages from 1, and max keeps the range valid when pageCount is 0.
  printer->setFromTo(1, std::max(1, request.pageCount));
  auto* dialog = new QPrintDialog(printer.get(), parent ? parent->window() : nullptr);
  dialog->setObjectName(QStringLiteral("print-dialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setMinMax(1, std::max(1, request.pageCount));
  dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                     QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QFuture<bool> result = promise->future();
  // The widget may be destroyed while the dialog is open; the pointer then turns null and the
  // application object serves as the context.
  QPointer<QWidget> context(parent);
  QObject::connect(dialog, &QDialog::finished, dialog, [printer, request, promise, context](int code) {
    if (code != QDialog::Accepted) {
      promise->addResult(false);
      promise->finish();
      return;
    }
    QObject* owner = context ? static_cast<QObject*>(context.data()) : qApp;
    // printWith can throw before it returns a future, for instance when no output file is named.
    // The catch below and onFailed together make sure that either kind of failure settles the
    // promise.
    try {
      printWith(printer, request, owner)
          .then(owner, [promise](bool sent) {
            promise->addResult(sent);
            promise->finish();
          })
          .onFailed(owner, [promise](const std::exception& error) {
            promise->setException(std::make_exception_ptr(StateError(QString::fromUtf8(error.what()))));
            promise->finish();
          });
    } catch (const std::exception& error) {
      promise->setException(std::make_exception_ptr(StateError(QString::fromUtf8(error.what()))));
      promise->finish();
    }
  });
  // open() returns at once, unlike exec(), so the outcome arrives only through the finished
  // handler.
  dialog->open();
  return result;
}

}  // namespace zarn::platform
