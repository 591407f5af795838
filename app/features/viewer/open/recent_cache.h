#pragma once
// The recent-files cache: a private copy of each PDF opened by path, in the folder
// "recent_cache" under the application-support folder, so a file the system no longer lets
// us read can still be shown. Every failure is ignored: storing simply does not happen and
// reading gives nothing.
#include <QByteArray>
#include <QString>

#include <optional>

namespace zarn::recent_cache {

// Files larger than this are not copied.
inline constexpr qint64 kMaxCachedBytes = 83'886'080;  // 80 MiB
// After each copy only this many files, the newest by last-modified time, remain.
inline constexpr int kMaxCachedFiles = 25;

// The application-support folder the cache lives under.
QString applicationSupportFolder();

// The cache folder under the support folder, created when missing; none on failure.
std::optional<QString> recentCache(const QString& supportFolder);

// The copy's file name: the lower-case hexadecimal SHA-1 of the path's UTF-16 code units
// (two bytes each, little-endian) followed by ".pdf". Hashing the whole unit keeps paths
// that differ only in the high byte of a character apart.
QString cacheFileName(const QString& path);

// Copies the file into the cache (replacing an older copy of it) and prunes the folder to
// the newest kMaxCachedFiles files. Synchronous; run it off the UI thread.
void storeInCache(const QString& supportFolder, const QString& path);

// Deletes every copy in the cache folder (a folder that is missing stays missing).
// Synchronous; run it off the UI thread.
void clearCache(const QString& supportFolder);

// The cached copy of the path, or none.
std::optional<QByteArray> readFromCache(const QString& supportFolder, const QString& path);

}  // namespace zarn::recent_cache
