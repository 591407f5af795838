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
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace zarn {
namespace {

using platform::JsonFilePreferencesStore;
using platform::PreferencesError;

// Gives only the permission bits, so a regular file with the full mode 0100600 yields 0600. A path
// that cannot be examined gives -1, which equals no real mode.
int modeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return int(st.st_mode & 0777);
}

// A missing or unparsable file gives an empty object, so comparisons simply fail.
QJsonObject fileObject(const QString& path) {
  return QJsonDocument::fromJson(test::readFile(path)).object();
}

// Gives each test its own temporary directory, removed when the test ends. folder() lies two
// levels below it and does not exist at first, so the store has to make it unless a test does so
// itself.
class JsonStoreTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString folder() const { return dir_.filePath("config/Zarn"); }
  QTemporaryDir dir_;
};

// The inner block destroys the first store before the second opens the same folder, so the values
// can only come from the file. Only the remove is waited for; it is the last of the four changes.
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

// Values are not converted between types: a stored false is no text, and the text "true" is no
// boolean. An empty optional stands for both a wrong type and a missing key, which keeps it apart
// from a stored false.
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
    // Read before the event loop runs again, so the value must come from memory and not from a
    // finished write.
    EXPECT_EQ(store.getString("counter_v1"), QString::number(i));
  }
  ASSERT_TRUE(test::waitFor(last));
  store.waitForWrites();
  // The loop writes 0 to 19. An older write landing late would leave a smaller number here.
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
  // The file is now readable by others (0604); this write has to bring it back to 0600.
  ASSERT_TRUE(test::waitFor(store.setString("locale_v1", "en")));
  EXPECT_EQ(modeOf(store.filePath()), 0600);
}

// The first case lacks its closing brace and the second is valid JSON but no object. The binary
// case gives its length because its first byte is zero, where a plain C string would end.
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
    // Compares raw bytes, so even a rewrite with the same meaning would be noticed.
    EXPECT_EQ(test::readFile(path), c.bytes);  // untouched by loading and reading
    ASSERT_TRUE(test::waitFor(store.setBool("tour_done_v1", true)));
    // The first change replaces the damaged content; the file then holds the new value and nothing
    // else.
    EXPECT_EQ(fileObject(path), (QJsonObject{{"tour_done_v1", true}}));
  }
}

// Only texts and booleans are taken over: of the five entries, the number, the null and the nested
// object are dropped.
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
  // "blocker" is a regular file, so no folder can be made beneath it. Loading still finishes, and
  // the failure appears only with the first write.
  JsonFilePreferencesStore store(dir_.filePath("blocker/Zarn"));
  ASSERT_TRUE(test::waitFor(store.load()));
  QFuture<void> write = store.setString("theme_mode_v1", "dark");
  ASSERT_TRUE(test::waitFor(write));
  // The failure travels as an exception inside the finished future; memory keeps the new value all
  // the same.
  EXPECT_TRUE(test::failedWith<PreferencesError>(write));
  EXPECT_EQ(store.getString("theme_mode_v1"), QStringLiteral("dark"));
  // Later writes are still attempted (and fail alike).
  EXPECT_TRUE(test::failedWith<PreferencesError>(store.setBool("tour_done_v1", true)));
  EXPECT_EQ(store.getBool("tour_done_v1"), true);
}

// The write the next test runs in a child under a file-size limit.
TEST(PreferencesUnderFileSizeLimit, Child) {
  const QString folder = test::childArgument("ZARN_PREFS_FOLDER");
  if (folder.isEmpty()) GTEST_SKIP() << "runs only as the child of the file-size-limit test";
  JsonFilePreferencesStore store(folder);
  ASSERT_TRUE(test::waitFor(store.load()));
  // A long value, so that the write runs into the limit set by the parent test.
  QFuture<void> write = store.setString("notes_v1", QString(6000, u'n'));
  ASSERT_TRUE(test::waitFor(write, 20000));
  // Prints the outcome instead of asserting it, because the parent looks for this line in the
  // output.
  std::printf(test::failedWith<PreferencesError>(write) ? "outcome: failed\n" : "outcome: saved\n");
  std::fflush(stdout);
}

// Starts this program again with the limit in force, on a folder that already holds a good file.
// The limit applies to the child process, so the parent can prepare and read files freely.
TEST_F(JsonStoreTest, WriteTheDiskCannotHoldFailsAndKeepsTheFile) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  const QByteArray original = R"({"theme_mode_v1": "dark", "locale_v1": "es"})";
  const QString path = test::writeFile(dir_, "config/Zarn/preferences.json", original);
  const test::ToolRun run = test::runSelfUnderFileSizeLimit(
      QStringLiteral("PreferencesUnderFileSizeLimit.Child"), 4,
      {QStringLiteral("ZARN_PREFS_FOLDER=") + folder()});
  // Checked first, since a child that failed for another reason would say nothing about the write.
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("outcome: failed")) << run.out.toStdString();
  EXPECT_EQ(test::readFile(path), original);
  // Hidden files are listed too, so a partly written file left beside the real one would show.
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{"preferences.json"});
}

// What may stand in the file's place: only a regular file of a sensible size is read, and
// anything else starts the store with defaults, at once.
TEST_F(JsonStoreTest, OnlyARegularFileIsRead) {
  const QString path = QDir(folder()).filePath("preferences.json");
  const QByteArray valid = R"({"theme_mode_v1": "dark"})";
  // Each case puts something else at the file's path. Opening a fifo can block until a writer
  // comes, /dev/zero never ends, and a folder has no content to read. The oversized file is valid
  // JSON with a theme in it, so an empty store proves that it was not taken over.
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
      {"link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path).constData()), 0); }},
      {"folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }},
      {"too big", [&] {
         QByteArray big = R"({"theme_mode_v1": "dark", "pad_v1": ")";
         big.append(QByteArray(4 * 1024 * 1024, 'x')).append("\"}");
         test::writeFile(dir_, "config/Zarn/preferences.json", big);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the last case left, since a fifo, link or folder would stand in the way of the
    // next one.
    QDir(folder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder()));
    c.make();
    JsonFilePreferencesStore store(folder());
    const bool loaded = test::waitFor(store.load(), 5000);
    if (!loaded) {
      // Let a reader stuck on the fifo go, so the store can be dropped.
      const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
      // Opening and closing the writing end gives a blocked reader its end of file. Without a
      // reader, the non-blocking open fails at once instead of hanging the test, and there is
      // nothing to close.
      if (fd >= 0) ::close(fd);
    }
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(store.keys().isEmpty());
  }
  // The same content as a regular file is read.
  QDir(folder()).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(folder()));
  test::writeFile(dir_, "config/Zarn/preferences.json", valid);
  JsonFilePreferencesStore store(folder());
  ASSERT_TRUE(test::waitFor(store.load()));
  EXPECT_EQ(store.getString("theme_mode_v1"), QStringLiteral("dark"));
}

TEST_F(JsonStoreTest, LoadRunsOnce) {
  JsonFilePreferencesStore store(folder());
  ASSERT_TRUE(test::waitFor(store.load()));
  store.setString("k_v1", "memory");
  // Makes sure the store's own write is over, or it could land on top of the file written next.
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
  // An absent variable reads as an empty array, so it is removed again rather than left behind as
  // an empty text. Other tests in this process then find the environment as it was.
  if (before.isEmpty()) {
    qunsetenv("ZARN_CONFIG_DIR");
  } else {
    qputenv("ZARN_CONFIG_DIR", before);
  }
}

}  // namespace
}  // namespace zarn
