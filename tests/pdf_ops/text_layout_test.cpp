// Runs, lines, paragraphs and search hits built from character boxes.
#include <gtest/gtest.h>

#include "features/pdf_tools/domain/text/text_layout.h"

using namespace zarn::pdf;
using zarn::engine::CharBox;
using zarn::engine::EnginePageText;

namespace {

// Checks how character boxes become runs, how runs become lines and paragraphs, and how search
// terms become hit boxes. Tests build an EnginePageText by hand in points, pass it on with the
// page size kW x kH, and expect boxes as fractions of that page. addWord and addBreak keep the
// text and the box list in step, one box per UTF-16 unit, because the code under test pairs them
// by index. Grouping tests skip the characters and start from finished runs.
constexpr double kW = 600, kH = 800;

// Characters of one word: each `advance` points wide, boxes of the given height with the
// top at y, starting at x. Spaces get an empty box.
void addWord(EnginePageText& page, const QString& word, double x, double y, double height,
             double advance) {
  for (QChar ch : word) {
    page.text.append(ch);
    if (ch == u' ')
      page.boxes.append(CharBox{x, y, x, y});
    else
      page.boxes.append(CharBox{x, y, x + advance * 0.9, y + height});
    // The pen moves by the full advance while the box covers 0.9 of it. With an advance of 6,
    // boxes are 5.4 wide and 0.6 apart, far too close to split a run.
    x += advance;
  }
}

void addBreak(EnginePageText& page) {
  page.text.append(u'\n');
  // The line feed needs a box too, or every later character would be paired with its neighbour's
  // box.
  page.boxes.append(CharBox{});
}

QStringList textsOf(const QList<TextRun>& runs) {
  QStringList out;
  for (const TextRun& r : runs) out.append(r.text);
  return out;
}

QStringList textsOf(const QList<TextBlock>& blocks) {
  QStringList out;
  for (const TextBlock& b : blocks) out.append(b.text);
  return out;
}

// --- Runs ---

struct GapCase {
  double gap;  // points between the two words, for 10-point boxes
  QStringList want;
};

class RunGapTest : public ::testing::TestWithParam<GapCase> {};

TEST_P(RunGapTest, WideGapsSplitRuns) {
  EnginePageText page;
  addWord(page, "ab", 100, 100, 10, 6);  // right edge of 'b' at 100 + 6 + 5.4
  const double right = 100 + 6 + 5.4;
  addWord(page, "cd", right + GetParam().gap, 100, 10, 6);
  EXPECT_EQ(textsOf(textRunsFromChars(page, kW, kH)), GetParam().want) << GetParam().gap;
}

// With 10-point boxes the limits are a gap of 18 and an overlap of 30, and the rows sit just
// either side of them. At -29 the second word starts at 82.4, left of the first, and still joins.
INSTANTIATE_TEST_SUITE_P(Cases, RunGapTest,
                         ::testing::Values(GapCase{20, {"ab", "cd"}}, GapCase{5, {"abcd"}},
                                           GapCase{17.9, {"abcd"}},  // just under 1.8 h stays
                                           GapCase{18.5, {"ab", "cd"}},
                                           GapCase{-29, {"abcd"}},   // overlap within 3 h
                                           GapCase{-31, {"ab", "cd"}}));

TEST(TextRuns, LinesBreaksAndCentresEndRuns) {
  EnginePageText page;
  addWord(page, "one", 50, 100, 10, 6);
  addBreak(page);
  // "one" ends at 67.4, so the gap is just 0.6 and the line feed alone causes the split.
  addWord(page, "two", 68, 100, 10, 6);  // same place, but after a line feed
  addWord(page, "up", 86, 94, 10, 6);    // centre 6 points higher: 0.6 h -> new run
  // The centre is compared with that of "up" at 99, not of "two" at 105, so a run can drift in
  // small steps.
  addWord(page, "in", 98, 99.5, 10, 6);  // centre 5.5 lower: under 0.6 h, joins
  EXPECT_EQ(textsOf(textRunsFromChars(page, kW, kH)), (QStringList{"one", "two", "upin"}));
}

TEST(TextRuns, SpacesWithoutBoxesAreKeptInsideOnly) {
  EnginePageText page;
  addWord(page, " ", 40, 100, 10, 6);  // leading: dropped
  addWord(page, "hello world ", 50, 100, 10, 6);
  const QList<TextRun> runs = textRunsFromChars(page, kW, kH);
  ASSERT_EQ(runs.size(), 1);
  // The trailing space survives in the run; trimming happens later, when runs are joined into
  // lines.
  EXPECT_EQ(runs[0].text, "hello world ");  // untrimmed
}

TEST(TextRuns, RunOfSpacesWithBoxesIsDropped) {
  EnginePageText page;
  page.text = "   ";
  // The boxes are 4 wide with gaps of 1, so they would form one run; it is dropped because its
  // text is blank.
  for (int i = 0; i < 3; ++i) page.boxes.append(CharBox{10.0 + 5 * i, 10, 14.0 + 5 * i, 20});
  EXPECT_TRUE(textRunsFromChars(page, kW, kH).isEmpty());
}

TEST(TextRuns, BoxIsInPageFractionsFromTheTopLeft) {
  EnginePageText page;
  addWord(page, "Hi", 60, 80, 20, 10);
  const QList<TextRun> runs = textRunsFromChars(page, kW, kH);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_DOUBLE_EQ(runs[0].left, 60 / kW);
  EXPECT_DOUBLE_EQ(runs[0].top, 80 / kH);
  // The second letter starts at 60 + 10 and its box is 0.9 * 10 = 9 wide.
  EXPECT_DOUBLE_EQ(runs[0].right, (70 + 9) / kW);
  EXPECT_DOUBLE_EQ(runs[0].bottom, 100 / kH);
  EXPECT_LT(runs[0].top, runs[0].bottom);
}

TEST(TextRuns, OnlyUnitsWithBoxesAreRead) {
  EnginePageText page;
  addWord(page, "abc", 10, 10, 10, 6);
  page.boxes.removeLast();  // one box fewer than units: 'c' is not read
  EXPECT_EQ(textsOf(textRunsFromChars(page, kW, kH)), QStringList{"ab"});
}

// --- Block measures ---

TextBlock blockWithHeights(const QList<double>& heights, const QList<double>& tops) {
  TextBlock b;
  // Heights and tops are paired by index, so tops must be at least as long as heights.
  for (qsizetype i = 0; i < heights.size(); ++i)
    b.lines.append(LineBox{.bottom = tops[i] + heights[i], .left = 0.1, .right = 0.5, .top = tops[i]});
  return b;
}

struct MeasureCase {
  const char* what;
  QList<double> heights, tops;
  double lineHeight, pitch;
};

class BlockMeasureTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(BlockMeasureTest, MedianHeightAndPitch) {
  const MeasureCase& c = GetParam();
  const TextBlock b = blockWithHeights(c.heights, c.tops);
  EXPECT_NEAR(b.lineHeight(), c.lineHeight, 1e-12) << c.what;
  EXPECT_NEAR(b.pitch(), c.pitch, 1e-12) << c.what;
}

// For an even count the median is the upper middle: sorted heights 0.01, 0.02, 0.03, 0.05 give
// 0.03. Pitch is the same median over the distances between sorted tops. In the third row, tops
// 0.1, 0.2, 0.5 give distances 0.1 and 0.3, hence 0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockMeasureTest,
    ::testing::Values(
        MeasureCase{"upper middle of four", {0.02, 0.01, 0.03, 0.05}, {0.1, 0.2, 0.3, 0.4}, 0.03, 0.1},
        MeasureCase{"single line: pitch is line height", {0.02}, {0.5}, 0.02, 0.02},
        MeasureCase{"tops sorted before differences", {0.01, 0.01, 0.01}, {0.5, 0.1, 0.2}, 0.01, 0.3},
        MeasureCase{"two lines", {0.01, 0.03}, {0.1, 0.15}, 0.03, 0.05}));

