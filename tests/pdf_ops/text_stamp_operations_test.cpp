// Search, text runs and blocks, stamping and cropping on documents made in the tests.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "features/editor/domain/compositor.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "features/pdf_tools/domain/stamp/page_stamps.h"
#include "features/pdf_tools/domain/stamp/stamping.h"
#include "features/pdf_tools/domain/text/text_extraction.h"
#include "pdf_checks.h"
#include "pdf_ops_support.h"

#include <QPainter>
#include <QThread>

using namespace zarn::pdf;
using namespace zarn::test;

namespace {

// Waits for the future and gives the message of a failure of type E. A call names E alone, as T is
// deduced from the future. An exception of another type is not caught and fails the test, and a
// future that succeeds gives the marker text, which equals none of the expected messages.
template <typename E, typename T>
QString errorOf(QFuture<T> future) {
  try {
    awaitResult(future);
  } catch (const E& e) {
    return e.message();
  }
  return QStringLiteral("<no such error>");
}

// Shared by the stamping and preview tests, which count on three pages of 612 x 792 points with
// "Page 1" and "Page 3" readable as text.
const PdfSource kThreePages{QStringLiteral("three.pdf"), makeNumberedPdf(3)};

// --- findTextHits ---

TEST(FindTextHits, FindsEachOccurrenceWithItsBox) {
  // Page 1 holds the word twice in different case, page 2 lacks it and page 3 has it in capitals,
  // so the search must ignore case and go past a page without hits.
  const PdfSource source{"inv.pdf", makePdf({FixturePage{612, 792, {{72, 100, 20, "Invoice 12: invoice"}}},
                                             FixturePage{612, 792, {{300, 400, 10, "no match here"}}},
                                             FixturePage{612, 792, {{72, 700, 10, "INVOICE"}}}})};
  Progress progress;
  // No text here has a space before the word, so hits show that the term is trimmed first. The
  // empty term and the absent "zzz" must add nothing.
  const QList<TextHit> hits =
      awaitResult(findTextHits(source, {" Invoice ", "", "zzz"}, recordInto(progress)));
  ASSERT_EQ(hits.size(), 3);
  EXPECT_EQ(hits[0].page, 1);
  EXPECT_EQ(hits[1].page, 1);
  EXPECT_EQ(hits[2].page, 3);
  // Boxes are fractions of the page, measured from its left and top edges; hits on one line come
  // from left to right.
  EXPECT_LT(hits[0].left, hits[1].left);
  // "Invoice" in 20-point Helvetica from x 72, baseline 100 from the top.
  EXPECT_NEAR(hits[0].left, 72.0 / 612, 2.0 / 612);
  // The word is about 3.17 em wide in Helvetica, 63 points at size 20, so its right edge falls
  // near 135, between the bounds 127 and 147.
  EXPECT_GT(hits[0].right, (72.0 + 55) / 612);
  EXPECT_LT(hits[0].right, (72.0 + 75) / 612);
  EXPECT_GT(hits[0].top, 76.0 / 792);
  EXPECT_LT(hits[0].top, 88.0 / 792);
  EXPECT_NEAR(hits[0].bottom, 100.0 / 792, 6.0 / 792);
  EXPECT_NEAR(hits[2].top, 692.0 / 792, 4.0 / 792);
  // Progress counts the pages searched, so page 2 is reported although it has no hit.
  EXPECT_EQ(progress, (Progress{{1, 3}, {2, 3}, {3, 3}}));
}

TEST(FindTextHits, NoUsableTermDoesNotOpenTheDocument) {
  // These bytes cannot be opened, so an empty result is possible only if the blank terms are
  // dropped first. The second call proves it: one real term makes the same bytes fail.
  EXPECT_TRUE(awaitResult(findTextHits(PdfSource{"junk", "not a pdf"}, {"  ", ""}, {})).isEmpty());
  EXPECT_THROW(awaitResult(findTextHits(PdfSource{"junk", "not a pdf"}, {"a"}, {})), PdfToolException);
}

// --- readTextRuns / readTextBlocks ---

TEST(ReadTextRuns, WordsFarApartAreSeparateRuns) {
  // Both words share a baseline; "Left" ends near x 89, which leaves a gap of about 310 points
  // before "Right".
  const PdfSource source{"runs.pdf", makePdf({FixturePage{612, 792, {{72, 100, 10, "Left"}, {400, 100, 10, "Right"}}}})};
  const QList<TextRun> runs = awaitResult(readTextRuns(source, 1));
  ASSERT_EQ(runs.size(), 2);
  EXPECT_EQ(runs[0].text.trimmed(), "Left");
  EXPECT_EQ(runs[1].text.trimmed(), "Right");
  EXPECT_NEAR(runs[1].left, 400.0 / 612, 1.0 / 612);
  EXPECT_LT(runs[0].top, runs[0].bottom);
  // Pages count from 1, so 2 is the first number past the end of a one-page document.
  EXPECT_EQ(errorOf<zarn::RangeError>(readTextRuns(source, 2)), "Page 2 outside 1..1");
}

TEST(ReadTextBlocks, LinesAndParagraphsOfAPage) {
  // The two body lines start at the same x, 12 points apart, and form one paragraph. "Side note"
  // shares the baseline of the first body line but starts at x 350, so it must stay a line and a
  // paragraph of its own: four lines, three paragraphs.
  const PdfSource source{
      "blocks.pdf",
      makePdf({FixturePage{612, 792,
                           {{72, 80, 20, "Title"},
                            {72, 110, 10, "First line of the body"},
                            {72, 122, 10, "second line of the body"},
                            {350, 110, 10, "Side note"}}}})};
  const PageTextBlocks blocks = awaitResult(readTextBlocks(source, 1));
  QStringList paragraphs;
  for (const TextBlock& b : blocks.paragraphs) paragraphs.append(b.text);
  EXPECT_EQ(paragraphs, (QStringList{"Title", "First line of the body second line of the body", "Side note"}));
  EXPECT_EQ(blocks.lines.size(), 4);
  // At least one run for each line; a line may be made of several.
  EXPECT_GE(blocks.runs.size(), 4);
  // The distance between the body lines, 122 - 110 = 12 points, as a fraction of the page height.
  EXPECT_NEAR(blocks.paragraphs[1].pitch(), 12.0 / 792, 1.0 / 792);
}

// --- stampPages ---

TEST(StampPages, OnlyTheChosenPagesBecomePictures) {
  Progress progress;
  QList<int> painted;
  QSizeF size;
  StampOptions options;
  options.onProgress = recordInto(progress);
  // Page 9 does not exist and must be passed over without an error.
  options.pages = QSet<int>{2, 9};
  const QByteArray out = awaitResult(stampPages(
      kThreePages,
      [&](QPainter& canvas, QSizeF s, int page, int count) {
        // Packs both numbers into one value: page 2 of 3 gives 2 * 10 + 3 = 23.
        painted.append(page * 10 + count);
        size = s;
        paintPageNumber(canvas, s, NumberPosition::bottomRight,
                        formatPageNumber(page, count, NumberStyle::nOfTotal, "Page"), 0.04);
      },
      options));
  EXPECT_EQ(painted, QList<int>{23});
  // No scale was set, so this also pins the default: 1346.4 x 1742.4 loses its fractions.
  EXPECT_EQ(size, QSizeF(1346, 1742));  // 612 x 792 at 2.2, rounded
  // The total is the number of pages stamped, not the three pages of the document.
  EXPECT_EQ(progress, (Progress{{1, 1}}));
  EXPECT_TRUE(qpdfClean(out));
  EXPECT_EQ(popplerPageSizes(out), (QList<QSizeF>{{612, 792}, {612, 792}, {612, 792}}));
  // The untouched pages keep their text. Page 2 is a picture now, so neither its old text nor the
  // painted number can be extracted.
  EXPECT_TRUE(popplerText(out, 1).contains("Page 1"));
  EXPECT_TRUE(popplerText(out, 2).trimmed().isEmpty());
  EXPECT_TRUE(popplerText(out, 3).contains("Page 3"));

  // The number stands in the bottom-right corner of the stamped page.
  const QImage look = rasterize(out, 2, 72);
  keepShot(look, "stamped_page2");
  ASSERT_EQ(look.size(), QSize(612, 792));
  // At 72 dpi a pixel is a point, so this counts dark pixels in the last 162 x 92 points of the
  // page.
  int ink = 0;
  for (int y = 700; y < 792; ++y)
    for (int x = 450; x < 612; ++x) ink += qGray(look.pixel(x, y)) < 128;
  EXPECT_GT(ink, 20);
}

TEST(StampPages, PainterAndProgressRunOnTheCallersThread) {
  QList<QThread*> threads;
  StampOptions options;
  options.scale = 0.5;
  options.onProgress = [&](int, int) { threads.append(QThread::currentThread()); };
  awaitResult(stampPages(kThreePages, [&](QPainter&, QSizeF, int, int) { threads.append(QThread::currentThread()); },
                         options));
  // Three pages give three painter calls and three progress calls. The list has no lock, which
  // holds only while both callbacks stay on this thread.
  ASSERT_EQ(threads.size(), 6);
  for (QThread* t : threads) EXPECT_EQ(t, QThread::currentThread());
}

TEST(StampPages, NothingToStampGivesTheInputBack) {
  StampOptions none;
  // An empty set means no page at all, unlike a set left unassigned, which stamps every page as in
  // the watermark test.
  none.pages = QSet<int>{};
  bool called = false;
  auto painter = [&](QPainter&, QSizeF, int, int) { called = true; };
  EXPECT_EQ(awaitResult(stampPages(kThreePages, painter, none)), kThreePages.bytes);
  StampOptions outside;
  // The numbers just outside 1..3 on either side.
  outside.pages = QSet<int>{0, 4};
  EXPECT_EQ(awaitResult(stampPages(kThreePages, painter, outside)), kThreePages.bytes);
  EXPECT_FALSE(called);
  // The input is opened even when there is nothing to stamp, so unreadable bytes still fail.
  EXPECT_THROW(awaitResult(stampPages(PdfSource{"bad", "bad"}, painter, none)), PdfToolException);
}

TEST(StampPages, WatermarkOnEveryPageAtAScale) {
  Progress progress;
  StampOptions options;
  options.onProgress = recordInto(progress);
  options.scale = 1.0;
  const QByteArray out = awaitResult(stampPages(
      kThreePages,
      [](QPainter& canvas, QSizeF s, int, int) {
        paintWatermark(canvas, s, true, "DRAFT", false, 0.5, 0.12);
      },
      options));
  EXPECT_EQ(progress, (Progress{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_TRUE(qpdfClean(out));
  EXPECT_TRUE(popplerText(out).trimmed().isEmpty());
  keepShot(rasterize(out, 1, 72), "watermark_page1");
}

TEST(StampPages, APainterThatThrowsFailsTheCall) {
  // One failing page fails the whole document, and the painter's exception reaches the caller with
  // its type and message.
  auto future = stampPages(kThreePages, [](QPainter&, QSizeF, int page, int) {
    if (page == 2) throw zarn::StateError("painter failed");
  });
  EXPECT_EQ(errorOf<zarn::StateError>(future), "painter failed");
}

// --- cropPages ---

struct CropCase {
  // Margins are fractions of the page: left and right of its width, top and bottom of its height.
  double left, top, right, bottom;
  const char* wantError;  // nullptr when the crop succeeds
};

class CropRefusedTest : public ::testing::TestWithParam<CropCase> {};

TEST_P(CropRefusedTest, MarginsThatLeaveNoPageAreRefusedBeforeOpening) {
  const CropCase& c = GetParam();
  // Bytes that are no PDF: the refusal comes before anything is opened.
  auto future = cropPages(PdfSource{"junk", "junk"}, {}, c.left, c.top, c.right, c.bottom);
  try {
    awaitResult(future);
    ADD_FAILURE() << "no failure";
  } catch (const zarn::ZarnError& e) {
    EXPECT_EQ(e.message(), QString::fromUtf8(c.wantError));
  }
}

// Opposite margins that add up to 0.9 are already refused, whether split over two sides or on one.
// The next test crops 0.45 + 0.44 = 0.89, which still passes.
INSTANTIATE_TEST_SUITE_P(Cases, CropRefusedTest,
                         ::testing::Values(CropCase{0.45, 0, 0.45, 0, "Crop leaves no page"},
                                           CropCase{0, 0.5, 0, 0.4, "Crop leaves no page"},
                                           CropCase{0, 0, 0.9, 0, "Crop leaves no page"},
                                           CropCase{-0.1, 0, 0, 0, "Crop margins must not be negative"}));

TEST(CropPages, EveryPageLosesItsMargins) {
  const PdfSource source{"crop.pdf", makePdf({FixturePage{612, 792, {{20, 30, 12, "corner"}, {250, 400, 20, "Middle"}}},
                                              FixturePage{842, 595, {{300, 300, 20, "Wide"}}}})};
  Progress progress;
  const QByteArray out = awaitResult(cropPages(source, recordInto(progress), 0.45, 0.1, 0.44, 0.2));
  EXPECT_EQ(progress, (Progress{{1, 2}, {2, 2}}));
  EXPECT_TRUE(qpdfClean(out));
  const QList<QSizeF> sizes = popplerPageSizes(out);
  ASSERT_EQ(sizes.size(), 2);
  // Width keeps 1 - 0.45 - 0.44 = 0.11 and height 1 - 0.1 - 0.2 = 0.7, taken from each page's own
  // size: 67.32 x 554.4 and 92.62 x 416.5 points.
  EXPECT_NEAR(sizes[0].width(), 612 * 0.11, 0.01);
  EXPECT_NEAR(sizes[0].height(), 792 * 0.7, 0.01);
  EXPECT_NEAR(sizes[1].width(), 842 * 0.11, 0.01);
  EXPECT_NEAR(sizes[1].height(), 595 * 0.7, 0.01);
}

TEST(CropPages, KeepsTheMiddleAndCutsTheCorner) {
  const PdfSource source{"crop.pdf", makePdf({FixturePage{600, 800, {{10, 40, 30, "XX"}, {250, 420, 40, "MID"}}}})};
  const QByteArray out = awaitResult(cropPages(source, {}, 0.25, 0.25, 0.25, 0.25));
  const QImage look = rasterize(out, 1, 72);
  keepShot(look, "cropped");
  ASSERT_EQ(look.size(), QSize(300, 400));
  // "MID" from x 250, baseline 420 now stands at x 100, baseline 220.
  int inkMiddle = 0, inkCorner = 0;
  // The crop takes 150 points off the left and 200 off the top, hence 250 - 150 and 420 - 200.
  for (int y = 180; y < 225; ++y)
    for (int x = 95; x < 200; ++x) inkMiddle += qGray(look.pixel(x, y)) < 128;
  // "XX" lay within the cut margins. If the page shrank without moving its origin, the letters
  // would darken this corner.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) inkCorner += qGray(look.pixel(x, y)) < 128;
  EXPECT_GT(inkMiddle, 50);
  EXPECT_EQ(inkCorner, 0);
}

// --- The stamp preview road: page 1 rendered, then composited ---

TEST(StampPreview, PageNumberPreviewOverPageOne) {
  const RenderedPage page = awaitResult(renderPageBgra(kThreePages, 1, 0.8));
  // This painter receives no page number or count, unlike the one of stampPages, so the label is
  // formatted with 1 and 3 by hand.
  const QByteArray jpeg = awaitResult(compositeWithPainter(
      page,
      [](QPainter& canvas, QSizeF s) {
        paintPageNumber(canvas, s, NumberPosition::topCenter, formatPageNumber(1, 3, NumberStyle::pageN, "Page"),
                        0.05);
      },
      85));
  const QImage look = decodeImage(jpeg);
  keepShot(look, "preview_top_center");
  // 612 x 792 at 0.8 is 489.6 x 633.6, rounded up to whole pixels.
  EXPECT_EQ(look.size(), QSize(490, 634));
}

}  // namespace

namespace {

TEST(FindTextHits, HitsOnATurnedPageAreInItsDisplayedFractions) {
  // A portrait page turned a quarter: shown landscape, its horizontal text now runs downwards.
  const PdfSource source{"turned.pdf", makePdf({FixturePage{612, 792, {{72, 100, 20, "Rotated words"}}, 90}})};
  const QList<TextHit> hits = awaitResult(findTextHits(source, {"rotated words"}, {}));
  ASSERT_EQ(hits.size(), 1);
  const TextHit& h = hits[0];
  for (double v : {h.left, h.top, h.right, h.bottom}) {
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 1.0);
  }
  // Taller than wide on the displayed (792 x 612) page.
  EXPECT_GT((h.bottom - h.top) * 612, 3 * (h.right - h.left) * 792);
  // The text's top (y 80..100 on the unturned page) lands at the right-hand side.
  EXPECT_GT(h.left, 0.8);
}

}  // namespace
