#pragma once
// The account's values: the signed-in user and the account failure with its code.
#include <QString>

#include <optional>
#include <stdexcept>

namespace zarn {

// A user of the identity service. Immutable value.
struct AccountUser {
  QString uid;                         // the service's user identifier
  std::optional<QString> email;
  std::optional<QString> displayName;
  std::optional<QString> photoUrl;

  bool operator==(const AccountUser&) const = default;
};

// An account failure. code is one of "network", "exists", "weak", "email", "wrong",
// "recent", "generic" and "cancelled"; the dialogs turn it into a sentence.
class AccountException : public std::runtime_error {
public:
  explicit AccountException(const QString& code)
      : std::runtime_error(code.toStdString()), code_(code) {}
  const QString& code() const noexcept { return code_; }

private:
  QString code_;
};

}  // namespace zarn
