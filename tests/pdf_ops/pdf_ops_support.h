#pragma once
// Helpers of the document-operation tests: small PDFs written as text, waiting for futures
// while the event loop runs, and reading pictures back.
#include <QByteArray>
#include <QCoreApplication>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <utility>

namespace zarn::test {

// One line of text placed on a fixture page: baseline at (x, y) in points from the top left.
struct FixtureText {
  double x = 72;
  double y = 72;
  double size = 12;
  QString text;  // Latin-1
};

struct FixturePage {
  double width = 612;
  double height = 792;
  QList<FixtureText> texts;
  int rotate = 0;                 // /Rotate in degrees
  QList<QByteArray> extraContent;  // raw content-stream operators drawn after the text
  bool drawShared = false;         // draws the document's shared form (see makePdf)
};

struct FixtureOptions {
  QByteArray sharedForm;  // content of one form XObject that pages may draw
  bool compress = false;  // Flate-compress every stream
};

// A PDF of these pages in Helvetica, with a correct cross-reference table.
QByteArray makePdf(const QList<FixturePage>& pages, const FixtureOptions& options = {});

// n US-letter pages whose only text is "Page <i>".
QByteArray makeNumberedPdf(int n);

// The (done, total) calls of a progress callback, in order.
using Progress = QList<std::pair<int, int>>;

// A progress callback that records its calls into calls.
inline std::function<void(int, int)> recordInto(Progress& calls) {
  return [&calls](int done, int total) { calls.append({done, total}); };
}

// Waits (running the event loop) until the future is finished, at most timeoutMs, then
// gives its result, rethrowing its failure.
template <typename T>
T awaitResult(QFuture<T> future, int timeoutMs = 60000) {
  if (!QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs))
    throw std::runtime_error("the operation did not complete in time");
  // Let the calls the operation queued on this thread (progress) arrive, as they would
  // before a continuation of the caller.
  QCoreApplication::processEvents();
  if constexpr (std::is_void_v<T>) {
    future.waitForFinished();
  } else {
    return future.result();
  }
}

// The picture in the bytes (PNG, JPEG); null when they are none.
QImage decodeImage(const QByteArray& bytes);

// Runs pdftoppm on a PDF's page and returns the picture (null when the tool fails).
QImage rasterize(const QByteArray& pdf, int page, int dpi = 36);

// Saves a picture to the folder named by ZARN_SHOT_DIR for a look (when it is set).
void keepShot(const QImage& image, const QString& name);

}  // namespace zarn::test
