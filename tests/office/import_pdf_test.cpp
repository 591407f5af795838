// The PDFs the import writes, checked with poppler's tools: their text, pages, page
// sizes and fonts.
#include "features/pdf_tools/domain/office/office_import.h"

#include "office_test_util.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zarn::pdf;
namespace t = zarn::test::office;
using zarn::test::hasTool;
using zarn::test::runTool;

namespace {

const QString kS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

QByteArray fixture(const QString& name) {
  return zarn::test::readFile(QStringLiteral(ZARN_SOURCE_DIR "/tests/fixtures/office/") + name);
}

QByteArray convert(const QByteArray& bytes, const QString& name) {
  // result() blocks this thread without running its event loop, so the import has to finish
  // without help from events here.
  QFuture<QByteArray> future = officeToPdf(bytes, name);
  return future.result();  // rethrows the import's failure
}

// The helpers share one pattern: save the bytes as a new file in the temporary folder, run a tool
// on it and parse what it prints. Each test gets its own object, and the folder goes away with it.
class ImportPdf : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so machines without these tools report a
    // skip, not a failure.
    if (!hasTool("pdftotext") || !hasTool("pdfinfo") || !hasTool("pdffonts")) GTEST_SKIP() << "poppler-utils missing";
    ASSERT_TRUE(dir_.isValid());
  }

  QString save(const QByteArray& pdf) {
    // The counter gives each call a fresh name, out1.pdf, out2.pdf and so on, so tests that hold
    // several PDFs never overwrite one with another.
    return zarn::test::writeFile(dir_, QStringLiteral("out%1.pdf").arg(++count_), pdf);
  }

  // The text of one page (or of all pages for 0), white space runs made one blank.
  QString text(const QByteArray& pdf, int page = 0) {
    QStringList args;
    // The same number as first and last page limits the output to that page. The "-" added below
    // sends the text to standard output instead of a file.
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << save(pdf) << "-";
    const auto run = runTool("pdftotext", args);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QString::fromUtf8(run.out).simplified();
  }

  int pages(const QByteArray& pdf) {
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(info(pdf));
    // -1 matches no expected count and is below any minimum, so unreadable output cannot pass for
    // a page count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }

  QString pageSize(const QByteArray& pdf) {
    // pdfinfo gives the size of the first page here. The pattern ends at "pts", which leaves out a
    // paper name that may follow.
    const auto m = QRegularExpression("Page size:\\s+([0-9.]+ x [0-9.]+) pts").match(info(pdf));
    return m.hasMatch() ? m.captured(1) : QString();
  }

  // The base fonts used, each with whether it is embedded.
  QStringList fonts(const QByteArray& pdf) {
    const auto run = runTool("pdffonts", {save(pdf)});
    QStringList out;
    const QStringList lines = QString::fromUtf8(run.out).split('\n');
    // The first two lines are the column titles and the rule beneath them.
    for (qsizetype i = 2; i < lines.size(); ++i) {
      const QStringList cols = lines[i].simplified().split(' ');
      // The column count drops the empty piece after the last line break. " yes " is looked for in
      // the whole line, so a bare font name means that none of the flag columns says yes.
      if (cols.size() >= 5) out.append(cols[0] + (lines[i].contains(" yes ") ? " embedded" : ""));
    }
    // Sorted and without repeats, the list can be compared whatever order the fonts were written
    // in.
    out.sort();
    out.removeDuplicates();
    return out;
  }

  QString info(const QByteArray& pdf) {
    const auto run = runTool("pdfinfo", {save(pdf)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QString::fromUtf8(run.out);
  }

  QTemporaryDir dir_;
  int count_ = 0;
};

// The words must appear in this order in the text.
void expectInOrder(const QString& text, const QStringList& words) {
  // The search goes on from the end of the last match. A missing word leaves the position where it
  // was, so the words after it are still checked. Matches may lie inside longer words: callers
  // write "item 1 " with a blank so that "item 10" does not count.
  qsizetype at = 0;
  for (const QString& w : words) {
    const qsizetype found = text.indexOf(w, at);
    EXPECT_GE(found, 0) << "'" << w.toStdString() << "' missing or out of order in: " << text.toStdString();
    if (found >= 0) at = found + w.size();
  }
}

// An empty string gives a sheet without rows, which the test of a document without pages relies
// on.
QByteArray sheetBook(const QString& rows) {
  return t::zipOf({{"xl/worksheets/sheet1.xml",
                    ("<worksheet xmlns=\"" + kS + "\"><sheetData>" + rows + "</sheetData></worksheet>").toUtf8()}});
}

QString inlineRow(const QStringList& cells) {
  QString row = "<row>";
  for (qsizetype j = 0; j < cells.size(); ++j) {
    // Only the column letters place a cell, so the row number can stay 1 in each row made here.
    // Letters are counted up from A, which limits a row to 26 cells.
    row += QStringLiteral("<c r=\"%1%2\" t=\"inlineStr\"><is><t>%3</t></is></c>")
               .arg(QChar(u'A' + char16_t(j)))
               .arg(1)
               .arg(cells[j]);
  }
  return row + "</row>";
}

}  // namespace

TEST_F(ImportPdf, ReportDocxGivesItsTextOnA4) {
  const QByteArray pdf = convert(fixture("report.docx"), "Report.DOCX");
  EXPECT_EQ(pages(pdf), 1);
  // A4 in points: 210 mm / 25.4 * 72 = 595.276 wide and 841.89 high.
  EXPECT_EQ(pageSize(pdf), "595.276 x 841.89");
  expectInOrder(text(pdf), {"Quarterly Report", "Sales grew in every region this quarter.",
                            "The café in Lisbon - our smallest shop - made 5 EUR a cup.", "North",
                            "Up twelve percent", "South", "Up four percent", "Next Steps",
                            "Hire two more bakers before spring.", "Review the prices in June."});
  EXPECT_EQ(fonts(pdf), QStringList({"Helvetica", "Helvetica-Bold"})) << "headings bold, nothing embedded";
}

TEST_F(ImportPdf, BudgetXlsxGivesOneTablePerSheetOnLandscapePages) {
  const QByteArray pdf = convert(fixture("budget.xlsx"), "budget.xlsx");
  ASSERT_EQ(pages(pdf), 2) << "each sheet starts on a new page";
  EXPECT_EQ(pageSize(pdf), "841.89 x 595.276");
  expectInOrder(text(pdf, 1), {"Item", "Cost", "Notes", "Flour", "120.5", "Bought weekly", "Ovens", "3400",
                               "Two new ones", "Rent", "900"});
  expectInOrder(text(pdf, 2), {"Name", "Role", "Marta", "Baker", "Jonas", "Cashier"});
  // Finding the second sheet's words in order would not show that rows of the first had spilled
  // onto its page, so their absence is checked as well.
  EXPECT_FALSE(text(pdf, 2).contains("Flour"));
}

TEST_F(ImportPdf, DeckPptxGivesOneLandscapePagePerSlide) {
  const QByteArray pdf = convert(fixture("deck.pptx"), "deck.pptx");
  ASSERT_EQ(pages(pdf), 2);
  EXPECT_EQ(pageSize(pdf), "841.89 x 595.276");
  expectInOrder(text(pdf, 1), {"Launch Plan", "- Pick the opening date", "- Print the menus"});
  expectInOrder(text(pdf, 2), {"Timeline", "- Week one: paint the walls", "- Week two: open the doors"});
  EXPECT_EQ(fonts(pdf), QStringList({"Helvetica", "Helvetica-Bold"}));
}

TEST_F(ImportPdf, SlideTextNeverContinuesOnASecondPage) {
  QString paragraphs;
  // Eighty paragraphs of at least 16 points with 10 below need over 2,000 points, far more than
  // the 595 of a landscape page.
  for (int i = 1; i <= 80; ++i) paragraphs += QStringLiteral("<a:p><a:r><a:t>Point %1</a:t></a:r></a:p>").arg(i);
  const QByteArray deck = t::zipOf({{"ppt/slides/slide1.xml",
                                     ("<p:sld xmlns:a=\"a\" xmlns:p=\"p\">" + paragraphs + "</p:sld>").toUtf8()}});
  const QByteArray pdf = convert(deck, "long.pptx");
  EXPECT_EQ(pages(pdf), 1);
  const QString shown = text(pdf);
  // The first paragraph is the title and has no dash; the next has one. Line ends have become
  // blanks, so both stand in one string. What does not fit is left out, not moved to a new page.
  EXPECT_TRUE(shown.startsWith("Point 1 - Point 2")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("Point 80"));
}

TEST_F(ImportPdf, TableHeaderRepeatsOnEveryPage) {
  QString rows = inlineRow({"Code", "Description"});
  for (int i = 1; i <= 120; ++i) {
    // arg() replaces each %1 in the string, so a single number fills both references, the value
    // and the label.
    rows += QStringLiteral("<row><c r=\"A%1\"><v>%1</v></c><c r=\"B%1\" t=\"inlineStr\"><is><t>item %1</t></is></c></row>")
                .arg(i);
  }
  const QByteArray pdf = convert(sheetBook(rows), "long.xlsx");
  const int n = pages(pdf);
  // On a single page the loop below would say nothing about repetition, so at least two are
  // required.
  ASSERT_GE(n, 2);
  for (int p = 1; p <= n; ++p) {
    EXPECT_TRUE(text(pdf, p).startsWith("Code Description")) << "page " << p;
  }
  expectInOrder(text(pdf), {"item 1 ", "item 60 ", "item 120"});
}

TEST_F(ImportPdf, TextAndMarkdownFlowOverA4Pages) {
  QByteArray lines = "# Shopping list\n* apples\n\n**not bold**\n";
  // 150 lines of 11 points take at least 1,650 points, about twice the height of an A4 page, so
  // the text has to break across pages.
  for (int i = 1; i <= 150; ++i) lines += "Line number " + QByteArray::number(i) + "\n";
  const QByteArray md = convert(lines, "list.md");
  EXPECT_GE(pages(md), 2);
  EXPECT_EQ(pageSize(md), "595.276 x 841.89");
  expectInOrder(text(md), {"Shopping list", "- apples", "**not bold**", "Line number 1 ", "Line number 150"});
  EXPECT_FALSE(text(md).contains("# Shopping"));
  EXPECT_EQ(fonts(md), QStringList({"Helvetica", "Helvetica-Bold"}));

  // The same bytes under a text name keep their marks. With no headings there is no bold type, so
  // only one font is left.
  const QByteArray txt = convert(lines, "list.txt");
  expectInOrder(text(txt), {"# Shopping list", "* apples"});
  EXPECT_EQ(fonts(txt), QStringList({"Helvetica"}));

  // The bytes are UTF-8 for an accented e, an en dash, the euro sign and two Japanese characters,
  // so this follows folding all the way into the finished PDF.
  const QByteArray folded = convert("Caf\xC3\xA9 \xE2\x80\x93 5 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC", "f.txt");
  EXPECT_EQ(text(folded), "Café - 5 EUR ??");

  // Gaps alone still make one page, though it carries no text.
  const QByteArray blank = convert("\n\n\n", "blank.txt");
  EXPECT_EQ(pages(blank), 1);
  EXPECT_EQ(text(blank), "");
}

TEST_F(ImportPdf, WorkbookWithoutRowsGivesADocumentWithoutPages) {
  if (!hasTool("qpdf")) GTEST_SKIP() << "qpdf missing";
  const QByteArray pdf = convert(sheetBook(""), "empty.xlsx");
  const QString path = save(pdf);
  // poppler refuses a document of no pages, so qpdf checks this one.
  const auto count = runTool("qpdf", {"--show-npages", path});
  EXPECT_EQ(count.exitCode, 0) << count.err.toStdString();
  EXPECT_EQ(count.out.trimmed(), "0");
  // The page count alone would not show whether the file is well formed; this has qpdf go through
  // its structure.
  const auto check = runTool("qpdf", {"--check", path});
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
}

TEST_F(ImportPdf, FailuresComeBackAsTheImportException) {
  QString huge;
  // 40,000 characters, all put into one cell below, so that the wrapped row is taller than a page
  // can hold.
  for (int i = 0; i < 8000; ++i) huge += "word ";
  const struct {
    const char* what;
    QByteArray bytes;
    const char* name;
  } cases[] = {
      {"empty text file", "", "empty.txt"},
      {"not a document", "PK but not really", "broken.docx"},
      {"zip bomb", t::zipBomb(), "bomb.docx"},
      // A table row taller than a page cannot be placed.
      {"row taller than a page", sheetBook(inlineRow({"Header"}) + "<row><c r=\"A2\" t=\"inlineStr\"><is><t>" + huge +
                                           "</t></is></c></row>"),
       "tall.xlsx"},
  };
  for (const auto& c : cases) {
    // The call stands outside the EXPECT_THROW on purpose: the failure has to arrive through the
    // future, where waitForFinished() rethrows it, and not from officeToPdf itself.
    QFuture<QByteArray> future = officeToPdf(c.bytes, c.name);
    EXPECT_THROW(future.waitForFinished(), OfficeImportException) << c.what;
  }
}
