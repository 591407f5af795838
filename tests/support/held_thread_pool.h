#pragma once
// Keeps every thread of Qt's global thread pool (or of the one given) busy while it lives.
//
//   HeldThreadPool held;
//   widget.grab();                      // must not wait for the pool
//   EXPECT_TRUE(held.heldThroughout());
//
// Work handed to the pool meanwhile waits. Code that waits for such work would hang, so
// the pool lets go by itself after `deadlineMs`; heldThroughout() then answers false.
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace zarn::test {

class HeldThreadPool {
public:
  explicit HeldThreadPool(int deadlineMs = 10000, QThreadPool* pool = QThreadPool::globalInstance())
      : state_(std::make_shared<State>()) {
    threads_ = pool->maxThreadCount();
    for (int i = 0; i < threads_; ++i) {
      pool->start([state = state_, deadlineMs] {
        state->started.release();
        if (!state->release.tryAcquire(1, deadlineMs)) state->timedOut = true;
        state->finished.release();
      });
    }
    state_->started.acquire(threads_);
  }
  ~HeldThreadPool() { letGo(); }
  HeldThreadPool(const HeldThreadPool&) = delete;
  HeldThreadPool& operator=(const HeldThreadPool&) = delete;

  // Lets the pool go and waits until its threads are free again.
  void letGo() {
    if (released_) return;
    released_ = true;
    state_->release.release(threads_);
    state_->finished.acquire(threads_);
  }
  // False when the deadline had to free the pool.
  bool heldThroughout() const { return !state_->timedOut; }

private:
  struct State {
    QSemaphore started, release, finished;
    std::atomic<bool> timedOut{false};
  };
  std::shared_ptr<State> state_;
  int threads_ = 0;
  bool released_ = false;
};

}  // namespace zarn::test
