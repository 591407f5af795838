// The account backend against the identity service's local emulator (tools/emulator,
// started by scripts/start-auth-emulator.sh). The document store is a loopback fake.
// Each test program starts its own emulator on a free port and stops it at the end; one
// already answering on 127.0.0.1:9099 (started by hand or by CI) is used as it is.
#include <gtest/gtest.h>

#include "core/platform/credential_store_fake.h"
#include "core/platform/preferences_memory.h"
#include "features/account/account_state.h"
#include "features/account/domain/account_backend.h"
#include "l10n/app_localizations.h"
#include "loopback_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include <sys/types.h>
#include <unistd.h>

namespace zarn {
namespace {

using test::CannedAnswer;
using test::finishes;
using test::LoopbackServer;
using test::SeenRequest;

constexpr char kProject[] = "demo-zarn";
constexpr int kCallMs = 30000;

// Failure code of a finished future ("" when it succeeded, "format" for FormatError).
template <class T>
std::string failureOf(QFuture<T> f) {
  try {
    f.waitForFinished();
    if constexpr (!std::is_void_v<T>) (void)f.result();
    return {};
  } catch (const AccountException& e) {
    return e.code().toStdString();
  } catch (const FormatError&) {
    return "format";
  }
}

// A GET to the emulator's own REST paths; the JSON object it answers, or an empty one.
QJsonObject emulatorGet(const QString& url) {
  NetworkAccountHttp http(5000, 10000);
  auto f = http.send({"GET", QUrl(url), {}, {}});
  if (!finishes(f, kCallMs) || !failureOf(f).empty()) return {};
  return QJsonDocument::fromJson(f.result().body).object();
}

bool answersAsEmulator(int port) {
  return emulatorGet(QStringLiteral("http://127.0.0.1:%1/emulator/v1/projects/%2/config")
                         .arg(port)
                         .arg(QLatin1String(kProject)))
      .contains(QStringLiteral("signIn"));
}

int freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The emulator of this test program.
class Emulator {
public:
  static Emulator& get() {
    static Emulator e;
    return e;
  }

  // The emulator's address, or nothing with the reason in why().
  std::optional<int> port() {
    if (!tried_) start();
    return port_;
  }
  const QString& why() const { return why_; }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    for (int i = 0; i < 100 && ::kill(pid_, 0) == 0; ++i) ::usleep(100 * 1000);
    ::kill(-pid_, SIGKILL);
    pid_ = 0;
  }

private:
  void start() {
    tried_ = true;
    if (answersAsEmulator(9099)) {
      port_ = 9099;
      return;
    }
    if (!dir_.isValid()) {
      why_ = QStringLiteral("no temporary folder");
      return;
    }
    // A port found free may be taken before the emulator binds it: try again while the
    // failures are quick.
    QElapsedTimer spent;
    spent.start();
    for (int attempt = 0; attempt < 3 && !port_ && spent.elapsed() < 30000; ++attempt)
      launch(freePort());
  }

  void launch(int port) {
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZARN_EMULATOR_DIR"), dir_.filePath(QString::number(port)));
    env.insert(QStringLiteral("ZARN_EMULATOR_WAIT"), QStringLiteral("60"));
    // Should this program die before stopping it, the emulator goes too.
    env.insert(QStringLiteral("ZARN_EMULATOR_OWNER"), QString::number(::getpid()));
    script.setProcessEnvironment(env);
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(ZARN_SOURCE_DIR "/scripts/start-auth-emulator.sh"),
                  QString::number(port)});
    if (!script.waitForFinished(90000)) {
      script.kill();
      script.waitForFinished();
      why_ = QStringLiteral("the start script did not finish within 90 s");
      return;
    }
    const QString out = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
    bool ok = false;
    const int pid = out.toInt(&ok);
    if (script.exitCode() != 0 || !ok || pid <= 0) {
      why_ = QString::fromUtf8(script.readAllStandardError()).trimmed();
      return;
    }
    pid_ = pid;
    port_ = port;
  }

  Emulator() = default;
  ~Emulator() { stop(); }

  QTemporaryDir dir_;
  bool tried_ = false;
  std::optional<int> port_;
  pid_t pid_ = 0;
  QString why_;
};

