// Page layout: wrapping, flowing over pages, tables, stacks, fitted and invisible text.
#include "core/errors.h"
#include "core/pdf_writer/pdf_layout.h"
#include "image_fixtures.h"
#include "pdf_check.h"

#include <gtest/gtest.h>

using namespace zarn::writer;
using namespace zarn::test;

namespace {

// Helvetica at 10 points: "a" is 5.56 wide, a space 2.78.
constexpr double kA = 5.56;
constexpr double kSpace = 2.78;

// Fixes the font and size so that the expected breaks can be worked out from kA and kSpace.
QStringList wrap10(const QString& t, double width) { return wrapLines(t, StandardFont::Helvetica, 10, width); }

// Items "Line 1" ... "Line n".
std::vector<ElementPtr> numberedLines(int n) {
  std::vector<ElementPtr> items;
  for (int i = 1; i <= n; ++i) items.push_back(text(QStringLiteral("Line %1").arg(i)));
  return items;
}

}  // namespace

TEST(PdfLayoutRules, WordWrapping) {
  // At width 20 three letters fit, 3 * 5.56 = 16.68, and a fourth would make 22.24, so ten letters
  // break as 3, 3, 3 and 1. The exact fit is 6 * 5.56 + 2.78 = 36.14, and 0.01 less forces a wrap.
  // With width 0 a line still takes one character, or wrapping would never end.
  const struct {
    const char* label;
    QString text;
    double width;
    QStringList expected;
  } cases[] = {
      {"fits", "aaa aaa", 100, {"aaa aaa"}},
      {"exact fit", "aaa aaa", 6 * kA + kSpace, {"aaa aaa"}},
      {"just too wide", "aaa aaa", 6 * kA + kSpace - 0.01, {"aaa", "aaa"}},
      {"spaces at a wrap are dropped", "aaa    aaa", 20, {"aaa", "aaa"}},
      {"a word longer than a line is broken", "aaaaaaaaaa", 20, {"aaa", "aaa", "aaa", "a"}},
      {"a long word after a short one", "a aaaaaaa", 20, {"a", "aaa", "aaa", "a"}},
      {"line feeds", "a\nb", 100, {"a", "b"}},
      {"CR LF and lone CR", "a\r\nb\rc", 100, {"a", "b", "c"}},
      {"empty lines stay", "a\n\nb", 100, {"a", "", "b"}},
      {"leading spaces stay", "  lead", 100, {"  lead"}},
      {"trailing spaces go", "aaa   ", 100, {"aaa"}},
      {"empty text is one empty line", "", 100, {""}},
      {"blank text is one empty line", "   ", 100, {""}},
      {"unbounded width", "a b c d e f g h i j k l m n o p", kUnbounded, {"a b c d e f g h i j k l m n o p"}},
      {"no-break space does not break", QString::fromUtf8("aaa\u00A0aaa"), 20, {QString::fromUtf8("aaa\u00A0"), "aaa"}},
      {"characters outside the encoding", QString::fromUtf8("Café 日本 😀"), 100, {QString::fromUtf8("Café ?? ?")}},
      {"zero width still makes progress", "ab", 0, {"a", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap10(c.text, c.width), c.expected) << c.label;
}

TEST(PdfLayoutRules, ColumnWidthsShareTheTableWidth) {
  // When the natural widths do not fit, each column first gets its least width, and the rest is
  // shared by what each still lacks. For {40, 100} with least {20, 20} in 80, 40 points are left
  // and the columns lack 20 and 80, so they get 8 and 32 more: 28 and 52. If even the least widths
  // are too wide, they shrink in proportion: 30 and 90 in 60 become 15 and 45.
  const struct {
    const char* label;
    std::vector<double> natural;
    std::vector<double> least;
    double width;
    std::vector<double> expected;
  } cases[] = {
      {"all fit: stretched in proportion", {10, 30}, {10, 10}, 80, {20, 60}},
      {"too wide: least widths first", {20, 100}, {20, 40}, 80, {20, 60}},
      {"too wide: the rest by what each still wants", {40, 100}, {20, 20}, 80, {28, 52}},
      {"not even the least widths fit", {40, 120}, {30, 90}, 60, {15, 45}},
      {"unbounded: natural widths", {12, 34}, {5, 6}, kUnbounded, {12, 34}},
      {"nothing to measure: equal shares", {0, 0, 0}, {0, 0, 0}, 90, {30, 30, 30}},
      {"no columns", {}, {}, 50, {}},
  };
  for (const auto& c : cases) {
    const std::vector<double> got = shareColumnWidths(c.natural, c.least, c.width);
    // Stops here on a wrong count, because the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), c.expected.size()) << c.label;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.label << " column " << i;
  }
  // Both lists must describe the same columns, so differing lengths are an argument error.
  EXPECT_THROW(shareColumnWidths({1, 2}, {1}, 10), zarn::ArgumentError);
}

TEST(PdfLayoutRules, TextMeasuresWithTheThemeAndStyle) {
  LayoutContext context;  // Helvetica 12, lines 1.2 apart
  // With no bound in either direction the text reports its natural size.
  const LaidPtr regular = text("Hello")->layout(context, kUnbounded, kUnbounded);
  EXPECT_NEAR(regular->size().width, 27.336, 1e-9);  // 2278 / 1000 * 12
  EXPECT_NEAR(regular->size().height, 14.4, 1e-9);
  const LaidPtr bold = text("Hello", {true, 10, {}})->layout(context, kUnbounded, kUnbounded);
  // The bold letters of "Hello" add up to 2445, so at size 10 they make 24.45; measuring with the
  // regular face would give 22.78.
  EXPECT_NEAR(bold->size().width, 24.45, 1e-9);
  EXPECT_NEAR(bold->size().height, 12, 1e-9);
  // Mixed sizes: the line is as tall as its largest run.
  const LaidPtr mixed = richText({{"small ", {false, 8, {}}}, {"Big", {true, 20, {}}}})
                            ->layout(context, kUnbounded, kUnbounded);
  // The 20-point run decides: 20 * 1.2 = 24, where the 8-point run alone would need 9.6.
  EXPECT_NEAR(mixed->size().height, 24, 1e-9);
  // Given a width, text takes all of it; three lines of 14.4.
  const LaidPtr wrapped = text("one two three")->layout(context, 30, kUnbounded);
  EXPECT_NEAR(wrapped->size().width, 30, 1e-9);
  // "one" and "two" take about 20 and 18.7 points at size 12 and "three" about 27.3, so no two of
  // them fit side by side in 30.
  EXPECT_NEAR(wrapped->size().height, 3 * 14.4, 1e-9);
}

TEST(PdfLayout, FlowingTextFillsPagesInOrder) {
  ZARN_REQUIRE_PDF_TOOLS();
  // 80 points of content height hold five lines of 14.4.
  PdfLayoutDocument doc;
  // Five lines to a page put 23 lines on four full pages and a fifth with three.
  doc.addFlow(PageFormat{200, 100, EdgeInsets::all(10)}, numberedLines(23));
  EXPECT_EQ(doc.pageCount(), 5);
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  EXPECT_EQ(file.pageCount(), 5);
  EXPECT_EQ(squeezed(file.pageText(1)), "Line 1 Line 2 Line 3 Line 4 Line 5");
  EXPECT_EQ(squeezed(file.pageText(5)), "Line 21 Line 22 Line 23");
  // Inside the margins: the first line's top at 10, its left edge at 10.
  const auto first = file.word("Line");
  EXPECT_NEAR(first.box.left(), 10, 0.5);
  EXPECT_GT(first.box.top(), 10);
  EXPECT_LT(first.box.top(), 14);
  // The content area ends at 90, the page height less the bottom margin; the half point allows for
  // rounding in the reported boxes.
  for (const auto& w : file.words()) EXPECT_LE(w.box.bottom(), 90.5) << w.text.toStdString();
}

TEST(PdfLayout, AParagraphSplitsBetweenItsLines) {
  ZARN_REQUIRE_PDF_TOOLS();
  QStringList words;
  for (int i = 1; i <= 40; ++i) words << QStringLiteral("w%1").arg(i);
  PdfLayoutDocument doc;
  doc.addFlow(PageFormat{100, 100, EdgeInsets::all(10)}, {text("Title"), text(words.join(' '))});
  // A paragraph moved whole to the next page, or cut off at the foot, would fail the checks below;
  // this one makes sure that there is a split to check.
  ASSERT_GT(doc.pageCount(), 1);
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  // The paragraph starts under the title on the first page, and every word appears
  // once, in order.
  EXPECT_TRUE(squeezed(file.pageText(1)).startsWith("Title w1 w2"));
  // The extracted text marks page ends with form feeds. They are removed so that the words can be
  // compared as one sequence across the pages.
  EXPECT_EQ(squeezed(file.text()).remove(QChar('\f')).simplified(), "Title " + words.join(' '));
}

TEST(PdfLayout, PageBreaksAndSeparateFlows) {
  PdfLayoutDocument doc;
  const PageFormat format{200, 200, EdgeInsets::all(10)};
  // A leading break and a repeated break add no empty pages.
  doc.addFlow(format, {pageBreak(), text("a"), pageBreak(), pageBreak(), text("b"), pageBreak()});
  EXPECT_EQ(doc.pageCount(), 2);
  // Every flow starts on a page of its own; an empty flow is one empty page.
  doc.addFlow(format, {text("c")});
  doc.addFlow(format, {});
  EXPECT_EQ(doc.pageCount(), 4);
  // The page counts above need no outside tools, so the test leaves only here when they are absent
  // and does not skip as a whole.
  if (!havePdfTools()) return;
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  EXPECT_EQ(squeezed(file.pageText(1)), "a");
  EXPECT_EQ(squeezed(file.pageText(2)), "b");
  EXPECT_EQ(squeezed(file.pageText(3)), "c");
  EXPECT_EQ(squeezed(file.pageText(4)), "");
}

TEST(PdfLayout, AGapAtThePageFootIsCutShort) {
  PdfLayoutDocument doc;
  // After "a" there are 80 - 14.4 = 65.6 points left. The gap of 500 uses them up and its
  // remainder is dropped, so "b" starts at the top of page two.
  doc.addFlow(PageFormat{200, 100, EdgeInsets::all(10)}, {text("a"), gap(500), text("b")});
  EXPECT_EQ(doc.pageCount(), 2);  // not three: the gap does not move to a page of its own
}

TEST(PdfLayout, ContentThatFitsNoPageIsRefusedWithoutAddingPages) {
  PdfLayoutDocument doc;
  const QImage tall(10, 1000, QImage::Format_RGB32);
  // Its 1000 rows are set against a content area only 80 points high.
  const ElementPtr picture = image(doc.addImage(encode(tall, "PNG")));
  // "before" would fit on a page by itself, so the count of 0 below shows that a refused flow
  // leaves nothing behind, not even the part laid out before the failure.
  EXPECT_THROW(doc.addFlow(PageFormat{100, 100, EdgeInsets::all(10)}, {text("before"), picture}), zarn::RangeError);
  EXPECT_EQ(doc.pageCount(), 0);
  // Padding taller than the page.
  EXPECT_THROW(doc.addFlow(PageFormat{100, 100}, {padded(EdgeInsets::all(60), text("x"))}), zarn::RangeError);
  // 60 points of padding above and below need 120, more than the 100-point page has before the
  // text gets any room.
  EXPECT_EQ(doc.pageCount(), 0);
}

TEST(PdfLayout, PageFormatsAreChecked) {
  PdfLayoutDocument doc;
  // The insets are given as left, top, right, bottom. The last case is over by a single point: 50
  // + 51 = 101 on a height of 100.
  const struct {
    const char* label;
    PageFormat format;
  } bad[] = {
      {"no width", {0, 100, {}}},
      {"negative margin", {100, 100, {-1, 0, 0, 0}}},
      {"margins wider than the page", {100, 100, {60, 0, 60, 0}}},
      {"margins taller than the page", {100, 100, {0, 50, 0, 51}}},
  };
  // Flows and fixed pages must refuse the same formats, so each case goes through both calls.
  for (const auto& c : bad) {
    EXPECT_THROW(doc.addFlow(c.format, {text("x")}), zarn::ArgumentError) << c.label;
    EXPECT_THROW(doc.addPage(c.format, text("x")), zarn::ArgumentError) << c.label;
  }
  EXPECT_THROW(doc.addPage(PageFormat::a4(), nullptr), zarn::ArgumentError);
  EXPECT_EQ(doc.pageCount(), 0);
  // A4 is 210 by 297 mm, and a point is 25.4 / 72 mm: 210 * 72 / 25.4 = 595.2756. Landscape swaps
  // the sides, so its width is 297 mm, or 841.8898.
  EXPECT_NEAR(PageFormat::a4().width, 595.2756, 1e-9);
  EXPECT_NEAR(PageFormat::a4Landscape().width, 841.8898, 1e-9);
}

TEST(PdfLayout, AFixedPageKeepsTheLinesThatFit) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfLayoutDocument doc;
  std::vector<ElementPtr> lines = numberedLines(10);
  // Unlike addFlow, addPage never continues on another page: of the ten lines, the five that fit
  // in 80 points are kept and the others are left out.
  doc.addPage(PageFormat{200, 100, EdgeInsets::all(10)}, column(lines));
  EXPECT_EQ(doc.pageCount(), 1);
  PdfFile file(doc.saveBytes());
  EXPECT_EQ(squeezed(file.text()), "Line 1 Line 2 Line 3 Line 4 Line 5");
}

TEST(PdfLayout, ColumnsPaddingAndHeadingsStackDownwards) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfLayoutDocument doc;
  doc.addFlow(PageFormat::a4(EdgeInsets::all(48)),
              {column({heading("Heading", 20), gap(6), padded(EdgeInsets{30, 10, 0, 0}, text("Indented")),
                       text("After")},
                      4)});
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  const auto h = file.word("Heading");
  const auto indented = file.word("Indented");
  const auto after = file.word("After");
  EXPECT_NEAR(h.box.left(), 48, 0.5);
  // The left padding of 30 adds to the margin of 48. It moves only the padded element, so "After"
  // is back at 48.
  EXPECT_NEAR(indented.box.left(), 78, 0.5);
  EXPECT_NEAR(after.box.left(), 48, 0.5);
  // Line tops: the heading's line (24 tall) + spacing 4 + gap 6 + spacing 4 + padding 10
  // put the indented line's top 48 below the heading line's. Baselines sit in the
  // middle of their lines: 17.11 down a 24-point line at 20, 10.27 down a 14.4-point
  // line at 12; poppler's boxes start 0.718 em above the baseline.
  const double headingBaseline = h.box.top() + 0.718 * 20;
  const double indentedBaseline = indented.box.top() + 0.718 * 12;
  EXPECT_NEAR(indentedBaseline - headingBaseline, 48 + 10.266 - 17.11, 0.5);
  EXPECT_GT(after.box.top(), indented.box.bottom());
  // Shows that the heading really uses the bold face and that the fonts declare the encoding the
  // text was written in.
  const QString fonts = QString::fromUtf8(runTool("pdffonts", {file.path()}).out);
  EXPECT_TRUE(fonts.contains("Helvetica-Bold"));
  EXPECT_TRUE(fonts.contains("WinAnsi"));
}

