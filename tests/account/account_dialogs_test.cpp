/*
 * Drives the sign-in dialog, the profile dialog, the account entries and the intro drawing, and
 * checks both what they show and what they send. Most tests share a fixture whose backend speaks
 * HTTP to a loopback server: a path's entry in the answers map wins, otherwise a built-in success
 * is sent, so a test steers a flow by setting an answer before the click that needs it. Answers
 * and state changes arrive through the event loop, so a click is usually followed by finishes() or
 * until() before results are read. The tests on initials, intro and drawing use plain values and
 * widgets without a backend.
 */
#include <gtest/gtest.h>

#include "core/platform/accessibility.h"
#include "core/platform/browser_fake.h"
#include "core/platform/clock_fake.h"
#include "core/platform/credential_store_fake.h"
#include "core/platform/preferences_memory.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core/widgets/discard_dialog.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_view.h"
#include "features/account/account_button.h"
#include "features/account/account_state.h"
#include "features/account/blueprint_intro.h"
#include "features/account/profile_dialog.h"
#include "features/account/sign_in_dialog.h"
#include "l10n/app_localizations.h"
#include "loopback_server.h"
#include "raw_http.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace zarn {
namespace {

using test::CannedAnswer;
using test::finishes;
using test::LoopbackServer;
using test::SeenRequest;
using test::until;

// A body that does not parse gives an empty object, so the expectations on its fields fail with a
// readable mismatch instead of stopping the run.
QJsonObject json(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }
QByteArray text(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
// Wraps the code in the nesting error.message with status 400, the form in which the dialogs'
// error sentences are tested.
CannedAnswer failure(const char* message) {
  return {400, text({{"error", QJsonObject{{"message", message}}}})};
}

// The sign-in and profile dialogs over a window, with the real backend against a loopback
// stand-in for the identity service and the document store.
class AccountDialogsTest : public ::testing::Test {
protected:
  // The order matters: the scope is emptied before the overrides go in, and the server has its
  // handler before a backend exists that could call it. Both overrides must be in place before a
  // test first reads accountProvider.
  void SetUp() override {
    setActiveLanguage("en");
    platform::setReduceMotion(true);
    rootScope().clear();
    // The handler looks into answers at the time of each request, so a test can change an answer
    // between two clicks without touching the server.
    server.handler = [this](const SeenRequest& r) { return route(r); };
    rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, prefs);
    AccountSettings s;
    s.project = {{"apiKey", "k"}, {"projectId", "zarn-test"}, {"authDomain", "zarn.example"}};
    // All three services share one address, so route() can tell them apart by path alone.
    s.identityBase = s.tokenBase = s.storeBase = server.base();
    // Short enough that the test in which no browser page ever answers reaches the timeout within
    // its wait.
    s.browserSignInTimeoutMs = 400;
    backend = std::shared_ptr<AccountBackend>(
        createAccountBackend(s, prefs, credentials, std::make_shared<NetworkAccountHttp>(1500, 1500)));
    rootScope().overrideWith(accountBackendProvider, backend);
    window.resize(1000, 760);
    window.show();
  }
  // Runs before the fixture's members are destroyed, so the scope lets go of its overrides while
  // the stores and the backend still exist. Reduced motion is a process-wide setting and would
  // otherwise carry over into later tests.
  void TearDown() override {
    rootScope().clear();
    platform::setReduceMotion(false);
  }

  // Picks the answer in order: the test's own entry for the exact path, then the built-in account
  // answers by prefix, then an empty success.
  CannedAnswer route(const SeenRequest& r) {
    // The query is cut off before the lookup, so a target "/v1/token?x=1" is found under
    // "/v1/token". Without a "?" the index is -1 and the whole target is the key.
    const qsizetype query = r.target.indexOf('?');
    if (auto it = answers.find(query < 0 ? r.target : r.target.left(query)); it != answers.end()) return *it;
    // Sign-in and sign-up echo the address that was sent but give the same uid "u1", which later
    // tests rely on. The 3600 seconds of validity matter to the deletion test, which moves the
    // clock past them.
    if (r.target.startsWith("/v1/accounts:signInWithPassword") || r.target.startsWith("/v1/accounts:signUp")) {
      const QJsonObject body = json(r.body);
      return {200, text({{"localId", "u1"}, {"email", body.value("email")}, {"idToken", "id-1"},
                         {"refreshToken", "re-1"}, {"expiresIn", "3600"}})};
    }
    // The display name comes from here whatever name was typed, so "Ana Ruiz" in the account state
    // shows that the lookup took place.
    if (r.target.startsWith("/v1/accounts:lookup"))
      return {200, text({{"users", QJsonArray{QJsonObject{{"localId", "u1"}, {"email", "ana@example.org"},
                                                           {"displayName", "Ana Ruiz"}}}}})};
    if (r.target.startsWith("/v1/token")) return {200, text({{"id_token", "id-r"}, {"expires_in", "3600"}})};
    // Profile updates, deletions and document writes land here and count as successes unless a
    // test sets its own answer.
    return {200, "{}"};
  }

  AccountDialog* openDialog() {
    auto* d = new AccountDialog(&window, *backend);
    d->open();
    return d;
  }

  // Waits twice, because the backend's future and the provider's state are separate signals; the
  // tests that follow read both. It goes straight to the backend, with no dialog involved. A
  // failed ASSERT returns from this helper only, not from the calling test.
  void signIn() {
    ASSERT_TRUE(finishes(backend->signIn("ana@example.org", "secret1")));
    ASSERT_TRUE(until([&] { return read(accountProvider).state().has_value(); }));
  }

  // The open overlay of a kind (closed ones may linger until deleted).
  template <class T>
  T* child() const {
    // Searches the descendants of window, so it also finds dialogs that the code under test opened
    // itself, such as those of promptSignIn().
    for (T* t : window.findChildren<T*>())
      if (t->isOpen()) return t;
    return nullptr;
  }

  // Members are destroyed in reverse order: the window goes first, with any dialogs still in it,
  // while the backend, server, stores and clock declared above it are still alive.
  platform::FakeClock clock;
  platform::FakeBrowser browser;
  platform::MemoryPreferencesStore prefs;
  platform::MemoryCredentialStore credentials;
  LoopbackServer server;
  // An entry serves every later request for its path until it is replaced or removed.
  QMap<QByteArray, CannedAnswer> answers;  // by path
  std::shared_ptr<AccountBackend> backend;
  QWidget window;
};

TEST_F(AccountDialogsTest, StateFollowsTheBackendAndARestoredSession) {
  AccountNotifier& account = read(accountProvider);
  EXPECT_FALSE(account.state());
  signIn();
  EXPECT_EQ(account.state()->displayName, QString("Ana Ruiz"));
  ASSERT_TRUE(finishes(account.signOut()));
  EXPECT_TRUE(until([&] { return !account.state().has_value(); }));

  // A stored session arrives as the state after the first one.
  signIn();
  // Dropping the scope discards the notifier, so the account reference must not be used from here
  // on. The preferences and credentials are kept, and they are all that the second backend has to
  // restore from.
  rootScope().clear();
  rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, prefs);
  // Left at its defaults instead of pointing at the loopback server, so the uid "u1" has to come
  // from what the first backend stored.
  AccountSettings s;
  rootScope().overrideWith(accountBackendProvider,
                           std::shared_ptr<AccountBackend>(createAccountBackend(
                               s, prefs, credentials, std::make_shared<NetworkAccountHttp>())));
  AccountNotifier& again = read(accountProvider);
  EXPECT_TRUE(until([&] { return again.state().has_value(); }));
  EXPECT_EQ(again.state()->uid, "u1");
}

