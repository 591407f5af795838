#pragma once
// The rules behind the viewer's file actions: renaming, moving and deleting the file on
// disk, counting words, and the facts the file menu and the panels show.
#include <QDateTime>
#include <QSizeF>
#include <QString>

namespace zarn {

// The new name with each of \ / : * ? " < > | made an underscore.
QString safeFileName(const QString& name);
// The file's base name without its last extension (the rename dialog's start text).
QString baseNameWithoutExtension(const QString& path);
// The rename target: the safe form of `newName` + ".pdf" in the folder of `path`.
QString renameTarget(const QString& path, const QString& newName);
// The move target: the file's name inside `folder`.
QString moveTarget(const QString& path, const QString& folder);

enum class FileChange {
  done,       // the file system changed as asked
  unchanged,  // the target is the file itself: nothing to do
  nameTaken,  // a file exists at the target; nothing changed
  gone,       // the file is no longer at its path; nothing changed
  failed,     // the system refused (folder permissions); for a move whose copy
              // succeeded but whose delete failed, the copy stays in the target folder
};

// Renames within the folder. Never replaces an existing file.
FileChange renameFile(const QString& from, const QString& to);
// Copies to the target, then deletes the original (so moves across volumes work).
FileChange moveFile(const QString& from, const QString& to);
FileChange deleteFile(const QString& path);

struct WordCount {
  qint64 words = 0;
  qint64 characters = 0;  // UTF-16 units other than white space
  bool operator==(const WordCount&) const = default;
};
// Words are maximal runs of non-white-space characters.
WordCount countWords(const QString& text);
WordCount& operator+=(WordCount& sum, const WordCount& more);

// "210 × 297 mm" for a page of 595 × 842 points (millimetres rounded half away from zero).
QString pageSizeText(const QSizeF& points);
// "2024-03-07 09:05".
QString modifiedStamp(const QDateTime& time);

}  // namespace zarn
