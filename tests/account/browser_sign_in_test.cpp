/*
 * Runs a browser sign-in against its real loopback server, with a fake browser that only records
 * the address it was asked to open. BridgeRun starts the sign-in and takes the port and state from
 * that address; the tests then send raw HTTP to the port as the page would and watch the returned
 * future. Wrong requests must leave the future pending, while an accepted answer, a timeout or a
 * browser failure settles it and closes the port. The last test needs no server and checks the
 * generated page text directly.
 */
#include <gtest/gtest.h>

#include "core/platform/browser_fake.h"
#include "features/account/domain/account_models.h"
#include "features/account/domain/browser_sign_in.h"
#include "loopback_server.h"
#include "raw_http.h"

#include <QJsonDocument>
#include <QNetworkInterface>
#include <QUrlQuery>

namespace zarn {
namespace {

using test::finishes;
using test::getRequest;
using test::postRequest;
using test::RawAnswer;
using test::rawExchange;

// An empty string means success, so comparing with "" asserts that tokens arrived. The wait has no
// limit of its own, so callers check finishes() first. Exceptions other than AccountException pass
// through and fail the test.
QString failureOf(QFuture<QJsonObject> f) {
  try {
    f.waitForFinished();
    (void)f.result();
    return QString();
  } catch (const AccountException& e) {
    return e.code();
  }
}

RawAnswer exchange(quint16 port, const QByteArray& request,
                   const QHostAddress& host = QHostAddress::LocalHost) {
  auto f = rawExchange(host, port, request);
  // ASSERT_TRUE would not compile here, because it returns without a value and this function must
  // return one.
  EXPECT_TRUE(finishes(f));
  return f.result();
}

QByteArray doneBody(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

bool ipv6LoopbackAvailable() {
  // Port 0 lets the system pick a free port, and the probe gives it up on return. Machines without
  // ::1 skip the IPv6 checks instead of failing them.
  QTcpServer probe;
  return probe.listen(QHostAddress::LocalHostIPv6, 0);
}

// The browser opens nothing: the test plays the page's part against the address it got.
struct BridgeRun {
  // No option names the browser: a FakeBrowser that exists when runBrowserSignIn is called
  // receives the open request. As a member it is built before the constructor body starts the
  // sign-in.
  platform::FakeBrowser browser;
  QFuture<QJsonObject> result;
  quint16 port = 0;
  QByteArray state;

  explicit BridgeRun(int timeoutMs = 20000, const QString& language = "es") {
    BrowserSignInOptions o;
    o.project = {{"apiKey", "k"}, {"projectId", "p"}};
    o.language = language;
    o.timeoutMs = timeoutMs;
    result = runBrowserSignIn(o);
    // The address is read straight after the call, so the browser must be opened before
    // runBrowserSignIn returns. If nothing was opened, port stays 0 and state empty.
    if (!browser.opened.isEmpty()) {
      const QUrl url = browser.opened.first();
      port = quint16(url.port());
      state = QUrlQuery(url).queryItemValue("state", QUrl::FullyEncoded).toLatin1();
    }
  }
  // The parentheses make a QByteArray first; without them this would add two char pointers, which
  // does not compile.
  QByteArray at(const char* path, const QByteArray& s) const { return path + ("?state=" + s); }
};

TEST(BrowserSignIn, OpensLocalhostWithStateAndServesThePageOnlyForThatState) {
  BridgeRun run;
  ASSERT_EQ(run.browser.opened.size(), 1);
  const QUrl url = run.browser.opened.first();
  EXPECT_EQ(url.scheme(), "http");
  EXPECT_EQ(url.host(), "localhost");
  EXPECT_EQ(url.path(), "/login");
  EXPECT_EQ(run.state.size(), 24);
  // 18 bytes are six groups of three, each giving four base64 characters: 24 in all, with no
  // padding to escape in a URL.
  EXPECT_EQ(QByteArray::fromBase64(run.state, QByteArray::Base64UrlEncoding).size(), 18);

  const RawAnswer page = exchange(run.port, getRequest(run.at("/login", run.state)));
  EXPECT_EQ(page.status, 200);
  EXPECT_TRUE(page.headers.contains("Content-Type: text/html; charset=utf-8"));
  EXPECT_TRUE(page.body.contains("<html lang=\"es\">"));
  EXPECT_TRUE(page.body.contains("\"" + run.state + "\""));
  EXPECT_TRUE(page.body.contains(QString("Continuar con Google").toUtf8()));

  // Every request must carry the sign-in's state, also the answer's.
  const struct {
    // A wrong path or query state gives 404; the right state with a body that is not a JSON object
    // gives 400. The "/done?state=wrong" case carries the correct state in its body, which shows
    // that the query is checked separately.
    QByteArray request;
    int status;
  } refused[] = {
      {getRequest("/login"), 404},
      {getRequest("/login?state=AAAAAAAAAAAAAAAAAAAAAAAA"), 404},
      {getRequest(run.at("/other", run.state)), 404},
      {postRequest("/done?state=wrong", doneBody({{"state", QString(run.state)}, {"idToken", "i"},
                                                   {"refreshToken", "r"}})), 404},
      {postRequest(run.at("/done", run.state), "not json"), 400},
      {postRequest(run.at("/done", run.state), "\xff\xfe"), 400},
      {postRequest(run.at("/done", run.state), "[1]"), 400},
  };
  for (const auto& c : refused) EXPECT_EQ(exchange(run.port, c.request).status, c.status) << c.request.constData();

  // An answer whose own state is wrong is acknowledged and ignored.
  const RawAnswer wrong = exchange(run.port, postRequest(run.at("/done", run.state),
                                                         doneBody({{"state", "x"}, {"idToken", "i"}, {"refreshToken", "r"}})));
  EXPECT_EQ(wrong.status, 200);
  EXPECT_EQ(wrong.body, "ok");
  // This covers the refused requests above as well: had one of them settled the sign-in, the good
  // answer below would find the server closed.
  EXPECT_FALSE(run.result.isFinished());

  if (ipv6LoopbackAvailable()) {
    // "localhost" may be ::1: the same port answers there.
    EXPECT_EQ(exchange(run.port, getRequest(run.at("/login", run.state)), QHostAddress::LocalHostIPv6).status, 200);
  }

  const RawAnswer good = exchange(run.port, postRequest(run.at("/done", run.state),
                                                        doneBody({{"state", QString(run.state)}, {"idToken", "id-b"},
                                                                  {"refreshToken", "re-b"}})));
  EXPECT_EQ(good.body, "ok");
  ASSERT_TRUE(finishes(run.result));
  EXPECT_EQ(run.result.result().value("idToken").toString(), "id-b");
  EXPECT_EQ(run.result.result().value("refreshToken").toString(), "re-b");

  // Closed after one use: the port takes no further connection.
  EXPECT_FALSE(exchange(run.port, getRequest(run.at("/login", run.state))).connected);
  if (ipv6LoopbackAvailable())
    EXPECT_FALSE(exchange(run.port, getRequest(run.at("/login", run.state)), QHostAddress::LocalHostIPv6).connected);
}

TEST(BrowserSignIn, RefusesOversizedBodiesAndGoesOnWaiting) {
  BridgeRun run;
  const QByteArray big(1024 * 1024, 'a');
  const RawAnswer huge = exchange(run.port, postRequest(run.at("/done", run.state), big));
  EXPECT_EQ(huge.status, 413);
  // A header block that never ends is cut at the limit too.
  const RawAnswer endless = exchange(run.port, "GET /login?state=" + run.state + " HTTP/1.1\r\nX: " + big);
  EXPECT_EQ(endless.status, 413);
  EXPECT_FALSE(run.result.isFinished());

  // A body at the limit is still read.
  QJsonObject o{{"state", QString(run.state)}, {"idToken", "i"}, {"refreshToken", "r"}};
  QByteArray body = doneBody(o);
  const QByteArray head = postRequest(run.at("/done", run.state), {});
  // Head and body are counted together. Of the 16 bytes held back, 9 go to the added `,"pad":""`,
  // leaving 7 for a head that grows with a longer Content-Length.
  o.insert("pad", QString(kBrowserSignInBodyLimit - body.size() - head.size() - 16, 'p'));
  body = doneBody(o);
  EXPECT_EQ(exchange(run.port, postRequest(run.at("/done", run.state), body)).status, 200);
  ASSERT_TRUE(finishes(run.result));
  EXPECT_EQ(failureOf(run.result), "");
}

TEST(BrowserSignIn, AnswersWithoutTokensGiveCancelledOrGeneric) {
  const struct {
    // Each answer gets the right state before it is sent, so it is accepted with 200 and only the
    // future reports the failure. One token without the other counts as no sign-in.
    QJsonObject answer;
    const char* code;
  } cases[] = {
      {{{"error", "auth/popup-closed-by-user"}}, "cancelled"},
      {{{"error", "auth/internal-error"}}, "generic"},
      {{{"idToken", "only-one"}}, "generic"},
      {{}, "generic"},
  };
  for (const auto& c : cases) {
    // Each case needs its own run, since the first accepted answer ends the sign-in and closes the
    // port.
    BridgeRun run;
    QJsonObject a = c.answer;
    a.insert("state", QString(run.state));
    EXPECT_EQ(exchange(run.port, postRequest(run.at("/done", run.state), doneBody(a))).status, 200);
    ASSERT_TRUE(finishes(run.result));
    EXPECT_EQ(failureOf(run.result), c.code) << doneBody(c.answer).constData();
    EXPECT_FALSE(exchange(run.port, getRequest(run.at("/login", run.state))).connected);
  }
}

TEST(BrowserSignIn, NoAnswerInTimeOrNoBrowserGivesGenericAndClosesTheServer) {
  BridgeRun late(300);
  ASSERT_TRUE(finishes(late.result));
  EXPECT_EQ(failureOf(late.result), "generic");
  EXPECT_FALSE(exchange(late.port, getRequest(late.at("/login", late.state))).connected);

  platform::FakeBrowser broken;
  // The address is recorded even when opening fails, so the port can still be read below to show
  // that it was closed.
  broken.fail = true;
  BrowserSignInOptions o;
  auto f = runBrowserSignIn(o);
  ASSERT_TRUE(finishes(f));
  EXPECT_EQ(failureOf(f), "generic");
  ASSERT_EQ(broken.opened.size(), 1);
  // The missing state does not matter here, as only the refused connection is checked.
  EXPECT_FALSE(exchange(quint16(broken.opened.first().port()), getRequest("/login")).connected);
}

TEST(BrowserSignInPage, LanguageProviderAndEmbeddedValues) {
  EXPECT_EQ(browserSignInLanguage("en_GB"), "en");
  EXPECT_EQ(browserSignInLanguage("es_ES"), "es");
  // A language other than English falls back to Spanish, as does the plain "C" locale.
  EXPECT_EQ(browserSignInLanguage("de_DE"), "es");
  EXPECT_EQ(browserSignInLanguage("C"), "es");

  // An HTML parser ends a script at the first closing tag, even inside a quoted JavaScript string,
  // so quoting the value alone would not be enough.
  const QJsonObject project{{"apiKey", "k</script><script>alert(1)</script>"}, {"projectId", "p"}};
  const QString en = browserSignInPage("google", "S_t-a", "en", project);
  EXPECT_TRUE(en.contains("<html lang=\"en\">"));
  EXPECT_TRUE(en.contains("<title>Zarn</title>"));
  EXPECT_TRUE(en.contains("Sign in to Zarn"));
  EXPECT_TRUE(en.contains("const state = \"S_t-a\";"));
  EXPECT_TRUE(en.contains("firebasejs/10.12.2/firebase-app-compat.js"));
  EXPECT_TRUE(en.contains("firebasejs/10.12.2/firebase-auth-compat.js"));
  EXPECT_TRUE(en.contains("GoogleAuthProvider"));
  EXPECT_FALSE(en.contains("alert(1)</script>")) << "settings must not end the script element";
  EXPECT_TRUE(browserSignInPage("apple", "s", "es", {}).contains("'apple.com'"));
  EXPECT_TRUE(browserSignInPage("microsoft", "s", "es", {}).contains("'microsoft.com'"));
  EXPECT_TRUE(browserSignInPage("microsoft", "s", "es", {}).contains("Inicia sesión en Zarn"));
  EXPECT_NE(makeBrowserSignInState(), makeBrowserSignInState());
}

}  // namespace
}  // namespace zarn
