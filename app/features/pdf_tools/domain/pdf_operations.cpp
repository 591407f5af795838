// Page-level document operations (being filled in).
#include "features/pdf_tools/domain/pdf_operations.h"

#include <QFuture>

namespace zarn::pdf {

namespace {
template <typename T>
QFuture<T> notReady() {
  return engine::engineWorker().run([]() -> T { throw engine::EngineError(QStringLiteral("not ready")); });
}
}  // namespace

QString name(PdfToolFailure failure) {
  return failure == PdfToolFailure::protectedByPassword ? QStringLiteral("protectedByPassword")
                                                        : QStringLiteral("unreadable");
}
QString toString(PdfToolFailure failure) { return QStringLiteral("PdfToolFailure.") + name(failure); }

PdfToolException::PdfToolException(PdfToolFailure failure, QString name)
    : failure_(failure), name_(std::move(name)), what_(toString().toUtf8()) {}
QString PdfToolException::toString() const {
  return QStringLiteral("PdfToolException(%1, %2)").arg(pdf::toString(failure_), name_);
}

QString PageRange::label() const {
  return start == end ? QString::number(start) : QStringLiteral("%1-%2").arg(start).arg(end);
}
QString PageRange::toString() const { return QStringLiteral("PageRange(%1)").arg(label()); }
size_t qHash(const PageRange& range, size_t seed) noexcept { return ::qHashMulti(seed, range.start, range.end); }

QList<PageRange> parsePageRanges(const QString&, int) { throw FormatError(QStringLiteral("empty")); }
QFuture<int> readPageCount(const PdfSource&) { return notReady<int>(); }
QFuture<QList<PageSize>> readPageSizes(const PdfSource&) { return notReady<QList<PageSize>>(); }
QFuture<QString> readPageText(const PdfSource&, int) { return notReady<QString>(); }
QFuture<QString> readAllText(const PdfSource&, ProgressCallback) { return notReady<QString>(); }
QFuture<bool> isPasswordProtected(const PdfSource&) { return notReady<bool>(); }
QFuture<QByteArray> unlockPdf(const PdfSource&, const QString&) { return notReady<QByteArray>(); }
QFuture<MergeOutput> mergePdfs(const QList<PdfSource>&) { return notReady<MergeOutput>(); }
QFuture<QByteArray> rearrangePdf(const PdfSource&, const QList<PageEdit>&) { return notReady<QByteArray>(); }
QFuture<QList<QByteArray>> extractPageGroups(const PdfSource&, const QList<QList<int>>&) {
  return notReady<QList<QByteArray>>();
}
QFuture<QByteArray> insertBlankPages(const PdfSource&, int, int) { return notReady<QByteArray>(); }
QFuture<QByteArray> replacePagesWithImages(const PdfSource&, const QMap<int, QByteArray>&) {
  return notReady<QByteArray>();
}
QFuture<QByteArray> replacePagesWithSizedImages(const PdfSource&, const QMap<int, SizedImage>&) {
  return notReady<QByteArray>();
}

engine::EngineDocument openSource(const PdfSource& source) {
  throw PdfToolException(PdfToolFailure::unreadable, source.name);
}
void checkPage(int page, int pageCount) {
  if (page < 1 || page > pageCount)
    throw RangeError(QStringLiteral("Page %1 outside 1..%2").arg(page).arg(pageCount));
}
ProgressCallback relayToCallerThread(ProgressCallback callback) { return callback; }

}  // namespace zarn::pdf
