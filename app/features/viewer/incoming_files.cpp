#include "features/viewer/incoming_files.h"

#include "core/router/router.h"
#include "engine/messenger.h"
#include "engine/method_channel.h"
#include "features/viewer/viewer_args.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QTimer>

#include <memory>

namespace zarn {
namespace {

struct ChannelState {
  std::unique_ptr<engine::MethodChannel> channel;
  QPointer<QObject> context;  // handlers and timers die with it
  Router* router = nullptr;
};

ChannelState& state() {
  static ChannelState s;
  return s;
}

Router& router() { return state().router ? *state().router : appRouter(); }

void handleCall(const engine::MethodCall& call, const engine::MethodResult& result) {
  const std::optional<QString> text = call.arguments.string();
  if (call.method == QLatin1String("file") && text) IncomingFiles::openPath(*text);
  // Every call gets an empty answer, also one App does not know.
  result.success();
}

// Sends a method without argument and answers the host's boolean, false for anything else.
QFuture<bool> askHostForBool(const QString& method) {
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QFuture<bool> future = promise->future();
  auto answer = [promise](bool value) {
    if (promise->future().isFinished()) return;
    promise->addResult(value);
    promise->finish();
  };
  ChannelState& s = state();
  if (!s.channel) {
    answer(false);
    return future;
  }
  engine::MethodCallbacks callbacks;
  callbacks.success = [answer](const engine::MessageValue& value) {
    const bool* flag = value.getIf<bool>();
    answer(flag && *flag);
  };
  callbacks.error = [answer](const QString&, const std::optional<QString>&,
                             const engine::MessageValue&) { answer(false); };
  callbacks.notImplemented = [answer] { answer(false); };
  try {
    s.channel->invokeMethod(method, {}, std::move(callbacks), s.context);
  } catch (const std::exception&) {
    answer(false);
  }
  return future;
}

}  // namespace

QFuture<bool> IncomingFiles::isDefault() { return askHostForBool(QStringLiteral("isDefault")); }

QFuture<bool> IncomingFiles::setDefault() { return askHostForBool(QStringLiteral("setDefault")); }

void IncomingFiles::start(engine::Messenger& messenger, Router* target) {
  ChannelState& s = state();
  if (s.channel) return;
  s.router = target;
  s.context = new QObject(QCoreApplication::instance());
  s.channel = std::make_unique<engine::MethodChannel>(kChannel, messenger);
  s.channel->setMethodCallHandler(handleCall, s.context);
  engine::MethodCallbacks callbacks;
  callbacks.success = [](const engine::MessageValue& value) {
    const std::optional<QString> path = value.string();
    if (path && !path->isEmpty()) openPath(*path);
  };
  // A failure or "not implemented" means no file is waiting.
  try {
    s.channel->invokeMethod(QStringLiteral("initial"), {}, std::move(callbacks), s.context);
  } catch (const std::exception&) {
  }
}

void IncomingFiles::openPath(const QString& path) {
  QObject* context = state().context ? state().context.data() : QCoreApplication::instance();
  QTimer::singleShot(kOpenDelayMs, context, [path] {
    ViewerArgs args;
    args.name = QFileInfo(path).fileName();
    args.path = path;
    router().push(QStringLiteral("/viewer"), args);
  });
}

void IncomingFiles::resetForTesting() {
  ChannelState& s = state();
  if (s.channel) s.channel->setMethodCallHandler({});
  s.channel.reset();
  delete s.context.data();
  s.context = nullptr;
  s.router = nullptr;
}

}  // namespace zarn
