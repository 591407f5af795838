#pragma once
// The account backend: a client of the identity service and of the document store that
// holds one contact record per user. It keeps the signed-in user and its tokens in memory
// and the session across restarts (the identity in the preferences, the refresh token in
// the credential store). It shows nothing: it gives results or fails with AccountException.
#include "core/platform/credential_store.h"
#include "core/platform/preferences.h"
#include "core/state/scope.h"
#include "features/account/domain/account_http.h"
#include "features/account/domain/account_models.h"
#include "features/account/domain/account_settings.h"

#include <QDateTime>
#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

namespace zarn {

// A contact record's values in key order; an invalid QVariant is "nothing".
using ContactFields = QList<QPair<QString, QVariant>>;

class AccountBackend : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~AccountBackend() override = default;

  virtual std::optional<AccountUser> currentUser() const = 0;
  virtual QFuture<AccountUser> signIn(const QString& email, const QString& password) = 0;
  virtual QFuture<AccountUser> signUp(const QString& email, const QString& password,
                                      const QString& name) = 0;
  // Signs in through the default browser (the loopback sign-in bridge).
  virtual QFuture<AccountUser> signInWithGoogle() = 0;
  // Makes the session from the tokens the browser sign-in handed back ("localId",
  // "idToken", "refreshToken", "email", "displayName", "photoUrl"); their stated lifetime
  // is taken as 3000 seconds.
  virtual QFuture<AccountUser> adoptBrowserSignIn(const QJsonObject& tokens) = 0;
  virtual QFuture<void> resetPassword(const QString& email) = 0;
  virtual QFuture<void> signOut() = 0;
  virtual QFuture<void> deleteAccount(const AccountUser& user) = 0;
  // Never fails.
  virtual QFuture<void> saveContact(const AccountUser& user, const ContactFields& fields) = 0;
  // Never fails; nothing when there is no record or it cannot be read.
  virtual QFuture<std::optional<ContactFields>> loadContact(const AccountUser& user) = 0;
  // The address of a page of the product's web site ("/terms.html"); empty when the
  // deployment names no site.
  virtual QUrl sitePage(const QString& path) const {
    Q_UNUSED(path);
    return QUrl();
  }

signals:
  // Each later change of the current user, delivered in a later turn of the event loop.
  void changes(const std::optional<AccountUser>& user);
  // The session could not be kept in the credential store: it lasts for this run only.
  // Emitted at most once per run.
  void sessionNotRemembered();
};

// The preference key of the stored identity, and the credential item of the refresh token.
inline constexpr const char* kAccountSessionKey = "account_session_v1";
inline constexpr const char* kAccountRefreshItem = "account_session_refresh";

// Maps a service's error message to an account failure code (substring tests in order).
QString accountErrorCode(const QString& message);

// The lifetime in seconds stated by a token answer's "expiresIn" / "expires_in" value:
// its integer text form, 3600 when missing or not a whole number.
qint64 tokenLifetime(const QJsonValue& value);

// The contact record's time text: UTC, ISO 8601 with three fraction digits and "Z"
// (2024-05-01T09:30:12.345Z).
QString contactTime(const QDateTime& when);

// A contact value in the store's typed form ("booleanValue", "integerValue", "stringValue").
QJsonObject contactTypedValue(const QVariant& value);

// The backend over the REST services.
std::unique_ptr<AccountBackend> createAccountBackend(const AccountSettings& settings,
                                                     platform::PreferencesStore& preferences,
                                                     platform::CredentialStore& credentials,
                                                     std::shared_ptr<AccountHttp> http);

// The single backend of the run, made on first read from the deployment settings, the
// app's preferences and the credential store in force.
extern const Provider<AccountBackend> accountBackendProvider;
inline AccountBackend& accountBackend() { return read(accountBackendProvider); }

}  // namespace zarn
