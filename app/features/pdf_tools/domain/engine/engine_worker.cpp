// The engine worker: one thread, one FIFO queue, one engine context.
#include "features/pdf_tools/domain/engine/engine_context.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace zarn::engine {

// Runs posted jobs one at a time, in the order they were queued, on a single thread that opens the
// engine context before the first job and closes it after the last. Callers share the queue and
// flags with that thread under one mutex. Starting blocks until the context is open; stopping lets
// the queue drain, then joins the thread.
struct EngineWorker::Impl {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable readyChanged;
  std::deque<Job> queue;
  bool stopping = false;
  bool ready = false;
  QThread* thread = nullptr;

  void loop() {
    openEngineContext();
    {
      std::lock_guard lock(mutex);
      ready = true;
    }
    readyChanged.notify_all();
    for (;;) {
      // Declared inside the loop so that a finished job and whatever it captured are destroyed
      // before the next wait.
      Job job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) break;  // stopping, and nothing left to do
        job = std::move(queue.front());
        queue.pop_front();
      }
      try {
        // Runs with the mutex released, so a job can itself post more work without deadlocking.
        job();
      } catch (...) {
        // A posted job has nobody to report to.
      }
    }
    closeEngineContext();
  }
};

EngineWorker::EngineWorker() : impl_(std::make_unique<Impl>()) {}

EngineWorker::~EngineWorker() { stop(); }

EngineWorker& engineWorker() {
  static EngineWorker worker;
  worker.start();
  return worker;
}

void initPdfEngine() { engineWorker().start(); }

void EngineWorker::start() {
  std::unique_lock lock(impl_->mutex);
  if (!impl_->thread) {
    impl_->stopping = false;
    impl_->ready = false;
    Impl* impl = impl_.get();
    impl_->thread = QThread::create([impl] { impl->loop(); });
    impl_->thread->setObjectName(QStringLiteral("zarn-pdf-engine"));
    impl_->thread->start();
  }
  // Waiting releases the mutex, which the new thread needs to set the flag; once it is set, later
  // calls return at once.
  impl_->readyChanged.wait(lock, [&] { return impl_->ready; });
}

void EngineWorker::stop() {
  QThread* thread = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    thread = impl_->thread;
    if (!thread) return;
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  // A thread cannot join itself, so a stop from within a job only raises the flag.
  if (thread != QThread::currentThread()) {
    thread->wait();
    delete thread;
    std::lock_guard lock(impl_->mutex);
    impl_->thread = nullptr;
  }
}

bool EngineWorker::isWorkerThread() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->thread && impl_->thread == QThread::currentThread();
}

void EngineWorker::post(Job job) {
  bool running = false;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->queue.push_back(std::move(job));
    running = impl_->thread != nullptr;
  }
  // Called after the lock is released because start() takes the same non-recursive mutex.
  if (!running) start();
  impl_->wake.notify_one();
}

}  // namespace zarn::engine
