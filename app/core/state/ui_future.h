#pragma once
// Handing a future that another thread finishes over to the UI thread before continuing it.
//
// On Qt 6.4 a continuation attached with QFuture::then(context, ...) (and the ones unwrap()
// attaches to the inner future) to a future that another thread is finishing at that very
// moment is run inside then() itself, so a whole chain of steps can run to its end within
// the call that started it; and the finishing thread may then run the stored continuation
// a second time, with its state already moved out. Which of these happens depends on how
// the two threads are scheduled.
//
// onUi(context, future) answers a future that is finished on the context's thread, from its
// event loop and never within the call, with the result or the failure of `future`. Every
// continuation attached to it on that thread therefore runs later, once, on that thread:
//
//   onUi(this, engineJob()).then(this, [](Result r) { ... });
//   readBytes().then(this, [self](QByteArray b) { return onUi(self, engineJob(b)); }).unwrap()...
//
// When the context has ended by the time `future` finishes, the answer is cancelled, so
// the steps attached to it do not run (and nothing waits on it for ever).
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThread>

#include <exception>
#include <memory>
#include <type_traits>

namespace zarn {

// Call on the context's thread (the UI thread).
template <typename T>
QFuture<T> onUi(QObject* context, QFuture<T> future) {
  auto promise = std::make_shared<QPromise<T>>();
  QFuture<T> relayed = promise->future();
  promise->start();
  // The watcher lives on this thread, outside the context's children, so that ending the
  // context never runs the steps attached to the answer inside its destructor.
  auto* watcher = new QFutureWatcher<T>;
  QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                   [watcher, promise, future, guard = QPointer<QObject>(context)]() mutable {
                     QObject::disconnect(watcher, nullptr, nullptr, nullptr);
                     watcher->deleteLater();
                     try {
                       future.waitForFinished();  // rethrows the failure of `future`
                       bool delivered = !future.isCanceled() && guard;
                       if constexpr (!std::is_void_v<T>) {
                         if (delivered && future.resultCount() == 0) delivered = false;
                         if (delivered) {
                           if constexpr (std::is_copy_constructible_v<T>)
                             promise->addResult(future.result());
                           else
                             promise->addResult(future.takeResult());
                         }
                       }
                       if (!delivered) promise->future().cancel();
                     } catch (...) {
                       if (guard)
                         promise->setException(std::current_exception());
                       else
                         promise->future().cancel();
                     }
                     promise->finish();
                   });
  watcher->setFuture(future);
  return relayed;
}

}  // namespace zarn
