// Page-level document operations over the engine layer.
//
// Each operation is one job on the engine worker: it opens its source once, does all
// its pages inside that job and drops every engine document before the job ends, on
// success and on failure alike (the output first, then the sources, in the order they
// were opened).
#include "features/pdf_tools/domain/pdf_operations.h"

#include <QMetaObject>
#include <QObject>
#include <QPromise>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace zarn::pdf {

using engine::EngineDocument;
using engine::EngineDocumentBuilder;

// ---------------------------------------------------------------------------
// Records

QString name(PdfToolFailure failure) {
  switch (failure) {
    case PdfToolFailure::protectedByPassword:
      return QStringLiteral("protectedByPassword");
    case PdfToolFailure::unreadable:
      break;
  }
  return QStringLiteral("unreadable");
}

QString toString(PdfToolFailure failure) { return QStringLiteral("PdfToolFailure.") + name(failure); }

PdfToolException::PdfToolException(PdfToolFailure failure, QString name)
    : failure_(failure), name_(std::move(name)), what_(toString().toUtf8()) {}

QString PdfToolException::toString() const {
  return QStringLiteral("PdfToolException(") + pdf::toString(failure_) + QStringLiteral(", ") + name_ +
         QStringLiteral(")");
}

QString PageRange::label() const {
  return start == end ? QString::number(start) : QString::number(start) + u'-' + QString::number(end);
}

QString PageRange::toString() const { return QStringLiteral("PageRange(") + label() + u')'; }

size_t qHash(const PageRange& range, size_t seed) noexcept { return ::qHashMulti(seed, range.start, range.end); }

// ---------------------------------------------------------------------------
// Page ranges

QList<PageRange> parsePageRanges(const QString& text, int pageCount) {
  static const QRegularExpression separators(QStringLiteral("[,;]"));
  // Optional start digits, optional blanks, an optional hyphen, optional blanks and
  // optional end digits, as the whole token.
  static const QRegularExpression tokenForm(QStringLiteral("^([0-9]*)\\s*(-?)\\s*([0-9]*)$"));

  QStringList tokens;
  for (const QString& piece : text.split(separators)) {
    const QString token = piece.trimmed();
    if (!token.isEmpty()) tokens.append(token);
  }
  if (tokens.isEmpty()) throw FormatError(QStringLiteral("empty"));

  QList<PageRange> ranges;
  for (const QString& token : tokens) {
    const QString badToken = QStringLiteral("bad token \"%1\"").arg(token);
    const QString outOfRange = QStringLiteral("out of range \"%1\"").arg(token);
    const QRegularExpressionMatch match = tokenForm.match(token);
    if (!match.hasMatch()) throw FormatError(badToken);
    const QString startDigits = match.captured(1);
    const bool hyphen = !match.captured(2).isEmpty();
    const QString endDigits = match.captured(3);

    // Digits too long for a 64-bit number can only be out of range.
    auto number = [&](const QString& digits) -> qint64 {
      bool ok = false;
      const qint64 value = digits.toLongLong(&ok, 10);
      if (!ok) throw FormatError(outOfRange);
      return value;
    };
    qint64 start = 0;
    qint64 end = 0;
    if (hyphen) {
      if (startDigits.isEmpty() && endDigits.isEmpty()) throw FormatError(badToken);
      start = startDigits.isEmpty() ? 1 : number(startDigits);
      end = endDigits.isEmpty() ? pageCount : number(endDigits);
    } else {
      if (startDigits.isEmpty() || !endDigits.isEmpty()) throw FormatError(badToken);
      start = end = number(startDigits);
    }
    if (start <= 0 || end > pageCount || start > end) throw FormatError(outOfRange);
    ranges.append(PageRange{int(start), int(end)});
  }
  return ranges;
}

// ---------------------------------------------------------------------------
// Shared helpers

EngineDocument openSource(const PdfSource& source) {
  try {
    EngineDocument doc = EngineDocument::openBytes(source.bytes);
    if (doc.pageCount() < 1) throw PdfToolException(PdfToolFailure::unreadable, source.name);
    return doc;
  } catch (const PdfToolException&) {
    throw;
  } catch (const engine::EnginePasswordError&) {
    throw PdfToolException(PdfToolFailure::protectedByPassword, source.name);
  } catch (...) {
    throw PdfToolException(PdfToolFailure::unreadable, source.name);
  }
}