TEST_F(AccountDialogsTest, PromptGivesFalseWithoutWindowOrOnCloseAndTrueWhenSignedIn) {
  auto none = promptSignIn(nullptr);
  // Checked before result(), which would block on an unfinished future. Without a window the
  // answer is there at once, with no event loop turn.
  ASSERT_TRUE(none.isFinished());
  EXPECT_FALSE(none.result());

  auto closed = promptSignIn(&window);
  auto* dialog = child<AccountDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isSignUpMode());
  EXPECT_FALSE(dialog->emailFormShown());
  // Follows from the width of 1000 that SetUp gives the window.
  EXPECT_TRUE(dialog->isWide());
  dialog->closeButton()->click();
  ASSERT_TRUE(finishes(closed));
  EXPECT_FALSE(closed.result());

  // With a user already signed in, the prompt completes with true and nothing has to be clicked.
  signIn();
  auto already = promptSignIn(&window);
  ASSERT_TRUE(finishes(already));
  EXPECT_TRUE(already.result());
}

TEST_F(AccountDialogsTest, SignUpWithConsentRecordsTheContactAndTheChoice) {
  auto result = promptSignIn(&window);
  AccountDialog* d = child<AccountDialog>();
  d->emailButton()->click();
  EXPECT_TRUE(d->emailFormShown());
  EXPECT_TRUE(d->nameField()->isVisible());
  EXPECT_FALSE(d->forgotButton()->isVisible());
  // The padding shows the different treatment of the fields: name and email are trimmed before
  // they are sent, while the password keeps its spaces because they are part of it.
  d->nameField()->setText("  Ana Ruiz ");
  d->emailField()->setText("  ana@example.org ");
  d->passwordField()->setText(" pw 123 ");
  d->marketingBox()->setChecked(true);
  d->mainButton()->click();
  // Busy is set within the click itself, before the event loop has run, so there is no moment in
  // which a second click could start another request.
  EXPECT_TRUE(d->isBusy());
  ASSERT_TRUE(finishes(result));
  EXPECT_TRUE(result.result());

  const QJsonObject sent = json(server.seenAt("/v1/accounts:signUp").value(0).body);
  EXPECT_EQ(sent.value("email").toString(), "ana@example.org");
  EXPECT_EQ(sent.value("password").toString(), " pw 123 ");
  // The name is not checked in the sign-up request but in a separate update request.
  EXPECT_EQ(json(server.seenAt("/v1/accounts:update").value(0).body).value("displayName").toString(), "Ana Ruiz");

  // The follow-up outlives the dialog.
  ASSERT_TRUE(until([&] { return prefs.getBool(kAccountMarketingKey).has_value(); }));
  EXPECT_EQ(prefs.getBool(kAccountMarketingKey), true);
  // The path is given as a prefix of the full document path. value(0) yields an empty request when
  // none was seen, so the checks below fail instead of reading past the end.
  const SeenRequest patch = server.seenAt("/v1/projects/").value(0);
  EXPECT_EQ(patch.method, "PATCH");
  EXPECT_TRUE(patch.target.contains("updateMask.fieldPaths=createdAt"));
  const QJsonObject fields = json(patch.body).value("fields").toObject();
  const QString at = fields.value("lastLoginAt").toObject().value("stringValue").toString();
  // The fake clock has not been moved, so its present time is still the time of the sign-in, and
  // the three time fields must agree exactly.
  EXPECT_EQ(at, contactTime(clock.now()));
  EXPECT_EQ(fields.value("createdAt").toObject().value("stringValue").toString(), at);
  EXPECT_EQ(fields.value("marketingOptInAt").toObject().value("stringValue").toString(), at);
  EXPECT_EQ(fields.value("marketingOptIn").toObject().value("booleanValue"), QJsonValue(true));
  EXPECT_EQ(fields.value("source").toObject().value("stringValue").toString(), "web");
  EXPECT_EQ(fields.value("name").toObject().value("stringValue").toString(), "Ana Ruiz");
}

