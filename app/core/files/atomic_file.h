#pragma once
// Writing a whole file so that it either holds all the new bytes or stays exactly as it
// was, and reading small files of our own without being fooled by what stands in their
// place.
#include <QByteArray>
#include <QString>

#include <optional>

namespace zarn::files {

// Replaces the file at path with bytes: they go to a fresh temporary file in the same
// folder (created exclusively, never through a link), every byte is checked to have been
// written, the file is flushed to the disk and only then renamed over path. The rename
// replaces whatever entry stands at path, a symbolic link included, so a link planted
// there is never followed.
//
// mode: the permissions of the new file; nothing keeps those of the regular file it
// replaces, or gives a new file the usual ones (0666 less the umask).
//
// Returns nothing on success, else the reason of the failure; on failure the file at path
// is left as it was, byte for byte, and no temporary file remains.
std::optional<QString> replaceFile(const QString& path, const QByteArray& bytes,
                                   std::optional<unsigned> mode = std::nullopt);

// As replaceFile, but only into a name that is free: when any entry stands at path by the
// time the file is put in place, nothing is written and the result is nullopt with
// *taken set.
std::optional<QString> createFile(const QString& path, const QByteArray& bytes, bool* taken);

// Replaces the file at path with a copy of the file at source, the way replaceFile writes
// bytes (the mode is that of the file being replaced, else the usual one).
std::optional<QString> replaceFileFrom(const QString& path, const QString& source);

// A new content for the file at path written a piece at a time, the way replaceFile
// writes: into a fresh temporary file beside it, put in place by commit() once every
// piece was written and synced. Until then, and whenever a write or the commit fails,
// the file at path stays as it was; an uncommitted file is removed when the StagedFile
// goes. `mode` as in replaceFile.
class StagedFile {
public:
  explicit StagedFile(const QString& path, std::optional<unsigned> mode = std::nullopt);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // False once anything failed (from then on nothing is written); failure() tells why.
  bool write(const char* data, qint64 size);
  const std::optional<QString>& failure() const { return failure_; }
  // Puts the file in place: nothing on success, else the reason. With `taken`, only into
  // a free name, as createFile does.
  std::optional<QString> commit(bool* taken = nullptr);

private:
  void abandon(int error);
  QByteArray folder_;
  QByteArray target_;
  QByteArray tmp_;
  int fd_ = -1;
  qint64 written_ = 0;
  std::optional<QString> failure_;
};

// Makes path (one level below an existing folder) a folder only this user can enter:
// created with mode 0700, or an existing real folder of this user's, narrowed to 0700. False
// when something else stands there: a link, a file, or a folder of another user.
bool ensurePrivateFolder(const QString& path);

// Whether any entry named path exists, in any form: a file, a folder, a device, or a
// symbolic link (also one whose target is missing).
bool entryExists(const QString& path);

// The content of the regular file at path, read without following a symbolic link at the
// last component and without blocking on a fifo or device; nothing when path is not a
// regular file, cannot be read, or holds more than maxBytes.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace zarn::files