TEST(PdfLayout, AlignmentOfText) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfLayoutDocument doc;
  doc.addFlow(PageFormat{300, 200, EdgeInsets::all(20)},
              {text("Left"), text("Centre", {}, TextAlign::center), text("Right", {}, TextAlign::right)});
  PdfFile file(doc.saveBytes());
  // The margins of 20 leave the range from 20 to 280, whose middle is 150. Each word is checked at
  // the edge or centre that its alignment fixes, so its own width does not matter.
  EXPECT_NEAR(file.word("Left").box.left(), 20, 0.5);
  EXPECT_NEAR(file.word("Centre").box.center().x(), 150, 0.5);
  EXPECT_NEAR(file.word("Right").box.right(), 280, 0.5);
}

TEST(PdfLayout, RichTextRunsKeepTheirFontsAndColours) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfLayoutDocument doc;
  doc.addFlow(PageFormat{300, 100, EdgeInsets::all(10)},
              {richText({{"plain ", {}}, {"BOLD", {true, 30, QColor(220, 0, 0)}}, {" tail", {}}})});
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  EXPECT_EQ(squeezed(file.text()), "plain BOLD tail");
  const auto plain = file.word("plain");
  const auto bold = file.word("BOLD");
  // The runs share one baseline: the bold run reaches higher, ends at the same foot.
  EXPECT_LT(bold.box.top(), plain.box.top());
  // The space at the end of "plain " belongs to the 12-point run, so the gap is 0.278 * 12 = 3.34
  // points and not a 30-point space.
  EXPECT_NEAR(bold.box.left(), plain.box.right() + textWidth(StandardFont::Helvetica, " ", 12), 0.6);
  EXPECT_NEAR(bold.box.width(), textWidth(StandardFont::HelveticaBold, "BOLD", 30), 0.6);
  const QImage img = file.render();
  const QPoint c = bold.box.center().toPoint();
  // The middle of the word may fall in the white between two letters or inside one, so up to 17
  // pixels along that row are tried until a red one turns up.
  bool red = false;
  for (int dx = -8; dx <= 8 && !red; ++dx)
    if (near(img.pixelColor(c.x() + dx, c.y()), QColor(220, 0, 0), 40)) red = true;
  EXPECT_TRUE(red);
}

