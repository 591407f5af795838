#pragma once
// Helpers of the viewer tests: waiting for futures and reading forms with qpdf.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFuture>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <functional>
#include <type_traits>

namespace zarn::test {

// Runs the event loop until done() or the time is up; answers done().
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Lets queued events run for a while.
inline void settle(int ms = 50) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Waits for a future and returns its result or throws its failure.
template <typename T>
T await(QFuture<T> future) {
  spinUntil([&] { return future.isFinished(); });
  if constexpr (std::is_void_v<T>) {
    future.waitForFinished();
  } else {
    return future.result();
  }
}

// The form fields as qpdf reads them: full name to its JSON record (keys "value",
// "fieldtype", "annotation" ...). Empty when qpdf fails.
QMap<QString, QJsonObject> qpdfFormFields(const QByteArray& pdf);

// True when qpdf --check finds no fault.
bool qpdfChecks(const QByteArray& pdf, QString* report = nullptr);

}  // namespace zarn::test
