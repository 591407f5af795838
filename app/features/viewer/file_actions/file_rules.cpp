/*
 * Turns names into target paths as plain strings, and changes the disk in three functions that
 * report the outcome as a FileChange. The paths from renameTarget and moveTarget fit the `to` of
 * renameFile and moveFile. Both of those test in the same order, same path, missing source, taken
 * target, before they touch anything. No state is kept between calls.
 */
#include "features/viewer/file_actions/file_rules.h"

#include "core/files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace zarn {

QString safeFileName(const QString& name) {
  QString safe = name;
  for (QChar& ch : safe)
    if (QStringLiteral("\\/:*?\"<>|").contains(ch)) ch = QLatin1Char('_');
  return safe;
}

QString baseNameWithoutExtension(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A dot in first place starts a hidden name, not an extension: ".pdf" stays whole, while
  // "a.b.pdf" gives "a.b".
  return dot > 0 ? name.left(dot) : name;
}

QString renameTarget(const QString& path, const QString& newName) {
  return QFileInfo(path).absoluteDir().filePath(safeFileName(newName) + QStringLiteral(".pdf"));
}

QString moveTarget(const QString& path, const QString& folder) {
  return QDir(folder).filePath(QFileInfo(path).fileName());
}

namespace {

// Compares the absolute, cleaned path texts, so "x/../a.pdf" equals "a.pdf"; links are not
// resolved.
bool samePath(const QString& a, const QString& b) {
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace

FileChange renameFile(const QString& from, const QString& to) {
  if (samePath(from, to)) return FileChange::unchanged;
  if (!QFileInfo::exists(from)) return FileChange::gone;
  // Any entry takes the name, a link whose target is missing too.
  if (files::entryExists(to)) return FileChange::nameTaken;
  // QFile::rename never replaces an existing file.
  return QFile::rename(from, to) ? FileChange::done : FileChange::failed;
}

FileChange moveFile(const QString& from, const QString& to) {
  if (samePath(from, to)) return FileChange::unchanged;
  if (!QFileInfo::exists(from)) return FileChange::gone;
  if (files::entryExists(to)) return FileChange::nameTaken;
  // Within one file system the move is one rename that never replaces anything.
  const QByteArray source = QFile::encodeName(from);
  // RENAME_NOREPLACE makes the test and the rename one step, so a file that appears after the
  // check above is not overwritten.
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                  RENAME_NOREPLACE) == 0) {
    return FileChange::done;
  }
  if (errno == EEXIST) return FileChange::nameTaken;
  // EXDEV means another file system and EINVAL one that does not know the flag; both go on to the
  // copy, other errors end here.
  if (errno != EXDEV && errno != EINVAL) return FileChange::failed;
  // Onto another file system: the original goes only once its whole copy is on the disk,
  // written into a name that is still free and never through a link.
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return FileChange::failed;
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return FileChange::failed;
  in.close();
  bool taken = false;
  // A true result is a failure; a name taken in the meantime comes back through `taken`.
  if (files::createFile(to, bytes, &taken)) return FileChange::failed;
  if (taken) return FileChange::nameTaken;
  return QFile::remove(from) ? FileChange::done : FileChange::failed;
}

FileChange deleteFile(const QString& path) {
  if (!QFileInfo::exists(path)) return FileChange::gone;
  return QFile::remove(path) ? FileChange::done : FileChange::failed;
}

WordCount countWords(const QString& text) {
  WordCount count;
  bool inWord = false;
  for (const QChar ch : text) {
    if (ch.isSpace()) {
      inWord = false;
      continue;
    }
    ++count.characters;
    // A word counts at its first character, so "ab  c" gives 2 words and 3 characters.
    if (!inWord) ++count.words;
    inWord = true;
  }
  return count;
}

WordCount& operator+=(WordCount& sum, const WordCount& more) {
  sum.words += more.words;
  sum.characters += more.characters;
  return sum;
}

QString pageSizeText(const QSizeF& points) {
  // A point is 1/72 inch and an inch 25.4 mm: 612 points make 215.9, shown as 216.
  const auto mm = [](double pt) { return static_cast<long long>(std::round(pt * 25.4 / 72.0)); };
  return QString::number(mm(points.width())) + QStringLiteral(" × ") + QString::number(mm(points.height())) +
         QStringLiteral(" mm");
}

QString modifiedStamp(const QDateTime& time) { return time.toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

}  // namespace zarn