TEST(PdfLayout, TablesRepeatTheirHeaderOnEveryPage) {
  ZARN_REQUIRE_PDF_TOOLS();
  std::vector<QStringList> rows{{"Name", "Age", "City"}};
  // "Madrid" stands once in each body row and not in the header, so counting it counts the rows.
  for (int i = 1; i <= 60; ++i) rows.push_back({QStringLiteral("Person%1").arg(i), QString::number(20 + i), "Madrid"});
  PdfLayoutDocument doc;
  doc.addFlow(PageFormat::a4Landscape(EdgeInsets::all(28)), {table(rows)});
  ASSERT_GE(doc.pageCount(), 2);
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  int seen = 0;
  for (int p = 1; p <= doc.pageCount(); ++p) {
    const QString t = squeezed(file.pageText(p));
    // The header must be the first text on each page, ahead of the rows carried over.
    EXPECT_TRUE(t.startsWith("Name Age City")) << p << ": " << t.left(60).toStdString();
    seen += int(t.count("Madrid"));
  }
  EXPECT_EQ(seen, 60);  // every row once, none lost at a page boundary
  // Header cells centred in their column, body cells at the left after the padding.
  const auto words = file.words();
  // A word that is not found comes back as a default Word, so the position checks below fail and
  // nothing is read from a missing entry.
  auto find = [&](const QString& t) {
    for (const auto& w : words)
      if (w.text == t) return w;
    return PdfFile::Word{};
  };
  // The page margin of 28 plus the default cell padding of 3.
  EXPECT_NEAR(find("Person1").box.left(), 28 + 3, 0.5);
  const auto name = find("Name");
  // "Name" is narrower than its column, so centring moves it clearly to the right of the
  // left-aligned body text.
  EXPECT_GT(name.box.left(), find("Person1").box.left() + 5);
}

