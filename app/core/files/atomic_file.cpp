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

namespace zarn::files {
namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool writeAll(int fd, const char* data, qint64 size, int* error) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 20)));
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return false;
    }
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

namespace {

std::optional<QString> putInPlace(const QString& path, const QByteArray& bytes,
                                  std::optional<unsigned> mode, bool* taken) {
  const QFileInfo info(path);
  const QString folder = info.absolutePath();
  const QString name = info.fileName();
  if (name.isEmpty()) return reason(EISDIR);
  const QByteArray target = QFile::encodeName(info.absoluteFilePath());

  // The permissions to give: asked for, else those of the regular file being replaced.
  unsigned createMode = mode.value_or(0666);
  bool fixMode = mode.has_value();
  struct stat existing {};
  if (!mode && ::lstat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    createMode = existing.st_mode & 07777;
    fixMode = true;
  }

  int error = 0;
  QByteArray tmp;
  const int fd = openTemporary(folder, name, createMode & 0777, &tmp, &error);
  if (fd < 0) return reason(error);
  auto abandon = [&](int why) -> std::optional<QString> {
    ::close(fd);
    ::unlink(tmp.constData());
    return reason(why);
  };
  // The umask narrowed the mode given at creation; set exactly what was asked for.
  if (fixMode && ::fchmod(fd, mode_t(createMode)) != 0) return abandon(errno);
  if (!writeAll(fd, bytes.constData(), bytes.size(), &error)) return abandon(error);
  // Every byte must be on the disk before the old content goes.
  if (::fsync(fd) != 0) return abandon(errno);
  struct stat written {};
  if (::fstat(fd, &written) != 0) return abandon(errno);
  if (written.st_size != bytes.size()) return abandon(EIO);
  if (::close(fd) != 0) {
    const int why = errno;
    ::unlink(tmp.constData());
    return reason(why);
  }
  int moved = 0;
  if (!taken) {
    moved = ::rename(tmp.constData(), target.constData());
  } else {
    moved = ::renameat2(AT_FDCWD, tmp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {
      // A file system without the exclusive rename: a hard link is just as exclusive.
      moved = ::link(tmp.constData(), target.constData());
      if (moved == 0) ::unlink(tmp.constData());
    }
  }
  if (moved != 0) {
    const int why = errno;
    ::unlink(tmp.constData());
    if (taken && why == EEXIST) {
      *taken = true;
      return std::nullopt;
    }
    return reason(why);
  }
  syncFolder(QFile::encodeName(folder));
  return std::nullopt;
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

bool ensurePrivateFolder(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  if (::mkdir(name.constData(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st {};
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
  const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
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
