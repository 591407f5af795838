#pragma once
// Printing behind an interface: the system's print dialog for one PDF, then the job.
//
// The document itself goes to the printer wherever that is possible: a PDF file chosen
// in the dialog receives the document's own bytes (or the chosen pages of it), and a
// CUPS queue that takes PDF receives the document as a PDF job. Only a printer that takes
// no PDF is sent pictures of the pages.
#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

namespace zarn::platform {

struct PrintRequest {
  QString jobName;
  QByteArray pdf;
  int pageCount = 0;
  // The pages (0-based, in order) as a PDF of their own; used when the dialog asks for
  // some pages only.
  std::function<QFuture<QByteArray>(const QList<int>& pageIndices)> extractPages;
  // One page drawn at a pixel size; used only for a printer that takes no PDF.
  std::function<QFuture<QImage>(int pageIndex, QSize pixels)> renderPage;
};

class Printing {
public:
  virtual ~Printing() = default;
  // Shows the print dialog over the window of `parent` and prints. Completes with true
  // once the job was handed over, false when the user cancelled; fails when printing
  // failed.
  virtual QFuture<bool> printPdf(QWidget* parent, const PrintRequest& request) = 0;
};

// The printing in force: the one installed with setPrinting, else QtPrinting.
Printing& printing();
void setPrinting(Printing* printing);

// The 0-based pages chosen by 1-based inclusive ranges, in order, each once, limited to
// the document; empty ranges mean every page.
QList<int> printedPages(const QList<std::pair<int, int>>& ranges, int pageCount);
// "1-3,5" for the pages (0-based), the form CUPS takes for "page-ranges".
QString cupsPageRanges(const QList<int>& pageIndices);

// The print dialog (QPrintDialog) and CUPS.
class QtPrinting final : public Printing {
public:
  QFuture<bool> printPdf(QWidget* parent, const PrintRequest& request) override;
  // Whether the CUPS queue takes PDF documents (false when CUPS does not know it).
  static bool queueTakesPdf(const QString& printerName);
};

}  // namespace zarn::platform
