#pragma once
// Helpers shared by every test program.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zarn::test {

struct ToolRun {
  int exitCode = -1;       // -1 when the program could not be started
  QByteArray out;          // standard output
  QByteArray err;          // standard error
};

// True when an external program (qpdf, pdftotext, ...) is on PATH.
bool hasTool(const QString& program);

// Runs an external program with arguments, waiting at most timeoutMs.
ToolRun runTool(const QString& program, const QStringList& args,
                const QByteArray& stdinData = {}, int timeoutMs = 60000);

// Runs the test program itself again, limited to the tests gtestFilter names, in a child
// whose files may grow to at most kib KiB (`ulimit -f`, with SIGXFSZ ignored, so a write
// past the limit fails as on a full disk). env adds NAME=value entries to the child's
// environment; childArgument() reads them back in the child.
ToolRun runSelfUnderFileSizeLimit(const QString& gtestFilter, int kib, const QStringList& env);

// As above, without a limit (a fresh process, for measures of its own such as its peak
// memory).
ToolRun runSelf(const QString& gtestFilter, const QStringList& env);

// In a child of runSelfUnderFileSizeLimit, the value of the environment entry name; empty
// in an ordinary run (the child's tests then skip themselves).
QString childArgument(const char* name);

// Writes bytes to a file below dir and returns its path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// Reads a whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);

}  // namespace zarn::test
