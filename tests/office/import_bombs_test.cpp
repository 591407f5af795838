// Small files that would unfold into gigabytes of text, lines or cells: each import fails
// with the import's one exception, in a fresh process whose peak memory stays modest.
#include "features/pdf_tools/domain/office/office_import.h"

#include "office_test_util.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <sys/resource.h>

using namespace zarn::pdf;
namespace t = zarn::test::office;

namespace {

const QString kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const QString kS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// One shared string of a million characters, shown by every cell of a 5,000-cell sheet.
QByteArray sharedStringsBomb() {
  const QByteArray strings = "<sst xmlns=\"" + kS.toUtf8() + "\"><si><t>" + QByteArray(1'000'000, 'x') +
                             "</t></si></sst>";
  QByteArray rows;
  for (int r = 1; r <= 500; ++r) {
    rows += "<row>";
    for (char c = 'A'; c <= 'J'; ++c) {
      rows += "<c r=\"" + QByteArray(1, c) + QByteArray::number(r) + "\" t=\"s\"><v>0</v></c>";
    }
    rows += "</row>";
  }
  return t::zipOf({{"xl/sharedStrings.xml", strings},
                   {"xl/worksheets/sheet1.xml",
                    "<worksheet xmlns=\"" + kS.toUtf8() + "\"><sheetData>" + rows + "</sheetData></worksheet>"}});
}

// One paragraph of 30 MB of words.
QByteArray longParagraphDocx() {
  QByteArray words;
  words.reserve(30'000'000);
  while (words.size() < 30'000'000) words += "lorem ipsum dolor sit amet ";
  return t::zipOf({{"word/document.xml", "<w:document xmlns:w=\"" + kW.toUtf8() + "\"><w:body><w:p><w:r><w:t>" +
                                             words + "</w:t></w:r></w:p></w:body></w:document>"}});
}

struct Bomb {
  const char* name;
  const char* file;
  QByteArray (*make)();
  bool fails = true;
};

const Bomb kBombs[] = {
    {"shared strings", "book.xlsx", sharedStringsBomb},
    {"long paragraph", "essay.docx", longParagraphDocx},
    {"line breaks", "lines.txt", [] { return QByteArray(30'000'000, '\n'); }},
    // Within the text budget, but far past the lines a document may lay out.
    {"fewer line breaks", "lines.md", [] { return QByteArray(4'000'000, '\n'); }},
    // A long paragraph that is within bounds is wrapped over its hundreds of pages.
    {"long but bounded paragraph", "long.txt", [] { return QByteArray("word ").repeated(400'000) + "\n"; },
     false},
};

qint64 peakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs one import in the child that the next test starts, and prints how it ended.
TEST(OfficeImportBombChild, Run) {
  const QString which = zarn::test::childArgument("ZARN_OFFICE_BOMB");
  if (which.isEmpty()) GTEST_SKIP() << "runs only as the child of the bomb test";
  const Bomb& bomb = kBombs[which.toInt()];
  const QByteArray bytes = bomb.make();
  std::printf("file: %lld bytes\n", static_cast<long long>(bytes.size()));
  const qint64 before = peakKib();
  QElapsedTimer clock;
  clock.start();
  QFuture<QByteArray> pdf = officeToPdf(bytes, QString::fromUtf8(bomb.file));
  while (!pdf.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  const char* outcome = "made a PDF";
  try {
    pdf.result();
  } catch (const OfficeImportException&) {
    outcome = "import exception";
  } catch (...) {
    outcome = "another failure";
  }
  std::printf("outcome: %s\nseconds: %.2f\npeak before: %lld KiB\npeak: %lld KiB\n", outcome,
              clock.elapsed() / 1000.0, static_cast<long long>(before), static_cast<long long>(peakKib()));
  std::fflush(stdout);
}

qint64 valueAfter(const QByteArray& out, const QByteArray& label) {
  const qsizetype at = out.indexOf(label);
  if (at < 0) return -1;
  const qsizetype end = out.indexOf(' ', at + label.size());
  return out.mid(at + label.size(), end - at - label.size()).trimmed().toLongLong();
}

TEST(OfficeImportBombs, EachFailsAsTheImportExceptionWithinModestMemory) {
  // Each import runs in a process of its own, so that its peak memory is its own.
  for (int i = 0; i < int(std::size(kBombs)); ++i) {
    SCOPED_TRACE(kBombs[i].name);
    const zarn::test::ToolRun run = zarn::test::runSelf(
        QStringLiteral("OfficeImportBombChild.Run"), {QStringLiteral("ZARN_OFFICE_BOMB=%1").arg(i)});
    ASSERT_EQ(run.exitCode, 0) << "the import did not end: " << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(kBombs[i].fails ? "outcome: import exception" : "outcome: made a PDF"))
        << run.out.toStdString();
    const qint64 peak = valueAfter(run.out, "peak: ");
    EXPECT_GT(peak, 0) << run.out.toStdString();
    EXPECT_LT(peak, 500 * 1024) << run.out.toStdString();
    // The figures, for the record.
    QByteArray figures;
    for (const QByteArray& line : run.out.split('\n')) {
      if (line.startsWith("file:") || line.startsWith("seconds:") || line.startsWith("peak:")) figures += " " + line;
    }
    std::printf("%s:%s\n", kBombs[i].name, figures.constData());
  }
}

}  // namespace