TEST_F(AccountDialogsTest, ContactFieldsOfASignIn) {
  const AccountUser u{"u", QString("a@b.co"), std::nullopt, std::nullopt};
  const QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(9, 30, 12, 345), Qt::UTC);
  // With both flags false the list ends at lastLoginAt. Order is part of the contract here, since
  // the checks below pick entries by index.
  const ContactFields plain = signInContactFields(u, false, false, "es", now);
  QStringList keys;
  for (const auto& [k, v] : plain) keys << k;
  EXPECT_EQ(keys, QStringList({"email", "name", "lang", "source", "lastLoginAt"}));
  EXPECT_FALSE(plain[1].second.isValid());  // no name: dropped by the backend
  // The milliseconds are kept and the time is written as UTC: 09:30:12 with 345 ms ends in
  // "12.345Z".
  EXPECT_EQ(plain[4].second.toString(), "2024-05-01T09:30:12.345Z");
  // With both flags true the five common fields keep their places, and createdAt and the two
  // marketing fields are appended.
  keys.clear();
  for (const auto& [k, v] : signInContactFields(u, true, true, "es", now)) keys << k;
  EXPECT_EQ(keys, QStringList({"email", "name", "lang", "source", "lastLoginAt", "createdAt",
                               "marketingOptIn", "marketingOptInAt"}));
}

TEST_F(AccountDialogsTest, EmailCheck) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"ana@example.org", true}, {"  ana@example.org\t", true}, {"a@b.c.d", true},
      {"ana@example", false},    {"a@@b.co", false},            {"a@b@c.co", false},
      {"an a@b.co", false},      {"", false},                   {"@b.co", false},
      {"a@.co", false},           {"a@b.", false},
  };
  for (const auto& c : cases) EXPECT_EQ(accountEmailOk(QString::fromUtf8(c.text)), c.ok) << c.text;
}