TEST(PdfLayout, TableCellsWrapAndCentreVertically) {
  ZARN_REQUIRE_PDF_TOOLS();
  TableStyle style;
  // Without this the first row would be laid out as a header, with its cells centred, and not as a
  // body row.
  style.headerRow = false;
  PdfLayoutDocument doc;
  // Row lengths differ; the short row is padded with an empty cell.
  doc.addFlow(PageFormat{200, 300, EdgeInsets::all(10)},
              {table({{"short", "many words that need to wrap over several lines in a narrow column"}, {"x"}}, style)});
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  const auto shortCell = file.word("short");
  const auto firstLine = file.word("many");
  const auto lastLine = file.word("column");
  EXPECT_GT(lastLine.box.top(), firstLine.box.bottom());  // wrapped
  // The right margin starts at 190, so the wrapped text has to stay within the table's share of
  // the page.
  EXPECT_LE(lastLine.box.right(), 190.5);
  const double middle = (firstLine.box.top() + lastLine.box.bottom()) / 2;
  // "short" takes one line in a row made tall by its neighbour, so its centre must match the
  // middle of the wrapped lines.
  EXPECT_NEAR(shortCell.box.center().y(), middle, 2.0);
  // The row with one cell must still be drawn and not be dropped for its missing second cell.
  EXPECT_TRUE(file.text().contains("x"));
}

