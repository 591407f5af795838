/*
 * Passes files, menu commands and the closing question to App, and answers App's calls about the
 * default viewer and window size. The one piece of state that steers it is whether App has asked
 * "initial": before that, files are queued and closing is allowed without asking. That call
 * empties the queue and switches delivery to direct sending. Answers that take time arrive as
 * futures and are turned into channel results when they complete.
 */
#include "Runner/incoming_channel.h"

#include <QPromise>

#include <cmath>
#include <memory>

namespace zarn::runner {

namespace {

// Accepts both encodings of a number: 612.0 as a double and 612 as an integer give the same value.
// A missing key or another type gives nothing.
std::optional<double> number(const engine::MessageMap& map, const char* key) {
  const engine::MessageValue* value = map.find(engine::MessageValue(key));
  if (!value) return std::nullopt;
  if (const double* d = value->getIf<double>()) return *d;
  if (const std::optional<std::int64_t> i = value->integer()) return double(*i);
  return std::nullopt;
}

}  // namespace

// A map with w 595 and h 842 gives a 595 by 842 size; with h 0, or without h, the result is
// nothing.
std::optional<QSizeF> fitWindowPageSize(const engine::MessageValue& arguments) {
  const engine::MessageMap* map = arguments.getIf<engine::MessageMap>();
  if (!map) return std::nullopt;
  const std::optional<double> w = number(*map, "w");
  const std::optional<double> h = number(*map, "h");
  // NaN and infinity are no sizes; NaN also fails "greater than 0".
  if (!w || !h || !(*w > 0) || !(*h > 0) || !std::isfinite(*w) || !std::isfinite(*h))
    return std::nullopt;
  return QSizeF(*w, *h);
}

IncomingChannel::IncomingChannel(engine::Messenger& hostMessenger, Services services,
                                 QObject* parent)
    : QObject(parent), channel_(kChannelName, hostMessenger), services_(std::move(services)) {
  channel_.setMethodCallHandler(
      [this](const engine::MethodCall& call, const engine::MethodResult& result) {
        handle(call, result);
      },
      this);
}

IncomingChannel::~IncomingChannel() {
  // The handler captures this, so it must be cleared before the object is gone.
  channel_.setMethodCallHandler(nullptr);
}

void IncomingChannel::deliver(const QString& path) {
  if (!appListens_) {
    waiting_.append(path);
    return;
  }
  channel_.invokeMethod(QStringLiteral("file"), engine::MessageValue(path), {}, this);
}

// Unlike a file, a command is not queued when App is not listening yet. The const_cast is there
// because invokeMethod wants a non-const context object; nothing in this class changes.
void IncomingChannel::sendMenuCommand(const QString& command) const {
  channel_.invokeMethod(QStringLiteral("menu"), engine::MessageValue(command), {},
                        const_cast<IncomingChannel*>(this));
}

QFuture<bool> IncomingChannel::askMayClose() const {
  // This future is already finished, which lets the window close within the same close event.
  if (!appListens_) return QtFuture::makeReadyFuture(true);
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  // All three callbacks share this promise, and the check keeps a second answer from being added
  // to a finished one.
  auto settle = [promise](bool value) {
    if (promise->future().isFinished()) return;
    promise->addResult(value);
    promise->finish();
  };
  engine::MethodCallbacks callbacks;
  callbacks.success = [settle](const engine::MessageValue& value) {
    const bool* answer = value.getIf<bool>();
    // An answer that is not a bool counts as true, so a malformed reply cannot hold the window
    // open.
    settle(!answer || *answer);
  };
  callbacks.error = [settle](const QString&, const std::optional<QString>&,
                             const engine::MessageValue&) { settle(true); };
  callbacks.notImplemented = [settle] { settle(true); };
  QFuture<bool> future = promise->future();
  channel_.invokeMethod(QStringLiteral("mayClose"), {}, std::move(callbacks),
                        const_cast<IncomingChannel*>(this));
  return future;
}

void IncomingChannel::answerLater(QFuture<bool> answer, const engine::MethodResult& result) {
  // The result is copied into both continuations because the call has returned by the time one
  // runs. An exception from the service or its future's result is answered with false.
  answer.then(this, [result](bool value) { result.success(engine::MessageValue(value)); })
      .onFailed(this, [result] { result.success(engine::MessageValue(false)); });
}

void IncomingChannel::handle(const engine::MethodCall& call, const engine::MethodResult& result) {
  const QString& method = call.method;
  if (method == QLatin1String("initial")) {
    // App has its handler in place before it asks: from now on files go straight to it.
    appListens_ = true;
    // The queue is emptied before anything is sent. With a, b and c waiting, a is the answer, then
    // b and c go out through deliver, which sends them directly because appListens_ is already
    // true. With nothing waiting the answer is a null value, and so is a repeated "initial".
    const QStringList waiting = std::exchange(waiting_, {});
    result.success(waiting.isEmpty() ? engine::MessageValue() : engine::MessageValue(waiting.first()));
    for (qsizetype i = 1; i < waiting.size(); ++i) deliver(waiting[i]);
    return;
  }
  if (method == QLatin1String("isDefault") || method == QLatin1String("setDefault")) {
    const auto& service = method == QLatin1String("isDefault") ? services_.isDefault
                                                               : services_.setDefault;
    // Calling an empty std::function would throw, so a service that was not supplied is answered
    // here.
    if (!service) return result.success(engine::MessageValue(false));
    return answerLater(service(), result);
  }
  if (method == QLatin1String("fitWindow")) {
    const std::optional<QSizeF> page = fitWindowPageSize(call.arguments);
    // The order of the conditions matters: the page is read only after it is known to exist, and
    // the service is called only if it was supplied.
    const bool fitted = page && services_.fitWindow && services_.fitWindow(*page);
    return result.success(engine::MessageValue(fitted));
  }
  result.notImplemented();
}

}  // namespace zarn::runner
