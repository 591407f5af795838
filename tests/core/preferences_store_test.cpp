// The preferences store kept in a JSON file.
#include "core/platform/preferences_json.h"
#include "core_test_util.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace zarn {
namespace {

using platform::JsonFilePreferencesStore;
using platform::PreferencesError;

int modeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return int(st.st_mode & 0777);
}

QJsonObject fileObject(const QString& path) {
  return QJsonDocument::fromJson(test::readFile(path)).object();
}

class JsonStoreTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString folder() const { return dir_.filePath("config/Zarn"); }
  QTemporaryDir dir_;
};

TEST_F(JsonStoreTest, ValuesSurviveARestart) {
  {
    JsonFilePreferencesStore store(folder());
    ASSERT_TRUE(test::waitFor(store.load()));
    store.setString("theme_mode_v1", "dark");
    store.setBool("tour_done_v1", true);
    store.setString("gone_v1", "x");
    ASSERT_TRUE(test::waitFor(store.remove("gone_v1")));
  }
  JsonFilePreferencesStore again(folder());
  EXPECT_TRUE(again.keys().isEmpty());  // nothing is read before load
  ASSERT_TRUE(test::waitFor(again.load()));
  EXPECT_EQ(again.getString("theme_mode_v1"), QStringLiteral("dark"));
  EXPECT_EQ(again.getBool("tour_done_v1"), true);
  EXPECT_EQ(again.getString("gone_v1"), std::nullopt);
  EXPECT_EQ(again.keys(), (QStringList{"theme_mode_v1", "tour_done_v1"}));
}

TEST_F(JsonStoreTest, ReadsAreTyped) {
  JsonFilePreferencesStore store(folder());
  ASSERT_TRUE(test::waitFor(store.load()));
  store.setBool("flag_v1", false);
  store.setString("text_v1", "true");
  EXPECT_EQ(store.getString("flag_v1"), std::nullopt);
  EXPECT_EQ(store.getBool("flag_v1"), false);
  EXPECT_EQ(store.getBool("text_v1"), std::nullopt);
  EXPECT_EQ(store.getString("missing_v1"), std::nullopt);
  store.waitForWrites();
}

TEST_F(JsonStoreTest, WritesChangeMemoryAtOnceAndReachTheFileInOrder) {
  JsonFilePreferencesStore store(folder());
  ASSERT_TRUE(test::waitFor(store.load()));
  QFuture<void> last;
  for (int i = 0; i < 20; ++i) {
    last = store.setString("counter_v1", QString::number(i));
    EXPECT_EQ(store.getString("counter_v1"), QString::number(i));
  }
  ASSERT_TRUE(test::waitFor(last));
  store.waitForWrites();
  EXPECT_EQ(fileObject(store.filePath()).value("counter_v1").toString(), "19");
}

TEST_F(JsonStoreTest, FileAndFolderAreOwnerOnly) {
  JsonFilePreferencesStore store(folder());
  ASSERT_TRUE(test::waitFor(store.load()));
  ASSERT_TRUE(test::waitFor(store.setString("locale_v1", "es")));
  EXPECT_EQ(modeOf(store.filePath()), 0600);
  EXPECT_EQ(modeOf(folder()), 0700);
  // A rewrite keeps the mode even when the file was widened in between.
  QFile::setPermissions(store.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadOther);
  ASSERT_TRUE(test::waitFor(store.setString("locale_v1", "en")));
  EXPECT_EQ(modeOf(store.filePath()), 0600);
}

TEST_F(JsonStoreTest, DamagedFileGivesDefaultsAndStaysUntilAChange) {
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"not json", "{\"theme_mode_v1\": \"dark\""},
      {"an array", "[1, 2, 3]"},
      {"binary", QByteArray("\x00\xff\xfe", 3)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir().mkpath(folder());
    const QString path = QDir(folder()).filePath("preferences.json");
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    JsonFilePreferencesStore store(folder());
    ASSERT_TRUE(test::waitFor(store.load()));
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_EQ(store.getString("theme_mode_v1"), std::nullopt);
    store.waitForWrites();
    EXPECT_EQ(test::readFile(path), c.bytes);  // untouched by loading and reading
    ASSERT_TRUE(test::waitFor(store.setBool("tour_done_v1", true)));
    EXPECT_EQ(fileObject(path), (QJsonObject{{"tour_done_v1", true}}));
  }
}

TEST_F(JsonStoreTest, ValuesOfOtherTypesInTheFileAreIgnored) {
  QDir().mkpath(folder());
  test::writeFile(dir_, "config/Zarn/preferences.json",
                  R"({"a_v1": 3, "b_v1": null, "c_v1": {"x": 1}, "d_v1": "kept", "e_v1": false})");
  JsonFilePreferencesStore store(folder());
  ASSERT_TRUE(test::waitFor(store.load()));
  EXPECT_EQ(store.keys(), (QStringList{"d_v1", "e_v1"}));
}

TEST_F(JsonStoreTest, FailedWriteFailsTheFutureButKeepsTheValue) {
  // The folder cannot be made: a file stands where its parent should be.
  test::writeFile(dir_, "blocker", "x");
  JsonFilePreferencesStore store(dir_.filePath("blocker/Zarn"));
  ASSERT_TRUE(test::waitFor(store.load()));
  QFuture<void> write = store.setString("theme_mode_v1", "dark");
  ASSERT_TRUE(test::waitFor(write));
  EXPECT_TRUE(test::failedWith<PreferencesError>(write));
  EXPECT_EQ(store.getString("theme_mode_v1"), QStringLiteral("dark"));
  // Later writes are still attempted (and fail alike).
  EXPECT_TRUE(test::failedWith<PreferencesError>(store.setBool("tour_done_v1", true)));
  EXPECT_EQ(store.getBool("tour_done_v1"), true);
}

TEST_F(JsonStoreTest, LoadRunsOnce) {
  JsonFilePreferencesStore store(folder());
  ASSERT_TRUE(test::waitFor(store.load()));
  store.setString("k_v1", "memory");
  store.waitForWrites();
  // The file changes behind the store's back; a second load does not reread it.
  test::writeFile(dir_, "config/Zarn/preferences.json", R"({"k_v1": "file"})");
  ASSERT_TRUE(test::waitFor(store.load()));
  EXPECT_EQ(store.getString("k_v1"), QStringLiteral("memory"));
}

TEST(JsonStoreFolder, EnvironmentPointsTheFolderElsewhere) {
  const QByteArray before = qgetenv("ZARN_CONFIG_DIR");
  qputenv("ZARN_CONFIG_DIR", "/tmp/zarn-config-test");
  EXPECT_EQ(JsonFilePreferencesStore::defaultFolder(), QStringLiteral("/tmp/zarn-config-test"));
  EXPECT_EQ(JsonFilePreferencesStore().filePath(),
            QStringLiteral("/tmp/zarn-config-test/preferences.json"));
  if (before.isEmpty()) {
    qunsetenv("ZARN_CONFIG_DIR");
  } else {
    qputenv("ZARN_CONFIG_DIR", before);
  }
}

}  // namespace
}  // namespace zarn
