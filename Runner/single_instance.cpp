/*
 * Keeps one running program per user by passing a later start's arguments to the first over a Unix
 * socket. instanceSocketPath picks the place; handOverToRunningInstance tries it, and its
 * noInstance answer means the place is free for InstanceServer::listen. On the server side,
 * accepting, reading and the timeout run as event loop callbacks, with one Connection for each
 * client of this user. Both ends ask the kernel for the peer's user before they exchange data,
 * besides checking the owner and mode of the socket and its folder.
 */
#include "Runner/single_instance.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include "Runner/incoming_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zarn::runner {

namespace {

constexpr char kAnswer = 'k';

// lstat does not follow links, so a symbolic link fails S_ISDIR even when it leads to a private
// folder. The mask 077 covers group and others: mode 0700 passes, 0750 leaves 050 and fails.
bool isPrivateDirectory(const QByteArray& path) {
  struct stat st {};
  return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool fillAddress(const QString& path, sockaddr_un& address) {
  const QByteArray bytes = QFile::encodeName(path);
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // One byte stays free for the closing NUL, which the memset has already written. A path that
  // does not fit is refused rather than cut short, which would name another file.
  if (bytes.isEmpty() || bytes.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
  return true;
}

bool peerIsThisUser(int fd) {
  ucred cred {};
  socklen_t length = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
         cred.uid == ::geteuid();
}

// A connected socket to path, or -1 with errno set.
int connectTo(const QString& path) {
  sockaddr_un address {};
  if (!fillAddress(path, address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // close may overwrite errno, which handOverToRunningInstance reads to tell a stale socket from
    // a refusal.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

bool sendAll(int fd, const QByteArray& data) {
  const char* p = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    // send may take just part of the data. MSG_NOSIGNAL turns a peer that has gone into an error
    // instead of a SIGPIPE, which would end the program.
    const ssize_t n = ::send(fd, p, size_t(left), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

// One request being read; it goes when answered, refused or timed out.
class Connection : public QObject {
public:
  // Takes over fd, which the destructor closes. As a child of the server, an unfinished connection
  // goes with it.
  Connection(int fd, InstanceServer* server) : QObject(server), fd_(fd), server_(server) {
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readSome(); });
    QTimer::singleShot(InstanceServer::kRequestTimeoutMs, this, [this] { finish(); });
  }
  ~Connection() override {
    if (fd_ >= 0) ::close(fd_);
  }

private:
  void readSome() {
    char chunk[1024];
    for (;;) {
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n <= 0) return finish();  // closed or failed before the request was complete
      buffer_.append(chunk, n);
      // Checked after each chunk of at most 1024 bytes, so the buffer cannot pass 9216 before the
      // request is dropped unanswered.
      if (buffer_.size() > InstanceServer::kMaxRequest) return finish();
      if (const std::optional<QStringList> arguments = complete()) {
        const char answer = kAnswer;
        ::send(fd_, &answer, 1, MSG_NOSIGNAL);
        // The connection is wound up before the signal goes out, so a slot that runs its own event
        // loop cannot re-enter the reading.
        QPointer<InstanceServer> server = server_;
        finish();
        if (server) emit server->requested(*arguments);
        return;
      }
    }
  }

  // The arguments once the closing empty one has arrived.
  std::optional<QStringList> complete() const {
    // For "a", NUL, "b", NUL, NUL: the NUL at 1 ends "a", the one at 3 ends "b", and at 4 i equals
    // start, the empty argument that closes the list. A lone NUL gives an empty list, still a
    // valid request; nullopt means that more bytes are needed.
    QStringList arguments;
    qsizetype start = 0;
    for (qsizetype i = 0; i < buffer_.size(); ++i) {
      if (buffer_[i] != '\0') continue;
      if (i == start) return arguments;
      arguments << QFile::decodeName(buffer_.mid(start, i - start));
      start = i + 1;
    }
    return std::nullopt;
  }

  // Uses deleteLater, not delete, because this can run inside a signal of notifier_, a child of
  // this object.
  void finish() {
    notifier_->setEnabled(false);
    deleteLater();
  }

  int fd_;
  InstanceServer* server_;
  QSocketNotifier* notifier_;
  QByteArray buffer_;
};

}  // namespace

QString instanceSocketPath(const QString& runtimeDir, const QString& tempRoot) {
  QString folder;
  if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isAbsolute() &&
      isPrivateDirectory(QFile::encodeName(runtimeDir))) {
    folder = runtimeDir;
  } else if (!tempRoot.isEmpty()) {
    // The incoming folder's parent is ours alone.
    const QString incoming = IncomingFolder(tempRoot).ensure();
    if (!incoming.isEmpty()) folder = QFileInfo(incoming).path();
  }
  if (folder.isEmpty()) return {};
  const QString path = folder + QStringLiteral("/zarn-instance");
  sockaddr_un address {};
  return fillAddress(path, address) ? path : QString();
}

bool isOwnSocket(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  struct stat st {};
  if (::lstat(bytes.constData(), &st) != 0) return false;
  if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return false;
  return isPrivateDirectory(QFile::encodeName(QFileInfo(path).path()));
}

HandOver handOverToRunningInstance(const QString& socketPath, const QStringList& arguments,
                                   int timeoutMs) {
  struct stat st {};
  if (::lstat(QFile::encodeName(socketPath).constData(), &st) != 0) return HandOver::noInstance;
  if (!isOwnSocket(socketPath)) return HandOver::refused;
  const int fd = connectTo(socketPath);
  if (fd < 0) {
    // ECONNREFUSED is a socket file nobody listens on; ENOENT means that it vanished after the
    // lstat above.
    return errno == ECONNREFUSED || errno == ENOENT ? HandOver::noInstance : HandOver::refused;
  }
  HandOver outcome = HandOver::refused;
  QByteArray request;
  for (const QString& argument : arguments) {
    // An empty argument would read as the end of the request.
    if (argument.isEmpty()) continue;
    request += QFile::encodeName(argument);
    request += '\0';
  }
  request += '\0';
  if (peerIsThisUser(fd) && sendAll(fd, request)) {
    pollfd p{fd, POLLIN, 0};
    int rc;
    do {
      rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    char answer = 0;
    if (rc == 1 && ::recv(fd, &answer, 1, 0) == 1 && answer == kAnswer) outcome = HandOver::delivered;
  }
  ::close(fd);
  return outcome;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer() { close(); }

bool InstanceServer::listen(const QString& path) {
  close();
  sockaddr_un address {};
  if (!fillAddress(path, address)) return false;
  if (!isPrivateDirectory(QFile::encodeName(QFileInfo(path).path()))) return false;
  const QByteArray bytes = QFile::encodeName(path);
  struct stat st {};
  if (::lstat(bytes.constData(), &st) == 0) {
    if (!isOwnSocket(path)) return false;
    const int other = connectTo(path);
    if (other >= 0) {
      ::close(other);
      return false;  // somebody answers there
    }
    ::unlink(bytes.constData());  // stale, left by a program that did not end cleanly
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // The mask closes the socket file to others from the moment bind creates it, before chmod sets
  // the final mode. It applies to the whole process, so it is put back at once.
  const mode_t oldMask = ::umask(077);
  const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::umask(oldMask);
  if (bound != 0 || ::chmod(bytes.constData(), 0600) != 0 || ::listen(fd, 16) != 0) {
    // The file is removed only when bind made it; otherwise whatever lies at the path is not ours.
    if (bound == 0) ::unlink(bytes.constData());
    ::close(fd);
    return false;
  }
  struct stat made {};
  ::lstat(bytes.constData(), &made);
  fd_ = fd;
  path_ = path;
  device_ = made.st_dev;
  inode_ = made.st_ino;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptPending(); });
  return true;
}

void InstanceServer::close() {
  if (fd_ < 0) return;
  // The notifier goes first, so that it never watches a closed or reused descriptor.
  delete notifier_;
  notifier_ = nullptr;
  ::close(fd_);
  fd_ = -1;
  // Only the socket made here is removed: a later program may have taken the place.
  struct stat st {};
  const QByteArray bytes = QFile::encodeName(path_);
  if (::lstat(bytes.constData(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_)
    ::unlink(bytes.constData());
  path_.clear();
}

void InstanceServer::acceptPending() {
  for (;;) {
    // SOCK_NONBLOCK is needed by readSome, which reads until EAGAIN and would otherwise block the
    // event loop.
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) {
      if (errno == EINTR) continue;
      return;
    }
    serve(client);
  }
}

void InstanceServer::serve(int client) {
  if (!peerIsThisUser(client)) {
    ::close(client);
    return;
  }
  new Connection(client, this);
}

}  // namespace zarn::runner
