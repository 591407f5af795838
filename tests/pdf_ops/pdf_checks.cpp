/*
 * Hands a PDF held in memory to command-line tools and turns what they print into values a test
 * can compare. Each check writes the bytes into a temporary folder of its own, which is deleted
 * when the check returns, so checks share no state.
 */
#include "pdf_checks.h"

#include "support/test_support.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace zarn::test {

bool qpdfClean(const QByteArray& pdf, QString* report) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("check.pdf"), pdf);
  const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
  if (report) *report = QString::fromUtf8(run.out + run.err);
  // qpdf exits with 2 for errors and with 3 for mere warnings, so 0 means neither was found.
  return run.exitCode == 0;
}

QList<QSizeF> popplerPageSizes(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("info.pdf"), pdf);
  // Given a page range, pdfinfo prints one "Page N size:" line per page, the form the pattern
  // below needs; without it there is a single "Page size:" line. The large last page is cut to the
  // document's page count.
  const ToolRun run = runTool(QStringLiteral("pdfinfo"),
                              {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                               QStringLiteral("100000"), path});
  QList<QSizeF> sizes;
  static const QRegularExpression line(QStringLiteral(R"(Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts)"));
  auto it = line.globalMatch(QString::fromUtf8(run.out));
  while (it.hasNext()) {
    const auto m = it.next();
    sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
  }
  return sizes;
}

QString popplerText(const QByteArray& pdf, int page) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("text.pdf"), pdf);
  QStringList args;
  if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  args << path << QStringLiteral("-");
  return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), args).out);
}

}  // namespace zarn::test
