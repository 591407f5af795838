#pragma once
// The engine context of the worker thread, the guard around engine calls, and the runs of
// a page's content under a cookie. Internal to the engine layer.
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "features/pdf_tools/domain/engine/pdf_engine.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>

namespace zarn::engine {

// Created and dropped by the worker thread around its job loop.
void openEngineContext();
void closeEngineContext();

// A context of its own for a helper thread, with a store (the engine's cache of fonts,
// pictures and parsed objects) of at most `store` bytes, released by its user with
// dropHelperContext. Null when the engine cannot make one.
fz_context* newHelperContext(std::size_t store);
void dropHelperContext(fz_context* ctx);

// The worker's context. Throws StateError outside the worker thread.
fz_context* engineContext();

// The message of the error just caught.
QString engineErrorMessage(fz_context* ctx);

// Every context allocates through an allocator that counts its bytes: an allocation that
// would take the context past its budget is refused, which the engine reports as an error
// of the call that asked for it (a page that needs more fails as that page's failure).
// The budget itself is set in pdf_engine.h.
// The bytes a context holds now and the most it has held.
std::size_t contextBytesInUse(fz_context* ctx);
std::size_t contextPeakBytes(fz_context* ctx);

// The switch that stops every run of one document's pages, shared by the document and its
// runs. Thread-safe.
class RunStop {
public:
  void stop();
  bool isStopped() const { return stopped_.load(std::memory_order_acquire); }

private:
  std::atomic<bool> stopped_{false};
};

// One run of a page's content (drawing it or reading its text) with its cookie. While it
// lives it is watched: it is aborted when its time budget is spent or when its document's
// switch is turned. The engine checks the cookie between the operators of the content at
// every depth, so the run ends soon after; what was drawn so far is then incomplete and
// the caller treats the run as failed.
class PageRun {
public:
  explicit PageRun(std::shared_ptr<RunStop> stop);
  ~PageRun();
  PageRun(const PageRun&) = delete;
  PageRun& operator=(const PageRun&) = delete;

  fz_cookie* cookie() { return &cookie_; }
  // True when the run was aborted (budget spent or document stopped), also before it
  // started.
  bool aborted() const;
  bool timedOut() const { return timedOut_.load(std::memory_order_acquire); }
  // Stops the run from inside (a page found to need more than a run may take).
  void abort();

private:
  friend class RunWatch;
  fz_cookie cookie_{};
  std::shared_ptr<RunStop> stop_;
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> timedOut_{false};
};

// Bounds the tiling patterns a draw device paints. The device repeats a pattern's cell over
// the area to fill in one loop that never looks at the cookie, so a pattern with a tiny
// step (thousands of millions of cells), or a large cell repeated at a small step, would
// keep the run going past any budget. A fill of more cells or more painted pixels than a
// page can sensibly hold, or of a cell without a box, aborts the run of the thread's
// current page instead, which then fails like a run past its time budget. `target` is the
// device's pixels, which bound what one fill can paint.
void boundTilingPatterns(fz_device* drawDevice, fz_irect target);

// Runs engine calls under the engine's own error handling and turns an engine error
// into E. The body may only hold engine calls and trivially destructible locals: an
// engine error unwinds it by a long jump, which skips C++ destructors.
template <typename E = EngineError, typename F>
void guarded(fz_context* ctx, F&& body) {
  bool failed = false;
  fz_try(ctx) { body(); }
  fz_catch(ctx) { failed = true; }
  if (failed) throw E(engineErrorMessage(ctx));
}

// Runs engine calls like guarded() but answers false instead of throwing.
template <typename F>
bool attempt(fz_context* ctx, F&& body) {
  bool ok = true;
  fz_try(ctx) { body(); }
  fz_catch(ctx) { ok = false; }
  return ok;
}

}  // namespace zarn::engine