TEST(BlockMeasures, ExtremesAndWidth) {
  TextBlock b;
  // Neither line holds all the extremes: top and right come from the first, left and bottom from
  // the second.
  b.lines = {LineBox{.bottom = 0.2, .left = 0.3, .right = 0.6, .top = 0.1},
             LineBox{.bottom = 0.35, .left = 0.25, .right = 0.5, .top = 0.22}};
  EXPECT_DOUBLE_EQ(b.left(), 0.25);
  EXPECT_DOUBLE_EQ(b.top(), 0.1);
  EXPECT_DOUBLE_EQ(b.right(), 0.6);
  EXPECT_DOUBLE_EQ(b.bottom(), 0.35);
  EXPECT_DOUBLE_EQ(b.width(), 0.6 - 0.25);
}

// --- Grouping ---

// A run box from points (x, y top-left, width, height).
TextRun runAt(const QString& text, double x, double y, double w, double h) {
  return TextRun{x / kW, y / kH, (x + w) / kW, (y + h) / kH, text};
}

TEST(GroupTextBlocks, EmptyGivesThreeEmptyLists) {
  EXPECT_EQ(groupTextBlocks({}, kW, kH), PageTextBlocks{});
}

TEST(GroupTextBlocks, RunsOfOneLineJoinInLeftOrder) {
  // Given right to left; trimmed and joined with one space.
  const QList<TextRun> runs{runAt(" world ", 130, 100, 50, 10), runAt("Hello", 72, 100.5, 50, 10)};
  const PageTextBlocks blocks = groupTextBlocks(runs, kW, kH);
  // The run list keeps the input order and the untrimmed text; only the line is sorted and
  // cleaned.
  EXPECT_EQ(textsOf(blocks.runs), (QStringList{" world ", "Hello"}));
  ASSERT_EQ(blocks.lines.size(), 1);
  EXPECT_EQ(blocks.lines[0].text, "Hello world");
  EXPECT_DOUBLE_EQ(blocks.lines[0].left(), 72 / kW);
  EXPECT_DOUBLE_EQ(blocks.lines[0].right(), 180 / kW);
  EXPECT_DOUBLE_EQ(blocks.lines[0].top(), 100 / kH);
  // The line box is the union of its runs, so the slightly lower "Hello" sets the bottom at 100.5
  // + 10.
  EXPECT_DOUBLE_EQ(blocks.lines[0].bottom(), 110.5 / kH);
}

