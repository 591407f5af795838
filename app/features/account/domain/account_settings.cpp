/*
 * Builds the account settings in layers: built-in defaults, then the optional JSON file, then
 * environment variables, so the last non-empty source wins. The service addresses are trimmed only
 * after all layers are in, and page addresses are later made by plain joining.
 */
#include "features/account/domain/account_settings.h"

#include <QFile>
#include <QJsonDocument>

namespace zarn {

namespace {

struct Entry {
  const char* variable;
  const char* key;
};

constexpr Entry kProject[] = {
    {"ZARN_ACCOUNT_API_KEY", "apiKey"},
    {"ZARN_ACCOUNT_AUTH_DOMAIN", "authDomain"},
    {"ZARN_ACCOUNT_PROJECT_ID", "projectId"},
    {"ZARN_ACCOUNT_STORAGE_BUCKET", "storageBucket"},
    {"ZARN_ACCOUNT_MESSAGING_SENDER_ID", "messagingSenderId"},
    {"ZARN_ACCOUNT_APP_ID", "appId"},
};

}  // namespace

AccountSettings readAccountSettings(const QProcessEnvironment& env) {
  AccountSettings s;
  // Puts in all the project keys, so one given nowhere reads as an empty string.
  for (const Entry& e : kProject) s.project.insert(QLatin1String(e.key), QString());
  // The three arrays run in parallel: index i means the same address in each, and the loops' bound
  // of 4 must match their length.
  QString* const bases[] = {&s.identityBase, &s.tokenBase, &s.storeBase, &s.siteBase};
  const char* const baseKeys[] = {"identityBase", "tokenBase", "storeBase", "siteBase"};
  const char* const baseVars[] = {"ZARN_ACCOUNT_IDENTITY_BASE", "ZARN_ACCOUNT_TOKEN_BASE",
                                  "ZARN_ACCOUNT_STORE_BASE", "ZARN_ACCOUNT_SITE_BASE"};

  const QString path = env.value(QStringLiteral("ZARN_ACCOUNT_SETTINGS"));
  if (!path.isEmpty()) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
      // Malformed JSON gives an empty object, which leaves the defaults in place.
      const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
      for (const Entry& e : kProject) {
        const QJsonValue v = o.value(QLatin1String(e.key));
        if (v.isString()) s.project.insert(QLatin1String(e.key), v.toString());
      }
      for (int i = 0; i < 4; ++i) {
        const QJsonValue v = o.value(QLatin1String(baseKeys[i]));
        if (v.isString() && !v.toString().isEmpty()) *bases[i] = v.toString();
      }
    }
  }
  for (const Entry& e : kProject) {
    const QString v = env.value(QLatin1String(e.variable));
    // An empty variable counts as not set, so it cannot clear a value from the file.
    if (!v.isEmpty()) s.project.insert(QLatin1String(e.key), v);
  }
  for (int i = 0; i < 4; ++i) {
    const QString v = env.value(QLatin1String(baseVars[i]));
    if (!v.isEmpty()) *bases[i] = v;
  }
  // Paths such as "/terms.html" bring their own slash; a trailing one here would double it.
  for (QString* b : bases) {
    while (b->endsWith(QLatin1Char('/'))) b->chop(1);
  }
  return s;
}

QUrl AccountSettings::sitePage(const QString& path) const {
  QString base = siteBase;
  const QString domain = project.value(QStringLiteral("authDomain")).toString();
  // The auth domain serves only when no site address was given; with neither, the result is an
  // empty QUrl.
  if (base.isEmpty() && !domain.isEmpty()) base = QStringLiteral("https://") + domain;
  if (base.isEmpty()) return QUrl();
  return QUrl(base + path);
}

}  // namespace zarn
