#pragma once
// The host's private copies of files opened with the program.
#include <QString>
#include <QStringList>

#include <optional>

namespace zarn::runner {

// True when path names a regular file (following symbolic links); directories, devices,
// fifos, sockets and missing paths are not.
bool isRegularFile(const QString& path);

// The absolute path of the first argument that names a regular file, or empty.
QString firstRegularFile(const QStringList& arguments);

// Whether a command-line argument lost bytes when it was decoded (its name is not valid in
// the system's encoding), so that it cannot name the file it was meant to.
bool isUndecodableName(const QString& argument);

// A folder only this user can enter: <root>/zarn-<uid>/incoming, mode 0700. Each copy gets a
// fresh sub-folder of its own, named after the running program's process id, so it keeps the
// original's file name and never meets another, and copies whose program has ended can be
// told from those still in use.
class IncomingFolder {
public:
  explicit IncomingFolder(QString root);
  // Under the system's temporary folder.
  static IncomingFolder underTemporaryFolder();

  // Creates the folder when missing and returns it; empty when it cannot be made safe (a
  // part exists but is not a directory, is a symbolic link or belongs to another user).
  QString ensure() const;

  // Copies a regular file in; the copy's path, or nothing when source is not a regular file
  // or the copy fails (a partial copy is removed).
  std::optional<QString> copyIn(const QString& source) const;

  // Removes a copy that copyIn made, with its sub-folder.
  void removeCopy(const QString& copy) const;

  // Removes the copies left behind by programs that are no longer running (after a crash);
  // those of running programs stay.
  void removeStaleCopies() const;

  // <root>/zarn-<uid>, the folder that must be ours for copies to be made.
  QString userFolder() const;

  const QString& root() const { return root_; }

private:
  QString root_;
};

}  // namespace zarn::runner