TEST_F(AccountDialogsTest, FailuresShowTheirSentenceAndEndBusy) {
  AccountDialog* d = openDialog();
  // The dialog starts in sign-up mode, so one click leads to sign-in, where the name field gives
  // way to the forgotten-password button.
  d->modeButton()->click();
  d->emailButton()->click();
  EXPECT_FALSE(d->isSignUpMode());
  EXPECT_FALSE(d->nameField()->isVisible());
  EXPECT_TRUE(d->forgotButton()->isVisible());
  d->emailField()->setText("ana@example.org");
  d->passwordField()->setText("pw");
  // An unknown address and a wrong password read the same. A code is recognised even with an
  // explanation after it, as in the WEAK_PASSWORD case. Codes without a sentence of their own and
  // answers that are not JSON share the general sentence, and the last case must read as a lost
  // connection.
  const struct {
    CannedAnswer answer;
    const char* sentence;
  } cases[] = {
      {failure("INVALID_LOGIN_CREDENTIALS"), "Wrong email or password."},
      {failure("EMAIL_NOT_FOUND"), "Wrong email or password."},
      {failure("EMAIL_EXISTS"), "That email already has an account. Sign in."},
      {failure("WEAK_PASSWORD : Password should be at least 6 characters"),
       "The password must have at least 6 characters."},
      {failure("QUOTA_EXCEEDED"), "We could not complete the sign-in. Please try again."},
      {{502, "<html><body>Bad gateway</body></html>", "text/html"},
       "We could not complete the sign-in. Please try again."},
      {{200, {}, {}, true}, "No connection. Check your internet and try again."},
  };
  for (const auto& c : cases) {
    // Has to be in place before the click. The same open dialog is used for all cases, so each
    // failure must leave it ready for another try.
    answers["/v1/accounts:signInWithPassword"] = c.answer;
    d->mainButton()->click();
    EXPECT_TRUE(d->isBusy());
    EXPECT_FALSE(d->mainButton()->isEnabled());
    EXPECT_FALSE(d->googleButton()->isEnabled());
    // Closing stays possible while busy, so a slow request does not trap the user.
    EXPECT_TRUE(d->closeButton()->isEnabled());
    ASSERT_TRUE(until([&] { return !d->isBusy(); }, 5000)) << c.sentence;
    EXPECT_EQ(d->errorText(), QString::fromUtf8(c.sentence));
    EXPECT_TRUE(d->isOpen());
  }
  // Enter in the password field submits, but not a second time while busy.
  const qsizetype before = server.seenAt("/v1/accounts:signInWithPassword").size();
  // The last case's answer still applies, so this attempt fails too and the dialog stays open.
  // Waiting first for a new request and then for the end of busy gives a second request time to
  // show up in the count.
  QTest::keyClick(d->passwordField(), Qt::Key_Return);
  QTest::keyClick(d->passwordField(), Qt::Key_Return);
  EXPECT_TRUE(until([&] { return server.seenAt("/v1/accounts:signInWithPassword").size() > before; }));
  ASSERT_TRUE(until([&] { return !d->isBusy(); }, 5000));
  EXPECT_EQ(server.seenAt("/v1/accounts:signInWithPassword").size(), before + 1);

  // Showing and hiding the form keeps the error; switching the mode clears it.
  d->backButton()->click();
  d->emailButton()->click();
  EXPECT_TRUE(d->errorText());
  d->modeButton()->click();
  EXPECT_FALSE(d->errorText());

  // An address that fails the check sends nothing.
  const qsizetype sent = server.seen.size();
  d->emailField()->setText("ana@example");
  d->mainButton()->click();
  EXPECT_EQ(d->errorText(), QString("Enter a valid email."));
  EXPECT_FALSE(d->isBusy());
  EXPECT_EQ(server.seen.size(), sent);
}

TEST_F(AccountDialogsTest, PasswordResetAsksTheServiceAndSaysSo) {
  AccountDialog* d = openDialog();
  d->modeButton()->click();
  d->emailButton()->click();
  d->emailField()->setText("nobody");
  // The address is checked before anything is sent, with the same sentence as on submitting the
  // form.
  d->forgotButton()->click();
  EXPECT_EQ(d->errorText(), QString("Enter a valid email."));
  d->emailField()->setText(" ana@example.org ");
  d->forgotButton()->click();
  // A reset does not make the dialog busy, so the test waits for the info text or the error
  // instead.
  EXPECT_FALSE(d->isBusy());
  ASSERT_TRUE(until([&] { return d->infoText().has_value(); }));
  EXPECT_EQ(d->infoText(), QString("We emailed you a link to reset your password."));
  EXPECT_FALSE(d->errorText());
  // Compares the whole object: the address is trimmed and no further field is sent.
  EXPECT_EQ(json(server.seenAt("/v1/accounts:sendOobCode").value(0).body),
            QJsonObject({{"requestType", "PASSWORD_RESET"}, {"email", "ana@example.org"}}));
  answers["/v1/accounts:sendOobCode"] = failure("EMAIL_NOT_FOUND");
  d->forgotButton()->click();
  ASSERT_TRUE(until([&] { return d->errorText().has_value(); }));
  EXPECT_EQ(d->errorText(), QString("Wrong email or password."));
}

