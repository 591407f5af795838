#pragma once
// The standard failures for impossible requests. Messages are the user-facing or
// developer-facing texts given at the throw site.
#include <QString>
#include <stdexcept>

namespace zarn {

class ZarnError : public std::runtime_error {
public:
  explicit ZarnError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const noexcept { return message_; }

private:
  QString message_;
};

// An index or value outside its allowed range.
class RangeError : public ZarnError {
public:
  using ZarnError::ZarnError;
};

// An argument that is not acceptable for the call.
class ArgumentError : public ZarnError {
public:
  using ZarnError::ZarnError;
};

// A call made while the object is in a state that does not allow it.
class StateError : public ZarnError {
public:
  using ZarnError::ZarnError;
};

// Malformed text or bytes (for example a page range that cannot be parsed).
class FormatError : public ZarnError {
public:
  using ZarnError::ZarnError;
};

}  // namespace zarn
