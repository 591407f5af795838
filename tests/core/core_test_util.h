#pragma once
// Helpers of the frame's tests: waiting on futures and timers with the event loop running.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFuture>

#include <functional>

namespace zarn::test {

// Runs the event loop until the future is finished or the time is up.
template <class T>
bool waitFor(const QFuture<T>& future, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!future.isFinished() && clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return future.isFinished();
}

// Runs the event loop until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return condition();
}

// Runs the event loop for a while (deferred deletes included).
inline void spin(int ms) {
  QElapsedTimer clock;
  clock.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } while (clock.elapsed() < ms);
}

// True when the future failed with an exception of type E.
template <class E, class T>
bool failedWith(QFuture<T> future) {
  try {
    future.waitForFinished();
  } catch (const E&) {
    return true;
  } catch (...) {
    return false;
  }
  return false;
}

}  // namespace zarn::test
