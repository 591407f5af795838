#pragma once
// The app-wide account state: the signed-in user as the backend announces it, the sign-in
// dialog's entry point and the record of a sign-in in the user's contact record.
#include "core/state/notifier.h"
#include "core/state/scope.h"
#include "features/account/domain/account_backend.h"

#include <QDateTime>
#include <QFuture>
#include <QPointer>

#include <optional>

class QWidget;

namespace zarn {

class AccountNotifier : public StateNotifier<std::optional<AccountUser>> {
  Q_OBJECT
public:
  // Follows every change the backend announces; starts from its current user.
  explicit AccountNotifier(AccountBackend& backend);

  AccountBackend& backend() const { return backend_; }
  // Completes once the backend has signed out (the state follows through its changes).
  QFuture<void> signOut();

  // The window where the user last asked to sign in: notices about the session go there.
  void setNoticeAnchor(QWidget* anyWidgetInWindow) { anchor_ = anyWidgetInWindow; }

private:
  AccountBackend& backend_;
  QPointer<QWidget> anchor_;
};

extern const Provider<AccountNotifier> accountProvider;

// Shows the sign-in dialog over the window that holds `context` (the app router's pages
// when none is given); completes with true when it closed because a user is signed in,
// false when it was closed or could not be shown.
QFuture<bool> promptSignIn(QWidget* context = nullptr);

// The fields a sign-in writes to the contact record, in their order: "email", "name",
// "lang", "source", "lastLoginAt", then "createdAt" for a new account and
// "marketingOptIn" and "marketingOptInAt" with consent.
ContactFields signInContactFields(const AccountUser& user, bool isNew, bool marketing,
                                  const QString& language, const QDateTime& now);

// Records a sign-in in the user's contact record with the system's language; never fails.
QFuture<void> storeContact(AccountBackend& backend, const AccountUser& user, bool isNew,
                           bool marketing);

// The preference that keeps the sign-in dialog's marketing choice.
inline constexpr const char* kAccountMarketingKey = "account_marketing_v1";

// Whether the e-mail field's text, trimmed, looks like an address.
bool accountEmailOk(const QString& text);

// The sentence for an account failure code.
QString accountFailureMessage(const QString& code);

}  // namespace zarn