TEST_F(AccountDialogsTest, GoogleSignInClosedSaysNothingTimedOutSaysSoInTheForm) {
  AccountDialog* d = openDialog();
  // Declared outside the handler so that the exchange's future outlives the call that starts it.
  QFuture<test::RawAnswer> posted;
  // Plays the part of the browser page: it takes the state value and the port from the URL to be
  // opened and posts the outcome back to that port with the same state.
  browser.onOpen = [&](const QUrl& url) {
    const QByteArray state = QUrlQuery(url).queryItemValue("state").toLatin1();
    posted = test::rawExchange(QHostAddress::LocalHost, quint16(url.port()),
                               test::postRequest("/done?state=" + state,
                                                 text({{"state", QString(state)}, {"error", "auth/popup-closed-by-user"}})));
  };
  d->googleButton()->click();
  EXPECT_TRUE(d->isBusy());
  ASSERT_TRUE(until([&] { return !d->isBusy(); }));
  // Closing the page is the user's own choice, so the dialog just becomes usable again.
  EXPECT_FALSE(d->errorText());

  // Now nobody answers the opened page, and the 400 ms limit from SetUp ends the attempt.
  browser.onOpen = {};
  d->googleButton()->click();
  ASSERT_TRUE(until([&] { return !d->isBusy(); }));
  EXPECT_EQ(d->errorText(), QString("We could not complete the sign-in. Please try again."));
  // The error is set at once, but its view belongs to the email form and becomes visible only when
  // that form is shown.
  auto* error = d->findChild<TextView*>("account-error");
  EXPECT_FALSE(error->isVisible());
  d->emailButton()->click();
  EXPECT_TRUE(error->isVisible());
}

TEST_F(AccountDialogsTest, GoogleSignInClosesTheDialogSignedIn) {
  QFuture<test::RawAnswer> posted;
  // Same exchange as in the test above, but the page reports tokens. They carry no uid, so the
  // "u1" checked below comes from the lookup answer in route().
  browser.onOpen = [&](const QUrl& url) {
    const QByteArray state = QUrlQuery(url).queryItemValue("state").toLatin1();
    posted = test::rawExchange(QHostAddress::LocalHost, quint16(url.port()),
                               test::postRequest("/done?state=" + state,
                                                 text({{"state", QString(state)}, {"idToken", "id-g"},
                                                       {"refreshToken", "re-g"}})));
  };
  auto result = promptSignIn(&window);
  child<AccountDialog>()->googleButton()->click();
  ASSERT_TRUE(finishes(result));
  EXPECT_TRUE(result.result());
  EXPECT_EQ(read(accountProvider).state()->uid, "u1");
  // Not a new account: no "createdAt".
  ASSERT_TRUE(until([&] { return !server.seenAt("/v1/projects/").isEmpty(); }));
  EXPECT_FALSE(server.seenAt("/v1/projects/").value(0).target.contains("createdAt"));
}

TEST_F(AccountDialogsTest, SessionThatCannotBeStoredLastsTheRunAndIsSaidOnce) {
  // Must come before the sign-in, since that is when the session would be stored.
  credentials.setFail(true);
  // The first pass signs in through the form. The second finds the session still held in memory
  // and finishes without input, which is why d is used in the first pass only.
  for (int i = 0; i < 2; ++i) {
    auto result = promptSignIn(&window);
    AccountDialog* d = child<AccountDialog>();
    if (i == 0) {
      d->modeButton()->click();
      d->emailButton()->click();
      d->emailField()->setText("ana@example.org");
      d->passwordField()->setText("secret1");
      d->mainButton()->click();
    }
    ASSERT_TRUE(finishes(result));
    EXPECT_TRUE(result.result());
    if (i == 0) {
      ASSERT_TRUE(until([&] { return currentSnackBar(&window) != nullptr; }));
      EXPECT_EQ(currentSnackBar(&window)->text(), l10n().accountNotRemembered());
      // Removed so that the check for nullptr at the end can only be upset by a new notice.
      hideSnackBar(&window);
    }
  }
  EXPECT_TRUE(read(accountProvider).state().has_value());
  // "re-1" is the refresh token handed out by route(). It must not end up in the plain preferences
  // as a fallback when the credential store refuses it.
  for (const QString& key : prefs.keys())
    EXPECT_FALSE(prefs.getString(key).value_or("").contains("re-1")) << key.toStdString();
  EXPECT_FALSE(prefs.getString(kAccountSessionKey));
  // A second sign-in in the same run says nothing more.
  ASSERT_TRUE(finishes(backend->signIn("ana@example.org", "secret1")));
  // The condition is never true, so this simply runs the event loop for 200 ms and gives an
  // unwanted notice the chance to appear.
  test::until([] { return false; }, 200);
  EXPECT_EQ(currentSnackBar(&window), nullptr);
}

