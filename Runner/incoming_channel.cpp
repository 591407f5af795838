#include "Runner/incoming_channel.h"

namespace zarn::runner {

IncomingChannel::IncomingChannel(engine::Messenger& hostMessenger, QObject* parent)
    : QObject(parent), channel_(kChannelName, hostMessenger) {
  channel_.setMethodCallHandler(
      [this](const engine::MethodCall& call, const engine::MethodResult& result) {
        handle(call, result);
      },
      this);
}

IncomingChannel::~IncomingChannel() {
  channel_.setMethodCallHandler(nullptr);
}

void IncomingChannel::handle(const engine::MethodCall& call, const engine::MethodResult& result) {
  if (call.method == QLatin1String("initial")) {
    // Handed out once, then forgotten.
    std::optional<QString> path = std::exchange(initial_, std::nullopt);
    result.success(path ? engine::MessageValue(*path) : engine::MessageValue());
    return;
  }
  // "isDefault", "setDefault" and "fitWindow" come with the desktop integration.
  result.notImplemented();
}

}  // namespace zarn::runner