TEST(GroupTextBlocks, ColumnsAtTheSameHeightStayApart) {
  // Two columns, lines 10 high, 14 apart; the columns 200 points apart (> 2.6 x 10).
  QList<TextRun> runs;
  for (int i = 0; i < 3; ++i) {
    runs.append(runAt(QStringLiteral("left %1").arg(i), 72, 100 + 14 * i, 100, 10));
    runs.append(runAt(QStringLiteral("right %1").arg(i), 372, 100 + 14 * i, 100, 10));
  }
  const PageTextBlocks blocks = groupTextBlocks(runs, kW, kH);
  EXPECT_EQ(blocks.lines.size(), 6);
  // Paragraphs follow columns: the left one is complete before the right one starts, although the
  // runs arrive alternating.
  EXPECT_EQ(textsOf(blocks.paragraphs), (QStringList{"left 0 left 1 left 2", "right 0 right 1 right 2"}));
  EXPECT_EQ(blocks.paragraphs[0].lines.size(), 3);
  EXPECT_NEAR(blocks.paragraphs[0].pitch(), 14 / kH, 1e-12);
}

TEST(GroupTextBlocks, HeadingStartsItsOwnParagraph) {
  // The heading ends at 100 and the body starts at 102 with the same left edge, so only the height
  // of 20 against 10 separates them.
  const QList<TextRun> runs{runAt("Heading", 72, 80, 150, 20), runAt("Body one", 72, 102, 200, 10),
                            runAt("Body two", 72, 114, 180, 10)};
  const PageTextBlocks blocks = groupTextBlocks(runs, kW, kH);
  EXPECT_EQ(textsOf(blocks.paragraphs), (QStringList{"Heading", "Body one Body two"}));
}

struct ParagraphCase {
  const char* what;
  double secondX, secondY, secondWidth, secondHeight;
  int wantParagraphs;
};

