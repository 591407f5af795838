#pragma once
// Helpers of the frame tests: waiting for futures while the event loop runs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFuture>
#include <QThread>

namespace zarn::test {

// Runs the event loop until the future has finished (at most timeoutMs).
template <typename T>
bool settle(const QFuture<T>& future, int timeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!future.isFinished() && timer.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  QCoreApplication::processEvents();
  return future.isFinished();
}

// Runs the event loop for a while (for work that is started and not awaited).
inline void pumpEvents(int ms = 50) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  }
}

}  // namespace zarn::test
