// What the import reads out of text, Markdown, DOCX, PPTX and XLSX files and how it
// lays it out, before the writer sets it; and every way a file can fail.
#include "features/pdf_tools/domain/office/office_import.h"

#include "office_test_util.h"

#include <gtest/gtest.h>

using namespace zarn::pdf;
using namespace zarn::pdf::office;
namespace t = zarn::test::office;

namespace {

// The parts built below declare these namespaces. Some of the broken parts further down use a
// made-up one or none at all.
const QString kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const QString kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
const QString kS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

using Item = LayoutItem;

// One line of a text or Markdown file. It differs from para only in naming no space below, since
// consecutive lines of text sit directly under each other while DOCX paragraphs are set apart by
// 6.
Item body(const QString& text) { return Item::line(text, 11, false); }
Item para(const QString& text) { return Item::line(text, 11, false, 6); }
Item head(const QString& text) { return Item::line(text, 16, true, 6); }

// Turns a list into text for failure messages, so that a mismatch can be read. para("a") shows as
// "[a 11 +6]", head("A") as "[A 16 bold +6]" and a gap of 8 as "[gap 8]".
std::string show(const QList<Item>& items) {
  QString s;
  for (const Item& i : items) {
    if (i.kind == Item::Kind::Gap) s += QStringLiteral("[gap %1]").arg(i.gap);
    else s += QStringLiteral("[%1 %2%3 +%4]").arg(i.text).arg(i.size).arg(i.bold ? " bold" : "").arg(i.spaceBelow);
  }
  return s.toStdString();
}

// The items of a file that lays out as one flowing section.
QList<Item> itemsOf(const QByteArray& bytes, const QString& name) {
  const OfficeLayout layout = officeLayoutOf(bytes, name);
  // ASSERT needs a void function, so the failure is recorded by hand and an empty list returned.
  // Without the return, front() would be undefined on a layout with no sections.
  if (layout.sections.size() != 1) {
    ADD_FAILURE() << name.toStdString() << " gave " << layout.sections.size() << " sections";
    return {};
  }
  return layout.sections.front().items;
}

// The smallest package these tests use for Word. bodyXml goes in as it stands, so callers can pass
// whole elements, but must bring well-formed markup with the w: prefix.
QByteArray docx(const QString& bodyXml) {
  return t::zipOf({{"[Content_Types].xml", "<Types/>"},
                   {"word/document.xml", ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" + kW +
                                          "\"><w:body>" + bodyXml + "</w:body></w:document>")
                                             .toUtf8()}});
}

// The text is not escaped, which lets a caller pass entities such as &amp;. Without a style the
// w:pPr element is left out altogether, rather than written with an empty value.
QString wp(const QString& text, const QString& style = {}) {
  const QString props = style.isEmpty() ? QString() : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
  return "<w:p>" + props + "<w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// One shape with one a:p for each string. An empty list gives a slide without paragraphs, and a
// blank string a paragraph that holds only white space.
QByteArray slideXml(const QStringList& paragraphs) {
  QString x = "<p:sld xmlns:a=\"" + kA + "\" xmlns:p=\"p\"><p:cSld><p:spTree><p:sp><p:txBody>";
  for (const QString& p : paragraphs) x += "<a:p><a:r><a:t>" + p + "</a:t></a:r></a:p>";
  return (x + "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>").toUtf8();
}

QByteArray sheetXml(const QString& rows) {
  return ("<worksheet xmlns=\"" + kS + "\"><sheetData>" + rows + "</sheetData></worksheet>").toUtf8();
}

// The table of a workbook with one sheet.
LayoutTable tableOf(const QString& rows, const QString& sharedStrings = {}) {
  QList<QPair<QString, QByteArray>> parts = {{"xl/worksheets/sheet1.xml", sheetXml(rows)}};
  // Without shared strings the part is left out of the archive, so most callers also check that a
  // workbook can do without it.
  if (!sharedStrings.isEmpty()) {
    parts.append({"xl/sharedStrings.xml", ("<sst xmlns=\"" + kS + "\">" + sharedStrings + "</sst>").toUtf8()});
  }
  const OfficeLayout layout = officeLayoutOf(t::zipOf(parts), "book.xlsx");
  // The order matters: the section count is tested before sections[0] is touched, and the table
  // before it is dereferenced below. On failure an empty table goes back, which the caller's own
  // comparison then reports too.
  if (layout.sections.size() != 1 || !layout.sections[0].table) {
    ADD_FAILURE() << "no table";
    return {};
  }
  return *layout.sections[0].table;
}

}  // namespace

