#pragma once
// Failures raised by the engine's codecs and channels.
#include <QString>

#include <optional>
#include <stdexcept>

#include "engine/message_value.h"

namespace zarn::engine {

class EngineError : public std::runtime_error {
public:
  explicit EngineError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const noexcept { return message_; }

private:
  QString message_;
};

// Bytes that are not a well-formed message, or a value that cannot be encoded.
class CodecError : public EngineError {
public:
  using EngineError::EngineError;
};

// The other side answered a method call with an error envelope. A method call handler may
// also throw it to answer with exactly this error.
class MethodCallError : public EngineError {
public:
  MethodCallError(QString code, std::optional<QString> errorMessage = std::nullopt,
                  MessageValue details = {})
      : EngineError(errorMessage ? code + QStringLiteral(": ") + *errorMessage : code),
        code_(std::move(code)),
        errorMessage_(std::move(errorMessage)),
        details_(std::move(details)) {}

  const QString& code() const noexcept { return code_; }
  const std::optional<QString>& errorMessage() const noexcept { return errorMessage_; }
  const MessageValue& details() const noexcept { return details_; }

private:
  QString code_;
  std::optional<QString> errorMessage_;
  MessageValue details_;
};

// The other side has no handler for the channel, or its handler does not know the method.
// A method call handler may also throw it to answer "not implemented".
class MethodNotImplementedError : public EngineError {
public:
  MethodNotImplementedError(const QString& channel, const QString& method)
      : EngineError(QStringLiteral("No implementation found for method %1 on channel %2")
                        .arg(method, channel)),
        channel_(channel),
        method_(method) {}

  const QString& channel() const noexcept { return channel_; }
  const QString& method() const noexcept { return method_; }

private:
  QString channel_;
  QString method_;
};

}  // namespace zarn::engine
