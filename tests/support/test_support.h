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

// Writes bytes to a file below dir and returns its path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// Reads a whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);

}  // namespace zarn::test
