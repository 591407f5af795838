/*
 * Runs the account backend against a loopback HTTP server and in-memory stores, then checks what
 * it sent, stored and reported. The fixture's route() picks a canned answer by request path, and
 * tests change that by setting contactAnswer or by replacing server.handler. Calls return futures,
 * so each test waits with finishes() before it reads a result, and uses until() for effects that
 * arrive in a later turn of the event loop. The stores belong to the fixture and outlive each
 * backend made from it, so a second make() behaves like a restart of the app. Token age is
 * controlled by moving the fake clock.
 */
#include <gtest/gtest.h>

#include "core/platform/browser_fake.h"
#include "core/platform/clock_fake.h"
#include "core/platform/credential_store_fake.h"
#include "core/platform/preferences_memory.h"
#include "features/account/domain/account_backend.h"
#include "loopback_server.h"
#include "raw_http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>

namespace zarn {
namespace {

using test::CannedAnswer;
using test::finishes;
using test::LoopbackServer;
using test::SeenRequest;

constexpr char kKey[] = "test-key_0123456789abcdefghijklmnopqrstu";

// Malformed JSON gives an empty object, so a bad body shows up as a failed comparison in the test.
QJsonObject json(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }
QByteArray text(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// The refresh token contains '/', '+' and '&' on purpose: it arrives changed if it is put into a
// form body without encoding. The lifetime is a string here, as the backend has to accept that
// form.
QJsonObject signInAnswer(const QString& uid = "u1") {
  return {{"localId", uid}, {"email", "ana@example.org"}, {"idToken", "id-1"},
          {"refreshToken", "re/fresh+1&x"}, {"expiresIn", "3600"}};
}

// Failure code of a finished future (or "" when it succeeded, "format" for FormatError).
template <class T>
QString failureOf(QFuture<T> f) {
  // Waiting rethrows an exception stored in the future, which is how the code is obtained.
  // Exceptions of other types are not caught here and fail the test.
  try {
    f.waitForFinished();
    // A void future has no result to read, so this is compiled only for the other types.
    if constexpr (!std::is_void_v<T>) (void)f.result();
    return QString();
  } catch (const AccountException& e) {
    return e.code();
  } catch (const FormatError&) {
    return QStringLiteral("format");
  }
}

class AccountBackendTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The handler reads the fixture's members at each request, so lookupName and contactAnswer can
    // be changed after the backend has been made.
    server.handler = [this](const SeenRequest& r) { return route(r); };
  }

  AccountSettings settings() const {
    AccountSettings s;
    s.project = {{"apiKey", kKey}, {"projectId", "zarn-test"}};
    // The three services share one server, so route() can tell them apart by path alone.
    s.identityBase = s.tokenBase = s.storeBase = server.base();
    return s;
  }

  // Both limits are in milliseconds and short enough that a hanging request ends within a test.
  // Each call builds a new backend on the same stores.
  std::unique_ptr<AccountBackend> make(int stallMs = 2000, int deadlineMs = 3000) {
    return createAccountBackend(settings(), prefs, credentials,
                                std::make_shared<NetworkAccountHttp>(stallMs, deadlineMs));
  }