class AccountEmulatorTest : public ::testing::Test {
protected:
  static void TearDownTestSuite() { Emulator::get().stop(); }

  void SetUp() override {
    const std::optional<int> port = Emulator::get().port();
    if (!port) {
      GTEST_SKIP() << "The identity service's emulator could not start: "
                   << Emulator::get().why().toStdString();
    }
    base_ = QStringLiteral("http://127.0.0.1:%1").arg(*port);
    store.handler = [](const SeenRequest&) { return CannedAnswer{200, "{}"}; };
  }

  // The deployment settings as the program reads them, given by the environment.
  AccountSettings settings() const {
    QProcessEnvironment env;
    env.insert("ZARN_ACCOUNT_API_KEY", "emulator-takes-any-key");
    env.insert("ZARN_ACCOUNT_PROJECT_ID", kProject);
    env.insert("ZARN_ACCOUNT_AUTH_DOMAIN", QString(kProject) + ".firebaseapp.com");
    env.insert("ZARN_ACCOUNT_IDENTITY_BASE", base_ + "/identitytoolkit.googleapis.com/");
    env.insert("ZARN_ACCOUNT_TOKEN_BASE", base_ + "/securetoken.googleapis.com");
    env.insert("ZARN_ACCOUNT_STORE_BASE", store.base());
    return readAccountSettings(env);
  }

  std::unique_ptr<AccountBackend> make() { return make(prefs, credentials); }
  std::unique_ptr<AccountBackend> make(platform::PreferencesStore& p,
                                       platform::CredentialStore& c) {
    return createAccountBackend(settings(), p, c,
                                std::make_shared<NetworkAccountHttp>(10000, 20000));
  }

  // A fresh address per run, so an emulator that outlives one run serves the next.
  static QString freshEmail(const char* who) {
    return QStringLiteral("%1-%2@example.org")
        .arg(QLatin1String(who), QUuid::createUuid().toString(QUuid::Id128).left(12));
  }

  QJsonArray oobCodes() const {
    return emulatorGet(base_ + "/emulator/v1/projects/" + kProject + "/oobCodes")
        .value("oobCodes")
        .toArray();
  }

  QString base_;
  platform::MemoryPreferencesStore prefs;
  platform::MemoryCredentialStore credentials;
  LoopbackServer store;
};

