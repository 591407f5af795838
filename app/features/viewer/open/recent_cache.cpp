/*
 * Keeps copies of PDFs in one owner-only folder, each under a name derived from its source path,
 * so that storing and reading find the same file without an index. Both go through recentCache,
 * which creates and checks the folder; clearing does not, so it never creates one. Storing,
 * clearing and reading swallow exceptions, so callers need no handling of their own.
 */
#include "features/viewer/open/recent_cache.h"

#include "core/files/atomic_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace zarn::recent_cache {

QString applicationSupportFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<QString> recentCache(const QString& supportFolder) {
  if (supportFolder.isEmpty()) return std::nullopt;
  const QString folder = QDir(supportFolder).filePath(QStringLiteral("recent_cache"));
  if (!QDir().mkpath(folder)) return std::nullopt;
  // The copies may be of files only their owner could read: the folder is owner-only,
  // and one that is not a real folder of ours is not used.
  const QByteArray name = QFile::encodeName(folder);
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link under this name is refused even when it
  // leads to a folder.
  if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    return std::nullopt;
  }
  // A folder found at 0755, say, is narrowed to 0700; if that fails the cache goes unused.
  if ((st.st_mode & 0777) != 0700 && ::chmod(name.constData(), 0700) != 0) return std::nullopt;
  return folder;
}

QString cacheFileName(const QString& path) {
  QByteArray units;
  units.reserve(path.size() * 2);
  for (const QChar c : path) {
    // Low byte first: U+0041 adds the bytes 41 00 and U+0141 adds 41 01, which low bytes alone
    // could not tell apart.
    const char16_t u = c.unicode();
    units.append(static_cast<char>(u & 0xFF));
    units.append(static_cast<char>(u >> 8));
  }
  return QString::fromLatin1(QCryptographicHash::hash(units, QCryptographicHash::Sha1).toHex()) +
         QStringLiteral(".pdf");
}

void storeInCache(const QString& supportFolder, const QString& path) {
  try {
    const std::optional<QString> folder = recentCache(supportFolder);
    if (!folder) return;
    const QFileInfo source(path);
    if (!source.isFile() || source.size() > kMaxCachedBytes) return;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return;
    // The file may grow after the size test. Asking for one byte over the limit reveals it:
    // 83,886,081 bytes read means too large, and nothing is stored.
    const QByteArray bytes = in.read(kMaxCachedBytes + 1);
    if (in.error() != QFileDevice::NoError || bytes.size() > kMaxCachedBytes) return;
    in.close();

    if (files::replaceFile(QDir(*folder).filePath(cacheFileName(path)), bytes, 0600)) return;

    QFileInfoList entries = QDir(*folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
      return a.lastModified() > b.lastModified();
    });
    // The newest come first, so with 27 files those at 25 and 26, the two oldest, are removed.
    for (qsizetype i = kMaxCachedFiles; i < entries.size(); ++i) {
      QFile::remove(entries[i].absoluteFilePath());  // a failed deletion is ignored
    }
  } catch (...) {
    // The cache is best effort.
  }
}

void clearCache(const QString& supportFolder) {
  try {
    if (supportFolder.isEmpty()) return;
    const QDir folder(QDir(supportFolder).filePath(QStringLiteral("recent_cache")));
    if (!folder.exists()) return;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) QFile::remove(entry.absoluteFilePath());
  } catch (...) {
    // The cache is best effort.
  }
}

std::optional<QByteArray> readFromCache(const QString& supportFolder, const QString& path) {
  try {
    const std::optional<QString> folder = recentCache(supportFolder);
    if (!folder) return std::nullopt;
    return files::readRegularFile(QDir(*folder).filePath(cacheFileName(path)), kMaxCachedBytes);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace zarn::recent_cache