  // Prefixes are tried from top to bottom, and an unexpected path gets a 404.
  CannedAnswer route(const SeenRequest& r) {
    if (r.target.startsWith("/v1/accounts:signInWithPassword")) return {200, text(signInAnswer())};
    if (r.target.startsWith("/v1/accounts:signUp")) {
      // Sign-up answers with the address from the request, so tests can see that the address they
      // gave comes back.
      QJsonObject a = signInAnswer("u2");
      a.remove("email");
      a.insert("email", json(r.body).value("email"));
      return {200, text(a)};
    }
    // Gives just a display name, so the uid and email of a signed-in user come from the sign-in
    // answer.
    if (r.target.startsWith("/v1/accounts:lookup"))
      return {200, text({{"users", QJsonArray{QJsonObject{{"displayName", lookupName}}}}})};
    if (r.target.startsWith("/v1/accounts:update")) return {200, "{}"};
    if (r.target.startsWith("/v1/accounts:delete")) return {200, "{}"};
    // Each refresh gives a new token, id-r1 and then id-r2, so an authorization header shows which
    // refresh it came from.
    if (r.target.startsWith("/v1/token"))
      return {200, text({{"id_token", QString("id-r%1").arg(++refreshes)}, {"expires_in", "3600"}})};
    // Reads, writes and deletes of the contact record all get this same answer.
    if (r.target.startsWith("/v1/projects/")) return contactAnswer;
    return {404, "{}"};
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  platform::FakeClock clock;
  platform::MemoryPreferencesStore prefs;
  platform::MemoryCredentialStore credentials;
  LoopbackServer server;
  QString lookupName = "Ana";
  int refreshes = 0;
  CannedAnswer contactAnswer{200, "{}"};
};

TEST(AccountErrorCode, SubstringsInOrder) {
  // Codes are found by substring, so text after the name, as in the WEAK_PASSWORD case, does not
  // matter. The case with both EMAIL_EXISTS and WEAK_PASSWORD fixes the order: the first must win.
  // Empty or unknown messages give "generic".
  const struct {
    const char* message;
    const char* code;
  } cases[] = {
      {"EMAIL_EXISTS", "exists"},
      {"WEAK_PASSWORD : Password should be at least 6 characters", "weak"},
      {"INVALID_EMAIL", "email"},
      {"INVALID_LOGIN_CREDENTIALS", "wrong"},
      {"INVALID_PASSWORD", "wrong"},
      {"EMAIL_NOT_FOUND", "wrong"},
      {"CREDENTIAL_TOO_OLD_LOGIN_AGAIN", "recent"},
      {"TOKEN_EXPIRED", "recent"},
      {"EMAIL_EXISTS WEAK_PASSWORD", "exists"},
      {"", "generic"},
      {"QUOTA_EXCEEDED", "generic"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(accountErrorCode(QString::fromLatin1(c.message)), QLatin1String(c.code)) << c.message;
}

TEST(AccountValues, LifetimeTypedValuesAndTimes) {
  // Whole numbers are accepted as a number or as a string. Null, undefined, the text "soon" and
  // the fraction 1.5 all fall back to 3600 seconds.
  EXPECT_EQ(tokenLifetime(QJsonValue(3600)), 3600);
  EXPECT_EQ(tokenLifetime(QJsonValue("3600")), 3600);
  EXPECT_EQ(tokenLifetime(QJsonValue("120")), 120);
  EXPECT_EQ(tokenLifetime(QJsonValue()), 3600);
  EXPECT_EQ(tokenLifetime(QJsonValue(QJsonValue::Undefined)), 3600);
  EXPECT_EQ(tokenLifetime(QJsonValue("soon")), 3600);
  EXPECT_EQ(tokenLifetime(QJsonValue(1.5)), 3600);

  EXPECT_EQ(contactTypedValue(true), QJsonObject({{"booleanValue", true}}));
  EXPECT_EQ(contactTypedValue(false), QJsonObject({{"booleanValue", false}}));
  // Integers travel as strings in this format, so 42 becomes "42".
  EXPECT_EQ(contactTypedValue(42), QJsonObject({{"integerValue", "42"}}));
  EXPECT_EQ(contactTypedValue(QString("web")), QJsonObject({{"stringValue", "web"}}));

  const QDateTime t(QDate(2024, 5, 1), QTime(9, 30, 12, 345), Qt::UTC);
  EXPECT_EQ(contactTime(t), "2024-05-01T09:30:12.345Z");
  // The same instant at an offset of 7200 seconds reads 11:30:12.345 locally and must be turned
  // back into 09:30:12.345 UTC.
  EXPECT_EQ(contactTime(t.toOffsetFromUtc(7200)), "2024-05-01T09:30:12.345Z");
}

TEST(AccountSettingsTest, FileThenEnvironmentAndNoBuiltInProject) {
  // The environment is passed in as a value, so the variables of the machine running the test have
  // no effect.
  QProcessEnvironment empty;
  const AccountSettings none = readAccountSettings(empty);
  EXPECT_FALSE(none.configured());
  EXPECT_TRUE(none.apiKey().isEmpty());
  EXPECT_TRUE(none.identityBase.startsWith("https://"));

  QTemporaryDir dir;
  QFile f(dir.filePath("account.json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"apiKey":"from-file","projectId":"p-file","appId":"a1","identityBase":"http://127.0.0.1:1/"})");
  // Closed before the settings are read, so that the buffered text has reached the file.
  f.close();
  QProcessEnvironment env;
  env.insert("ZARN_ACCOUNT_SETTINGS", f.fileName());
  env.insert("ZARN_ACCOUNT_PROJECT_ID", "p-env");
  const AccountSettings s = readAccountSettings(env);
  EXPECT_EQ(s.apiKey(), "from-file");
  // The variable wins over the file for the project id, while the API key, which has no variable
  // here, keeps the value from the file.
  EXPECT_EQ(s.projectId(), "p-env");
  EXPECT_EQ(s.project.value("appId").toString(), "a1");
  // The trailing slash is dropped, since request paths begin with their own.
  EXPECT_EQ(s.identityBase, "http://127.0.0.1:1");
  // The project has six keys although the file has just four entries, so keys without a value are
  // present too.
  EXPECT_EQ(s.project.keys().size(), 6);
}

TEST_F(AccountBackendTest, SignInKeepsIdentityInPreferencesAndTokenInCredentialStore) {
  auto backend = make();
  // Connected before signing in, so the event for this sign-in cannot be missed.
  QList<std::optional<AccountUser>> events;
  QObject::connect(backend.get(), &AccountBackend::changes,
                   [&](const std::optional<AccountUser>& u) { events.append(u); });
  auto f = backend->signIn("ana@example.org", "secret pw");
  ASSERT_TRUE(finishes(f));
  ASSERT_EQ(failureOf(f), "");
  // Joins two answers: uid and email from the sign-in, the name from the lookup. Neither has a
  // photo, so it stays unset.
  const AccountUser expected{"u1", QString("ana@example.org"), QString("Ana"), std::nullopt};
  EXPECT_EQ(f.result(), expected);
  EXPECT_EQ(backend->currentUser(), expected);

  // value(0) gives an empty request when none was seen, so the checks below fail instead of
  // reading past the end of the list.
  const SeenRequest req = server.seenAt("/v1/accounts:signInWithPassword").value(0);
  EXPECT_EQ(req.method, "POST");
  // The target holds just the path and query, so a scheme and host are put in front to make a URL
  // that can be parsed.
  EXPECT_EQ(QUrlQuery(QUrl("http://h" + QString::fromLatin1(req.target))).queryItemValue("key"),
            kKey);
  EXPECT_EQ(req.headers.value("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(json(req.body), QJsonObject({{"email", "ana@example.org"}, {"password", "secret pw"},
                                         {"returnSecureToken", true}}));
  EXPECT_EQ(json(server.seenAt("/v1/accounts:lookup").value(0).body),
            QJsonObject({{"idToken", "id-1"}}));

  // Compared as text, which also fixes the order of the keys and the explicit null for a missing
  // photo.
  EXPECT_EQ(prefs.getString(kAccountSessionKey).value_or(""),
            R"({"uid":"u1","email":"ana@example.org","name":"Ana","photo":null})");
  EXPECT_EQ(credentials.secrets().value(kAccountRefreshItem), "re/fresh+1&x");
  // Searches for "fresh", a part of the token without special characters, so it would be found
  // even if the token had been stored in escaped form.
  for (const QString& k : prefs.keys())
    EXPECT_FALSE(prefs.getString(k).value_or("").contains("fresh")) << k.toStdString();

  // Delivered in a later turn of the event loop.
  EXPECT_TRUE(test::until([&] { return events.size() == 1; }));
  EXPECT_EQ(events[0], expected);
}

TEST_F(AccountBackendTest, ErrorAnswersBecomeCodes) {
  // Failure starts at status 400: 399 and 204 succeed, the latter with no body at all. A 400 whose
  // error is not an object, or has no message, gives "generic". A body that is not a JSON object
  // in valid UTF-8 gives "format", even with status 200.
  const struct {
    int status;
    const char* body;
    const char* contentType;
    const char* code;
  } cases[] = {
      {400, R"({"error":{"message":"INVALID_LOGIN_CREDENTIALS"}})", "application/json", "wrong"},
      {400, R"({"error":{"message":"WEAK_PASSWORD : too short"}})", "application/json", "weak"},
      {400, R"({"error":"EMAIL_EXISTS"})", "application/json", "generic"},
      {400, R"({"error":{"code":400}})", "application/json", "generic"},
      {400, "", "application/json", "generic"},
      {399, "{}", "application/json", ""},
      {204, "", "application/json", ""},
      {502, "<html><body>Bad gateway</body></html>", "text/html", "format"},
      {200, "[1,2]", "application/json", "format"},
      {200, "\xff\xfe{}", "application/json", "format"},
  };
  auto backend = make();
  for (const auto& c : cases) {
    // Captures the loop variable by reference, which works because the call finishes before the
    // next case replaces the handler.
    server.handler = [&](const SeenRequest&) {
      return CannedAnswer{c.status, QByteArray(c.body), QByteArray(c.contentType)};
    };
    auto f = backend->resetPassword("ana@example.org");
    ASSERT_TRUE(finishes(f)) << c.status;
    EXPECT_EQ(failureOf(f), QLatin1String(c.code)) << c.status << " " << c.body;
  }
  EXPECT_EQ(json(server.seen.value(0).body),
            QJsonObject({{"requestType", "PASSWORD_RESET"}, {"email", "ana@example.org"}}));
}

TEST_F(AccountBackendTest, SilentOrAbsentServerGivesNetworkWithinTheDeadline) {
  server.handler = [](const SeenRequest&) { return CannedAnswer{200, {}, {}, true}; };
  // The stall limit is 10 seconds and the deadline 800 ms, so the deadline has to end the call.
  // The 8 second bound below lies under the stall limit, so a call ended by that limit would fail
  // the test.
  auto backend = make(10000, 800);
  QElapsedTimer t;
  t.start();
  auto f = backend->signIn("ana@example.org", "pw");
  ASSERT_TRUE(finishes(f, 8000));
  EXPECT_EQ(failureOf(f), "network");
  EXPECT_LT(t.elapsed(), 8000);
  EXPECT_FALSE(backend->currentUser());

  AccountSettings s = settings();
  // Listening on port 0 lets the system choose a free port. Closing the server again leaves an
  // address where a connection is refused.
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost, 0);
  s.identityBase = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
  closed.close();
  auto refused = createAccountBackend(s, prefs, credentials, std::make_shared<NetworkAccountHttp>());
  auto g = refused->signIn("ana@example.org", "pw");
  ASSERT_TRUE(finishes(g));
  EXPECT_EQ(failureOf(g), "network");
}

TEST_F(AccountBackendTest, RestartRestoresUserAndRefreshesOnFirstCall) {
  {
    // The first backend is destroyed at the end of this block; what the next one knows comes from
    // the stores.
    auto first = make();
    ASSERT_TRUE(finishes(first->signIn("ana@example.org", "pw")));
  }
  auto backend = make();
  // The user is restored in a later turn of the event loop, so the test waits before it uses
  // currentUser().
  EXPECT_TRUE(test::until([&] { return backend->currentUser().has_value(); }));
  EXPECT_EQ(backend->currentUser()->uid, "u1");
  EXPECT_EQ(backend->currentUser()->displayName, QString("Ana"));

  contactAnswer = {200, R"({"fields":{"marketingOptIn":{"booleanValue":true},"email":{"stringValue":"a@b"}}})"};
  // The ID token was not stored, so the first call after a restart has to refresh it, and the
  // contact request then carries id-r1.
  auto load = backend->loadContact(*backend->currentUser());
  ASSERT_TRUE(finishes(load));
  ASSERT_TRUE(load.result().has_value());
  const SeenRequest refresh = server.seenAt("/v1/token").value(0);
  EXPECT_EQ(refresh.headers.value("content-type"), "application/x-www-form-urlencoded");
  // The token is form-encoded, so '/', '+' and '&' arrive intact.
  const QUrlQuery form(QString::fromLatin1(refresh.body));
  EXPECT_EQ(form.queryItemValue("grant_type"), "refresh_token");
  // Full decoding is asked for because the default leaves some reserved characters
  // percent-encoded, and the comparison would fail.
  EXPECT_EQ(form.queryItemValue("refresh_token", QUrl::FullyDecoded), "re/fresh+1&x");
  EXPECT_EQ(server.seenAt("/v1/projects/").value(0).headers.value("authorization"), "Bearer id-r1");

  // The token is cached until 60 s before its end, then refreshed again.
  clock.advanceSecs(3500);
  ASSERT_TRUE(finishes(backend->loadContact(*backend->currentUser())));
  EXPECT_EQ(refreshes, 1);
  // The limit is 3600 - 60 = 3540 seconds. At 3500 the token was still used; now 3500 + 41 = 3541
  // is past the limit, and a second refresh follows.
  clock.advanceSecs(41);
  ASSERT_TRUE(finishes(backend->loadContact(*backend->currentUser())));
  EXPECT_EQ(refreshes, 2);
  EXPECT_EQ(server.seenAt("/v1/projects/").last().headers.value("authorization"), "Bearer id-r2");
}

TEST_F(AccountBackendTest, RecordWithRefreshMovesTokenToCredentialStore) {
  // This record carries the refresh token itself, which the backend must accept and move to the
  // credential store.
  prefs.setString(kAccountSessionKey,
                  R"({"uid":"u9","email":null,"name":"Old","photo":null,"refresh":"tok-9"})");
  auto backend = make();
  EXPECT_TRUE(test::until([&] { return credentials.secrets().value(kAccountRefreshItem) == "tok-9"; }));
  EXPECT_EQ(backend->currentUser()->uid, "u9");
  // The record is rewritten separately from the credential write, so it gets its own wait. The
  // other fields must come through unchanged.
  EXPECT_TRUE(test::until([&] { return !prefs.getString(kAccountSessionKey).value_or("").contains("refresh"); }));
  EXPECT_EQ(prefs.getString(kAccountSessionKey).value_or(""),
            R"({"uid":"u9","email":null,"name":"Old","photo":null})");
}

TEST_F(AccountBackendTest, MalformedRecordsStaySignedOut) {
  // In order: text that is not JSON, no uid, a uid that is not a string, and an email that is not
  // a string.
  for (const char* record : {"not json", R"({"email":"a@b"})", R"({"uid":7})",
                             R"({"uid":"u1","email":3})"}) {
    platform::MemoryPreferencesStore p;
    p.setString(kAccountSessionKey, record);
    platform::MemoryCredentialStore c;
    // A token is present in each case, so a missing one cannot be the reason for staying signed
    // out.
    c.write(kAccountRefreshItem, "tok");
    auto backend = createAccountBackend(settings(), p, c, std::make_shared<NetworkAccountHttp>());
    // Gives queued restore work a turn; without it the check below could pass just because nothing
    // had run yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(backend->currentUser()) << record;
  }
}

TEST_F(AccountBackendTest, CredentialStoreFailureKeepsSessionForTheRunOnly) {
  // Set before the backend is made, so the sign-in cannot store its refresh token.
  credentials.setFail(true);
  auto backend = make();
  QSignalSpy notice(backend.get(), &AccountBackend::sessionNotRemembered);
  auto f = backend->signIn("ana@example.org", "pw");
  ASSERT_TRUE(finishes(f));
  EXPECT_EQ(failureOf(f), "");
  EXPECT_EQ(backend->currentUser()->uid, "u1");
  // No session record is written either, since after a restart it would name a user without a
  // token.
  EXPECT_FALSE(prefs.getString(kAccountSessionKey));
  ASSERT_TRUE(finishes(backend->signIn("ana@example.org", "pw")));
  // One notice is expected after two sign-ins, so the second must not add another.
  EXPECT_TRUE(test::until([&] { return notice.count() == 1; }));
  // Still usable in this run: the refresh token is held in memory.
  ASSERT_TRUE(finishes(backend->loadContact(*backend->currentUser())));
  EXPECT_EQ(server.seenAt("/v1/projects/").size(), 1);
}

TEST_F(AccountBackendTest, SignUpWithoutNameSendsNoUpdate) {
  lookupName.clear();
  // The lookup returns a user without a display name, so a name in the result can only come from
  // the sign-up call. Other requests still go to route().
  server.handler = [this](const SeenRequest& r) {
    if (r.target.startsWith("/v1/accounts:lookup")) return CannedAnswer{200, R"({"users":[{}]})"};
    return route(r);
  };
  auto backend = make();
  auto f = backend->signUp("new@example.org", "pw123456", "");
  ASSERT_TRUE(finishes(f));
  EXPECT_EQ(failureOf(f), "");
  // An empty name means there is nothing to set, so the update request is left out.
  EXPECT_TRUE(server.seenAt("/v1/accounts:update").isEmpty());
  EXPECT_EQ(prefs.getString(kAccountSessionKey).value_or(""),
            R"({"uid":"u2","email":"new@example.org","name":null,"photo":null})");

  auto named = backend->signUp("new@example.org", "pw123456", "Nuevo");
  ASSERT_TRUE(finishes(named));
  EXPECT_EQ(named.result().displayName, QString("Nuevo"));
  // The first sign-up sent no update, so the first one seen belongs to the named sign-up.
  EXPECT_EQ(json(server.seenAt("/v1/accounts:update").value(0).body),
            QJsonObject({{"idToken", "id-1"}, {"displayName", "Nuevo"}, {"returnSecureToken", false}}));
}

TEST_F(AccountBackendTest, SaveContactWritesOnlyGivenKeysUnderEncodedUid) {
  auto backend = make();
  ASSERT_TRUE(finishes(backend->signIn("ana@example.org", "pw")));
  // The uid holds a slash and a space. Unescaped, the slash would split it into two path segments,
  // so "a/b c" must become "a%2Fb%20c".
  const AccountUser odd{"a/b c", std::nullopt, std::nullopt, std::nullopt};
  // The email has no value and must appear neither in the update mask nor in the body, while false
  // is a real value and is written.
  auto f = backend->saveContact(odd, {{"email", QVariant()}, {"marketingOptIn", false}});
  ASSERT_TRUE(finishes(f));
  const SeenRequest r = server.seenAt("/v1/projects/").value(0);
  EXPECT_EQ(r.method, "PATCH");
  EXPECT_EQ(r.target, "/v1/projects/zarn-test/databases/(default)/documents/contacts/a%2Fb%20c"
                      "?updateMask.fieldPaths=marketingOptIn");
  EXPECT_EQ(json(r.body),
            QJsonObject({{"fields", QJsonObject{{"marketingOptIn", QJsonObject{{"booleanValue", false}}}}}}));

  // Nothing left to write sends nothing (an empty mask would clear the record); a failing
  // store is silent.
  ASSERT_TRUE(finishes(backend->saveContact(odd, {{"email", QVariant()}})));
  contactAnswer = {500, R"({"error":{"message":"INTERNAL"}})"};
  auto g = backend->saveContact(odd, {{"name", QString("Ana")}});
  ASSERT_TRUE(finishes(g));
  EXPECT_EQ(failureOf(g), "");
  // Two requests in total: the first save and the one answered with 500. The save without values
  // added none.
  EXPECT_EQ(server.seenAt("/v1/projects/").size(), 2);
}

TEST_F(AccountBackendTest, LoadContactGivesNothingOnFailure) {
  auto backend = make();
  const AccountUser u{"u1", std::nullopt, std::nullopt, std::nullopt};
  auto signedOut = backend->loadContact(u);
  ASSERT_TRUE(finishes(signedOut));
  EXPECT_FALSE(signedOut.result());
  // Without a signed-in user the call gives nothing and does not contact the server.
  EXPECT_TRUE(server.seen.isEmpty());

  ASSERT_TRUE(finishes(backend->signIn("ana@example.org", "pw")));
  // An empty optional means nothing could be loaded, as with the 404 and the HTML body. A record
  // without fields was loaded, so it gives an empty map instead. An integer value arrives as the
  // string "7" and stays a string.
  const struct {
    CannedAnswer answer;
    std::optional<ContactFields> expected;
  } cases[] = {
      {{404, R"({"error":{"message":"NOT_FOUND"}})"}, std::nullopt},
      {{200, "{}"}, ContactFields{}},
      {{200, "<html>"}, std::nullopt},
      {{200, R"({"fields":{"marketingOptIn":{"booleanValue":false},"n":{"integerValue":"7"}}})"},
       ContactFields{{"marketingOptIn", false}, {"n", QString("7")}}},
  };
  for (const auto& c : cases) {
    contactAnswer = c.answer;
    auto f = backend->loadContact(u);
    ASSERT_TRUE(finishes(f));
    EXPECT_EQ(f.result(), c.expected) << c.answer.body.constData();
  }
}

TEST_F(AccountBackendTest, DeleteRemovesRecordThenAccountThenSession) {
  auto backend = make();
  ASSERT_TRUE(finishes(backend->signIn("ana@example.org", "pw")));
  auto f = backend->deleteAccount(*backend->currentUser());
  ASSERT_TRUE(finishes(f));
  EXPECT_EQ(failureOf(f), "");
  QList<QByteArray> order;
  for (const SeenRequest& r : server.seen) order.append(r.method + " " + r.target);
  // Stops the test before the indexing below could read past the end of the list.
  ASSERT_GE(order.size(), 4);
  // Entries 0 and 1 are the sign-in and its lookup, so the deletion starts at 2: first the contact
  // record, then the account.
  EXPECT_EQ(order[2], "DELETE /v1/projects/zarn-test/databases/(default)/documents/contacts/u1");
  EXPECT_TRUE(order[3].startsWith("POST /v1/accounts:delete?key=")) << order[3].constData();
  // The token from the sign-in has not expired, so it is used without a refresh.
  EXPECT_EQ(json(server.seenAt("/v1/accounts:delete").value(0).body), QJsonObject({{"idToken", "id-1"}}));
  EXPECT_FALSE(backend->currentUser());
  EXPECT_FALSE(prefs.getString(kAccountSessionKey));
  EXPECT_FALSE(credentials.secrets().contains(kAccountRefreshItem));
}

TEST_F(AccountBackendTest, DeleteOfflineSaysNetworkAndStaleSaysRecent) {
  auto backend = make();
  ASSERT_TRUE(finishes(backend->signIn("ana@example.org", "pw")));
  // 4000 seconds is more than the token's 3600, so a deletion needs a refresh first.
  clock.advanceSecs(4000);  // the ID token has run out
  server.handler = [this](const SeenRequest& r) {
    if (r.target.startsWith("/v1/token")) return CannedAnswer{200, {}, {}, true};
    return route(r);
  };
  // A second backend on the same stores, with a 600 ms deadline so that the silent token endpoint
  // is given up on quickly.
  auto quick = createAccountBackend(settings(), prefs, credentials,
                                    std::make_shared<NetworkAccountHttp>(5000, 600));
  EXPECT_TRUE(test::until([&] { return quick->currentUser().has_value(); }));
  auto offline = quick->deleteAccount(*quick->currentUser());
  ASSERT_TRUE(finishes(offline));
  EXPECT_EQ(failureOf(offline), "network");
  // A deletion that failed must leave the user signed in, so that it can be tried again.
  EXPECT_TRUE(quick->currentUser().has_value());

  server.handler = [this](const SeenRequest& r) {
    if (r.target.startsWith("/v1/token"))
      return CannedAnswer{400, R"({"error":{"message":"TOKEN_EXPIRED"}})"};
    if (r.target.startsWith("/v1/accounts:delete"))
      return CannedAnswer{400, R"({"error":{"message":"CREDENTIAL_TOO_OLD_LOGIN_AGAIN"}})"};
    return route(r);
  };
  auto stale = quick->deleteAccount(*quick->currentUser());
  ASSERT_TRUE(finishes(stale));
  EXPECT_EQ(failureOf(stale), "recent");
  // Both endpoints would lead to "recent". That the delete endpoint was not reached shows that the
  // code came from the failed refresh.
  EXPECT_TRUE(server.seenAt("/v1/accounts:delete").isEmpty());
}

TEST_F(AccountBackendTest, SignOutForgetsBothHalves) {
  auto backend = make();
  ASSERT_TRUE(finishes(backend->signIn("ana@example.org", "pw")));
  QList<std::optional<AccountUser>> events;
  QObject::connect(backend.get(), &AccountBackend::changes,
                   [&](const std::optional<AccountUser>& u) { events.append(u); });
  ASSERT_TRUE(finishes(backend->signOut()));
  EXPECT_FALSE(backend->currentUser());
  EXPECT_FALSE(prefs.getString(kAccountSessionKey));
  EXPECT_TRUE(credentials.secrets().isEmpty());
  // Looks at the last event and not the first, because the sign-in event may still be waiting when
  // the listener is connected.
  EXPECT_TRUE(test::until([&] { return !events.isEmpty() && !events.last().has_value(); }));
  // Passing a user explicitly does not help: after signing out there is no token to load the
  // contact with.
  auto none = backend->loadContact(AccountUser{"u1", {}, {}, {}});
  ASSERT_TRUE(finishes(none));
  EXPECT_FALSE(none.result());
}

TEST_F(AccountBackendTest, BrowserTokensLastThreeThousandSeconds) {
  // The given lifetime of 99999 seconds is not used; 3000 is. With the 60 second margin the token
  // serves until 2940, so it is still sent at 2939 and refreshed at 2941.
  auto backend = make();
  auto f = backend->adoptBrowserSignIn({{"localId", "g1"}, {"idToken", "id-g"},
                                        {"refreshToken", "r-g"}, {"expiresIn", "99999"},
                                        {"email", "g@example.org"}});
  ASSERT_TRUE(finishes(f));
  EXPECT_EQ(f.result().uid, "g1");
  EXPECT_EQ(credentials.secrets().value(kAccountRefreshItem), "r-g");
  const AccountUser u = f.result();
  clock.advanceSecs(2939);
  ASSERT_TRUE(finishes(backend->loadContact(u)));
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(server.seenAt("/v1/projects/").last().headers.value("authorization"), "Bearer id-g");
  clock.advanceSecs(2);
  ASSERT_TRUE(finishes(backend->loadContact(u)));
  EXPECT_EQ(refreshes, 1);
}

TEST_F(AccountBackendTest, GoogleSignInTakesTheBrowsersTokensLooksUpTheUserAndAdopts) {
  // The browser's answer below has no uid or email, so here the lookup has to supply the whole
  // user.
  server.handler = [this](const SeenRequest& r) {
    if (r.target.startsWith("/v1/accounts:lookup"))
      return CannedAnswer{200, text({{"users", QJsonArray{QJsonObject{
                                         {"localId", "g7"}, {"email", "g@example.org"},
                                         {"displayName", "Gala"}}}}})};
    return route(r);
  };
  platform::FakeBrowser browser;
  QFuture<test::RawAnswer> posted;
  // Plays the browser's part: takes the state and the port from the opened URL and posts the
  // tokens back to that port with the same state.
  browser.onOpen = [&](const QUrl& url) {
    const QByteArray state = QUrlQuery(url).queryItemValue("state").toLatin1();
    const QJsonObject answer{{"state", QString(state)}, {"idToken", "id-g"}, {"refreshToken", "re-g"}};
    posted = test::rawExchange(QHostAddress::LocalHost, quint16(url.port()),
                               test::postRequest("/done?state=" + state, text(answer)));
  };
  auto backend = make();
  auto f = backend->signInWithGoogle();
  ASSERT_TRUE(finishes(f));
  ASSERT_EQ(failureOf(f), "");
  // The extra parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_EQ(f.result(), (AccountUser{"g7", QString("g@example.org"), QString("Gala"), std::nullopt}));
  EXPECT_EQ(browser.opened.size(), 1);
  EXPECT_EQ(server.seenAt("/v1/accounts:lookup").size(), 2);
  // The first of the two lookups already carries the token that came from the browser.
  EXPECT_EQ(json(server.seenAt("/v1/accounts:lookup").value(0).body), QJsonObject({{"idToken", "id-g"}}));
  EXPECT_EQ(credentials.secrets().value(kAccountRefreshItem), "re-g");
  EXPECT_EQ(json(prefs.getString(kAccountSessionKey).value_or("").toUtf8()).value("uid").toString(), "g7");

  // The browser that does not open, and a browser answer that cannot be looked up.
  browser.fail = true;
  auto closed = backend->signInWithGoogle();
  ASSERT_TRUE(finishes(closed));
  EXPECT_EQ(failureOf(closed), "generic");
}

TEST(AccountUnconfigured, CallsFailWithoutReachingOut) {
  platform::MemoryPreferencesStore prefs;
  platform::MemoryCredentialStore credentials;
  auto backend = createAccountBackend(AccountSettings{}, prefs, credentials,
                                      std::make_shared<NetworkAccountHttp>());
  auto f = backend->signIn("a@b", "pw");
  ASSERT_TRUE(finishes(f));
  // An attempted connection that failed would give "network", so "generic" shows that the call was
  // turned down for lack of settings.
  EXPECT_EQ(failureOf(f), "generic");
}

}  // namespace
}  // namespace zarn
