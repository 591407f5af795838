// One program per user: where the socket lives, who may use it, and a start handing its
// file over to the running program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "Runner/single_instance.h"
#include "support/test_support.h"

using namespace zarn;
using runner::HandOver;
using runner::InstanceServer;

namespace {

// A private folder standing in for $XDG_RUNTIME_DIR.
QString privateFolder(const QTemporaryDir& dir, const char* name) {
  const QString path = dir.filePath(name);
  // The mode is set by a separate chmod because the one mkdir gives depends on the process's
  // umask.
  QDir().mkdir(path);
  ::chmod(QFile::encodeName(path).constData(), 0700);
  return path;
}

// Hands over from another thread while this one runs the server's event loop.
HandOver handOver(const QString& socket, const QStringList& arguments) {
  // The arguments are captured by copy, since the thread may still be running when a timeout below
  // makes this function return. A timeout counts as refused, so tests expecting delivery fail.
  QFuture<HandOver> f = QtConcurrent::run([=] { return runner::handOverToRunningInstance(socket, arguments); });
  if (!QTest::qWaitFor([&] { return f.isFinished(); }, 5000)) return HandOver::refused;
  return f.result();
}

}  // namespace

TEST(InstanceSocket, PlacedInAPrivateRuntimeFolderElseThePrivateTemporaryOne) {
  QTemporaryDir dir;
  const QString runtime = privateFolder(dir, "runtime");
  const QString temp = privateFolder(dir, "tmp");
  // For user id 1000 this ends in tmp/zarn-1000/zarn-instance.
  const QString fallback = temp + QStringLiteral("/zarn-%1/zarn-instance").arg(::geteuid());
  const QString open = dir.filePath("open");
  QDir().mkdir(open);
  ::chmod(QFile::encodeName(open).constData(), 0755);
  // The link leads to the private folder that the first case accepts, so being a link is the sole
  // reason to turn it down.
  const QString link = dir.filePath("link");
  ::symlink(QFile::encodeName(runtime).constData(), QFile::encodeName(link).constData());
  struct Case {
    const char* name;
    QString runtime;
    QString expected;
  };
  const Case cases[] = {
      {"private runtime folder", runtime, runtime + "/zarn-instance"},
      {"no runtime folder", QString(), fallback},
      {"a runtime folder others may enter", open, fallback},
      {"a link in place of the folder", link, fallback},
      {"a relative path", QStringLiteral("runtime"), fallback},
      {"a missing folder", dir.filePath("missing"), fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runner::instanceSocketPath(c.runtime, temp), c.expected);
  }
  // A path too long for a socket address gives no socket rather than a wrong one.
  const QString deep = privateFolder(dir, QString(120, u'd').toLatin1().constData());
  // sun_path holds 108 bytes on Linux and the folder's name alone takes 120. The folder is
  // private, so its length is what rules it out.
  EXPECT_TRUE(runner::instanceSocketPath(deep, QString()).isEmpty());
}

TEST(InstanceSocket, ArgumentsReachTheRunningProgramInOrder) {
  QTemporaryDir dir;
  const QString socket = privateFolder(dir, "run") + "/zarn-instance";
  // With no socket file the answer is noInstance, which is kept apart from refused, the answer for
  // a path held by something that is not ours.
  EXPECT_EQ(runner::handOverToRunningInstance(socket, {"/a.pdf"}), HandOver::noInstance);

  InstanceServer server;
  ASSERT_TRUE(server.listen(socket));
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(socket).constData(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);  // owner-only
  EXPECT_TRUE(runner::isOwnSocket(socket));

  // Attached before the first hand-over, because a spy records just the signals sent after it is
  // made.
  QSignalSpy requests(&server, &InstanceServer::requested);
  const QStringList names{QStringLiteral("/docs/informe final.pdf"), QStringLiteral("/x/ñandú.pdf")};
  EXPECT_EQ(handOver(socket, names), HandOver::delivered);
  EXPECT_EQ(handOver(socket, {}), HandOver::delivered);
  // Delivery is reported on the sender's thread, so the signals may still be pending when both
  // calls have returned.
  ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 2; }, 3000));
  EXPECT_EQ(requests[0][0].toStringList(), names);
  EXPECT_EQ(requests[1][0].toStringList(), QStringList());

  // A second program does not take the place of the first.
  InstanceServer second;
  EXPECT_FALSE(second.listen(socket));
  // The failed listen must not have removed the first server's socket or loosened its mode.
  EXPECT_TRUE(runner::isOwnSocket(socket));

  server.close();
  EXPECT_FALSE(QFileInfo::exists(socket));
}