class ParagraphJoinTest : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(ParagraphJoinTest, SecondLineJoinsOnlyWhenAlike) {
  // First line at x 72, top 100, 200 wide, 10 high (bottom 110).
  const ParagraphCase& c = GetParam();
  const QList<TextRun> runs{runAt("first", 72, 100, 200, 10),
                            runAt("second", c.secondX, c.secondY, c.secondWidth, c.secondHeight)};
  EXPECT_EQ(groupTextBlocks(runs, kW, kH).paragraphs.size(), c.wantParagraphs) << c.what;
}

// Each row changes one property of the plain next line, which sits 3 below the first. The gap
// limit is 0.9 * 10 = 9, so a top of 119.5 (gap 9.5) splits and 118.5 (gap 8.5) joins. A top of
// 106 reaches 4 points into the first line and splits as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParagraphJoinTest,
    ::testing::Values(ParagraphCase{"next line", 72, 113, 200, 10, 1},
                      ParagraphCase{"gap over 0.9 line heights", 72, 119.5, 200, 10, 2},
                      ParagraphCase{"gap under 0.9", 72, 118.5, 200, 10, 1},
                      ParagraphCase{"overlapping the line above too much", 72, 106, 200, 10, 2},
                      ParagraphCase{"indented by 12 (< 13)", 84, 113, 150, 10, 1},
                      ParagraphCase{"indented by 14 (>= 13)", 86, 113, 150, 10, 2},
                      ParagraphCase{"height 12.4 vs 10 is alike", 72, 113, 200, 12.4, 1},
                      ParagraphCase{"height 14 vs 10 is not", 72, 113, 200, 14, 2}));

TEST(GroupTextBlocks, AlignedLinesWithoutHorizontalOverlapStayApart) {
  // "a" ends at 77 and "bcd" starts at 80. The indent of 8 and the gap of 3 would both allow a
  // join, so the missing overlap decides.
  const QList<TextRun> runs{runAt("a", 72, 100, 5, 10), runAt("bcd", 80, 113, 50, 10)};
  EXPECT_EQ(groupTextBlocks(runs, kW, kH).paragraphs.size(), 2);
}

TEST(GroupTextBlocks, ParagraphLineBoxesComeFromTheLines) {
  const QList<TextRun> runs{runAt("a", 72, 100, 100, 10), runAt("b", 72, 113, 120, 10)};
  const PageTextBlocks blocks = groupTextBlocks(runs, kW, kH);
  ASSERT_EQ(blocks.paragraphs.size(), 1);
  EXPECT_EQ(blocks.paragraphs[0].lines,
            (QList<LineBox>{blocks.lines[0].lines[0], blocks.lines[1].lines[0]}));
}

TEST(GroupTextBlocks, NearlyEqualTopsOrderByLeft) {
  // Many runs with chained near-equal tops must not upset the sort (and all land on lines).
  QList<TextRun> runs;
  // Tops vary from 100 to 103 in steps of 0.5. A comparison that calls near tops equal is not
  // transitive over such a chain, and std::sort has undefined behaviour with an inconsistent
  // order.
  for (int i = 0; i < 200; ++i) runs.append(runAt(QString::number(i), 500 - 2.0 * i, 100 + 0.5 * (i % 7), 1, 10));
  const PageTextBlocks blocks = groupTextBlocks(runs, kW, kH);
  qsizetype words = 0;
  // No run contains a space and lines join runs with one space, so counting words counts runs and
  // shows that none is lost or doubled.
  for (const TextBlock& line : blocks.lines) words += line.text.split(u' ').size();
  EXPECT_EQ(words, 200);
}

// --- Search ---

struct HitCase {
  const char* what;
  QString pageText;
  QStringList terms;
  int wantHits;
};

class FindHitsTest : public ::testing::TestWithParam<HitCase> {};

EnginePageText lineOf(const QString& text) {
  EnginePageText page;
  // Character i starts at 50 + 6 * i, which the expected hit edges below build on.
  addWord(page, text, 50, 100, 10, 6);
  return page;
}

TEST_P(FindHitsTest, CountsNonOverlappingOccurrences) {
  const HitCase& c = GetParam();
  EXPECT_EQ(findHitsInPage(lineOf(c.pageText), searchTerms(c.terms), 1, kW, kH).size(), c.wantHits)
      << c.what;
}

