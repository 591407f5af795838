/*
 * Turns messages on one named channel into method calls and answers. An outgoing call is encoded
 * by the codec and sent through the messenger, and the decoded reply ends up in a future or in one
 * of the callbacks. An incoming call is decoded and given to the handler with a MethodResult,
 * whose copies share one State that sends the first answer. If they are all released unanswered,
 * the reply function goes with them, and the messenger's empty reply reads as "not implemented" to
 * the caller. The codec is held by plain pointer in channels and pending calls, so it must outlive
 * both.
 */
#include "engine/method_channel.h"

#include <QPromise>
#include <QtDebug>

#include <atomic>
#include <exception>

#include "engine/engine_errors.h"

namespace zarn::engine {

struct MethodResult::State {
  MessageReply reply;
  const MethodCodec* codec = nullptr;
  QString channel;
  // Empty until the call has been decoded, so it is also empty in answers to malformed calls.
  QString method;
  std::atomic<bool> answered{false};

  void answer(const QByteArray& bytes) {
    if (answered.exchange(true)) {
      qWarning("zarn engine: %s on %s was answered twice", qPrintable(method),
               qPrintable(channel));
      return;
    }
    // Moved out so that the reply function, and what it holds, is released when this call ends and
    // not with the last MethodResult copy.
    MessageReply r = std::move(reply);
    if (r) r(bytes);
  }
};

void MethodResult::success(const MessageValue& value) const {
  QByteArray bytes;
  try {
    // A result that cannot be encoded becomes an error answer, so the caller still hears back.
    bytes = state_->codec->encodeSuccessEnvelope(value);
  } catch (const CodecError& e) {
    bytes = state_->codec->encodeErrorEnvelope(QStringLiteral("error"), e.message());
  }
  state_->answer(bytes);
}

void MethodResult::error(const QString& code, const std::optional<QString>& message,
                         const MessageValue& details) const {
  QByteArray bytes;
  try {
    bytes = state_->codec->encodeErrorEnvelope(code, message, details);
  } catch (const CodecError&) {
    // Details that cannot be encoded are left out rather than losing the error.
    bytes = state_->codec->encodeErrorEnvelope(code, message);
  }
  state_->answer(bytes);
}

void MethodResult::notImplemented() const {
  // Sends the empty reply explicitly and marks the call answered, so a later success() is ignored
  // with a warning.
  state_->answer(state_->codec->encodeNotImplemented());
}

bool MethodResult::answered() const {
  return state_->answered.load();
}

MethodChannel::MethodChannel(QString name, Messenger& messenger,
                             const MethodCodec& codec)
    : name_(std::move(name)), messenger_(&messenger), codec_(&codec) {}

QFuture<MessageValue> MethodChannel::invokeMethod(const QString& method,
                                                    const MessageValue& arguments) const {
  // Shared because std::function needs a copyable callable and QPromise can only be moved.
  auto promise = std::make_shared<QPromise<MessageValue>>();
  QFuture<MessageValue> future = promise->future();
  promise->start();
  // Used for failures before anything is sent. They are stored in the future instead of thrown, so
  // the caller gets back a future that has already finished.
  const auto fail = [promise](std::exception_ptr e) {
    promise->setException(e);
    promise->finish();
  };
  QByteArray message;
  try {
    message = codec_->encodeMethodCall({method, arguments});
  } catch (const CodecError&) {
    fail(std::current_exception());
    return future;
  }
  Messenger* messenger = messenger_.data();
  if (!messenger) {
    fail(std::make_exception_ptr(MethodNotImplementedError(name_, method)));
    return future;
  }
  // Copied into locals so that the reply function does not refer to this channel, which may be
  // gone when the reply comes.
  const MethodCodec* codec = codec_;
  const QString channel = name_;
  // No reply context is given, so this runs on the messenger's thread. If the messenger is
  // destroyed first, the function is dropped unrun, and destroying the unfinished promise cancels
  // the future.
  messenger->send(name_, message, [promise, codec, channel, method](const QByteArray& reply) {
    try {
      MethodResponse response = codec->decodeEnvelope(reply);
      switch (response.kind) {
        case MethodResponse::Kind::success:
          promise->addResult(std::move(response.value));
          break;
        case MethodResponse::Kind::error:
          promise->setException(std::make_exception_ptr(MethodCallError(
              response.errorCode, response.errorMessage, response.errorDetails)));
          break;
        case MethodResponse::Kind::notImplemented:
          promise->setException(
              std::make_exception_ptr(MethodNotImplementedError(channel, method)));
          break;
      }
    } catch (const CodecError&) {
      promise->setException(std::current_exception());
    }
    // Needed on each path above, since a result or exception alone does not finish the future.
    promise->finish();
  });
  return future;
}

void MethodChannel::invokeMethod(const QString& method, const MessageValue& arguments,
                                 MethodCallbacks callbacks, QObject* context) const {
  // Encoded before anything is sent and outside any try block, so a CodecError goes straight to
  // the caller.
  const QByteArray message = codec_->encodeMethodCall({method, arguments});
  auto onReply = [callbacks = std::move(callbacks), codec = codec_](const QByteArray& reply) {
    MethodResponse response;
    try {
      response = codec->decodeEnvelope(reply);
    } catch (const CodecError& e) {
      // Rewritten as an ordinary error response so that the switch below also handles replies that
      // cannot be decoded.
      response = MethodResponse::error(kBadReplyCode, e.message());
    }
    switch (response.kind) {
      case MethodResponse::Kind::success:
        if (callbacks.success) callbacks.success(response.value);
        break;
      case MethodResponse::Kind::error:
        if (callbacks.error) {
          callbacks.error(response.errorCode, response.errorMessage, response.errorDetails);
        }
        break;
      case MethodResponse::Kind::notImplemented:
        if (callbacks.notImplemented) callbacks.notImplemented();
        break;
    }
  };
  Messenger* messenger = messenger_.data();
  if (!messenger) {
    // No messenger: nobody can answer. Still answer later, never inside this call.
    if (context) {
      // The empty reply decodes as "not implemented", so that callback is the one called. Without
      // a context there is no object to queue on and nothing is called.
      QMetaObject::invokeMethod(context, [onReply]() { onReply({}); }, Qt::QueuedConnection);
    }
    return;
  }
  messenger->send(name_, message, std::move(onReply), context);
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler, QObject* context) const {
  Messenger* messenger = messenger_.data();
  if (!messenger) return;
  if (!handler) {
    messenger->setMessageHandler(name_, nullptr);
    return;
  }
  const MethodCodec* codec = codec_;
  const QString channel = name_;
  // The handler captures the codec pointer and the channel name, not this object, so it stays
  // installed and working after the MethodChannel is gone.
  messenger->setMessageHandler(
      name_,
      [handler = std::move(handler), codec, channel](const QByteArray& message,
                                                     MessageReply reply) {
        auto state = std::make_shared<MethodResult::State>();
        state->reply = std::move(reply);
        state->codec = codec;
        state->channel = channel;
        MethodResult result(state);
        MethodCall call;
        try {
          call = codec->decodeMethodCall(message);
        } catch (const CodecError& e) {
          // The handler is not called for a message that cannot be decoded; the caller gets the
          // decoding error instead.
          result.error(QStringLiteral("error"), e.message());
          return;
        }
        // Set before the handler runs, so that a warning about a second answer can name the
        // method.
        state->method = call.method;
        // Each catch checks answered() first. A handler that calls success() and then throws keeps
        // its success, and no second answer is attempted.
        try {
          handler(call, result);
        } catch (const MethodCallError& e) {
          if (!result.answered()) result.error(e.code(), e.errorMessage(), e.details());
        } catch (const MethodNotImplementedError&) {
          if (!result.answered()) result.notImplemented();
        } catch (const std::exception& e) {
          if (!result.answered()) result.error(QStringLiteral("error"), QString::fromUtf8(e.what()));
        } catch (...) {
          if (!result.answered()) result.error(QStringLiteral("error"));
        }
      },
      context);
}

}  // namespace zarn::engine
