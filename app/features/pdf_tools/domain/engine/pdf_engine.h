#pragma once
// The document layer over MuPDF.
//
// All engine work runs on one long-lived worker thread (`engineWorker()`), which owns
// the engine's context. Code outside this folder never sees MuPDF types: it posts a
// job with `engineWorker().run(...)`, and inside that job uses `EngineDocument` and
// `EngineDocumentBuilder`, which are synchronous and throw the exceptions below.
//
//   QFuture<int> count = engine::engineWorker().run([bytes] {
//     return engine::EngineDocument::openBytes(bytes).pageCount();
//   });
//
// Never wait on a future of the worker from inside a job: the worker runs one job at
// a time, so the job would wait for itself.
#include "core/errors.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QPromise>
#include <QString>

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace zarn::engine {

// Every failure of the engine layer derives from this.
class EngineError : public zarn::ZarnError {
public:
  using ZarnError::ZarnError;
};

// The data is empty, damaged beyond repair or not a PDF at all.
class EngineFormatError : public EngineError {
public:
  using EngineError::EngineError;
};

// The document needs a password, and none (or only wrong ones) was given.
class EnginePasswordError : public EngineError {
public:
  using EngineError::EngineError;
};

// ---------------------------------------------------------------------------
// Limits of one page's work
//
// The engine may take at most this many bytes per context (the worker's, and each helper
// thread's): a page that needs more fails as that page's failure. It applies to contexts
// made after the call (the worker's is made when the worker starts).
void setContextMemoryBudget(std::size_t bytes);
std::size_t contextMemoryBudget();
// One run of a page (drawing it, reading its text) is stopped after this long; the page
// then fails. Tests shorten it.
void setPageRunBudget(std::chrono::milliseconds budget);
std::chrono::milliseconds pageRunBudget();

// ---------------------------------------------------------------------------
// The worker

class EngineWorker {
public:
  using Job = std::function<void()>;

  // Runs fn on the worker after every job posted before it (FIFO) and completes the
  // returned future with its result; an exception thrown by fn fails the future.
  template <typename F>
  auto run(F fn) -> QFuture<std::invoke_result_t<F>>;

  // True on the worker thread itself (inside a job).
  bool isWorkerThread() const;

  // Queues a job; exceptions escaping it are swallowed.
  void post(Job job);

  // Starts the thread when it is not running yet and waits until the engine is ready.
  void start();

  // Finishes the queued jobs and stops the thread (used at exit and by tests).
  void stop();

  ~EngineWorker();

  struct Impl;

private:
  EngineWorker();
  friend EngineWorker& engineWorker();
  std::unique_ptr<Impl> impl_;
};

// The one worker of the process, created (and started) on first use.
EngineWorker& engineWorker();

// Called once by App's start-up: starts the worker and waits until it is ready.
void initPdfEngine();

template <typename F>
auto EngineWorker::run(F fn) -> QFuture<std::invoke_result_t<F>> {
  using T = std::invoke_result_t<F>;
  auto promise = std::make_shared<QPromise<T>>();
  QFuture<T> future = promise->future();
  promise->start();
  post([promise, fn = std::move(fn)]() mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        fn();
      } else {
        promise->addResult(fn());
      }
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
  return future;
}

// ---------------------------------------------------------------------------
// Documents (use only inside worker jobs)

// One page as displayed: `width` and `height` in points after the page's rotation,
// `rotation` the page's own rotation in degrees clockwise (0, 90, 180 or 270).
struct EnginePage {
  double width = 0;
  double height = 0;
  int rotation = 0;
  bool operator==(const EnginePage&) const = default;
};

// A character box in points on the displayed page: origin at its top-left corner,
// x to the right, y downwards, so `top` < `bottom` for a box with height.
struct CharBox {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  // A box with no area (generated line breaks, zero-width glyphs).
  bool isEmpty() const { return left >= right || top >= bottom; }
  bool operator==(const CharBox&) const = default;
};

// A page's text: every character in reading order, a "\n" (with an empty box) between
// lines, and one box per UTF-16 unit of `text`, so `boxes.size() == text.size()`.
// An empty text means the page has no text layer.
// A character outside the BMP gives two units that share one box.
struct EnginePageText {
  QString text;
  QList<CharBox> boxes;
};

// One entry of the document outline. `page` is 1-based, 0 when the entry points
// nowhere inside the document.
struct OutlineEntry {
  QString title;
  int page = 0;
  QList<OutlineEntry> children;
};
bool operator==(const OutlineEntry& a, const OutlineEntry& b);

// Asked for a password each time the previous try failed; none ends the open with
// EnginePasswordError.
using PasswordCallback = std::function<std::optional<QString>()>;

enum class SaveSecurity { keep, remove };

class EngineDocumentBuilder;

// An owning handle of one open engine document. Move-only; dropping it releases the
// engine's document (posted to the worker when dropped on another thread).
class EngineDocument {
public:
  // Opens a PDF from its bytes (the bytes are copied). The first try is without a
  // password; while a password is needed the callback is asked. Throws
  // EnginePasswordError or EngineFormatError.
  static EngineDocument openBytes(const QByteArray& bytes, const PasswordCallback& askPassword = {});
  // The same with one password offered once.
  static EngineDocument openBytes(const QByteArray& bytes, const QString& password);
  // Opens a PDF file by path; a file that cannot be read throws EngineFormatError.
  static EngineDocument openFile(const QString& path, const PasswordCallback& askPassword = {});

  EngineDocument(EngineDocument&&) noexcept;
  EngineDocument& operator=(EngineDocument&&) noexcept;
  EngineDocument(const EngineDocument&) = delete;
  EngineDocument& operator=(const EngineDocument&) = delete;
  ~EngineDocument();

  int pageCount() const;
  // Pages are 0-based here; an index outside throws RangeError.
  EnginePage page(int index) const;
  QList<EnginePage> pages() const;

  // Draws the whole page, annotations and form widgets included, stretched to exactly
  // width × height pixels on opaque white. The image is QImage::Format_ARGB32, whose
  // bytes are blue, green, red, alpha on little-endian machines. A null image means
  // the page could not be drawn: damaged, needing more memory than the engine may take,
  // taking longer than a page's time budget, or stopped by interrupt().
  QImage render(int index, int width, int height) const;

  // Draws several pages, each stretched to its own size like render(), and answers the
  // pictures in the order asked (a null one for a page that could not be drawn). The pages
  // are shared out over threads (the calling one among them), each with an engine context
  // of a modest store and a document of its own kept for the next call, when the document
  // opened without a password and more than one page is asked; one core draws them so too,
  // so that pictures decoded for one page do not pile up in the worker's store. Otherwise
  // they are drawn here in the worker's context.
  struct PageSize {
    int index = 0;
    int width = 0;
    int height = 0;
  };
  QList<QImage> renderPages(const QList<PageSize>& pages) const;

  // How drawn pixels are laid out. `bgra` is QImage::Format_ARGB32 as render() gives it;
  // `rgb` is QImage::Format_RGB888 (red, green, blue, no alpha): the engine draws it
  // without per-pixel alpha work, for callers that encode the page or need no alpha.
  enum class PixelLayout { bgra, rgb };

  // The same as render(), in the layout asked for.
  QImage render(int index, int width, int height, PixelLayout layout) const;

  // Draws the pages like renderPages() on every core and hands each picture to `take` as
  // soon as it is drawn, on the thread that drew it (several at once: `take` must be
  // thread-safe), with the page's position in `pages`; a null image for a page that could
  // not be drawn. Pages go to whichever thread is free, so no pixels wait for a slower
  // page; at most `maxThreads` pages are drawn at once (0: one per core). An exception
  // thrown by `take` ends the call with that exception once the threads have stopped.
  using PageSink = std::function<void(int position, QImage image)>;
  void renderPagesEach(const QList<PageSize>& pages, PixelLayout layout, const PageSink& take,
                       int maxThreads = 0) const;

  // Stops the drawing and text runs of this document's pages now in progress, on the
  // worker or elsewhere, and makes every later one fail at once. Safe on any thread:
  // called when the document's user goes away (the viewer closes, an operation is
  // cancelled) so that the worker is free for the next job.
  void interrupt() const;
  bool isInterrupted() const;

  // The page's characters with their boxes. Throws EngineError when the page's content
  // cannot be read, also when the run was stopped (interrupt() or its time budget).
  EnginePageText text(int index) const;
  // The same for several pages, in the order given. Long lists are read on several
  // threads inside the layer (each with its own engine document) when the document
  // opened without a password.
  // With CharBoxes::drop only the texts are read and `boxes` stays empty (a caller that
  // wants the words alone holds no box per character).
  enum class CharBoxes { keep, drop };
  QList<EnginePageText> texts(const QList<int>& indices, CharBoxes boxes = CharBoxes::keep) const;
  // The same, each page's text handed to `take` as soon as it is read, on the thread that
  // read it (several at once: `take` must be thread-safe), with its position in `indices`.
  // Pages are taken nearly in order, and no page is taken more than a few pages past the
  // first one not yet handed over, so a caller that joins them in order holds few. An
  // exception thrown by `take` ends the call with that exception once the threads stop.
  using TextSink = std::function<void(int position, EnginePageText text)>;
  void textsEach(const QList<int>& indices, CharBoxes boxes, const TextSink& take) const;

  QList<OutlineEntry> outline() const;

  // True when the document carries a security handler (even one that opens without a
  // password).
  bool isEncrypted() const;

  // A full, non-incremental copy of the document.
  QByteArray save(SaveSecurity security = SaveSecurity::keep) const;

  struct Impl;
  Impl* impl() const { return impl_.get(); }

private:
  explicit EngineDocument(std::unique_ptr<Impl> impl);
  friend class EngineDocumentBuilder;
  std::unique_ptr<Impl> impl_;
};

// Builds a new document page by page from pages of open documents, blank pages and
// JPEG pictures, then encodes it. The documents whose pages were added must stay open
// until save() has run.
class EngineDocumentBuilder {
public:
  EngineDocumentBuilder();
  EngineDocumentBuilder(EngineDocumentBuilder&&) noexcept;
  EngineDocumentBuilder& operator=(EngineDocumentBuilder&&) noexcept;
  ~EngineDocumentBuilder();

  // Appends page `index` (0-based) of `source`, turned `quarterTurns` clockwise quarter
  // turns beyond its own rotation (any integer, taken modulo 4).
  void addPage(const EngineDocument& source, int index, int quarterTurns = 0);
  // Appends the same page with an absolute rotation in degrees (0, 90, 180, 270).
  void addPageWithRotation(const EngineDocument& source, int index, int rotationDegrees);
  // Appends an empty page of the given size in points.
  void addBlankPage(double width, double height);
  // Appends a page of the given size in points that shows the JPEG stretched over
  // it. Bytes that are not a JPEG throw EngineFormatError.
  void addJpegPage(const QByteArray& jpeg, double width, double height);

  int pageCount() const;

  // Encodes the new document as a full PDF, once: the builder takes no more pages after it.
  // Throws EngineError when the file would not read back with exactly the pages that were
  // added.
  QByteArray save();

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zarn::engine
