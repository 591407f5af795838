/*
 * Writes files by staging: the constructor opens a temporary file beside the target, write()
 * appends to it, and commit() syncs it, checks its size and moves it to the target's name. An open
 * fd_ means the staging is still alive; once it is -1, writes are refused and commit() only
 * reports a failure. The whole-file helpers all go through this sequence. The remaining functions
 * examine the entry itself rather than looking through a symbolic link at its last component.
 */
#include "core/files/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace zarn::files {
namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A write may accept fewer bytes than offered, so the loop advances by what was taken; 2.5 MiB
// needs at least three calls because each offers at most 1 MiB.
bool writeAll(int fd, const char* data, qint64 size, int* error) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 20)));
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return false;
    }
    // Without progress the loop would never end, so zero bytes counts as an I/O error.
    if (n == 0) {
      *error = EIO;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

// Opens a new, exclusive temporary file beside the target.
int openTemporary(const QString& folder, const QString& name, unsigned mode, QByteArray* tmpPath,
                  int* error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString candidate = folder + QStringLiteral("/.") + name + QLatin1Char('.') +
                              QString::number(QRandomGenerator::global()->generate64(), 36) +
                              QStringLiteral(".tmp");
    *tmpPath = QFile::encodeName(candidate);
    const int fd = ::open(tmpPath->constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    if (fd >= 0) return fd;
    // Only a name already in use or an interrupted call earns another random name; a missing
    // folder or denied access would just fail again.
    if (errno != EEXIST && errno != EINTR) {
      *error = errno;
      return -1;
    }
  }
  *error = EEXIST;
  return -1;
}

void syncFolder(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself is already done
  ::close(fd);
}

}  // namespace

StagedFile::StagedFile(const QString& path, std::optional<unsigned> mode) {
  const QFileInfo info(path);
  folder_ = QFile::encodeName(info.absolutePath());
  const QString name = info.fileName();
  if (name.isEmpty()) {
    failure_ = reason(EISDIR);
    return;
  }
  target_ = QFile::encodeName(info.absoluteFilePath());

  // The permissions to give: asked for, else those of the regular file being replaced.
  unsigned createMode = mode.value_or(0666);
  bool fixMode = mode.has_value();
  struct stat existing {};
  // lstat sees a symbolic link as itself, so a link at the target does not lend its destination's
  // permissions; the usual mode applies.
  if (!mode && ::lstat(target_.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    createMode = existing.st_mode & 07777;
    fixMode = true;
  }
  int error = 0;
  // Special bits wait for fchmod: replacing a file of mode 02640 creates with at most 0640, then
  // sets 02640.
  fd_ = openTemporary(info.absolutePath(), name, createMode & 0777, &tmp_, &error);
  if (fd_ < 0) {
    failure_ = reason(error);
    return;
  }
  // The umask narrowed the mode given at creation; set exactly what was asked for.
  if (fixMode && ::fchmod(fd_, mode_t(createMode)) != 0) abandon(errno);
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) abandon(0);
}

void StagedFile::abandon(int why) {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(tmp_.constData());
    fd_ = -1;
  }
  if (why != 0 && !failure_) failure_ = reason(why);
}

bool StagedFile::write(const char* data, qint64 size) {
  if (fd_ < 0) return false;
  int error = 0;
  if (!writeAll(fd_, data, size, &error)) {
    abandon(error);
    return false;
  }
  written_ += size;
  return true;
}

std::optional<QString> StagedFile::commit(bool* taken) {
  if (fd_ < 0) return failure_.value_or(reason(EBADF));
  // Every byte must be on the disk before the old content goes.
  if (::fsync(fd_) != 0) {
    abandon(errno);
    return failure_;
  }
  struct stat written {};
  if (::fstat(fd_, &written) != 0) {
    abandon(errno);
    return failure_;
  }
  if (written.st_size != written_) {
    abandon(EIO);
    return failure_;
  }
  const int fd = fd_;
  // Cleared before close, which releases the number even when it reports an error; the destructor
  // must not close a number that may be in use again.
  fd_ = -1;
  if (::close(fd) != 0) {
    const int why = errno;
    ::unlink(tmp_.constData());
    return failure_ = reason(why);
  }
  int moved = 0;
  // A plain rename replaces an existing entry; with `taken`, the kernel tests for one and renames
  // in a single step, so no other program can slip in between.
  if (!taken) {
    moved = ::rename(tmp_.constData(), target_.constData());
  } else {
    moved = ::renameat2(AT_FDCWD, tmp_.constData(), AT_FDCWD, target_.constData(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {
      // A file system without the exclusive rename: a hard link is just as exclusive.
      moved = ::link(tmp_.constData(), target_.constData());
      if (moved == 0) ::unlink(tmp_.constData());
    }
  }
  if (moved != 0) {
    const int why = errno;
    ::unlink(tmp_.constData());
    if (taken && why == EEXIST) {
      *taken = true;
      return std::nullopt;
    }
    return failure_ = reason(why);
  }
  // The fsync on the file covered its content, not its name, which is stored in the folder.
  syncFolder(folder_);
  return std::nullopt;
}

namespace {

std::optional<QString> putInPlace(const QString& path, const QByteArray& bytes,
                                  std::optional<unsigned> mode, bool* taken) {
  StagedFile file(path, mode);
  // The result can be ignored: after a failed write commit() returns the stored reason.
  file.write(bytes.constData(), bytes.size());
  return file.commit(taken);
}

}  // namespace

std::optional<QString> replaceFile(const QString& path, const QByteArray& bytes,
                                   std::optional<unsigned> mode) {
  return putInPlace(path, bytes, mode, nullptr);
}

std::optional<QString> createFile(const QString& path, const QByteArray& bytes, bool* taken) {
  *taken = false;
  return putInPlace(path, bytes, std::nullopt, taken);
}

std::optional<QString> replaceFileFrom(const QString& path, const QString& source) {
  const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return reason(errno);
  StagedFile file(path);
  std::vector<char> buffer(std::size_t(1) << 16);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int why = errno;
      ::close(in);
      // Leaving here destroys the StagedFile uncommitted, which removes the partly filled
      // temporary file.
      return reason(why);
    }
    if (n == 0 || !file.write(buffer.data(), n)) break;
  }
  ::close(in);
  return file.commit();
}

bool ensurePrivateFolder(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  if (::mkdir(name.constData(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st {};
  // lstat rather than stat, so a link to a folder fails the directory test below.
  if (::lstat(name.constData(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  return (st.st_mode & 0777) == 0700 || ::chmod(name.constData(), 0700) == 0;
}

bool entryExists(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) {
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK keeps open from waiting for a writer on a fifo, which the type check then rejects.
  const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Checked on the open descriptor, so the file tested is the file read even if the path changes
  // meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  QByteArray bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (bytes.size() + n > maxBytes) {  // the file grew while being read
      ::close(fd);
      return std::nullopt;
    }
    bytes.append(buffer, n);
  }
  ::close(fd);
  return bytes;
}

}  // namespace zarn::files
