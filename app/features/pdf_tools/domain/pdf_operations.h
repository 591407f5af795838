#pragma once
// Page-level document operations: counting, measuring and reading pages, testing for
// and removing a password, merging, rearranging, splitting, inserting blank pages and
// replacing pages by JPEG pictures.
//
// Every operation takes the whole document in memory, never changes the given bytes,
// and returns at once a future that completes later; the engine work runs on the
// engine worker. Pages are 1-based. Progress callbacks are called on the thread that
// started the operation (through its event loop), after each page.
#include "features/pdf_tools/domain/engine/pdf_engine.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace zarn::pdf {

// A document handed to an operation; `name` serves only in failure reports.
struct PdfSource {
  QString name;
  QByteArray bytes;
};

enum class PdfToolFailure { protectedByPassword, unreadable };

// "protectedByPassword" / "unreadable".
QString name(PdfToolFailure failure);
// "PdfToolFailure.unreadable".
QString toString(PdfToolFailure failure);

class PdfToolException : public std::exception {
public:
  PdfToolException(PdfToolFailure failure, QString name);
  PdfToolFailure failure() const { return failure_; }
  const QString& name() const { return name_; }
  // "PdfToolException(PdfToolFailure.unreadable, a.pdf)".
  QString toString() const;
  const char* what() const noexcept override { return what_.constData(); }

private:
  PdfToolFailure failure_;
  QString name_;
  QByteArray what_;
};

// An inclusive range of 1-based page numbers.
struct PageRange {
  int start = 1;
  int end = 1;
  // "7" or "2-5".
  QString label() const;
  // "PageRange(2-5)".
  QString toString() const;
  bool operator==(const PageRange&) const = default;
};
size_t qHash(const PageRange& range, size_t seed = 0) noexcept;

// One page of a rearranged document: the source page and the clockwise quarter turns
// added to its own rotation (any integer, taken modulo 4).
struct PageEdit {
  int page = 1;
  int quarterTurns = 0;
  bool operator==(const PageEdit&) const = default;
};

struct MergeOutput {
  QByteArray bytes;
  int pageCount = 0;
};

// A page's size in points as displayed.
struct PageSize {
  double height = 0;
  double width = 0;
  bool operator==(const PageSize&) const = default;
};

// A JPEG picture with the page size (points) it should fill.
struct SizedImage {
  double height = 0;
  QByteArray jpeg;
  double width = 0;
};

using ProgressCallback = std::function<void(int done, int total)>;

// Parses page ranges typed by the user ("1-3; 5, 8-"). Throws FormatError "empty",
// "bad token \"<token>\"" or "out of range \"<token>\"".
QList<PageRange> parsePageRanges(const QString& text, int pageCount);

QFuture<int> readPageCount(const PdfSource& source);
QFuture<QList<PageSize>> readPageSizes(const PdfSource& source);
QFuture<QString> readPageText(const PdfSource& source, int page);
QFuture<QString> readAllText(const PdfSource& source, ProgressCallback onProgress = {});
// The same text, byte for byte as readAllText's result encoded in UTF-8 (no byte-order
// mark), written to the file at `path` page by page as the pages are read: the whole text
// is never held, only the few pages read ahead of their turn. The file is staged beside
// `path` and put in place only once every page is written; completes with the number of
// bytes written (0 when no page has text: the file is then empty). A failed write fails
// the call (ZarnError) and cancelling the future stops the reading; either way the file at
// `path` is left as it was. Progress as readAllText.
QFuture<qint64> writeAllText(const PdfSource& source, const QString& path, ProgressCallback onProgress = {});
// The text of every page as read (untrimmed; "" for a page without text), in page order,
// from one opening of the document; progress (pages done, page count) as pages are read.
QFuture<QStringList> readPageTexts(const PdfSource& source, ProgressCallback onProgress = {});
QFuture<bool> isPasswordProtected(const PdfSource& source);
QFuture<QByteArray> unlockPdf(const PdfSource& source, const QString& password);
QFuture<MergeOutput> mergePdfs(const QList<PdfSource>& sources);
QFuture<QByteArray> rearrangePdf(const PdfSource& source, const QList<PageEdit>& edits);
QFuture<QList<QByteArray>> extractPageGroups(const PdfSource& source, const QList<QList<int>>& groups);
QFuture<QByteArray> insertBlankPages(const PdfSource& source, int after, int count);
QFuture<QByteArray> replacePagesWithImages(const PdfSource& source, const QMap<int, QByteArray>& images);
QFuture<QByteArray> replacePagesWithSizedImages(const PdfSource& source,
                                                const QMap<int, SizedImage>& images);

// --- Shared with the other document operations (rendering, text, stamping) ---

// Opens a source inside an engine job, without a password: the engine's password
// error becomes PdfToolException(protectedByPassword), every other failure to open
// PdfToolException(unreadable). A document without pages counts as unreadable.
engine::EngineDocument openSource(const PdfSource& source);

// The range error for a page outside 1..pageCount: "Page <p> outside 1..<n>".
void checkPage(int page, int pageCount);

// Wraps a progress callback so that calls made on the engine worker run on the thread
// that called this function (queued on its event loop). An empty callback stays empty.
// Exceptions thrown by the callback are swallowed.
ProgressCallback relayToCallerThread(ProgressCallback callback);

}  // namespace zarn::pdf
