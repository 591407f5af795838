// The worker's one engine context, the contexts' memory budget and the watch over page runs.
#include "features/pdf_tools/domain/engine/engine_context.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <thread>
#include <vector>

namespace zarn::engine {

namespace {

// Set only on the worker thread.
thread_local fz_context* g_context = nullptr;

// The engine reports repairs and recoverable damage as warnings; they are not ours to
// print, and the failures that matter come back as exceptions.
void quietMessage(void*, const char*) {}

void quieten(fz_context* ctx) {
  fz_set_warning_callback(ctx, quietMessage, nullptr);
  fz_set_error_callback(ctx, quietMessage, nullptr);
}

// --- The counting allocator ------------------------------------------------------------
//
// Each context is used by one thread at a time, so its budget needs no lock. A block is
// counted at the size the C library gave it (its usable size), which it knows without a
// header of ours: most of the engine's blocks are objects of 16 to 48 bytes, and a size
// header beside each would add a third to their memory.

std::atomic<std::size_t> g_budgetBytes{std::size_t(2) << 30};

struct Budget {
  std::size_t limit = 0;
  std::size_t used = 0;  // may pass the limit by the last block's rounding
  std::size_t peak = 0;
  std::size_t room() const { return used < limit ? limit - used : 0; }
};

void* budgetMalloc(void* user, std::size_t size) {
  auto* budget = static_cast<Budget*>(user);
  if (size > budget->room()) return nullptr;
  void* block = std::malloc(size);
  if (!block) return nullptr;
  budget->used += malloc_usable_size(block);
  budget->peak = std::max(budget->peak, budget->used);
  return block;
}

void budgetFree(void* user, void* ptr) {
  if (!ptr) return;
  auto* budget = static_cast<Budget*>(user);
  budget->used -= malloc_usable_size(ptr);
  std::free(ptr);
}

void* budgetRealloc(void* user, void* ptr, std::size_t size) {
  if (!ptr) return budgetMalloc(user, size);
  if (size == 0) {
    budgetFree(user, ptr);
    return nullptr;
  }
  auto* budget = static_cast<Budget*>(user);
  const std::size_t old = malloc_usable_size(ptr);
  if (size > old && size - old > budget->room()) return nullptr;
  void* grown = std::realloc(ptr, size);
  if (!grown) return nullptr;
  budget->used = budget->used - old + malloc_usable_size(grown);
  budget->peak = std::max(budget->peak, budget->used);
  return grown;
}

fz_context* newCountedContext(std::size_t store) {
  auto* budget = new Budget{g_budgetBytes.load(), 0, 0};
  // The context keeps a copy of the allocator record.
  const fz_alloc_context alloc{budget, budgetMalloc, budgetRealloc, budgetFree};
  fz_context* ctx = fz_new_context(&alloc, nullptr, store);
  if (!ctx) {
    delete budget;
    return nullptr;
  }
  quieten(ctx);
  return ctx;
}

void dropCountedContext(fz_context* ctx) {
  if (!ctx) return;
  auto* budget = static_cast<Budget*>(ctx->alloc.user);
  fz_drop_context(ctx);
  delete budget;
}

}  // namespace

void openEngineContext() { g_context = newCountedContext(FZ_STORE_DEFAULT); }

fz_context* newHelperContext(std::size_t store) {
  // Independent of the worker's context: no shared caches, hence no locks to contend
  // for (the engine would take one on every allocation).
  return newCountedContext(store);
}

void dropHelperContext(fz_context* ctx) { dropCountedContext(ctx); }

void closeEngineContext() {
  if (!g_context) return;
  dropCountedContext(g_context);
  g_context = nullptr;
}

fz_context* engineContext() {
  if (!g_context)
    throw StateError(QStringLiteral("Engine documents are used only inside engine worker jobs"));
  return g_context;
}

QString engineErrorMessage(fz_context* ctx) { return QString::fromUtf8(fz_caught_message(ctx)); }

void setContextMemoryBudget(std::size_t bytes) { g_budgetBytes.store(bytes); }
std::size_t contextMemoryBudget() { return g_budgetBytes.load(); }

std::size_t contextBytesInUse(fz_context* ctx) { return static_cast<Budget*>(ctx->alloc.user)->used; }
std::size_t contextPeakBytes(fz_context* ctx) { return static_cast<Budget*>(ctx->alloc.user)->peak; }

// --- The watch over page runs ------------------------------------------------------------

namespace {

std::atomic<long long> g_runBudgetMs{10000};

void abortCookie(fz_cookie& cookie) { std::atomic_ref<int>(cookie.abort).store(1, std::memory_order_release); }

}  // namespace

// One thread for the whole process, started with the first run; it sleeps until the
// earliest deadline of the runs in progress and aborts the runs past theirs.
class RunWatch {
public:
  static RunWatch& instance() {
    // Never destroyed: the thread may still wait on it while the process ends.
    static RunWatch* watch = new RunWatch;
    return *watch;
  }