TEST(AccountInitials, FromNameEmailOrNothing) {
  // Initials are the first letters of the first and last words, in upper case: "Ana María Ruiz"
  // gives "AR", skipping the middle name, and a single word gives one letter. A blank name counts
  // as no name, so the email's first letter is used, and "?" when that is missing too.
  const struct {
    std::optional<QString> name;
    std::optional<QString> email;
    const char* initials;
  } cases[] = {
      {QString("Ana María Ruiz"), QString("x@y.z"), "AR"},
      {QString("ana"), std::nullopt, "A"},
      {QString("  ana   ruiz  "), std::nullopt, "AR"},
      {QString("   "), std::nullopt, "?"},
      {QString("   "), QString("bea@example.org"), "B"},
      {std::nullopt, QString("carl@example.org"), "C"},
      {std::nullopt, std::nullopt, "?"},
      {QString("émile zola"), std::nullopt, "ÉZ"},
  };
  // AccountUser takes the email before the name, the reverse of the table's columns.
  for (const auto& c : cases)
    EXPECT_EQ(accountInitials(AccountUser{"u", c.email, c.name, std::nullopt}), QString::fromUtf8(c.initials))
        << c.name.value_or("-").toStdString();
}

TEST_F(AccountDialogsTest, EntriesShowTheSignedInUserAndOpenTheProfile) {
  // All three entries are built before the sign-in, so they have to follow the account state and
  // not just read it once.
  AccountButton wide(false, &window);
  AccountButton compact(true, &window);
  SidebarProfile sidebar(&window);
  EXPECT_EQ(wide.button()->text(), "Sign in");
  EXPECT_EQ(compact.button()->toolTip(), "Sign in");
  EXPECT_EQ(sidebar.labelView()->text(), "Sign in");
  EXPECT_EQ(wide.avatar(), nullptr);

  signIn();
  ASSERT_TRUE(until([&] { return wide.avatar() != nullptr; }));
  EXPECT_EQ(wide.avatar()->radius(), 18);
  EXPECT_EQ(compact.avatar()->radius(), 14);
  EXPECT_EQ(sidebar.avatar()->radius(), 16);
  EXPECT_EQ(wide.button()->toolTip(), "ana@example.org");
  EXPECT_EQ(sidebar.labelView()->text(), "Ana Ruiz");
  EXPECT_EQ(sidebar.detailView()->text(), "ana@example.org");
  // isHidden() reads the view's own flag, whereas isVisible() would also depend on its parents
  // being shown.
  EXPECT_FALSE(sidebar.detailView()->isHidden());

  sidebar.click();
  auto* profile = child<ProfileDialog>();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->user().uid, "u1");
  EXPECT_EQ(profile->shownName(), "Ana Ruiz");

  // Lets the consent request finish first, so that it does not overlap with the sign-out.
  ASSERT_TRUE(until([&] { return profile->consent().has_value(); }));
  profile->signOutTile()->click();
  ASSERT_TRUE(until([&] { return !profile->isOpen(); }));
  ASSERT_TRUE(until([&] { return wide.avatar() == nullptr; }));
  EXPECT_EQ(wide.button()->text(), "Sign in");
  EXPECT_EQ(sidebar.labelView()->text(), "Sign in");
  EXPECT_TRUE(sidebar.detailView()->isHidden());
}

TEST_F(AccountDialogsTest, ProfileConsentLoadsOnceAndEachChangeIsWritten) {
  signIn();
  // Built from the project id in SetUp and the uid in route(). The answers map needs the exact
  // path, so a change to either must be repeated here.
  const QByteArray record = "/v1/projects/zarn-test/databases/(default)/documents/contacts/u1";
  answers[record] = {200, R"({"fields":{"marketingOptIn":{"booleanValue":true}}})"};
  auto* p = ProfileDialog::open(&window, *backend->currentUser());
  // Until the record has been read the switch is disabled, so a click cannot write a choice over
  // one that is not known yet.
  EXPECT_FALSE(p->consentSwitch()->isEnabled());
  ASSERT_TRUE(until([&] { return p->consent().has_value(); }));
  EXPECT_TRUE(p->consentSwitch()->isChecked());
  EXPECT_TRUE(p->consentSwitch()->isEnabled());

  // From here on the record no longer says true, and the switch must hold its position from the
  // click alone.
  answers[record] = {200, "{}"};
  p->consentSwitch()->click();
  EXPECT_FALSE(p->consentSwitch()->isChecked());
  // One read plus one write makes 2, and the next change makes 3. A second read of the record
  // would break these counts.
  ASSERT_TRUE(until([&] { return server.seenAt("/v1/projects/").size() == 2; }));
  SeenRequest off = server.seenAt("/v1/projects/").last();
  EXPECT_EQ(off.method, "PATCH");
  QJsonObject f = json(off.body).value("fields").toObject();
  // QJsonObject returns its keys sorted, so this checks which fields are sent and not their order.
  // Opting out writes its own time field and leaves the opt-in time alone.
  EXPECT_EQ(QStringList(f.keys()), QStringList({"email", "marketingOptIn", "marketingOptOutAt"}));
  EXPECT_EQ(f.value("marketingOptIn").toObject().value("booleanValue"), QJsonValue(false));
  p->consentSwitch()->click();
  ASSERT_TRUE(until([&] { return server.seenAt("/v1/projects/").size() == 3; }));
  f = json(server.seenAt("/v1/projects/").last().body).value("fields").toObject();
  EXPECT_EQ(QStringList(f.keys()), QStringList({"email", "marketingOptIn", "marketingOptInAt"}));
  p->reject();

  // Without a readable record the switch reads off and stays usable.
  answers[record] = {503, "<html>down</html>", "text/html"};
  auto* q = ProfileDialog::open(&window, *backend->currentUser());
  ASSERT_TRUE(until([&] { return q->consent().has_value(); }));
  EXPECT_FALSE(q->consentSwitch()->isChecked());
  EXPECT_TRUE(q->consentSwitch()->isEnabled());
}

