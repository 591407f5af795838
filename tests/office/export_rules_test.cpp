// The text rules of the export: paragraphs, plain text, Markdown, table rows, and the
// small formatting rules of the Office writers.
#include "features/pdf_tools/domain/office/office_export.h"

#include <gtest/gtest.h>

using namespace zarn::pdf;
using namespace zarn::pdf::office;

namespace {

// Checks the pure functions behind the exporters one at a time, mostly with tables of input and
// expected output, so a new rule or edge case is usually one more row. The first tests follow page
// text into paragraphs, plain text, Markdown and table rows; the later ones cover cleaning,
// escaping, column names, number forms and picture placement. Failure messages carry the row's
// description or input to tell the cases apart. This helper puts brackets around list items so
// that empty ones and stray spaces can be seen.
std::string show(const QStringList& list) {
  QString s;
  for (const QString& item : list) s += "[" + item + "]";
  return s.toStdString();
}

}  // namespace

TEST(ExportRules, ParagraphsOfOnePage) {
  // A line joins the one before it only if it starts in lower case, the earlier line has no
  // closing mark and no blank line lies between. So "page" and "2 of 3" stay apart, as a digit is
  // not lower case.
  const struct {
    const char* what;
    QString page;
    QStringList paragraphs;
  } cases[] = {
      {"empty text", "", {}},
      {"blank lines only", "  \n\t\n\r\n", {}},
      {"lower-case continuation joins", "The total is\ntwelve.", {"The total is twelve."}},
      {"colon ends a paragraph", "Total:\ntwelve", {"Total:", "twelve"}},
      {"capital starts a new one", "Introduction\nThe text", {"Introduction", "The text"}},
      {"blank line separates", "one\n\ntwo", {"one", "two"}},
      {"CR LF counts as one break", "first line\r\nsecond line", {"first line second line"}},
      {"a lone CR does not split", "a\rb", {"a\rb"}},
      {"lines are trimmed", "   padded   \n   more  ", {"padded more"}},
      {"hyphens are not joined", "exam-\nple", {"exam- ple"}},
      {"accented lower case continues", "la casa\nárbol\nñandú", {"la casa árbol ñandú"}},
      {"digit starts a new paragraph", "page\n2 of 3", {"page", "2 of 3"}},
      {"closing quote ends", "He said \u201Cyes\u201D\nand left", {"He said \u201Cyes\u201D", "and left"}},
      {"ellipsis ends", "wait\u2026\nthen", {"wait\u2026", "then"}},
      {"right guillemet ends", "\u00ABs\u00ED\u00BB\ny", {"\u00ABs\u00ED\u00BB", "y"}},
      {"parenthesis ends", "(see)\nnext", {"(see)", "next"}},
      {"every one of the enders", "a!\nb?\nc;\nd\"\ne", {"a!", "b?", "c;", "d\"", "e"}},
      {"comma does not end", "one,\ntwo", {"one, two"}},
      {"capital accented letter starts", "x\n\u00C1rbol", {"x", "\u00C1rbol"}},
      {"controls are removed first", QString("a\u0001b\u000Bc\uFFFEd"), {"abcd"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paragraphsOf(c.page), c.paragraphs) << c.what << ": " << show(paragraphsOf(c.page));
  }
}

TEST(ExportRules, PlainTextJoinsParagraphsAndPages) {
  // Pages are joined by a blank line even when one is empty: "a", "" and "b" leave four line
  // breaks between the letters.
  const struct {
    QStringList pages;
    QString text;
  } cases[] = {
      {{}, ""},
      {{"a", "", "b"}, "a\n\n\n\nb"},
      {{"One\nTwo"}, "One\n\nTwo"},
      {{"x\n\n\ny", "z"}, "x\n\ny\n\nz"},
      {{"   "}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(buildPlainText(c.pages), c.text) << show(c.pages);
  }
}

TEST(ExportRules, MarkdownBlocks) {
  const QString seventy(70, u'x');
  const QString seventyOne(71, u'x');
  // A paragraph without a bullet becomes a heading if it has at most 70 characters and does not
  // end in a full stop or comma. That is why "*note", with no space after its marker, turns into
  // one. Blank lines at the end shrink to one line break, while those at the start stay.
  const struct {
    const char* what;
    QStringList pages;
    QString markdown;
  } cases[] = {
      {"no pages", {}, "\n"},
      {"empty pages keep their rule", {"", ""}, "\n\n---\n"},
      {"bullet", {"\u2022 first point"}, "- first point\n"},
      {"every bullet marker", {"\u00B7 a\n\u25AA b\n\u2023 c\n\u25E6 d\n* e\n- f"},
       "- a\n\n- b\n\n- c\n\n- d\n\n- e\n\n- f\n"},
      {"bullet needs white space", {"*note"}, "## *note\n"},
      {"short line is a heading", {"Chapter one"}, "## Chapter one\n"},
      {"70 characters is a heading", {seventy}, "## " + seventy + "\n"},
      {"71 characters is not", {seventyOne}, seventyOne + "\n"},
      {"final full stop is not a heading", {"Done."}, "Done.\n"},
      {"final comma is not a heading", {"Well,"}, "Well,\n"},
      {"pages apart by a rule", {"Title", "Next."}, "## Title\n\n\n\n---\n\nNext.\n"},
      {"nothing escaped", {"a *b* _c_ [d](e)."}, "a *b* _c_ [d](e).\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(buildMarkdown(c.pages), c.markdown) << c.what;
  }
}

TEST(ExportRules, TableRowsFromPageTexts) {
  // A tab or at least two white-space characters end a cell, so "New York  10" gives two cells and
  // not three.
  const struct {
    const char* what;
    QStringList pages;
    QList<TableRow> rows;
  } cases[] = {
      {"two blanks and a tab split", {"Name  Age\tCity"}, {{"Name", "Age", "City"}}},
      {"one blank never splits", {"New York  10"}, {{"New York", "10"}}},
      {"runs of tabs are one split", {"a\t\t\tb"}, {{"a", "b"}}},
      {"tab then blanks", {"a\t   b"}, {{"a", "b"}}},
      {"blank lines skipped, pages in one list", {"a  b\n\n", "c"}, {{"a", "b"}, {"c"}}},
      {"lines trimmed", {"   x   y  "}, {{"x", "y"}}},
      {"no-break spaces are white space", {"p\u00A0\u00A0q"}, {{"p", "q"}}},
      {"controls removed", {"a\u0007  b"}, {{"a", "b"}}},
      {"CR LF lines", {"1  2\r\n3  4"}, {{"1", "2"}, {"3", "4"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tableRowsFrom(c.pages), c.rows) << c.what;
  }
}

TEST(ExportRules, CleaningAndEscaping) {
  QString controls;
  for (char16_t u = 0; u < 0x20; ++u) controls.append(QChar(u));
  // Of the 32 control characters only tab, line feed and carriage return survive, in that order.
  // U+FFFE and U+FFFF go, but U+FFFD is allowed and stays.
  EXPECT_EQ(cleanForXml(controls + QChar(0xFFFE) + QChar(0xFFFF) + "ok\uFFFD"), "\t\n\rok\uFFFD");
  // Text that already looks escaped is escaped again, so "&amp;" is shown literally in the
  // document. Apostrophes are left alone.
  EXPECT_EQ(xmlEscape("<a&b> \"q\" 'apos' &amp;"), "&lt;a&amp;b&gt; &quot;q&quot; 'apos' &amp;amp;");
}

TEST(ExportRules, ColumnLetters) {
  // There is no zero digit: Z is followed by AA, and ZZ by AAA. Column 16383 is the last one a
  // worksheet can have.
  const struct {
    int column;
    const char* letters;
  } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"},
               {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  for (const auto& c : cases) EXPECT_EQ(columnLetters(c.column), c.letters) << c.column;
}

TEST(ExportRules, SheetNumbers) {
  const struct {
    const char* cell;
    const char* written;  // nullptr: a text cell
  } cases[] = {
      {"12", "12.0"},       {"1,5", "1.5"},         {"007", "7.0"},
      {"-3", "-3.0"},       {"0", "0.0"},           {"-0", "-0.0"},
      {".5", "0.5"},        {"5.", "5.0"},          {"0.1", "0.1"},
      {"123456.789", "123456.789"},
      {"1000000000000000000000", "1e+21"},          {"999999999999999900000", "999999999999999900000.0"},
      {"0.000001", "0.000001"},                     {"0.0000001", "1e-7"},
      {"0.00000012", "1.2e-7"},
      {"1.234,56", nullptr}, {"12%", nullptr},      {"-", nullptr},
      {".", nullptr},        {"1-2", nullptr},      {"--1", nullptr},
      {"1e5", nullptr},      {" 1", nullptr},       {"", nullptr},
      {"+1", nullptr},       {",", nullptr},
  };
  for (const auto& c : cases) {
    const QString got = sheetNumber(c.cell);
    // A null string, not just an empty one, tells the caller to write a text cell.
    if (c.written) {
      EXPECT_EQ(got, c.written) << c.cell;
    } else {
      EXPECT_TRUE(got.isNull()) << c.cell << " gave " << got.toStdString();
    }
  }
  // Too large for a double: kept as text rather than written as "Infinity".
  EXPECT_TRUE(sheetNumber(QString(400, u'9')).isNull());
}

TEST(ExportRules, ShortestDoubleForm) {
  // The fewest digits that read back as the same double, with ".0" added to whole numbers.
  // Exponents start at 1e21 and below 0.000001. The sum 0.1 + 0.2 needs 17 digits because it is
  // not quite 0.3.
  const struct {
    double value;
    const char* text;
  } cases[] = {{12, "12.0"}, {0.1 + 0.2, "0.30000000000000004"}, {1e21, "1e+21"},
               {1.5e22, "1.5e+22"}, {1e-7, "1e-7"}, {123e-9, "1.23e-7"},
               {-2.5, "-2.5"}, {1e20, "100000000000000000000.0"}, {5e-324, "5e-324"}};
  for (const auto& c : cases) EXPECT_EQ(shortestDouble(c.value), c.text) << c.text;
}

TEST(ExportRules, SlidePictureBoxes) {
  const long long W = roundEmu(595.2756 * 12700);
  const long long H = roundEmu(841.8898 * 12700);
  EXPECT_EQ(W, 7560000);
  EXPECT_EQ(H, 10692000);
  // The picture keeps its proportions and touches the slide on at least one axis. The page 100
  // points wide takes 1270000 units, so (7560000 - 1270000) / 2 = 3145000 is left on each side.
  const struct {
    const char* what;
    double width, height;
    SlideBox box;
  } cases[] = {
      {"same page fills the slide", 595.2756, 841.8898, {0, 0, 7560000, 10692000}},
      {"landscape is centred vertically", 841.8898, 595.2756, {0, 2673273, 7560000, 5345455}},
      {"half size is scaled up", 297.6378, 420.9449, {0, 0, 7560000, 10692000}},
      {"tall page is centred horizontally", 100, 841.8898, {3145000, 0, 1270000, 10692000}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(slidePictureBox(W, H, c.width, c.height), c.box) << c.what;
  }
  // Halves move away from zero; rounding to even would give 2 here.
  EXPECT_EQ(roundEmu(2.5), 3);
  EXPECT_EQ(roundEmu(-2.5), -3);
  // Converting NaN to an integer is undefined in C++, so it has to be caught first.
  EXPECT_EQ(roundEmu(std::nan("")), 0);
}