  void add(PageRun* run) {
    {
      std::lock_guard lock(mutex_);
      if (!started_) {
        std::thread([this] { loop(); }).detach();
        started_ = true;
      }
      runs_.push_back(run);
      // A switch turned before the run registered is seen here.
      if (run->stop_ && run->stop_->isStopped()) abortCookie(run->cookie_);
      // The watch is woken only when it sleeps past this run's deadline. Runs of one
      // budget end in the order they start, so pages drawn one after another wake it about
      // once per budget rather than twice a page (on one core every wake is a switch of
      // threads).
      if (run->deadline_ >= wakesAt_) return;
      wakesAt_ = run->deadline_;
    }
    wake_.notify_one();
  }

  void remove(PageRun* run) {
    std::lock_guard lock(mutex_);
    runs_.erase(std::remove(runs_.begin(), runs_.end(), run), runs_.end());
  }

  void stopRunsOf(const RunStop* stop) {
    std::lock_guard lock(mutex_);
    for (PageRun* run : runs_)
      if (run->stop_.get() == stop) abortCookie(run->cookie_);
  }

private:
  void loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (runs_.empty()) {
        wakesAt_ = std::chrono::steady_clock::time_point::max();
        wake_.wait(lock);
        continue;
      }
      const auto now = std::chrono::steady_clock::now();
      auto earliest = std::chrono::steady_clock::time_point::max();
      for (PageRun* run : runs_) {
        if (run->deadline_ <= now) {
          if (!run->timedOut_.exchange(true)) abortCookie(run->cookie_);
        } else {
          earliest = std::min(earliest, run->deadline_);
        }
      }
      wakesAt_ = earliest;
      if (earliest == std::chrono::steady_clock::time_point::max())
        wake_.wait(lock);
      else
        wake_.wait_until(lock, earliest);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<PageRun*> runs_;
  // When the watch looks at the runs next (max: only when woken).
  std::chrono::steady_clock::time_point wakesAt_ = std::chrono::steady_clock::time_point::max();
  bool started_ = false;
};

void RunStop::stop() {
  stopped_.store(true, std::memory_order_release);
  RunWatch::instance().stopRunsOf(this);
}

namespace {

// The run in progress on this thread (runs do not nest).
thread_local PageRun* t_currentRun = nullptr;

}  // namespace

PageRun::PageRun(std::shared_ptr<RunStop> stop)
    : stop_(std::move(stop)), deadline_(std::chrono::steady_clock::now() + pageRunBudget()) {
  RunWatch::instance().add(this);
  t_currentRun = this;
}

PageRun::~PageRun() {
  if (t_currentRun == this) t_currentRun = nullptr;
  RunWatch::instance().remove(this);
}

void PageRun::abort() { abortCookie(cookie_); }

namespace {

using BeginTile = int (*)(fz_context*, fz_device*, fz_rect, fz_rect, float, float, fz_matrix, int);

// Every draw device begins its tiles with the same function of the engine's.
std::atomic<BeginTile> g_drawBeginTile{nullptr};

// More repeats of a cell than this in one pattern fill: a dot every half point over a
// whole A3 page at any zoom is about 8 million.
constexpr double kMaxTileCells = double(1 << 24);
// More pixels painted by one pattern fill than this: some two thousand pages' worth at
// screen size, a few seconds of painting.
constexpr double kMaxTilePixels = double(1LL << 31);

// The pixels that the thread's current draw device paints on, once it is bounded.
struct TileTarget {
  fz_device* device = nullptr;
  fz_irect pixels{};
};
thread_local TileTarget t_tileTarget;

bool isFinite(const fz_rect& r) {
  return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// Whether the engine's fill of `area` (in the pattern's space) with cells of `view`, repeated
// every xstep by ystep, stays within the bounds above. The engine paints the cell once for
// every step over the area widened by the cell's own size on each side, clipped to the
// target, and it never looks at the cookie while it does.
bool tileFillIsBounded(fz_device* device, fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm) {
  // A cell with no box (the engine's empty rectangle) is as large as the target, and an
  // empty area to fill turns the engine's count of repeats into nonsense.
  for (const fz_rect& r : {area, view})
    if (!isFinite(r) || !fz_is_valid_rect(r)) return false;
  if (!(std::fabs(xstep) > 0) || !(std::fabs(ystep) > 0)) return false;
  const fz_matrix toPattern = fz_invert_matrix(ctm);
  double width = double(area.x1) - area.x0;
  double height = double(area.y1) - area.y0;
  double targetPixels = 0;
  if (t_tileTarget.device == device && !fz_is_empty_irect(t_tileTarget.pixels)) {
    const fz_irect& t = t_tileTarget.pixels;
    targetPixels = double(t.x1 - t.x0) * double(t.y1 - t.y0);
    const fz_rect seen = fz_transform_rect(fz_expand_rect(fz_rect_from_irect(t), 1), toPattern);
    if (isFinite(seen)) {
      width = std::min(width, double(seen.x1) - seen.x0);
      height = std::min(height, double(seen.y1) - seen.y0);
    }
  }
  // The engine draws the cell on whole pixels, at least one each way, and widens the area
  // by that drawn cell taken back into the pattern's space.
  fz_irect drawn = fz_irect_from_rect(fz_transform_rect(view, ctm));
  if (drawn.x1 <= drawn.x0) drawn.x1 = drawn.x0 + 1;
  if (drawn.y1 <= drawn.y0) drawn.y1 = drawn.y0 + 1;
  const fz_rect cell = fz_transform_rect(fz_rect_from_irect(drawn), toPattern);
  if (!isFinite(cell)) return false;
  const double across = std::ceil((width + 2 * (double(cell.x1) - cell.x0)) / std::fabs(double(xstep))) + 1;
  const double down = std::ceil((height + 2 * (double(cell.y1) - cell.y0)) / std::fabs(double(ystep))) + 1;
  const double cells = across * down;
  if (!(cells <= kMaxTileCells)) return false;
  // Each repeat paints the drawn cell, at most the whole target.
  double cellPixels = double(drawn.x1 - drawn.x0) * double(drawn.y1 - drawn.y0);
  if (targetPixels > 0) cellPixels = std::min(cellPixels, targetPixels);
  return cells * cellPixels <= kMaxTilePixels;
}

int boundedBeginTile(fz_context* ctx, fz_device* device, fz_rect area, fz_rect view, float xstep, float ystep,
                     fz_matrix ctm, int id) {
  if (!tileFillIsBounded(device, area, view, xstep, ystep, ctm)) {
    if (t_currentRun) t_currentRun->abort();
    fz_throw(ctx, FZ_ERROR_GENERIC, "a tiling pattern of too many cells");
  }
  return g_drawBeginTile.load(std::memory_order_relaxed)(ctx, device, area, view, xstep, ystep, ctm, id);
}

}  // namespace

void boundTilingPatterns(fz_device* drawDevice, fz_irect target) {
  if (!drawDevice || !drawDevice->begin_tile) return;
  t_tileTarget = {drawDevice, target};
  if (drawDevice->begin_tile == boundedBeginTile) return;
  g_drawBeginTile.store(drawDevice->begin_tile, std::memory_order_relaxed);
  drawDevice->begin_tile = boundedBeginTile;
}

bool PageRun::aborted() const {
  return std::atomic_ref<int>(const_cast<int&>(cookie_.abort)).load(std::memory_order_acquire) != 0 ||
         (stop_ && stop_->isStopped());
}

void setPageRunBudget(std::chrono::milliseconds budget) { g_runBudgetMs.store(budget.count()); }
std::chrono::milliseconds pageRunBudget() { return std::chrono::milliseconds(g_runBudgetMs.load()); }

}  // namespace zarn::engine
