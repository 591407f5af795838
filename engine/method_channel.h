#pragma once
// Method calls over a named channel of a messenger, in the standard method encoding.
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "engine/messenger.h"
#include "engine/message_value.h"
#include "engine/method_codec.h"

namespace zarn::engine {

// The answer a method call handler gives, exactly once: success, error or not implemented.
// Copies share one answer; the first one given counts and later ones are ignored. When the
// last copy goes away unanswered, the caller is told "not implemented".
class MethodResult {
public:
  void success(const MessageValue& value = {}) const;
  void error(const QString& code, const std::optional<QString>& message = std::nullopt,
             const MessageValue& details = {}) const;
  void notImplemented() const;
  bool answered() const;

private:
  friend class MethodChannel;
  struct State;
  explicit MethodResult(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// Handles one incoming call. A handler that throws answers with an error: a thrown
// MethodCallError gives its own code, message and details, a MethodNotImplementedError gives
// "not implemented", anything else the code "error" and the exception's text.
using MethodCallHandler = std::function<void(const MethodCall& call, const MethodResult& result)>;

// Receives the answer to an outgoing call; any member may be empty.
struct MethodCallbacks {
  std::function<void(const MessageValue& result)> success;
  std::function<void(const QString& code, const std::optional<QString>& message,
                     const MessageValue& details)>
      error;
  std::function<void()> notImplemented;
};

class MethodChannel {
public:
  // The error code given to callbacks when the reply is not a well-formed envelope.
  static inline const QString kBadReplyCode = QStringLiteral("bad_reply");

  MethodChannel(QString name, Messenger& messenger,
                const MethodCodec& codec = MethodCodec::instance());

  const QString& name() const { return name_; }

  // Completes with the result of a success; fails with MethodCallError for an error,
  // MethodNotImplementedError for "not implemented" (also when the messenger is gone) and
  // CodecError when the arguments cannot be encoded or the reply cannot be decoded.
  QFuture<MessageValue> invokeMethod(const QString& method,
                                       const MessageValue& arguments = {}) const;

  // Calls back on context's thread (the messenger's when none is given); nothing is called
  // when context is gone by then. A reply that cannot be decoded reaches the error callback
  // with kBadReplyCode. Throws CodecError when the arguments cannot be encoded.
  void invokeMethod(const QString& method, const MessageValue& arguments,
                    MethodCallbacks callbacks, QObject* context = nullptr) const;

  // Installs the handler of calls arriving on this channel (replacing any earlier one); an
  // empty handler removes it. See Messenger::setMessageHandler for context.
  void setMethodCallHandler(MethodCallHandler handler, QObject* context = nullptr) const;

private:
  QString name_;
  QPointer<Messenger> messenger_;
  const MethodCodec* codec_;
};

}  // namespace zarn::engine
