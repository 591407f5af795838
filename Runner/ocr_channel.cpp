#include "Runner/ocr_channel.h"

namespace zarn::runner {

OcrChannel::OcrChannel(engine::Messenger& hostMessenger, QObject* parent)
    : QObject(parent), channel_(kChannelName, hostMessenger) {
  channel_.setMethodCallHandler(
      [](const engine::MethodCall&, const engine::MethodResult& result) {
        result.notImplemented();
      },
      this);
}

OcrChannel::~OcrChannel() {
  channel_.setMethodCallHandler(nullptr);
}

}  // namespace zarn::runner
