/*
 * Turns the backend's announcements into app-wide state and ties the sign-in dialog to it.
 * AccountNotifier starts from the backend's current user and follows its change signal, so
 * signOut() does not touch the state itself but leaves that to the announcement. promptSignIn()
 * opens the dialog on the same backend and reports its outcome as a future. The other functions
 * serve a sign-in: the contact fields and their saving, the e-mail check and the sentence for a
 * failure code.
 */
#include "features/account/account_state.h"

#include "core/platform/clock.h"
#include "core/router/router.h"
#include "core/widgets/snack_bar.h"
#include "features/account/sign_in_dialog.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QLocale>
#include <QPromise>
#include <QRegularExpression>
#include <QWidget>

#include <memory>

namespace zarn {

AccountNotifier::AccountNotifier(AccountBackend& backend)
    : StateNotifier(backend.currentUser()), backend_(backend) {
  connect(&backend_, &AccountBackend::changes, this,
          [this](const std::optional<AccountUser>& user) { setState(user); });
  connect(&backend_, &AccountBackend::sessionNotRemembered, this, [this] {
    // anchor_ is a QPointer and reads as null once its widget is destroyed; the active window then
    // takes the notice, and with neither the notice is dropped.
    QWidget* where = anchor_ ? anchor_.data() : QApplication::activeWindow();
    if (where) showSnackBar(where, l10n().accountNotRemembered(), {QString(), {}, 8000});
  });
}

QFuture<void> AccountNotifier::signOut() { return backend_.signOut(); }

const Provider<AccountNotifier> accountProvider(
    QStringLiteral("accountProvider"), [](Scope& scope) {
      return std::make_shared<AccountNotifier>(scope.read(accountBackendProvider));
    });

QFuture<bool> promptSignIn(QWidget* context) {
  QWidget* anchor = context;
  if (!anchor) {
    Router& router = appRouter();
    if (router.hasRootNavigator()) anchor = router.rootNavigator();
  }
  // A hidden window could not show the dialog, so the answer is false at once.
  if (!anchor || !anchor->window()->isVisible()) return QtFuture::makeReadyFuture(false);
  AccountNotifier& account = read(accountProvider);
  account.setNoticeAnchor(anchor);
  auto* dialog = new AccountDialog(anchor, account.backend());
  // Shared with the finished handler, which keeps the promise alive after this function has
  // returned.
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QObject::connect(dialog, &ModalOverlay::finished, dialog, [promise](int result) {
    promise->addResult(result == ModalOverlay::Accepted);
    promise->finish();
  });
  dialog->open();
  return promise->future();
}

ContactFields signInContactFields(const AccountUser& user, bool isNew, bool marketing,
                                  const QString& language, const QDateTime& now) {
  const QString time = contactTime(now);
  // A missing value becomes an invalid QVariant, which saveContact() in account_backend.cpp skips,
  // so a stored name is not overwritten.
  const auto text = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
  ContactFields fields{{"email", text(user.email)},
                       {"name", text(user.displayName)},
                       {"lang", language},
                       {"source", QStringLiteral("web")},
                       {"lastLoginAt", time}};
  if (isNew) fields.append({"createdAt", time});
  if (marketing) {
    fields.append({"marketingOptIn", true});
    fields.append({"marketingOptInAt", time});
  }
  return fields;
}

QFuture<void> storeContact(AccountBackend& backend, const AccountUser& user, bool isNew,
                           bool marketing) {
  // Keeps the part before the underscore: "de_AT" gives "de".
  const QString language = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
  return backend.saveContact(
      user, signInContactFields(user, isNew, marketing, language, platform::clock().now()));
}

bool accountEmailOk(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
  const QString t = text.trimmed();
  return pattern.match(t).hasMatch();
}

QString accountFailureMessage(const QString& code) {
  const AppLocalizations& t = l10n();
  if (code == QLatin1String("wrong")) return t.accountWrongCredentials();
  if (code == QLatin1String("exists")) return t.accountEmailTaken();
  if (code == QLatin1String("weak")) return t.accountWeakPassword();
  if (code == QLatin1String("email")) return t.accountInvalidEmail();
  if (code == QLatin1String("network")) return t.accountNoConnection();
  return t.accountSignInFailed();
}

}  // namespace zarn