TEST_F(AccountDialogsTest, DeletionAsksFirstAndSaysWhyItFailed) {
  signIn();
  auto* p = ProfileDialog::open(&window, *backend->currentUser());
  // Opens the confirmation and answers it. The dialog is looked up right after the click, so it
  // must open within that click.
  const auto confirm = [&](bool yes) {
    p->deleteTile()->click();
    auto* ask = child<DiscardDialog>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->discardButton()->text(), "Delete my account");
    (yes ? ask->discardButton() : ask->keepButton())->click();
  };

  confirm(false);
  // Runs the event loop for 100 ms, so a deletion sent in spite of the refusal would reach the
  // server before the check.
  test::until([] { return false; }, 100);
  EXPECT_TRUE(server.seenAt("/v1/accounts:delete").isEmpty());
  EXPECT_TRUE(p->isOpen());

  const struct {
    CannedAnswer answer;
    const char* sentence;
  } cases[] = {
      {failure("CREDENTIAL_TOO_OLD_LOGIN_AGAIN"), "For security, sign out, sign back in and try again."},
      {failure("USER_DISABLED"), "We could not complete the sign-in. Please try again."},
  };
  for (const auto& c : cases) {
    answers["/v1/accounts:delete"] = c.answer;
    confirm(true);
    ASSERT_TRUE(until([&] { return p->errorText().has_value(); })) << c.sentence;
    EXPECT_EQ(p->errorText(), QString::fromUtf8(c.sentence));
    // A refused deletion changes nothing for the user: the dialog is open and usable, and the
    // session remains.
    EXPECT_FALSE(p->isBusy());
    EXPECT_TRUE(p->isOpen());
    EXPECT_TRUE(p->signOutTile()->isEnabled());
    EXPECT_TRUE(backend->currentUser().has_value());
    // The answered confirmation must be closed before the next one opens, or child() could return
    // the old one. Clearing the error afterwards keeps the next pass from taking this sentence for
    // its own.
    ASSERT_TRUE(until([&] { return !child<DiscardDialog>(); }));
    p->deleteTile()->click();  // the next confirmation clears the error once it is answered
    child<DiscardDialog>()->keepButton()->click();
  }

  // Offline: the ID token has run out and cannot be refreshed. That is no stale sign-in.
  clock.advanceSecs(4000);
  answers["/v1/token"] = {200, {}, {}, true};
  confirm(true);
  ASSERT_TRUE(until([&] { return p->errorText() == l10n().accountNoConnection(); }, 6000));
  EXPECT_TRUE(p->isOpen());

  // Without these entries route() grants a new token and accepts the deletion, so the same steps
  // now succeed.
  answers.remove("/v1/token");
  answers.remove("/v1/accounts:delete");
  confirm(true);
  const QPointer<ProfileDialog> shown(p);  // a dialog that closes may delete itself
  ASSERT_TRUE(until([&] { return !shown || !shown->isOpen(); }));
  EXPECT_TRUE(until([&] { return !read(accountProvider).state().has_value(); }));
}