TEST(PdfLayout, TableGridLinesAreDrawn) {
  ZARN_REQUIRE_PDF_TOOLS();
  TableStyle style;
  // Two points become four pixels in the picture below, wide enough to sample solid black; the
  // default hairline would be blended with the white around it.
  style.borderWidth = 2;
  style.borderColor = Qt::black;
  PdfLayoutDocument doc;
  doc.addFlow(PageFormat{200, 100, EdgeInsets::all(10)}, {table({{"A", "B"}, {"1", "2"}}, style)});
  PdfFile file(doc.saveBytes());
  const QImage img = file.render(1, 144);  // two pixels a point
  // The outer left edge and the line between the columns, half-way down the first row.
  const auto a = file.word("A");
  // Word boxes are in points, the picture has two pixels to each.
  const int y = int(a.box.center().y() * 2);
  // 20 pixels are 10 points, the left margin, where the outer border runs.
  EXPECT_TRUE(near(img.pixelColor(20, y), Qt::black, 60));
  EXPECT_TRUE(near(img.pixelColor(200, y), Qt::black, 60));  // x = 100 points: the columns split 90/90
  // 30 points across is inside the first cell but well left of the centred "A", so it must be
  // plain background: the borders are lines and the cell is not filled with their colour.
  EXPECT_TRUE(near(img.pixelColor(60, y), Qt::white, 60));
  // The default grid is a thin grey.
  const TableStyle defaults;
  EXPECT_EQ(defaults.borderColor, QColor(0xBD, 0xBD, 0xBD));
  EXPECT_DOUBLE_EQ(defaults.borderWidth, 0.4);
  EXPECT_DOUBLE_EQ(defaults.cellPadding, 3);
}