TEST(InstanceSocket, StaleSocketsAreReplacedAndForeignOnesLeftAlone) {
  QTemporaryDir dir;
  const QString folder = privateFolder(dir, "run");
  const QString socket = folder + "/zarn-instance";
  {
    // A socket left behind by a program that ended without removing it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socket);
    // The address was zeroed, so the copied path ends in a zero byte as long as it is shorter than
    // sun_path.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // Binding creates the file and closing the descriptor leaves it behind. With mode 0600 it can
    // pass as an own socket, so what tells it apart is that nobody answers.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::chmod(path.constData(), 0600);
    ::close(fd);
  }
  EXPECT_EQ(runner::handOverToRunningInstance(socket, {"/a.pdf"}), HandOver::noInstance);
  InstanceServer server;
  EXPECT_TRUE(server.listen(socket));
  server.close();

  // A plain file, or a socket others may use, is not ours: nothing is sent and it stays.
  test::writeFile(dir, "run/zarn-instance", "not a socket");
  EXPECT_EQ(runner::handOverToRunningInstance(socket, {"/a.pdf"}), HandOver::refused);
  EXPECT_FALSE(server.listen(socket));
  EXPECT_EQ(test::readFile(socket), QByteArray("not a socket"));
  QFile::remove(socket);

  InstanceServer open;
  ASSERT_TRUE(open.listen(socket));
  ::chmod(QFile::encodeName(socket).constData(), 0666);
  EXPECT_FALSE(runner::isOwnSocket(socket));
  // A live server is listening here, so the refusal comes from the file's mode. The helper thread
  // is not needed, because the call is meant to return before any exchange with the server.
  EXPECT_EQ(runner::handOverToRunningInstance(socket, {"/a.pdf"}), HandOver::refused);
}

TEST(InstanceSocket, IncompleteAndOversizedRequestsAreDropped) {
  QTemporaryDir dir;
  const QString socket = privateFolder(dir, "run") + "/zarn-instance";
  InstanceServer server;
  ASSERT_TRUE(server.listen(socket));
  QSignalSpy requests(&server, &InstanceServer::requested);
  auto sendRaw = [&](const QByteArray& bytes) {
    return QtConcurrent::run([=] {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address {};
      address.sun_family = AF_UNIX;
      const QByteArray path = QFile::encodeName(socket);
      std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
      // MSG_NOSIGNAL matters for the oversized request: if the server closes the connection
      // midway, send returns an error where SIGPIPE would end the test program.
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
      ::close(fd);
    });
  };
  // The explicit length of 7 keeps the zero byte after the six characters; without it the array
  // would stop before that byte.
  QFuture<void> cut = sendRaw(QByteArray("/a.pdf\0", 7));  // no closing empty argument
  QFuture<void> huge = sendRaw(QByteArray(InstanceServer::kMaxRequest + 10, 'x'));
  QTest::qWaitFor([&] { return cut.isFinished() && huge.isFinished(); }, 3000);
  // A proper request after them still gets through, and is the only one taken.
  EXPECT_EQ(handOver(socket, {"/b.pdf"}), HandOver::delivered);
  ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() >= 1; }, 3000));
  // Leaves time for a wrongly accepted request to turn up before the count is checked.
  QTest::qWait(100);
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0][0].toStringList(), QStringList{"/b.pdf"});
}

// The real program, twice: the second start hands its file to the first and ends.
TEST(SingleInstanceProgram, SecondStartHandsItsFileOverAndEnds) {
  const QString program = QStringLiteral(ZARN_BINARY_DIR "/bin/zarn");
  ASSERT_TRUE(QFileInfo(program).isExecutable());
  // The files go in separate folders, a and b, so that both can have the same name with different
  // contents.
  QTemporaryDir dir, a, b;
  const QString runtime = privateFolder(dir, "runtime");
  const QString temp = privateFolder(dir, "tmp");
  const QString home = privateFolder(dir, "home");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Own folders for the socket, temporary files and settings keep these two processes away from a
  // copy the user may be running.
  env.insert("XDG_RUNTIME_DIR", runtime);
  env.insert("TMPDIR", temp);
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", home + "/config");
  env.insert("XDG_DATA_HOME", home + "/data");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const QString first = test::writeFile(a, "report.pdf", "%PDF-1.4 first\n");
  const QString second = test::writeFile(b, "report.pdf", "%PDF-1.4 second\n");

  QProcess running;
  running.setProcessEnvironment(env);
  running.start(program, {first});
  ASSERT_TRUE(running.waitForStarted(10000));
  const QString socket = runtime + "/zarn-instance";
  // Being started is not enough: until the socket exists, the second start would find no instance
  // to hand its file to.
  ASSERT_TRUE(QTest::qWaitFor([&] { return runner::isOwnSocket(socket); }, 20000));

  QProcess later;
  later.setProcessEnvironment(env);
  // The first program was not started in b, so the bare name leads to the right file only if it is
  // resolved against the second program's folder.
  later.setWorkingDirectory(b.path());
  later.start(program, {QStringLiteral("report.pdf")});  // relative to its own folder
  ASSERT_TRUE(later.waitForFinished(10000));
  EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(later.exitCode(), 0);

  // Both files were taken in by the first program, each with its own contents.
  const QString incoming = temp + QStringLiteral("/zarn-%1/incoming").arg(::geteuid());
  auto copies = [&] {
    QList<QByteArray> found;
    // Copies lie in separate subfolders, so equal names do not collide. Sorting below makes the
    // comparison independent of the order in which folders are listed.
    for (const QFileInfo& folder : QDir(incoming).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      const QString copy = folder.filePath() + "/report.pdf";
      if (QFileInfo::exists(copy)) found << test::readFile(copy);
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  // The second start may end before the first program has finished copying, hence the polling.
  EXPECT_TRUE(QTest::qWaitFor([&] { return copies().size() == 2; }, 10000));
  EXPECT_EQ(copies(), (QList<QByteArray>{"%PDF-1.4 first\n", "%PDF-1.4 second\n"}));
  EXPECT_EQ(running.state(), QProcess::Running);

  // Asks the program to end and kills it after ten seconds. If an ASSERT returned earlier, the
  // QProcess destructor kills it.
  running.terminate();
  if (!running.waitForFinished(10000)) running.kill();
}