// The search resumes after each match, so "aaaa" holds "aa" twice, not three times. Terms are
// trimmed but not merged: " Invoice " and "invoice" each find both occurrences, giving 4. A blank
// term must go, since an empty needle would match at every position.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindHitsTest,
    ::testing::Values(HitCase{"no overlap", "aaaa", {"aa"}, 2},
                      HitCase{"odd count", "aaaaa", {"aa"}, 2},
                      HitCase{"each term on its own", "Invoice no. 1, invoice", {" Invoice ", "invoice"}, 4},
                      HitCase{"case is ignored", "TOTAL Total total", {"ToTaL"}, 3},
                      HitCase{"blank terms are dropped", "abc", {"  ", ""}, 0},
                      HitCase{"absent", "abc", {"x"}, 0}));

TEST(FindHits, OccurrenceWithOnlyEmptyBoxesGivesNoHit) {
  EnginePageText page;
  page.text = "xab";
  // The second box has no width and the third no height; either is enough to count as empty. "xa"
  // still gives a hit because 'x' has a real box.
  page.boxes = {CharBox{10, 10, 15, 20}, CharBox{20, 10, 20, 20}, CharBox{30, 20, 35, 20}};
  EXPECT_TRUE(findHitsInPage(page, searchTerms({"ab"}), 1, kW, kH).isEmpty());
  EXPECT_EQ(findHitsInPage(page, searchTerms({"xa"}), 1, kW, kH).size(), 1);
}

TEST(FindHits, BoxIsTheUnionWithoutEmptyBoxes) {
  EnginePageText page = lineOf("ab cd");
  // The term contains a space, so the match runs across a character that has no box of its own.
  // The page number passed in is handed back in the hit.
  const QList<TextHit> hits = findHitsInPage(page, searchTerms({"b c"}), 3, kW, kH);
  ASSERT_EQ(hits.size(), 1);
  EXPECT_EQ(hits[0].page, 3);
  EXPECT_DOUBLE_EQ(hits[0].left, 56 / kW);           // 'b' starts at 50 + 6
  EXPECT_DOUBLE_EQ(hits[0].right, (68 + 5.4) / kW);  // 'c' at 50 + 18, 5.4 wide
  EXPECT_DOUBLE_EQ(hits[0].top, 100 / kH);
  EXPECT_DOUBLE_EQ(hits[0].bottom, 110 / kH);
}

TEST(FindHits, OrderIsTermByTermThenTextOrder) {
  // "y" stands at 56 and 74, "x" at 50 and 62, so the hits' left edges run 56, 74, 50, 62: the
  // order of the terms comes before the position on the page.
  const QList<TextHit> hits = findHitsInPage(lineOf("x y x y"), searchTerms({"y", "x"}), 1, kW, kH);
  ASSERT_EQ(hits.size(), 4);
  EXPECT_LT(hits[0].left, hits[1].left);  // both "y"
  EXPECT_GT(hits[1].left, hits[2].left);  // then the first "x"
  EXPECT_LT(hits[2].left, hits[3].left);
}

TEST(FindHits, LowerCasingKeepsPositionsAligned) {
  // 'İ' lower-cases to two units; it is kept as it is so later boxes still line up.
  EnginePageText page = lineOf(QString::fromUtf8("İSTANBUL ok"));
  const QList<TextHit> hits = findHitsInPage(page, searchTerms({"ok"}), 1, kW, kH);
  ASSERT_EQ(hits.size(), 1);
  // Eight letters and a space put 'o' at index 9. If the first letter grew to two units, the match
  // would be at index 10 and take the box of 'k'.
  EXPECT_DOUBLE_EQ(hits[0].left, (50 + 9 * 6) / kW);
  // The length in units must stay the same, because match positions in the lower-cased text index
  // the boxes directly.
  EXPECT_EQ(lowerAligned(QString::fromUtf8("İStanbul")).size(), 8);
  EXPECT_EQ(lowerAligned(QString::fromUtf8("ÀÉÎ Straße")), QString::fromUtf8("àéî straße"));
}

}  // namespace
