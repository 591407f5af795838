// GLib names a struct member "signals", which Qt defines as a keyword: include it first.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "core/platform/credential_store.h"

#include <QtConcurrent>

namespace zarn::platform {

namespace {

CredentialStore*& installed() {
  static CredentialStore* store = nullptr;
  return store;
}

// The two attributes are the ones each lookup, store and clear below passes, and the entry with a
// null name ends the list.
const SecretSchema* schema() {
  static const SecretSchema s = {
      "org.zarn.Credential",
      SECRET_SCHEMA_NONE,
      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// Throws the store's failure; the message carries the service's text, never the secret.
void check(GError* error) {
  if (!error) return;
  // The text is copied before g_error_free releases the message, and the throw comes last so that
  // the GError is not leaked.
  const QString text = QString::fromUtf8(error->message);
  g_error_free(error);
  throw CredentialStoreError(text);
}

}  // namespace

CredentialStore& credentialStore() {
  static SecretServiceCredentialStore desktop;
  return installed() ? *installed() : desktop;
}

void setCredentialStore(CredentialStore* store) { installed() = store; }

QFuture<std::optional<QString>> SecretServiceCredentialStore::read(const QString& name) {
  // The name is captured by value because the worker may run after this method has returned. An
  // exception from check travels in the future and is rethrown where the result is taken.
  return QtConcurrent::run([name]() -> std::optional<QString> {
    GError* error = nullptr;
    // The UTF-8 bytes need a named variable: constData points into them for the whole call.
    const QByteArray n = name.toUtf8();
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "application", "zarn",
                                                "name", n.constData(), nullptr);
    // A null secret comes back both on failure and when nothing matched, so the error has to be
    // checked first.
    check(error);
    if (!secret) return std::nullopt;
    QString out = QString::fromUtf8(secret);
    // Freed with libsecret's own function, after the text has been copied out.
    secret_password_free(secret);
    return out;
  });
}

QFuture<void> SecretServiceCredentialStore::write(const QString& name, const QString& secret) {
  return QtConcurrent::run([name, secret]() {
    GError* error = nullptr;
    const QByteArray n = name.toUtf8();
    const QByteArray s = secret.toUtf8();
    // The label is only for display, for example "Zarn: mail" for the name "mail"; lookups go by
    // the attributes.
    const QByteArray label = QByteArrayLiteral("Zarn: ") + n;
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), s.constData(),
                               nullptr, &error, "application", "zarn", "name", n.constData(),
                               nullptr);
    check(error);
  });
}

QFuture<void> SecretServiceCredentialStore::remove(const QString& name) {
  return QtConcurrent::run([name]() {
    GError* error = nullptr;
    const QByteArray n = name.toUtf8();
    secret_password_clear_sync(schema(), nullptr, &error, "application", "zarn", "name",
                               n.constData(), nullptr);
    // Clearing a name that has no item sets no error, so it completes normally.
    check(error);
  });
}

}  // namespace zarn::platform
