#pragma once
// The plumbing of the document operations that take several steps: each step waits for a
// future (an engine job or a background encoding) and continues on the thread that started
// the operation, through its event loop. Painters, cancel tests and progress callbacks are
// therefore called on the caller's thread.
#include "core/errors.h"

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace zarn::pdf {

// Runs fn on a short-lived background worker; an exception thrown by fn fails the future
// with that very exception.
template <typename F>
auto runInBackground(F fn) -> QFuture<std::invoke_result_t<F>> {
  using T = std::invoke_result_t<F>;
  return QtConcurrent::run([fn = std::move(fn)](QPromise<T>& promise) mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        fn();
      } else {
        promise.addResult(fn());
      }
    } catch (...) {
      promise.setException(std::current_exception());
    }
  });
}

// One running operation that completes with a T. Hold it in a shared_ptr (see start()).
template <typename T>
class AsyncRun : public std::enable_shared_from_this<AsyncRun<T>> {
public:
  // Must be called on the thread that continues the steps (the caller's).
  static std::shared_ptr<AsyncRun> start() { return std::shared_ptr<AsyncRun>(new AsyncRun()); }

  ~AsyncRun() {
    if (!done_) {
      // Never completed (should not happen): a cancelled future beats one that hangs.
      promise_.future().cancel();
      promise_.finish();
    }
  }

  QFuture<T> future() { return promise_.future(); }
  bool isDone() const { return done_; }
  // The caller cancelled the future: nothing it is given will be seen.
  bool isCanceled() const { return promise_.isCanceled(); }

  void finish(T value) {
    if (done_) return;
    done_ = true;
    promise_.addResult(std::move(value));
    promise_.finish();
  }

  void fail(std::exception_ptr error) {
    if (done_) return;
    done_ = true;
    promise_.setException(error);
    promise_.finish();
  }

  // Waits for f, then calls next(value) (next() for a future without value) on the
  // caller's thread. A failure of f, or an exception thrown by next, fails the run.
  template <typename U, typename Next>
  void await(QFuture<U> f, Next next) {
    auto self = this->shared_from_this();
    f.then(QtFuture::Launch::Sync, [self, next = std::move(next)](QFuture<U> finished) mutable {
      QObject* context = self->context_;
      QMetaObject::invokeMethod(
          context,
          [self, next = std::move(next), finished]() mutable {
            if (self->done_) return;
            try {
              finished.waitForFinished();  // rethrows the step's failure
              if constexpr (std::is_void_v<U>) {
                next();
              } else {
                if (finished.resultCount() == 0) throw StateError(QStringLiteral("A step was cancelled"));
                next(finished.result());
              }
            } catch (...) {
              self->fail(std::current_exception());
            }
          },
          Qt::QueuedConnection);
    });
  }

  // Runs fn now on the caller's thread; an exception fails the run.
  template <typename Fn>
  void guard(Fn fn) {
    try {
      fn();
    } catch (...) {
      fail(std::current_exception());
    }
  }

private:
  AsyncRun() : context_(callerContext()) { promise_.start(); }

  // One long-lived object per calling thread receives the continuations. A context made
  // per run would have to go through deleteLater(), which deadlocks when the last run is
  // released while the application tears down its pending events.
  static QObject* callerContext() {
    thread_local QObject* context = new QObject;
    return context;
  }

  QPromise<T> promise_;
  QObject* context_;
  bool done_ = false;
};

}  // namespace zarn::pdf