// Folding keeps the letters of Latin-1, swaps known signs for plain spellings and puts "?" for the
// rest. A replacement may be longer than its source: one euro sign becomes the three letters EUR.
// The no-break space becomes a plain blank although Latin-1 has it. U+00FF stays while U+0100, one
// further, is already "?". The count goes by code point, so an emoji stored as two UTF-16 units
// gives a single "?", and so does half of such a pair on its own.
TEST(ImportLayout, LatinFolding) {
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {"Café – 5 €", "Café - 5 EUR"},
      {"\u65E5\u672C", "??"},
      {QString::fromUtf8("\xF0\x9F\x98\x80!"), "?!"},  // one emoji, one "?"
      {"\u2018a\u2019 \u201Cb\u201D", "'a' \"b\""},
      {"x\u2014y\u2022z", "x-y-z"},
      {"wait\u2026", "wait..."},
      {"a\u00A0b", "a b"},
      {"go \u2192 on \u2713", "go -> on v"},
      {"\u00FF\u00E9\u00F1\u00BF", "\u00FF\u00E9\u00F1\u00BF"},
      {QString(QChar(0xD800)) + "x", "?x"},  // a lone surrogate
      {"\u0100", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(foldToLatin1(c.in), c.out) << c.in.toStdString();
}

TEST(ImportLayout, KindIsToldByTheExtension) {
  // These bytes tell the two readers apart: as Markdown they are a bold 18-point heading without
  // its marks, as text an 11-point line with them. The table shows that only the last extension
  // counts, in either case, and that names with an unlisted extension or none fall back to plain
  // text.
  const QByteArray markdown = "## Plan";
  const struct {
    const char* name;
    QList<Item> items;
  } cases[] = {
      {"notes.md", {Item::line("Plan", 18, true)}},
      {"NOTES.MD", {Item::line("Plan", 18, true)}},
      {"notes.markdown", {body("## Plan")}},
      {"notes.txt", {body("## Plan")}},
      {"notes", {body("## Plan")}},
      {"notes.md.txt", {body("## Plan")}},
  };
  for (const auto& c : cases) EXPECT_EQ(itemsOf(markdown, c.name), c.items) << c.name;

  // An upper-case Office extension is still read as Office, so text bytes fail.
  for (const char* name : {"Report.DOCX", "Book.XlSx", "Deck.PPTX"}) {
    EXPECT_THROW(officeLayoutOf(markdown, name), OfficeImportException) << name;
  }
}

TEST(ImportLayout, TextAndMarkdownLines) {
  // A break ends a line instead of starting one, so "\n\n" is two blank lines and "a\n" is just
  // one line. "\r\n" counts as a single break, or the second case would hold an extra gap. Heading
  // sizes fall by 2 for each level from 20, so level 3 is 16 and level 6 is 10, smaller than the
  // 11 of body text. Marks count only at the very start of a line and with white space after them.
  const struct {
    const char* what;
    QByteArray text;
    bool markdown;
    QList<Item> items;
  } cases[] = {
      {"blank line is a gap of 8", "a\n\nb", false, {body("a"), Item::space(8), body("b")}},
      {"all three line breaks", "a\r\nb\rc\nd", false, {body("a"), body("b"), body("c"), body("d")}},
      {"final break adds no line", "a\n", false, {body("a")}},
      {"white-space line is a gap", "  \t ", false, {Item::space(8)}},
      {"lines are not trimmed", "  indented  ", false, {body("  indented  ")}},
      {"only blank lines", "\n\n", false, {Item::space(8), Item::space(8)}},
      {"text keeps its marks", "# Title\n* item", false, {body("# Title"), body("* item")}},
      {"headings by level", "# one\n## two\n### three\n#### four\n##### five\n###### six", true,
       {Item::line("one", 20, true), Item::line("two", 18, true), Item::line("three", 16, true),
        Item::line("four", 14, true), Item::line("five", 12, true), Item::line("six", 10, true)}},
      {"seven hashes are text", "####### seven", true, {body("####### seven")}},
      {"heading needs white space", "#Plan", true, {body("#Plan")}},
      {"heading starts at the first character", "  # Plan", true, {body("  # Plan")}},
      {"heading text after all its white space", "##\t  Plan  ", true, {Item::line("Plan  ", 18, true)}},
      {"bullets", "* item\n-\tthing\n- x", true, {body("- item"), body("- thing"), body("- x")}},
      {"emphasis stays as written", "**bold**", true, {body("**bold**")}},
      {"a rule stays", "---", true, {body("---")}},
      {"links and numbers stay", "1. [a](b) `c`", true, {body("1. [a](b) `c`")}},
      {"folding applies", "\u2022 Caf\u00E9 \u2013 5 \u20AC", false, {body("- Café - 5 EUR")}},
      {"byte-order mark is dropped", "\xEF\xBB\xBFHi", false, {body("Hi")}},
      {"malformed UTF-8 shows ?", "a\xFF" "b", false, {body("a?b")}},
  };
  for (const auto& c : cases) {
    // The reader is picked by the file name alone, so the markdown flag does no more than choose
    // the extension.
    const QList<Item> got = itemsOf(c.text, c.markdown ? "t.md" : "t.txt");
    EXPECT_EQ(got, c.items) << c.what << ": " << show(got);
  }
  // Text goes on upright A4 pages with a margin of 48. As onePage is false, it may run on over
  // further pages, unlike a slide.
  const OfficeLayout layout = officeLayoutOf("x", "t.txt");
  EXPECT_EQ(layout.sections[0].pageSize, QSizeF(kA4Width, kA4Height));
  EXPECT_EQ(layout.sections[0].margin, 48);
  EXPECT_FALSE(layout.sections[0].onePage);

  // A file of no bytes is an error, whereas one holding only line breaks is a valid document of
  // gaps, as the cases above show.
  EXPECT_THROW(officeLayoutOf("", "empty.txt"), OfficeImportException);
  EXPECT_THROW(officeLayoutOf("", "empty.md"), OfficeImportException);
}

// Headings are told by the style name in any letter case, including a Spanish one. "Subtitle"
// stays a plain paragraph though it contains "title", so a simple search inside the name would not
// do. Only w:t text counts: tabs, breaks and deleted text add nothing. A paragraph inside another
// appears first as part of the outer text and then by itself, since each w:p gives its own item,
// in the order the elements open.
TEST(ImportLayout, DocxParagraphs) {
  const struct {
    const char* what;
    QString body;
    QList<Item> items;
  } cases[] = {
      {"plain paragraph", wp("Hello"), {para("Hello")}},
      {"heading styles", wp("A", "Heading1") + wp("B", "Titulo2") + wp("C", "title") + wp("D", "Subtitle") +
                             wp("E", "HEADING 3"),
       {head("A"), head("B"), head("C"), para("D"), head("E")}},
      {"empty paragraph is a gap", "<w:p/>" + wp("  "), {Item::space(8), Item::space(8)}},
      {"runs join without separator", "<w:p><w:r><w:t>Hel</w:t></w:r><w:r><w:tab/><w:t>lo</w:t><w:br/></w:r></w:p>",
       {para("Hello")}},
      {"text is trimmed after folding", "<w:p><w:r><w:t xml:space=\"preserve\">\u00A0 x \u2014</w:t></w:r></w:p>",
       {para("x -")}},
      {"deleted text does not show", "<w:p><w:r><w:delText>old</w:delText></w:r><w:r><w:t>new</w:t></w:r></w:p>",
       {para("new")}},
      {"paragraphs in tables count", "<w:tbl><w:tr><w:tc>" + wp("cell") + "</w:tc></w:tr></w:tbl>",
       {para("cell")}},
      {"nested paragraph counts twice", "<w:p><w:r><w:t>outer </w:t><w:pict><w:txbx>" + wp("inner") +
                                            "</w:txbx></w:pict></w:r></w:p>" + wp("after"),
       {para("outer inner"), para("inner"), para("after")}},
      {"style from an unprefixed val", "<w:p><w:pPr><w:pStyle val=\"Heading2\"/></w:pPr><w:r><w:t>H</w:t></w:r></w:p>",
       {head("H")}},
      {"entities are text", wp("a &amp; b &lt;c&gt;"), {para("a & b <c>")}},
  };
  for (const auto& c : cases) {
    const QList<Item> got = itemsOf(docx(c.body), "doc.docx");
    EXPECT_EQ(got, c.items) << c.what << ": " << show(got);
  }
}

TEST(ImportLayout, PptxSlidesInNumberOrder) {
  // The archive holds slide10 before slide2 and slide1 last, so neither its order nor a sort by
  // name would give 1, 2, 10. Four of the seven parts must be passed over: the relationships, the
  // name without a number, the one with a further ending, and the layout in another folder.
  const QByteArray deck = t::zipOf({
      {"ppt/slides/slide10.xml", slideXml({"Ten"})},
      {"ppt/slides/slide2.xml", slideXml({"Intro", "first point", "  ", "\u201Cquoted\u201D"})},
      {"ppt/slides/_rels/slide1.xml.rels", "<Relationships/>"},
      {"ppt/slides/slide1.xml", slideXml({})},
      {"ppt/slides/slideA.xml", slideXml({"not a slide"})},
      {"ppt/slides/slide3.xml.bak", slideXml({"not a slide"})},
      {"ppt/slideLayouts/slideLayout1.xml", slideXml({"layout text"})},
  });
  const OfficeLayout layout = officeLayoutOf(deck, "deck.pptx");
  ASSERT_EQ(layout.sections.size(), 3);
  for (const LayoutSection& s : layout.sections) {
    EXPECT_TRUE(s.onePage);
    // Height and width trade places to lay the A4 page on its side.
    EXPECT_EQ(s.pageSize, QSizeF(kA4Height, kA4Width));
    EXPECT_EQ(s.margin, 48);
  }
  // A slide without text keeps its section, so page numbers still match slide numbers. A sheet
  // without rows is dropped instead.
  EXPECT_TRUE(layout.sections[0].items.isEmpty()) << "slide1 has no text";
  // The blank third paragraph is left out; in DOCX it would have become a gap. The curly quotes
  // show that folding applies to slides too.
  EXPECT_EQ(layout.sections[1].items,
            (QList<Item>{Item::line("Intro", 26, true, 10), Item::line("- first point", 16, false, 10),
                         Item::line("- \"quoted\"", 16, false, 10)}));
  EXPECT_EQ(layout.sections[2].items, (QList<Item>{Item::line("Ten", 26, true, 10)}));
}

TEST(ImportLayout, XlsxCellsAndColumns) {
  // The second entry is split over two runs and a phonetic one. Each t element below an si is
  // joined in order, giving "richph", and the entry still counts as one, so "two" keeps index 2.
  const QString shared = "<si><t>zero</t></si><si><r><t>ri</t></r><r><t>ch</t></r><rPh><t>ph</t></rPh></si>"
                         "<si><t>two</t></si>";
  // Row numbers are ignored: row 5 follows row 1 directly. A shared index that is past the end (9
  // of three entries) or no number ("x") leaves the cell empty. A formula cell shows its stored
  // value, not the formula. When two cells name the same column the later one wins, and a cell
  // whose reference has no column letters is skipped.
  const LayoutTable table = tableOf(
      "<row r=\"1\"><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"D1\" t=\"inlineStr\"><is><t>in</t><t>line</t></is></c></row>"
      "<row r=\"5\"><c r=\"A5\" t=\"s\"><v>1</v></c><c r=\"B5\" t=\"s\"><v>9</v></c><c r=\"C5\" t=\"s\"><v>x</v></c>"
      "<c r=\"D5\"><v>3.25</v></c><c r=\"E5\" t=\"b\"><v>1</v></c><c r=\"F5\" t=\"str\"><f>A1</f><v>f\u2019d</v></c></row>"
      "<row><c r=\"A9\"><v>old</v></c><c r=\"A9\"><v>new</v></c><c r=\"9\"><v>no column</v></c><c><v>none</v></c></row>"
      "<row r=\"10\"/>"
      "<row><c r=\"a1\"><v>lower case is no column</v></c></row>",
      shared);
  // F5 is the furthest cell, so the table is six columns wide and shorter rows are filled with
  // empty strings. The row without cells has vanished, while the last row, whose single cell has
  // no usable column, remains as a blank one.
  EXPECT_EQ(table.rows, (QList<QStringList>{{"", "zero", "", "inline", "", ""},
                                            {"rich" "ph", "", "", "3.25", "1", "f'd"},
                                            {"new", "", "", "", "", ""},
                                            {"", "", "", "", "", ""}}));
  EXPECT_EQ(table.fontSize, 10);
}

TEST(ImportLayout, XlsxFontSizeByWidth) {
  const struct {
    const char* lastCell;
    double size;
  } cases[] = {{"F1", 10}, {"G1", 8}, {"J1", 8}, {"K1", 6}, {"AA1", 6}};
  // The width runs from column A to the furthest cell, however empty the columns between. F1 makes
  // 6 columns and keeps 10 points, G1 makes 7 and drops to 8, K1 makes 11 and drops to 6.
  for (const auto& c : cases) {
    EXPECT_EQ(tableOf(QStringLiteral("<row><c r=\"%1\"><v>1</v></c></row>").arg(c.lastCell)).fontSize, c.size)
        << c.lastCell;
  }
  // The same limits asked of the function directly, on both sides of each step: 6 and 7, then 10
  // and 11.
  const struct {
    int columns;
    double size;
  } sizes[] = {{1, 10}, {6, 10}, {7, 8}, {10, 8}, {11, 6}, {100, 6}};
  for (const auto& c : sizes) EXPECT_EQ(tableFontSize(c.columns), c.size) << c.columns;
}

TEST(ImportLayout, ReferenceColumns) {
  // Letters count in base 26 with A as 1, and one is taken off at the end to start from zero: AA
  // is 1*26 + 1 - 1 = 26, and XFD is 24*676 + 6*26 + 4 - 1 = 16383, the last column accepted. The
  // twelve letters would overflow an int if they were simply summed, so they must give -1 as well.
  // Reading stops at the first character that is no capital A to Z, hence B$2 is column 1 and a
  // missing row number does no harm.
  const struct {
    const char* ref;
    int column;
  } cases[] = {{"A1", 0}, {"Z9", 25}, {"AA1", 26}, {"AB", 27}, {"XFD1", 16383}, {"XFE1", -1},
               {"AAAAAAAAAAAA1", -1}, {"1", -1}, {"", -1}, {"a1", -1}, {"B$2", 1}, {"ÄB1", -1}};
  for (const auto& c : cases) EXPECT_EQ(referenceColumn(c.ref), c.column) << c.ref;
}

TEST(ImportLayout, XlsxSheetsInNameOrderEachOnItsOwnPages) {
  // Builds a sheet whose single cell names it, so the order of the sections can be read off the
  // first cell of each table.
  auto one = [](const char* text) {
    return sheetXml(QStringLiteral("<row><c r=\"A1\" t=\"inlineStr\"><is><t>%1</t></is></c></row>").arg(text));
  };
  const QByteArray book = t::zipOf({{"xl/workbook.xml", "<workbook/>"},
                                    {"xl/worksheets/sheet2.xml", one("two")},
                                    {"xl/worksheets/sheet10.xml", one("ten")},
                                    {"xl/worksheets/sheet3.xml", sheetXml("")},
                                    {"xl/worksheets/sheet1.xml", one("one")},
                                    {"xl/worksheets/_rels/sheet1.xml.rels", "<Relationships/>"}});
  const OfficeLayout layout = officeLayoutOf(book, "book.xlsx");
  QStringList order;
  for (const LayoutSection& s : layout.sections) {
    // Fatal, because the lines below dereference the table.
    ASSERT_TRUE(s.table.has_value());
    EXPECT_TRUE(s.items.isEmpty());
    EXPECT_EQ(s.pageSize, QSizeF(kA4Height, kA4Width));
    EXPECT_EQ(s.margin, 28);
    order.append(s.table->rows[0][0]);
  }
  // Sheets sort by name as text, where "sheet10" comes before "sheet2" because '1' is less than
  // '2'. Slides, in contrast, sort by number. The sheet without rows has left no section.
  EXPECT_EQ(order, QStringList({"one", "ten", "two"}));

  // Sheets without rows give a document without pages.
  const OfficeLayout empty =
      officeLayoutOf(t::zipOf({{"xl/worksheets/sheet1.xml", sheetXml("<row/><row></row>")}}), "e.xlsx");
  EXPECT_TRUE(empty.sections.isEmpty());
}

TEST(ImportLayout, BrokenFilesFail) {
  // C3 opens a two-byte character, but 28 cannot continue one. A text file would show "?" for such
  // a byte; inside an Office part it fails the import.
  const QByteArray notUtf8 = QByteArray("<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>") + "\xC3\x28" +
                             "</w:t></w:r></w:p></w:body></w:document>";
  QString deep;
  // The tags are never closed. The import has to answer even this depth with its exception, as
  // running out of stack would end the whole test program.
  for (int i = 0; i < 5000; ++i) deep += "<w:p>";
  // Entities that expand a few bytes into gigabytes of text.
  QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  // Each of the nine entities from b to j names the one before it four times, so &j; stands for
  // 4^9 = 262,144 copies of a.
  for (char e = 'b'; e <= 'j'; ++e) {
    // e - 1 is an int, so the cast is needed to append the letter itself. Starting from a
    // QByteArray also makes + join text; on a bare literal, adding a char would move the pointer.
    const QByteArray ref = QByteArray("&") + char(e - 1) + ";";
    laughs += QByteArray("<!ENTITY ") + e + " \"" + ref + ref + ref + ref + "\">";
  }
  laughs += "]><w:document xmlns:w=\"w\"><w:p><w:r><w:t>&j;</w:t></w:r></w:p></w:document>";
  // Some cases sit close to input that is accepted. Part names must match in case. A document
  // without a single w:p fails, while one empty w:p would give a gap. A negative shared index
  // fails, though one past the end is only an empty cell. Broken shared strings fail even when the
  // sheet has no cell that uses them. The cut at 40 bytes takes away the directory at the end of
  // the archive.
  const struct {
    const char* what;
    QByteArray bytes;
    const char* name;
  } cases[] = {
      {"not an archive", "plain text", "a.docx"},
      {"truncated archive", docx(wp("x")).left(40), "a.docx"},
      {"missing document part", t::zipOf({{"word/other.xml", "<w:p/>"}}), "a.docx"},
      {"document part in the wrong case", t::zipOf({{"Word/Document.xml", "<w:p/>"}}), "a.docx"},
      {"no paragraph elements", docx(""), "a.docx"},
      {"malformed XML", t::zipOf({{"word/document.xml", "<w:document><w:p></w:document>"}}), "a.docx"},
      {"not UTF-8", t::zipOf({{"word/document.xml", notUtf8}}), "a.docx"},
      {"nested past any real document", t::zipOf({{"word/document.xml", deep.toUtf8()}}), "a.docx"},
      {"no slides", t::zipOf({{"ppt/presentation.xml", "<p/>"}}), "a.pptx"},
      {"malformed slide", t::zipOf({{"ppt/slides/slide1.xml", "<a:p>"}}), "a.pptx"},
      {"no sheets", t::zipOf({{"xl/workbook.xml", "<workbook/>"}}), "a.xlsx"},
      {"negative shared string",
       t::zipOf({{"xl/sharedStrings.xml", "<sst><si><t>a</t></si></sst>"},
                 {"xl/worksheets/sheet1.xml", sheetXml("<row><c r=\"A1\" t=\"s\"><v>-1</v></c></row>")}}),
       "a.xlsx"},
      {"malformed shared strings",
       t::zipOf({{"xl/sharedStrings.xml", "<sst><si>"}, {"xl/worksheets/sheet1.xml", sheetXml("")}}), "a.xlsx"},
      {"zip bomb", t::zipBomb(), "bomb.docx"},
      {"entity expansion", t::zipOf({{"word/document.xml", laughs}}), "laughs.docx"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(officeLayoutOf(c.bytes, c.name), OfficeImportException) << c.what;
  }
}

TEST(ImportLayout, SheetSpreadOverTheLastColumnIsRefusedNotExpanded) {
  // A few hundred bytes a row, but padded to the widest row it would be millions of cells.
  QString rows = "<row><c r=\"XFD1\"><v>far</v></c></row>";
  for (int i = 0; i < 200; ++i) rows += "<row><c r=\"A1\"><v>x</v></c></row>";
  EXPECT_THROW(officeLayoutOf(t::zipOf({{"xl/worksheets/sheet1.xml", sheetXml(rows)}}), "wide.xlsx"),
               OfficeImportException);
}

TEST(ImportLayout, XlsxSharedIndexOutOfRangeIsEmpty) {
  // With one shared string only index 0 exists. 1 is past the end, the twenty nines do not fit in
  // 64 bits and 0.5 is not whole, so all three cells are empty. Blanks around a number are
  // ignored, which is why " 0 " finds the entry.
  const LayoutTable table = tableOf(
      "<row><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>99999999999999999999</v></c>"
      "<c r=\"C1\" t=\"s\"><v>0.5</v></c><c r=\"D1\" t=\"s\"><v> 0 </v></c></row>",
      "<si><t>only</t></si>");
  EXPECT_EQ(table.rows, (QList<QStringList>{{"", "", "", "only"}}));
}