void checkPage(int page, int pageCount) {
  if (page < 1 || page > pageCount)
    throw RangeError(QStringLiteral("Page %1 outside 1..%2").arg(page).arg(pageCount));
}

ProgressCallback relayToCallerThread(ProgressCallback callback) {
  if (!callback) return {};
  // The receiver lives on the calling thread; the calls queue up on its event loop
  // and reach it in the order they were made, before the operation's own completion.
  // It is one long-lived object per thread: a receiver per call would be deleted through
  // deleteLater(), and a loop that handles deferred deletions first would drop the calls
  // still queued for it.
  thread_local QObject* receiver = new QObject;
  return [receiver = receiver, callback = std::move(callback)](int done, int total) {
    QMetaObject::invokeMethod(
        receiver,
        [callback, done, total] {
          try {
            callback(done, total);
          } catch (...) {
            // A progress display that fails must not end the event loop.
          }
        },
        Qt::QueuedConnection);
  };
}

namespace {

template <typename F>
auto onEngine(F fn) {
  return engine::engineWorker().run(std::move(fn));
}

PageSize sizeOf(const engine::EnginePage& page) { return PageSize{page.height, page.width}; }

// One new document of the given 1-based pages of one source.
QByteArray buildFromPages(const EngineDocument& doc, const QList<int>& pages) {
  EngineDocumentBuilder builder;
  for (int page : pages) builder.addPage(doc, page - 1);
  return builder.save();
}

template <typename Image, typename SizeOf>
QByteArray replacePages(const PdfSource& source, const QMap<int, Image>& images, SizeOf sizeFor,
                        const QByteArray& (*jpegOf)(const Image&)) {
  EngineDocument doc = openSource(source);
  const int n = doc.pageCount();
  EngineDocumentBuilder builder;
  for (int j = 1; j <= n; ++j) {
    auto found = images.constFind(j);
    if (found == images.cend()) {
      builder.addPage(doc, j - 1);
    } else {
      const PageSize size = sizeFor(doc, j, *found);
      builder.addJpegPage(jpegOf(*found), size.width, size.height);
    }
  }
  for (auto it = images.cbegin(); it != images.cend(); ++it) checkPage(it.key(), n);
  return builder.save();
}

const QByteArray& plainJpeg(const QByteArray& jpeg) { return jpeg; }
const QByteArray& sizedJpeg(const SizedImage& image) { return image.jpeg; }

}  // namespace

// ---------------------------------------------------------------------------
// Operations

QFuture<int> readPageCount(const PdfSource& source) {
  return onEngine([source] { return openSource(source).pageCount(); });
}

QFuture<QList<PageSize>> readPageSizes(const PdfSource& source) {
  return onEngine([source] {
    const EngineDocument doc = openSource(source);
    QList<PageSize> sizes;
    sizes.reserve(doc.pageCount());
    for (const engine::EnginePage& page : doc.pages()) sizes.append(sizeOf(page));
    return sizes;
  });
}

QFuture<QString> readPageText(const PdfSource& source, int page) {
  return onEngine([source, page] {
    const EngineDocument doc = openSource(source);
    checkPage(page, doc.pageCount());
    return doc.text(page - 1).text;
  });
}

namespace {

// Reads the text of every page and hands the joined text (Algorithms of readAllText) to
// `put` a piece at a time, in order: a page's trimmed text, with "\n\n" before it unless
// nothing was put yet; empty pages put nothing. Pages are read on the engine's text
// threads and each joins as soon as the pages before it have; only the few pages read
// ahead of their turn are held. `put` and the progress run on the reading threads, one
// at a time. An exception from `put` ends the reading with it.
void joinAllText(const PdfSource& source, const ProgressCallback& progress,
                 const std::function<void(const QString& piece)>& put) {
  const EngineDocument doc = openSource(source);
  const int n = doc.pageCount();
  QList<int> all;
  all.reserve(n);
  for (int i = 0; i < n; ++i) all.append(i);
  std::mutex lock;
  std::map<int, QString> ahead;
  int joined = 0;
  bool started = false;
  static const QString separator = QStringLiteral("\n\n");
  doc.textsEach(all, EngineDocument::CharBoxes::drop, [&](int position, engine::EnginePageText page) {
    QString text = std::move(page.text).trimmed();
    std::lock_guard guard(lock);
    ahead.emplace(position, std::move(text));
    while (!ahead.empty() && ahead.begin()->first == joined) {
      const QString& next = ahead.begin()->second;
      if (!next.isEmpty()) {
        if (started) put(separator);
        put(next);
        started = true;
      }
      ahead.erase(ahead.begin());
      ++joined;
      if (progress) progress(joined, n);
    }
  });
}

// Stops the reading of a cancelled writeAllText.
struct TextWriteCancelled {};

}  // namespace

