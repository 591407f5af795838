#pragma once
// The deployment settings of the account services: the identity project's six identifiers
// and the three service addresses. The program holds none of the project's values; they
// are given at start by the environment or by a settings file.
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

namespace zarn {

struct AccountSettings {
  // The identity project's settings, under the keys "apiKey", "authDomain", "projectId",
  // "storageBucket", "messagingSenderId" and "appId".
  QJsonObject project;
  QString identityBase = QStringLiteral("https://identitytoolkit.googleapis.com");
  QString tokenBase = QStringLiteral("https://securetoken.googleapis.com");
  QString storeBase = QStringLiteral("https://firestore.googleapis.com");
  // The web site whose "/terms.html" and "/privacy.html" the account dialogs open; when
  // not given, the project's auth domain over HTTPS.
  QString siteBase;
  // How long the browser sign-in waits for the page's answer.
  int browserSignInTimeoutMs = 180000;

  QString apiKey() const { return project.value(QStringLiteral("apiKey")).toString(); }
  QString projectId() const { return project.value(QStringLiteral("projectId")).toString(); }
  // True when the key and the project are both given.
  bool configured() const { return !apiKey().isEmpty() && !projectId().isEmpty(); }
  // The address of a page of the web site ("/terms.html"), or an empty address when no
  // site is known.
  QUrl sitePage(const QString& path) const;
};

// Reads the settings: first the JSON file named by ZARN_ACCOUNT_SETTINGS (an object with
// the six project keys and, optionally, "identityBase", "tokenBase", "storeBase" and
// "siteBase"), then the variables ZARN_ACCOUNT_API_KEY, ZARN_ACCOUNT_AUTH_DOMAIN,
// ZARN_ACCOUNT_PROJECT_ID, ZARN_ACCOUNT_STORAGE_BUCKET, ZARN_ACCOUNT_MESSAGING_SENDER_ID,
// ZARN_ACCOUNT_APP_ID, ZARN_ACCOUNT_IDENTITY_BASE, ZARN_ACCOUNT_TOKEN_BASE,
// ZARN_ACCOUNT_STORE_BASE and ZARN_ACCOUNT_SITE_BASE, each of which overrides the file.
// An unreadable file is ignored.
AccountSettings readAccountSettings(
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

}  // namespace zarn
