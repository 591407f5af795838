#pragma once
// One program per user: the first one listens on a local socket that only this user can
// reach; a later start hands its file to it over that socket and ends.
#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QSocketNotifier;

namespace zarn::runner {

// Where the socket lives: in $XDG_RUNTIME_DIR when that is a private folder of ours
// (owned by this user, closed to others), else in the private folder <tempRoot>/zarn-<uid>.
// Empty when neither can be had safely.
QString instanceSocketPath(const QString& runtimeDir, const QString& tempRoot);

// True when path is a socket owned by this user that no one else may open (its folder
// private to us): the only kind of socket a start hands a file to.
bool isOwnSocket(const QString& path);

enum class HandOver {
  delivered,   // the running program took the request
  noInstance,  // nobody listens (no socket, or a stale one)
  refused,     // a socket is there but is not ours, or did not answer in time
};

// Hands the program listening at socketPath this start's command-line arguments (made
// absolute by the caller; none only brings its window forward). Waits at most timeoutMs
// for its answer.
HandOver handOverToRunningInstance(const QString& socketPath, const QStringList& arguments,
                                   int timeoutMs = 2000);

// The first program's end. A request is a list of arguments, each ended by a NUL byte, and
// closed by an empty one; it is answered with one byte once taken.
class InstanceServer : public QObject {
  Q_OBJECT

public:
  explicit InstanceServer(QObject* parent = nullptr);
  ~InstanceServer() override;

  // Listens at path, replacing a stale socket of ours there. False when another program
  // already listens, or when the place is not safe (something not ours is there).
  bool listen(const QString& path);
  bool isListening() const { return fd_ >= 0; }
  const QString& path() const { return path_; }

  // Stops listening and removes the socket.
  void close();

  static constexpr qsizetype kMaxRequest = 8192;
  static constexpr int kRequestTimeoutMs = 3000;

signals:
  // A request from a program started by this user, with its arguments.
  void requested(const QStringList& arguments);

private:
  void acceptPending();
  void serve(int client);

  int fd_ = -1;
  QString path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zarn::runner