QFuture<QString> readAllText(const PdfSource& source, ProgressCallback onProgress) {
  ProgressCallback progress = relayToCallerThread(std::move(onProgress));
  return onEngine([source, progress] {
    QString result;
    joinAllText(source, progress, [&](const QString& piece) { result += piece; });
    return result;
  });
}

QFuture<qint64> writeAllText(const PdfSource& source, const QString& path, ProgressCallback onProgress) {
  ProgressCallback progress = relayToCallerThread(std::move(onProgress));
  auto promise = std::make_shared<QPromise<qint64>>();
  QFuture<qint64> future = promise->future();
  promise->start();
  engine::engineWorker().post([promise, source, path, progress] {
    try {
      // Written beside the path and put in place by commit(); dropped uncommitted, it goes.
      QSaveFile file(path);
      if (!file.open(QIODevice::WriteOnly)) throw ZarnError(QStringLiteral("Could not write the text: ") + file.errorString());
      qint64 written = 0;
      QStringEncoder toUtf8(QStringEncoder::Utf8);
      // Cancelling is looked at after every page.
      const ProgressCallback pageDone = [&](int done, int total) {
        if (promise->isCanceled()) throw TextWriteCancelled{};
        if (progress) progress(done, total);
      };
      joinAllText(source, pageDone, [&](const QString& piece) {
        const QByteArray bytes = toUtf8(piece);
        if (file.write(bytes) != bytes.size())
          throw ZarnError(QStringLiteral("Could not write the text: ") + file.errorString());
        written += bytes.size();
      });
      // A cancel that came after the last piece still leaves the file unwritten.
      if (promise->isCanceled()) throw TextWriteCancelled{};
      if (!file.commit()) throw ZarnError(QStringLiteral("Could not write the text: ") + file.errorString());
      promise->addResult(written);
    } catch (const TextWriteCancelled&) {
      // The staged file is gone with `file`; the future stays cancelled, with no result.
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
  return future;
}

QFuture<QStringList> readPageTexts(const PdfSource& source, ProgressCallback onProgress) {
  ProgressCallback progress = relayToCallerThread(std::move(onProgress));
  return onEngine([source, progress] {
    const EngineDocument doc = openSource(source);
    const int n = doc.pageCount();
    QList<int> all;
    all.reserve(n);
    for (int i = 0; i < n; ++i) all.append(i);
    // One reading of every page (the text threads open their documents once); the progress
    // counts the pages read in order.
    std::vector<QString> texts(static_cast<size_t>(n));
    std::vector<char> read(static_cast<size_t>(n), 0);
    std::mutex lock;
    int inOrder = 0;
    doc.textsEach(all, EngineDocument::CharBoxes::drop, [&](int position, engine::EnginePageText page) {
      std::lock_guard guard(lock);
      texts[size_t(position)] = std::move(page.text);
      read[size_t(position)] = 1;
      while (inOrder < n && read[size_t(inOrder)]) {
        ++inOrder;
        if (progress) progress(inOrder, n);
      }
    });
    return QStringList(std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
  });
}

QFuture<bool> isPasswordProtected(const PdfSource& source) {
  return onEngine([source] {
    // The same test of readability as every other operation: a document that opens
    // without a password but has no page to read is unreadable, not unprotected.
    try {
      openSource(source);
      return false;
    } catch (const PdfToolException& e) {
      if (e.failure() == PdfToolFailure::protectedByPassword) return true;
      throw;
    }
  });
}

QFuture<QByteArray> unlockPdf(const PdfSource& source, const QString& password) {
  return onEngine([source, password] {
    std::optional<EngineDocument> doc;
    try {
      doc.emplace(EngineDocument::openBytes(source.bytes, password));
    } catch (const engine::EnginePasswordError&) {
      throw PdfToolException(PdfToolFailure::protectedByPassword, source.name);
    } catch (...) {
      throw PdfToolException(PdfToolFailure::unreadable, source.name);
    }
    if (doc->pageCount() < 1) throw PdfToolException(PdfToolFailure::unreadable, source.name);
    return doc->save(engine::SaveSecurity::remove);
  });
}

QFuture<MergeOutput> mergePdfs(const QList<PdfSource>& sources) {
  return onEngine([sources] {
    std::vector<EngineDocument> docs;
    docs.reserve(size_t(sources.size()));
    for (const PdfSource& source : sources) docs.push_back(openSource(source));
    MergeOutput output;
    EngineDocumentBuilder builder;
    for (const EngineDocument& doc : docs) {
      for (int i = 0; i < doc.pageCount(); ++i) builder.addPage(doc, i);
      output.pageCount += doc.pageCount();
    }
    output.bytes = builder.save();
    return output;
  });
}

QFuture<QByteArray> rearrangePdf(const PdfSource& source, const QList<PageEdit>& edits) {
  return onEngine([source, edits] {
    if (edits.isEmpty()) throw RangeError(QStringLiteral("No pages left"));
    const EngineDocument doc = openSource(source);
    const int n = doc.pageCount();
    for (const PageEdit& edit : edits) checkPage(edit.page, n);
    EngineDocumentBuilder builder;
    for (const PageEdit& edit : edits) builder.addPage(doc, edit.page - 1, edit.quarterTurns);
    return builder.save();
  });
}

QFuture<QList<QByteArray>> extractPageGroups(const PdfSource& source, const QList<QList<int>>& groups) {
  return onEngine([source, groups] {
    const EngineDocument doc = openSource(source);
    const int n = doc.pageCount();
    QList<QByteArray> documents;
    for (const QList<int>& group : groups) {
      bool inside = !group.isEmpty();
      for (int page : group) inside = inside && page >= 1 && page <= n;
      if (!inside) throw RangeError(QStringLiteral("Page outside 1..%1").arg(n));
      documents.append(buildFromPages(doc, group));
    }
    return documents;
  });
}

QFuture<QByteArray> insertBlankPages(const PdfSource& source, int after, int count) {
  return onEngine([source, after, count] {
    if (count < 1) throw RangeError(QStringLiteral("No pages to add"));
    const EngineDocument doc = openSource(source);
    const int n = doc.pageCount();
    if (after < 0 || after > n) throw RangeError(QStringLiteral("Page %1 outside 0..%2").arg(after).arg(n));
    // The blank pages take the displayed size of the page they follow (page 1 when
    // they come first).
    const engine::EnginePage model = doc.page(after == 0 ? 0 : after - 1);
    EngineDocumentBuilder builder;
    for (int i = 0; i < after; ++i) builder.addPage(doc, i);
    for (int i = 0; i < count; ++i) builder.addBlankPage(model.width, model.height);
    for (int i = after; i < n; ++i) builder.addPage(doc, i);
    return builder.save();
  });
}

QFuture<QByteArray> replacePagesWithImages(const PdfSource& source, const QMap<int, QByteArray>& images) {
  if (images.isEmpty()) return QtFuture::makeReadyFuture(source.bytes);
  return onEngine([source, images] {
    return replacePages<QByteArray>(
        source, images,
        [](const EngineDocument& doc, int page, const QByteArray&) { return sizeOf(doc.page(page - 1)); },
        &plainJpeg);
  });
}

QFuture<QByteArray> replacePagesWithSizedImages(const PdfSource& source, const QMap<int, SizedImage>& images) {
  if (images.isEmpty()) return QtFuture::makeReadyFuture(source.bytes);
  return onEngine([source, images] {
    return replacePages<SizedImage>(
        source, images,
        [](const EngineDocument&, int, const SizedImage& image) { return PageSize{image.height, image.width}; },
        &sizedJpeg);
  });
}

}  // namespace zarn::pdf