// One scenario in one program: each program starts an emulator of its own.
TEST_F(AccountEmulatorTest, SignUpRefusalsRestartResetAndDeleteAgainstTheService) {
  const QString email = freshEmail("ana");
  const QString password = QStringLiteral("secret pw 1");
  AccountUser user;
  {
    SCOPED_TRACE("sign-up");
    auto backend = make();
    auto f = backend->signUp(email, password, QStringLiteral("Ana Ñandú"));
    ASSERT_TRUE(finishes(f, kCallMs));
    ASSERT_EQ(failureOf(f), "");
    user = f.result();
    EXPECT_FALSE(user.uid.isEmpty());
    EXPECT_EQ(user.email, email);
    // The name went to the service and came back through the lookup.
    EXPECT_EQ(user.displayName, QStringLiteral("Ana Ñandú"));
    EXPECT_EQ(backend->currentUser(), user);

    const QJsonObject record =
        QJsonDocument::fromJson(prefs.getString(kAccountSessionKey).value_or("").toUtf8())
            .object();
    EXPECT_EQ(record.value("uid").toString(), user.uid);
    EXPECT_EQ(record.value("email").toString(), email);
    const QString refresh = credentials.secrets().value(kAccountRefreshItem);
    ASSERT_FALSE(refresh.isEmpty());
    for (const QString& k : prefs.keys())
      EXPECT_FALSE(prefs.getString(k).value_or("").contains(refresh)) << k.toStdString();
  }

  {
    SCOPED_TRACE("refusals");
    const AppLocalizations& t = l10n();
    const struct {
      const char* what;
      bool signUp;
      QString email;
      const char* password;
      const char* code;
      QString sentence;
    } cases[] = {
        {"taken e-mail", true, email, "other pw 2", "exists", t.accountEmailTaken()},
        {"wrong password", false, email, "wrong pw 3", "wrong", t.accountWrongCredentials()},
        {"unknown e-mail", false, freshEmail("nobody"), "any pw 4", "wrong",
         t.accountWrongCredentials()},
        {"weak password", true, freshEmail("weak"), "12345", "weak", t.accountWeakPassword()},
        {"malformed e-mail", true, QStringLiteral("not-an-address"), "right pw 5", "email",
         t.accountInvalidEmail()},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      // Stores of its own: each case starts signed out.
      platform::MemoryPreferencesStore otherPrefs;
      platform::MemoryCredentialStore otherCredentials;
      auto backend = make(otherPrefs, otherCredentials);
      auto f = c.signUp ? backend->signUp(c.email, c.password, QString())
                        : backend->signIn(c.email, c.password);
      ASSERT_TRUE(finishes(f, kCallMs));
      const std::string code = failureOf(f);
      EXPECT_EQ(code, c.code);
      EXPECT_EQ(accountFailureMessage(QString::fromStdString(code)), c.sentence);
      EXPECT_EQ(backend->currentUser(), std::nullopt);
    }
  }

  // A fresh backend on the same preferences and secret store: the user comes back, and
  // its first call needs an ID token made from the stored refresh token.
  auto backend = make();
  {
    SCOPED_TRACE("restart");
    ASSERT_TRUE(test::until([&] { return backend->currentUser().has_value(); }, kCallMs));
    EXPECT_EQ(backend->currentUser(), user);
  }
  {
    SCOPED_TRACE("reset");
    const auto isResetFor = [&](const QJsonValue& v) {
      const QJsonObject o = v.toObject();
      return o.value("email").toString() == email &&
             o.value("requestType").toString() == "PASSWORD_RESET" &&
             !o.value("oobCode").toString().isEmpty();
    };
    const QJsonArray before = oobCodes();
    EXPECT_TRUE(std::none_of(before.begin(), before.end(), isResetFor));
    auto f = backend->resetPassword(email);
    ASSERT_TRUE(finishes(f, kCallMs));
    ASSERT_EQ(failureOf(f), "");
    const QJsonArray after = oobCodes();
    EXPECT_EQ(std::count_if(after.begin(), after.end(), isResetFor), 1);
  }
  {
    SCOPED_TRACE("delete");
    auto f = backend->deleteAccount(user);
    ASSERT_TRUE(finishes(f, kCallMs));
    ASSERT_EQ(failureOf(f), "");
    EXPECT_EQ(backend->currentUser(), std::nullopt);
    EXPECT_FALSE(prefs.getString(kAccountSessionKey).has_value());
    EXPECT_FALSE(credentials.secrets().contains(kAccountRefreshItem));
    // The contact record went first, under the user's id and a token the service made.
    const QList<SeenRequest> removed = store.seenAt("/v1/projects/demo-zarn/databases/");
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0].method, "DELETE");
    EXPECT_TRUE(removed[0].target.endsWith("/contacts/" + user.uid.toUtf8()));
    EXPECT_TRUE(removed[0].headers.value("authorization").startsWith("Bearer ey"));

    auto fresh = make();
    auto again = fresh->signIn(email, password);
    ASSERT_TRUE(finishes(again, kCallMs));
    EXPECT_EQ(failureOf(again), "wrong");
  }
}

}  // namespace
}  // namespace zarn
