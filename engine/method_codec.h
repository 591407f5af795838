#pragma once
// The method encoding over the standard message encoding:
//   a call     = the method name (a string value) followed by the arguments (any value);
//   a success  = byte 0 followed by the result value;
//   an error   = byte 1 followed by the code (string), the message (string or null) and the
//                details (any value);
//   "not implemented" = an empty reply.
#include <QByteArray>
#include <QString>

#include <optional>

#include "engine/message_value.h"

namespace zarn::engine {

struct MethodCall {
  QString method;
  MessageValue arguments;

  friend bool operator==(const MethodCall&, const MethodCall&) = default;
};

// One decoded answer to a method call.
struct MethodResponse {
  enum class Kind { success, error, notImplemented };

  Kind kind = Kind::notImplemented;
  MessageValue value;                 // the result, for a success
  QString errorCode;                    // for an error
  std::optional<QString> errorMessage;  // for an error; may be absent
  MessageValue errorDetails;          // for an error

  static MethodResponse success(MessageValue value);
  static MethodResponse error(QString code, std::optional<QString> message = std::nullopt,
                              MessageValue details = {});
  static MethodResponse notImplemented();

  friend bool operator==(const MethodResponse&, const MethodResponse&) = default;
};

class MethodCodec {
public:
  static const MethodCodec& instance();

  QByteArray encodeMethodCall(const MethodCall& call) const;
  // Throws CodecError unless the bytes are a string followed by exactly one value.
  MethodCall decodeMethodCall(const QByteArray& message) const;

  QByteArray encodeSuccessEnvelope(const MessageValue& result = {}) const;
  QByteArray encodeErrorEnvelope(const QString& code,
                                 const std::optional<QString>& message = std::nullopt,
                                 const MessageValue& details = {}) const;
  QByteArray encodeNotImplemented() const { return {}; }

  // An empty reply is "not implemented"; anything else must be a whole envelope, or
  // CodecError is thrown.
  MethodResponse decodeEnvelope(const QByteArray& reply) const;
};

}  // namespace zarn::engine
