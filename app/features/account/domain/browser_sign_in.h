#pragma once
// The browser sign-in bridge: a one-shot HTTP server on the loopback interface that serves
// the sign-in page to the default browser and takes back the tokens the page posts.
//
//   GET  /login?state=<state>   the sign-in page
//   POST /done?state=<state>    the page's answer, a JSON object with the same "state"
//
// Every request must carry the sign-in's state value in its query, else it is answered
// 404. Requests are read up to kBrowserSignInBodyLimit bytes; larger ones are refused with
// 413. The server listens on 127.0.0.1 and ::1 (the browser is sent to "localhost") and
// stops listening as soon as one answer was taken.
#include <QFuture>
#include <QJsonObject>
#include <QString>

namespace zarn {

inline constexpr qsizetype kBrowserSignInBodyLimit = 64 * 1024;

struct BrowserSignInOptions {
  QString provider = QStringLiteral("google");  // "google", "apple" or "microsoft"
  QJsonObject project;                          // the identity project's six settings
  QString language = QStringLiteral("en");      // the page's language, "en" or "es"
  int timeoutMs = 180000;                       // how long the browser has to answer
};

// Runs one sign-in: opens the browser on the page and completes with the page's answer,
// which holds "idToken" and "refreshToken". Fails with AccountException "generic" when the
// browser does not open, when no answer comes in time or when the answer has no tokens,
// and "cancelled" when its error says the sign-in window was closed.
QFuture<QJsonObject> runBrowserSignIn(const BrowserSignInOptions& options);

// The page's language for the system's language code: "en" for English, else "es".
QString browserSignInLanguage(const QString& systemLanguage);

// The sign-in page, in English unless language is "es".
QString browserSignInPage(const QString& provider, const QString& state, const QString& language,
                          const QJsonObject& project);

// A fresh state value: 18 random bytes in base64url without padding (24 characters).
QString makeBrowserSignInState();

}  // namespace zarn
