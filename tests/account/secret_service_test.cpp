/*
 * Tests the store against a real keyring by having the second test start this same program again
 * inside its own session bus, where only the first test runs. An environment variable tells the
 * child that it may touch the keyring; in an ordinary run the first test skips itself.
 */
#include <gtest/gtest.h>

#include "core/platform/credential_store.h"
#include "loopback_server.h"
#include "support/test_support.h"

#include <QProcess>
#include <QTemporaryDir>

namespace zarn {
namespace {

// In a private session bus with a fresh, unlocked keyring: the Secret Service store keeps,
// replaces and forgets a secret. Run by SecretService.AgainstGnomeKeyring below.
TEST(SecretService, Child) {
  if (qEnvironmentVariable("ZARN_SECRET_CHILD") != QLatin1String("1"))
    GTEST_SKIP() << "runs inside a private session bus only";
  platform::SecretServiceCredentialStore store;
  const QString name = QStringLiteral("zarn-test-item");
  auto missing = store.read(name);
  ASSERT_TRUE(test::finishes(missing));
  EXPECT_FALSE(missing.result());

  // Holds a non-ASCII letter and separators, so a slip in encoding would change the text that is
  // read back.
  const QString secret = QString::fromUtf8("tok/é+&=1");
  auto w = store.write(name, secret);
  ASSERT_TRUE(test::finishes(w));
  // The future is already finished; this call rethrows the exception of a failed write.
  w.waitForFinished();
  auto r = store.read(name);
  ASSERT_TRUE(test::finishes(r));
  EXPECT_EQ(r.result(), secret);

  ASSERT_TRUE(test::finishes(store.write(name, QStringLiteral("second"))));
  auto r2 = store.read(name);
  ASSERT_TRUE(test::finishes(r2));
  EXPECT_EQ(r2.result(), QStringLiteral("second"));

  auto gone = store.remove(name);
  ASSERT_TRUE(test::finishes(gone));
  gone.waitForFinished();
  auto r3 = store.read(name);
  ASSERT_TRUE(test::finishes(r3));
  EXPECT_FALSE(r3.result());
}

TEST(SecretService, AgainstGnomeKeyring) {
  if (!test::hasTool("dbus-run-session") || !test::hasTool("gnome-keyring-daemon"))
    GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon missing";
  QTemporaryDir home;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_DATA_HOME", home.filePath("data"));
  env.insert("XDG_RUNTIME_DIR", home.path());
  env.insert("ZARN_SECRET_CHILD", "1");
  p.setProcessEnvironment(env);
  // The program's path follows the script, so the shell sees it as $0. The exec puts the test
  // program in the shell's place, which makes its exit code the one that is checked.
  p.start("dbus-run-session",
          {"--", "sh", "-c",
           "printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "
           "exec \"$0\" --gtest_filter=SecretService.Child",
           QCoreApplication::applicationFilePath()});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QByteArray out = p.readAllStandardOutput() + p.readAllStandardError();
  EXPECT_EQ(p.exitCode(), 0) << out.constData();
  // A skipped child also exits with 0, so the output must show that one test really passed.
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
}

}  // namespace
}  // namespace zarn
