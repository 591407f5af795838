/*
 * Runs child processes to their end, collecting exit code and output in a ToolRun, and reads and
 * writes whole files. Both ways of running the test program again go through runSelfAfter(), which
 * starts it from bash after an optional shell prefix. Values for that child travel in its
 * environment, where childArgument() finds them.
 */
#include "test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace zarn::test {

bool hasTool(const QString& program) {
  return !QStandardPaths::findExecutable(program).isEmpty();
}

ToolRun runTool(const QString& program, const QStringList& args, const QByteArray& stdinData,
                int timeoutMs) {
  ToolRun run;
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) return run;
  if (!stdinData.isEmpty()) p.write(stdinData);
  p.closeWriteChannel();
  // After a timeout the output is dropped and exitCode stays -1, as after a failed start or a
  // crash.
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    return run;
  }
  run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.out = p.readAllStandardOutput();
  run.err = p.readAllStandardError();
  return run;
}

namespace {

ToolRun runSelfAfter(const QString& shellPrefix, const QString& gtestFilter, const QStringList& env) {
  ToolRun run;
  QProcess p;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& entry : env) {
    // Splits at the first '=', so "A=b=c" sets A to "b=c".
    const qsizetype eq = entry.indexOf(u'=');
    environment.insert(entry.left(eq), entry.mid(eq + 1));
  }
  p.setProcessEnvironment(environment);
  // bash takes the arguments after the script as $0 and $1, so path and filter need no quoting.
  // exec replaces the shell, so kill() and the exit status concern the test program itself.
  p.start(QStringLiteral("bash"),
          {QStringLiteral("-c"),
           shellPrefix + QStringLiteral("exec \"$0\" \"$1\""),
           QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + gtestFilter});
  if (!p.waitForStarted(10000)) return run;
  p.closeWriteChannel();
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return run;
  }
  run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.out = p.readAllStandardOutput();
  run.err = p.readAllStandardError();
  return run;
}

}  // namespace

ToolRun runSelfUnderFileSizeLimit(const QString& gtestFilter, int kib, const QStringList& env) {
  // An ignored signal stays ignored across exec; && keeps the tests from running without the
  // limit.
  return runSelfAfter(QStringLiteral("trap '' XFSZ; ulimit -f %1 && ").arg(kib), gtestFilter, env);
}

ToolRun runSelf(const QString& gtestFilter, const QStringList& env) {
  return runSelfAfter(QString(), gtestFilter, env);
}

QString childArgument(const char* name) { return qEnvironmentVariable(name); }

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return path;
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace zarn::test
