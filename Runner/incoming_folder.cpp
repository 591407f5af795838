/*
 * Makes private copies of regular files and cleans them up again, using POSIX calls where Qt gives
 * too little control over links and races. A copy is made in a new sub-folder whose name starts
 * with the process id; the cleanup of stale copies reads that number back to see whether the owner
 * still runs. Copying and both kinds of removal first go through the same folder check and do
 * nothing if it fails.
 */
#include "Runner/incoming_folder.h"

#include "core/files/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn::runner {

namespace {

// write() may take fewer bytes than asked. With 65536 to write and 40000 taken, the pointer moves
// on and the loop goes round for the remaining 25536. An interrupted call is simply repeated.
bool writeAll(int fd, const char* data, ssize_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, static_cast<size_t>(n));
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= w;
  }
  return true;
}

bool copyContents(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t r = ::read(from, buffer, sizeof buffer);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Zero bytes from a regular file means its end, so an empty file is copied successfully as an
    // empty file.
    if (r == 0) return true;
    if (!writeAll(to, buffer, r)) return false;
  }
}

}  // namespace

bool isRegularFile(const QString& path) {
  if (path.isEmpty()) return false;
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString firstRegularFile(const QStringList& arguments) {
  for (const QString& arg : arguments) {
    if (isRegularFile(arg)) return QFileInfo(arg).absoluteFilePath();
  }
  return {};
}

bool isUndecodableName(const QString& argument) {
  if (!argument.contains(QChar(QChar::ReplacementCharacter))) return false;
  // A name that really holds the replacement character still names its file.
  struct stat st {};
  // lstat does not follow links, so a dangling link with this name still counts as found.
  return ::lstat(QFile::encodeName(argument).constData(), &st) != 0;
}

IncomingFolder::IncomingFolder(QString root) : root_(std::move(root)) {}

IncomingFolder IncomingFolder::underTemporaryFolder() {
  return IncomingFolder(QDir::tempPath());
}

QString IncomingFolder::userFolder() const {
  // With user id 1000 and root /tmp this is /tmp/zarn-1000, so users sharing a temporary folder do
  // not collide.
  return root_ + QStringLiteral("/zarn-") + QString::number(::geteuid());
}

QString IncomingFolder::ensure() const {
  // An empty root would otherwise put the folder directly under the file system's root.
  if (root_.isEmpty()) return {};
  const QString user = userFolder();
  const QString incoming = user + QStringLiteral("/incoming");
  // The outer folder is checked first: while it is private, no other ordinary user can replace the
  // inner one.
  if (!files::ensurePrivateFolder(user) || !files::ensurePrivateFolder(incoming)) return {};
  return incoming;
}

std::optional<QString> IncomingFolder::copyIn(const QString& source) const {
  const QByteArray src = QFile::encodeName(source);
  struct stat before {};
  if (::stat(src.constData(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
  // Non-blocking, so a path swapped for a fifo in the meantime cannot hang the start.
  const int in = ::open(src.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return std::nullopt;
  // The path may have changed between stat and open, so device and inode are compared to make sure
  // the opened file is the one examined. From here on, the descriptor is used and not the path.
  struct stat opened {};
  if (::fstat(in, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev ||
      opened.st_ino != before.st_ino) {
    ::close(in);
    return std::nullopt;
  }
  ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);

  const QString folder = ensure();
  if (folder.isEmpty()) {
    ::close(in);
    return std::nullopt;
  }
  // mkdtemp replaces the six X characters in this buffer, so afterwards pattern holds the real
  // folder name, such as 4321-Ab12Cd for process 4321. It creates the folder with mode 0700.
  QByteArray pattern =
      QFile::encodeName(folder + u'/' + QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
  if (!::mkdtemp(pattern.data())) {
    ::close(in);
    return std::nullopt;
  }
  const QString copyFolder = QFile::decodeName(pattern);
  const QString copy = copyFolder + u'/' + QFileInfo(source).fileName();
  const QByteArray dst = QFile::encodeName(copy);
  // O_EXCL refuses a name that already exists, and mode 0600 keeps the copy readable by its owner
  // alone.
  const int out = ::open(dst.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         0600);
  bool ok = out >= 0 && copyContents(in, out);
  // Some file systems report a failed write at close, so an error here also makes the copy a
  // failure.
  if (out >= 0 && ::close(out) != 0) ok = false;
  ::close(in);
  // The file goes before its folder, since rmdir removes only empty folders.
  if (!ok) {
    ::unlink(dst.constData());
    ::rmdir(pattern.constData());
    return std::nullopt;
  }
  return copy;
}

void IncomingFolder::removeCopy(const QString& copy) const {
  const QString folder = ensure();
  // For incoming/4321-Ab12Cd/a.pdf this is incoming/4321-Ab12Cd, whose parent must equal our
  // folder; a path at any other depth is left alone.
  const QString copyFolder = QFileInfo(copy).path();
  // Only what lies one level inside our own incoming folder.
  if (folder.isEmpty() || QFileInfo(copyFolder).path() != folder) return;
  ::unlink(QFile::encodeName(copy).constData());
  ::rmdir(QFile::encodeName(copyFolder).constData());
}

void IncomingFolder::removeStaleCopies() const {
  const QString folder = ensure();
  if (folder.isEmpty()) return;
  // Hidden and System are listed too, so dot files, broken links and fifos do not stay behind.
  const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                     QDir::NoDotAndDotDot);
  for (const QString& name : entries) {
    bool numbered = false;
    // 4321-Ab12Cd gives 4321. Signal 0 sends nothing and just tests whether the process exists;
    // ids of 0 or below would address process groups, so they are excluded. An entry without a
    // leading number has no owner to check and is removed.
    const qint64 pid = name.section(u'-', 0, 0).toLongLong(&numbered);
    // A program still running keeps its copies (a process of another user counts too).
    if (numbered && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM)) continue;
    const QString path = folder + u'/' + name;
    struct stat st {};
    // lstat looks at the entry itself, so a link to a folder is unlinked and its target is not
    // emptied.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      QDir(path).removeRecursively();  // links inside are removed, never followed
    } else {
      ::unlink(QFile::encodeName(path).constData());
    }
  }
}

}  // namespace zarn::runner