TEST(BlueprintIntroView, ReducedMotionShowsTheChildAtOnceWithoutPainting) {
  for (bool reduced : {true, false}) {
    platform::setReduceMotion(reduced);
    QWidget host;
    host.resize(420, 640);
    auto* child = new QWidget;
    auto* intro = new BlueprintIntro(child, &host);
    intro->resize(host.size());
    host.show();
    // The intro starts only some time after the host is shown, so the values below mean nothing
    // before this.
    ASSERT_TRUE(until([&] { return intro->hasStarted(); }));
    if (reduced) {
      EXPECT_EQ(intro->value(), 1.0);
      EXPECT_EQ(intro->childOpacity(), 1.0);
      EXPECT_FALSE(intro->paintingShown());
      EXPECT_EQ(child->graphicsEffect(), nullptr);
    } else {
      // Read right after the start, while the animation is in its first half and the child is
      // still fully transparent.
      EXPECT_LT(intro->value(), 0.5);
      EXPECT_EQ(intro->childOpacity(), 0.0);
      EXPECT_TRUE(intro->paintingShown());
    }
  }
  platform::setReduceMotion(false);
}

TEST(BlueprintDrawing, CurvesPenAndLabelWindow) {
  // Each curve has to meet both ends exactly, so that chained segments neither jump at the start
  // nor stop short.
  for (auto* ease : {&easeOut, &easeInOut, &easeOutBack}) {
    EXPECT_DOUBLE_EQ(ease(0), 0);
    EXPECT_DOUBLE_EQ(ease(1), 1);
  }
  EXPECT_NEAR(easeInOut(0.5), 0.5, 1e-6);
  EXPECT_GT(easeOutBack(0.7), 1.0);  // it overshoots
  // Maps the stretch from 0.2 to 0.4 onto 0 to 1 and clamps outside it: 0.3 gives (0.3 - 0.2) /
  // (0.4 - 0.2) = 0.5.
  EXPECT_EQ(blueprintSeg(0.1, 0.2, 0.4), 0);
  EXPECT_NEAR(blueprintSeg(0.3, 0.2, 0.4), 0.5, 1e-12);
  EXPECT_EQ(blueprintSeg(0.9, 0.2, 0.4), 1);

  // The dimension labels show once the lines' eased progress passes 0.7 (about t = 0.217).
  EXPECT_LT(easeInOut(blueprintSeg(0.214, 0.08, 0.3)), 0.7);
  EXPECT_GT(easeInOut(blueprintSeg(0.22, 0.08, 0.3)), 0.7);

  const QSizeF size(400, 600);
  // The window outline in pixels: left 48, top 156, right 352, bottom 408. The pen positions below
  // are measured against it, so it must match the proportions used by paintBlueprint().
  const QRectF R(QPointF(0.12 * 400, 0.26 * 600), QPointF(0.88 * 400, 0.68 * 600));
  QImage canvas(400, 600, QImage::Format_ARGB32_Premultiplied);
  // The painter is declared after its image and so is destroyed before it, as Qt requires. The
  // image's pixels are not examined, only the returned pen position.
  QPainter p(&canvas);
  EXPECT_FALSE(paintBlueprint(p, size, 0).has_value());
  // Half-way the window outline is closed and the pen rests where it began.
  const std::optional<QPointF> half = paintBlueprint(p, size, 0.5);
  ASSERT_TRUE(half);
  // The expected point is (48, 390), 18 above the lower left corner.
  EXPECT_NEAR(half->x(), R.left(), 0.5);
  EXPECT_NEAR(half->y(), R.bottom() - 18, 0.5);
  // Early on it climbs the left edge.
  const std::optional<QPointF> early = paintBlueprint(p, size, 0.25);
  ASSERT_TRUE(early);
  EXPECT_NEAR(early->x(), R.left(), 0.5);
  // y grows downwards, so a smaller value means further up.
  EXPECT_LT(early->y(), R.bottom() - 18);
  // Then it rides along the page, which starts 110 in from the window's left edge.
  const std::optional<QPointF> page = paintBlueprint(p, size, 0.7);
  ASSERT_TRUE(page);
  EXPECT_GE(page->x(), R.left() + 110 - 0.5);
  // A tiny area still draws.
  QImage tiny(10, 10, QImage::Format_ARGB32_Premultiplied);
  // Here the outline would be just 7.6 by 4.2, smaller than the fixed distances of 18 and 110 used
  // at normal size.
  QPainter t(&tiny);
  EXPECT_TRUE(paintBlueprint(t, QSizeF(10, 10), 0.9).has_value());

  // An L-shaped path of length 20. Three quarters are 15: the 10 along the top and 5 down the
  // side, which ends at (10, 5).
  QPainterPath line;
  line.moveTo(0, 0);
  line.lineTo(10, 0);
  line.lineTo(10, 10);
  EXPECT_EQ(leadingPart(line, 0.75).end, QPointF(10, 5));
  EXPECT_EQ(leadingPart(line, 1).end, QPointF(10, 10));
  EXPECT_EQ(leadingPart(line, 0).end, QPointF(0, 0));
}

}  // namespace
}  // namespace zarn
