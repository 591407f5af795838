/*
 * Checks the on-disk cache of opened files: how a source path becomes a file name, and what is
 * copied, read back, pruned and closed to other users. The fixture has two temporary folders, one
 * for the sources and one that holds the cache folder. storeInCache and readFromCache do their
 * work before they return, so no event loop is needed. A failure shows as std::nullopt or as a
 * missing file, which is why the tests look into the folder as well as at return values.
 */
#include <gtest/gtest.h>

#include "features/viewer/open/recent_cache.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace zarn {
namespace {

using namespace recent_cache;

// Works out the expected digest apart from cacheFileName. toHex gives lower-case digits, the form
// the names must have.
QString sha1Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// The byte array needs its explicit length: six characters of two bytes make 12, and without the
// 12 the array would end at the first zero byte.
TEST(RecentCacheName, HashesEveryUtf16UnitWhole) {
  // An ASCII path: each unit is its byte followed by a zero byte.
  EXPECT_EQ(cacheFileName(QStringLiteral("/a.pdf")),
            sha1Hex(QByteArray("/\0a\0.\0p\0d\0f\0", 12)) + QStringLiteral(".pdf"));
  EXPECT_EQ(cacheFileName(QString()), sha1Hex(QByteArray()) + QStringLiteral(".pdf"));

  // Paths that differ only in the high byte of one unit get different names.
  const std::pair<QString, QString> apart[] = {
      {QStringLiteral("/docs/\u0041.pdf"), QStringLiteral("/docs/\u0141.pdf")},   // A and Ł
      {QStringLiteral("/docs/\u00e9.pdf"), QStringLiteral("/docs/\u01e9.pdf")},
      {QStringLiteral("/\u4e2d.pdf"), QStringLiteral("/\u4f2d.pdf")},
      {QStringLiteral("/x/a.pdf"), QStringLiteral("/x/A.pdf")},
  };
  // In the first three pairs the low bytes are equal, for example 0x41 in both U+0041 and U+0141,
  // so a hash over low bytes alone would give one name for two files. The last pair shows that
  // case is not folded.
  for (const auto& [a, b] : apart) {
    EXPECT_NE(cacheFileName(a), cacheFileName(b)) << a.toStdString();
  }
  const QString name = cacheFileName(QStringLiteral("/some/where.pdf"));
  // 20 bytes of SHA-1 make 40 hex digits, and ".pdf" adds 4.
  EXPECT_EQ(name.size(), 44);
  EXPECT_EQ(name, name.toLower());
  EXPECT_TRUE(name.endsWith(QStringLiteral(".pdf")));
}

class RecentCacheTest : public ::testing::Test {
protected:
  QTemporaryDir support;
  QTemporaryDir docs;
  QString cacheDir() const { return QDir(support.path()).filePath(QStringLiteral("recent_cache")); }
  // Lists plain files only, so subfolders do not count; a folder that does not exist gives an
  // empty list.
  QStringList cached() const { return QDir(cacheDir()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(RecentCacheTest, StoresAndReadsBackACopy) {
  const QString path = test::writeFile(docs, QStringLiteral("a.pdf"), "%PDF-1.4 one");
  EXPECT_EQ(readFromCache(support.path(), path), std::nullopt);
  storeInCache(support.path(), path);
  EXPECT_EQ(cached(), QStringList{cacheFileName(path)});
  EXPECT_EQ(readFromCache(support.path(), path), QByteArray("%PDF-1.4 one"));
  // A newer copy of the same path replaces the older one.
  test::writeFile(docs, QStringLiteral("a.pdf"), "%PDF-1.4 two");
  storeInCache(support.path(), path);
  // The name depends on the path and not on the content, so the second store overwrites the first
  // copy instead of adding one.
  EXPECT_EQ(cached().size(), 1);
  EXPECT_EQ(readFromCache(support.path(), path), QByteArray("%PDF-1.4 two"));
}

TEST_F(RecentCacheTest, CopiesFilesUpToEightyMebibytes) {
  struct Case {
    qint64 size;
    bool cached;
  };
  // The limit is inclusive: a file of exactly kMaxCachedBytes is copied, and one byte more is too
  // much.
  for (const Case c : {Case{kMaxCachedBytes, true}, Case{kMaxCachedBytes + 1, false}}) {
    // The size is part of the name, so the two sources have different cache names and one round
    // cannot hide the result of the other.
    const QString path = QDir(docs.path()).filePath(QStringLiteral("big-%1.pdf").arg(c.size));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(c.size));  // a sparse file of exactly this size
    f.close();
    storeInCache(support.path(), path);
    EXPECT_EQ(QFileInfo::exists(QDir(cacheDir()).filePath(cacheFileName(path))), c.cached) << c.size;
  }
}

TEST_F(RecentCacheTest, KeepsTheTwentyFiveNewest) {
  ASSERT_TRUE(QDir().mkpath(cacheDir()));
  // The planted files are dated from ten days ago, one minute apart, so all of them are older than
  // the copy stored below and their order is certain.
  const QDateTime base = QDateTime::currentDateTime().addDays(-10);
  for (int i = 0; i < 25; ++i) {
    QFile f(QDir(cacheDir()).filePath(QStringLiteral("old-%1.pdf").arg(i, 2, 10, QLatin1Char('0'))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    // Written out before the time is set; a write left until closing would change the modification
    // time again.
    f.flush();
    ASSERT_TRUE(f.setFileTime(base.addSecs(i * 60), QFileDevice::FileModificationTime));
  }
  // A folder inside the cache must neither count towards the limit nor be deleted by the pruning.
  ASSERT_TRUE(QDir().mkpath(QDir(cacheDir()).filePath(QStringLiteral("a-folder"))));
  const QString path = test::writeFile(docs, QStringLiteral("new.pdf"), "%PDF");
  storeInCache(support.path(), path);
  const QStringList files = cached();
  // 25 planted files and the new copy make 26, one over the limit, so exactly one file has to go.
  EXPECT_EQ(files.size(), kMaxCachedFiles);
  EXPECT_FALSE(files.contains(QStringLiteral("old-00.pdf")));  // the oldest went
  EXPECT_TRUE(files.contains(QStringLiteral("old-01.pdf")));
  EXPECT_TRUE(files.contains(cacheFileName(path)));
  EXPECT_TRUE(QFileInfo(QDir(cacheDir()).filePath(QStringLiteral("a-folder"))).isDir());
}

TEST_F(RecentCacheTest, FailuresAreIgnored) {
  // The support folder is a file, so the cache folder cannot be made.
  const QString blocker = test::writeFile(docs, QStringLiteral("not-a-folder"), "x");
  const QString path = test::writeFile(docs, QStringLiteral("a.pdf"), "%PDF");
  EXPECT_EQ(recentCache(blocker), std::nullopt);
  // Returning normally is part of the check: an exception here would fail the test.
  storeInCache(blocker, path);
  EXPECT_EQ(readFromCache(blocker, path), std::nullopt);
  // A source that does not exist stores nothing.
  storeInCache(support.path(), QDir(docs.path()).filePath(QStringLiteral("gone.pdf")));
  EXPECT_TRUE(cached().isEmpty());
  EXPECT_EQ(recentCache(QString()), std::nullopt);
}

// lstat reports on the entry itself and does not follow a link. The mask keeps the permission bits
// only, and -1 matches no expected mode.
int modeOf(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return int(st.st_mode & 0777);
}

// The copies are of files that may be private: only their owner can reach them, also when
// the folder was left open by an earlier version.
TEST_F(RecentCacheTest, CopiesAreOwnerOnly) {
  const QString path = test::writeFile(docs, QStringLiteral("private.pdf"), "%PDF-1.4 secret");
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  ASSERT_TRUE(QDir().mkpath(cacheDir()));
  // Set explicitly because the mode that mkpath gives depends on the umask. Storing has to tighten
  // a folder that already exists, not just one it creates.
  ASSERT_EQ(::chmod(QFile::encodeName(cacheDir()).constData(), 0755), 0);
  storeInCache(support.path(), path);
  ASSERT_EQ(cached(), QStringList{cacheFileName(path)});
  EXPECT_EQ(modeOf(cacheDir()), 0700);
  EXPECT_EQ(modeOf(QDir(cacheDir()).filePath(cacheFileName(path))), 0600);
  EXPECT_EQ(readFromCache(support.path(), path), QByteArray("%PDF-1.4 secret"));
}

}  // namespace
}  // namespace zarn