TEST(PdfLayout, EmptyTablesAddNothing) {
  PdfLayoutDocument doc;
  // One table has no rows at all, the other has two rows without cells. Neither takes space, so
  // the flow ends as one empty page.
  doc.addFlow(PageFormat{200, 100}, {table({}), table({{}, {}})});
  EXPECT_EQ(doc.pageCount(), 1);
  // pageContent counts pages from 0, unlike pageText and render, which count from 1.
  EXPECT_TRUE(doc.pdf().pageContent(0).isEmpty());
}

TEST(PdfLayout, StackedAndPositionedImages) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfLayoutDocument doc;
  // JPEG and PNG are both used, so either kind of picture has to work in a stack. JPEG does not
  // keep colours exactly, which is why the pixels are compared with a tolerance.
  const PdfImage back = doc.addImage(encode(twoTone(20, 20, Qt::red, Qt::blue), "JPG", 95));
  const PdfImage badge = doc.addImage(encode(twoTone(10, 10, Qt::green, Qt::green), "PNG"));
  doc.addPage(PageFormat{200, 100},
              stack({positionedFill(image(back)), positioned(QRectF(150, 10, 40, 20), image(badge)),
                     positioned(QRectF(10, 60, 50, 30), opacity(0.5, image(badge)))}));
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  const QImage img = file.render();
  EXPECT_TRUE(near(img.pixelColor(100, 20), Qt::red));
  EXPECT_TRUE(near(img.pixelColor(100, 80), Qt::blue));
  // The sample points for the badges are the centres of their rectangles, here 150 + 20 and 10 +
  // 10. Green there also shows that later children of a stack are painted over earlier ones, since
  // the background fills the page.
  EXPECT_TRUE(near(img.pixelColor(170, 20), Qt::green));
  // Half of the green over the blue.
  EXPECT_TRUE(near(img.pixelColor(35, 75), QColor(0, 128, 128), 40)) << img.pixelColor(35, 75).name().toStdString();
}

TEST(PdfLayout, InvisibleFittedTextCoversItsBoxAndStaysExtractable) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfLayoutDocument doc;
  const QRectF box(50, 30, 300, 20);
  // Opacity 0 must not drop the text: it has to stay in the page so that it can be searched and
  // copied, only without leaving a mark.
  doc.addPage(PageFormat{400, 200}, stack({positioned(box, opacity(0, fitted(text("Hidden searchable line"))))}));
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  EXPECT_EQ(squeezed(file.text()), "Hidden searchable line");
  // Nothing shows.
  const QImage img = file.render();
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) ASSERT_TRUE(near(img.pixelColor(x, y), Qt::white, 2)) << x << "," << y;
  // Stretched over the box from its left edge to its right edge.
  const auto words = file.words();
  // The checks below use the first and last word, so the list must not be empty.
  ASSERT_EQ(words.size(), 3u);
  // The box runs from 50 to 350, far wider than this line at its normal size, so both edges match
  // only if the text was stretched.
  EXPECT_NEAR(words.front().box.left(), box.left(), 0.5);
  EXPECT_NEAR(words.back().box.right(), box.right(), 0.5);
  EXPECT_GT(words.front().box.top(), box.top() - 2);
  EXPECT_LT(words.front().box.bottom(), box.bottom() + 2);
  // Text rendering mode 3 neither fills nor strokes the glyphs. This is how PDF holds text that is
  // not seen but can be extracted.
  EXPECT_TRUE(doc.pdf().pageContent(0).contains("3 Tr"));
}

TEST(PdfLayout, SavingOnTheWorkerMatchesSavingAtOnce) {
  PdfLayoutDocument doc;
  doc.addFlow(PageFormat::a4(EdgeInsets::all(48)), {heading("Title", 20), text("Body")});
  QFuture<QByteArray> future = doc.save();
  // The result is awaited before the same document is saved again, so the two saves do not
  // overlap.
  future.waitForFinished();
  // Equal bytes require that nothing in the file changes from one save to the next: an identifier
  // made anew for each save, for example, would break this.
  EXPECT_EQ(future.result(), doc.saveBytes());
}
