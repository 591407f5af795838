// Rendering, flattening, compressing and comparing documents made in the tests.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "pdf_checks.h"
#include "pdf_ops_support.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <QRandomGenerator>
#include <QThread>

using namespace zarn::pdf;
using namespace zarn::test;

namespace {

// Content that makes a page's PDF large but draws nothing inside the page: random
// rectangles far outside the media box, which do not compress well.
QByteArray invisibleBulk(int count, quint32 seed) {
  // (also used as a shared form, which draws nothing visible either)
  QRandomGenerator random(seed);
  QByteArray ops;
  // Each corner is at least 2000 points out, well past a 612 by 792 page. The furthest edge, 91999
  // + 96 = 92095, still lies inside the 100000 point /BBox that makePdf gives the shared form.
  for (int i = 0; i < count; ++i)
    ops += QByteArray::number(2000 + random.bounded(90000)) + " " + QByteArray::number(2000 + random.bounded(90000)) +
           " " + QByteArray::number(random.bounded(97)) + " " + QByteArray::number(random.bounded(89)) + " re f\n";
  return ops;
}

// Dark pixels of the rendered page inside the rectangle (in pixels).
int darkPixels(const RenderedPage& page, QRect area) {
  int count = 0;
  // The area may reach beyond the page, as it is cut to the picture here. QRect's bottom() and
  // right() are the last row and column inside, hence the <=.
  for (int y = std::max(0, area.top()); y <= std::min(page.height - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(page.width - 1, area.right()); ++x) {
      const auto* p = reinterpret_cast<const uchar*>(page.bgra.constData()) + (qsizetype(y) * page.width + x) * 4;
      // Blue, green and red together reach 765 for white; below 300 means an average under 100.
      // The fourth byte, alpha, is left out because it is 255 even on black.
      if (p[0] + p[1] + p[2] < 300) ++count;
    }
  return count;
}

template <typename T>
PdfToolFailure failureOf(QFuture<T> future, QString* name = nullptr) {
  // awaitResult rethrows what the operation threw. An exception of another type is not caught here
  // and fails the test through GoogleTest.
  try {
    awaitResult(future);
  } catch (const PdfToolException& e) {
    if (name) *name = e.name();
    return e.failure();
  }
  // Reached only when the operation succeeded. The test is already marked as failed, and the value
  // below merely satisfies the return type.
  ADD_FAILURE() << "no PdfToolException";
  return PdfToolFailure::unreadable;
}

// Gives the message of the range error, so a test can compare the whole text. Without an error it
// returns a placeholder that equals no expected message, and the caller's comparison fails.
template <typename T>
QString rangeErrorOf(QFuture<T> future) {
  try {
    awaitResult(future);
  } catch (const zarn::RangeError& e) {
    return e.message();
  }
  return QStringLiteral("<no range error>");
}

// A multi-step operation over the source, to see its open failure pass through.
QFuture<QList<QByteArray>> listedRenderOf(const PdfSource& source) {
  return renderPdfPages(source, {1}, PageImageFormat::png, 0.2);
}

// Shared by many tests below, which count on exactly three pages of 612 by 792 points.
const PdfSource kThreePages{QStringLiteral("three.pdf"), makeNumberedPdf(3)};

// --- renderPageBgra ---

TEST(RenderPageBgra, RendersOpaquePixelsOnWhiteAtTheScale) {
  // At scale 0.5 the page of 612 by 792 points comes to 306 by 396 pixels, while pageWidth and
  // pageHeight stay in points.
  const RenderedPage page = awaitResult(renderPageBgra(kThreePages, 2, 0.5));
  EXPECT_EQ(page.width, 306);
  EXPECT_EQ(page.height, 396);
  EXPECT_DOUBLE_EQ(page.pageWidth, 612);
  EXPECT_DOUBLE_EQ(page.pageHeight, 792);
  ASSERT_EQ(page.bgra.size(), 306 * 396 * 4);
  // Top-left corner is opaque white; "Page 2" stands near (36, 42) pixels.
  EXPECT_EQ(page.bgra.left(4), QByteArray("\xFF\xFF\xFF\xFF", 4));
  // The baseline lies at (72, 100) points, so at (36, 50) pixels, and the letters stand above it:
  // the area spans rows 35 to 54. The second check makes sure the lower half stays blank.
  EXPECT_GT(darkPixels(page, QRect(30, 35, 60, 20)), 20);
  EXPECT_EQ(darkPixels(page, QRect(0, 200, 306, 196)), 0);
  // Samples the alpha byte of every 997th pixel, about 120 in all. The step is no multiple of the
  // row width of 306, so the samples spread over many columns.
  for (qsizetype i = 3; i < page.bgra.size(); i += 4 * 997) ASSERT_EQ(uchar(page.bgra[i]), 255);
}

TEST(RenderPageBgra, RotatedPageRendersAsDisplayed) {
  const PdfSource rotated{"r.pdf", makePdf({FixturePage{612, 792, {{72, 100, 24, "Turned"}}, 90}})};
  const RenderedPage page = awaitResult(renderPageBgra(rotated, 1, 1.0));
  // A quarter turn swaps the sides. The size in points is also that of the page as shown, not of
  // its media box.
  EXPECT_EQ(QSize(page.width, page.height), QSize(792, 612));
  EXPECT_DOUBLE_EQ(page.pageWidth, 792);
}

TEST(RenderPageBgra, OversizedPageKeepsItsShape) {
  // 100 x 300 points at scale 60 would be 6000 x 18000: it comes to 4000 x 12000.
  const PdfSource tall{"tall.pdf", makePdf({FixturePage{100, 300, {}}})};
  // Both sides shrink by the same factor of 2/3, which keeps the shape of 1 to 3.
  const RenderedPage page = awaitResult(renderPageBgra(tall, 1, 60));
  EXPECT_EQ(QSize(page.width, page.height), QSize(4000, 12000));
}

TEST(RenderPageBgra, FailuresNameThePageOrTheDocument) {
  // Pages count from 1, so 4 and 0 are the nearest numbers outside either end.
  EXPECT_EQ(rangeErrorOf(renderPageBgra(kThreePages, 4, 1)), "Page 4 outside 1..3");
  EXPECT_EQ(rangeErrorOf(renderPageBgra(kThreePages, 0, 1)), "Page 0 outside 1..3");
  QString name;
  EXPECT_EQ(failureOf(renderPageBgra(PdfSource{"junk.pdf", "this is no pdf"}, 1, 1), &name),
            PdfToolFailure::unreadable);
  EXPECT_EQ(name, "junk.pdf");
}

TEST(RenderPageBgra, PasswordProtectedDocumentIsReportedAsSuch) {
  if (!hasTool("qpdf")) GTEST_SKIP() << "qpdf is missing";
  QTemporaryDir dir;
  const QString plain = writeFile(dir, "plain.pdf", makeNumberedPdf(1));
  const QString locked = dir.filePath("locked.pdf");
  // The first of the two passwords is the one needed to open the file. With an owner password
  // alone a reader could still open it, and the failure expected below would not occur.
  ASSERT_EQ(runTool("qpdf", {"--encrypt", "secret", "secret", "256", "--", plain, locked}).exitCode, 0);
  const PdfSource source{"locked.pdf", readFile(locked)};
  QString name;
  EXPECT_EQ(failureOf(renderPageBgra(source, 1, 1), &name), PdfToolFailure::protectedByPassword);
  EXPECT_EQ(name, "locked.pdf");
  // Rendering a list of pages must report the same failure as rendering a single page.
  EXPECT_EQ(failureOf(listedRenderOf(source)), PdfToolFailure::protectedByPassword);
}

// --- renderPdfPages ---

TEST(RenderPdfPages, ListedPagesInOrderWithRepeats) {
  Progress progress;
  const QList<QByteArray> pictures = awaitResult(renderPdfPages(
      kThreePages, {3, 3, 1}, PageImageFormat::png, 0.25, RenderPagesOptions{{}, 90, recordInto(progress)}));
  ASSERT_EQ(pictures.size(), 3);
  EXPECT_TRUE(pictures[0].startsWith("\x89PNG"));
  // A repeated page gives a picture of its own with the same bytes, and progress counts pictures:
  // three steps for two different pages.
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_NE(pictures[0], pictures[2]);
  // 612 x 0.25 = 153 and 792 x 0.25 = 198.
  EXPECT_EQ(decodeImage(pictures[0]).size(), QSize(153, 198));
  EXPECT_EQ(progress, (Progress{{1, 3}, {2, 3}, {3, 3}}));
}

TEST(RenderPdfPages, JpegQualityIsApplied) {
  // The options hold the cancel test, the JPEG quality and the progress callback, in that order.
  // Quality 5 is set against the default, which must give the larger file.
  const QList<QByteArray> low = awaitResult(
      renderPdfPages(kThreePages, {1}, PageImageFormat::jpg, 1.0, RenderPagesOptions{{}, 5, {}}));
  const QList<QByteArray> high = awaitResult(renderPdfPages(kThreePages, {1}, PageImageFormat::jpg, 1.0));
  ASSERT_EQ(low.size(), 1);
  ASSERT_EQ(high.size(), 1);
  EXPECT_TRUE(low[0].startsWith("\xFF\xD8"));
  EXPECT_LT(low[0].size(), high[0].size());
  EXPECT_EQ(decodeImage(high[0]).size(), QSize(612, 792));
}

TEST(RenderPdfPages, CancelStopsWithThePicturesMadeSoFar) {
  struct Case {
    int answersFalse;  // how many times the test answers false before true
    qsizetype want;
  };
  // The test is asked before each page. With one false answer the first page is rendered and the
  // second question stops the run, leaving one picture; 100 false answers are more than the three
  // pages need.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{100, 3}}) {
    int asked = 0;
    RenderPagesOptions options;
    // Compares the count before this question, so answersFalse = 0 cancels at the very first one.
    options.isCancelled = [&] { return asked++ >= c.answersFalse; };
    const QList<QByteArray> pictures =
        awaitResult(renderPdfPages(kThreePages, {1, 2, 3}, PageImageFormat::jpg, 0.2, options));
    EXPECT_EQ(pictures.size(), c.want) << c.answersFalse;
  }
}

TEST(RenderPdfPages, CancelTestAndProgressRunOnTheCallersThread) {
  QList<QThread*> threads;
  RenderPagesOptions options;
  options.isCancelled = [&] {
    threads.append(QThread::currentThread());
    return false;
  };
  options.onProgress = [&](int, int) { threads.append(QThread::currentThread()); };
  awaitResult(renderPdfPages(kThreePages, {1, 2, 3}, PageImageFormat::png, 0.2, options));
  // Three questions and three progress calls. The callbacks append to a plain list without a lock,
  // which works only because they all run on this thread.
  ASSERT_EQ(threads.size(), 6);
  for (QThread* t : threads) EXPECT_EQ(t, QThread::currentThread());
}

TEST(RenderPdfPages, APageOutsideFailsTheCall) {
  // Page 1 is valid, yet the call gives no partial result: one bad number fails it all. An empty
  // list is no error and gives an empty result.
  EXPECT_EQ(rangeErrorOf(renderPdfPages(kThreePages, {1, 7}, PageImageFormat::png, 0.2)),
            "Page 7 outside 1..3");
  EXPECT_TRUE(awaitResult(renderPdfPages(kThreePages, {}, PageImageFormat::png, 0.2)).isEmpty());
}

// --- flattenPdf ---

TEST(FlattenPdf, EveryPageBecomesAPictureOfItsSize) {
  // Two different page sizes, to show that each page keeps its own.
  const PdfSource source{"mixed.pdf", makePdf({FixturePage{612, 792, {{72, 100, 24, "Portrait"}}},
                                               FixturePage{842, 595, {{72, 100, 24, "Landscape"}}}})};
  Progress progress;
  const QByteArray flat = awaitResult(flattenPdf(source, recordInto(progress)));
  QString report;
  EXPECT_TRUE(qpdfClean(flat, &report)) << report.toStdString();
  EXPECT_EQ(popplerPageSizes(flat), (QList<QSizeF>{{612, 792}, {842, 595}}));
  // No text can be read from the flattened pages, since their letters are now only pixels.
  EXPECT_TRUE(popplerText(flat).trimmed().isEmpty());
  EXPECT_EQ(progress, (Progress{{1, 2}, {2, 2}}));
  // The text is still visible as pixels.
  const QImage look = rasterize(flat, 2, 36);
  keepShot(look, "flattened_page2");
  ASSERT_FALSE(look.isNull());
  int dark = 0;
  // At 36 dpi a point is half a pixel, so the baseline at (72, 100) points falls at (36, 50). The
  // top quarter of the page, about 74 rows, and its left half are enough to find the word.
  for (int y = 0; y < look.height() / 4; ++y)
    for (int x = 0; x < look.width() / 2; ++x) dark += qGray(look.pixel(x, y)) < 128;
  EXPECT_GT(dark, 10);
}

// --- compressPdf ---

TEST(CompressPdf, ReplacesOnlyPagesWhosePictureIsSmaller) {
  // The first page carries 20000 uncompressed rectangles of at least 19 bytes each, so over 380
  // KB, but shows just one word and makes a small picture. The second page holds a single line of
  // text, which no picture undercuts.
  const PdfSource source{"bulky.pdf",
                         makePdf({FixturePage{612, 792, {{72, 100, 24, "Heavy"}}, 0, {invisibleBulk(20000, 7)}},
                                  FixturePage{612, 792, {{72, 100, 24, "Light"}}}})};
  Progress progress;
  const CompressResult result =
      awaitResult(compressPdf(source, [] { return false; }, recordInto(progress), 50, 1.0));
  EXPECT_EQ(result.inputSize, source.bytes.size());
  EXPECT_EQ(result.pageCount, 2);
  EXPECT_EQ(result.replacedPages, 1);
  EXPECT_LT(result.bytes.size(), source.bytes.size());
  EXPECT_TRUE(qpdfClean(result.bytes));
  // The missing word shows that page 1 was the one replaced; page 2 still has real text.
  EXPECT_FALSE(popplerText(result.bytes, 1).contains("Heavy"));
  EXPECT_TRUE(popplerText(result.bytes, 2).contains("Light"));
  // Progress counts the pages looked at, including the one that stays as it is.
  EXPECT_EQ(progress, (Progress{{1, 2}, {2, 2}}));
}

TEST(CompressPdf, NothingSmallerGivesTheInputBack) {
  const CompressResult result =
      awaitResult(compressPdf(kThreePages, [] { return false; }, {}, 85, 2.0));
  // The fields are the bytes, the input size, the pages replaced and the page count. The bytes
  // must equal the input exactly, so the document is not even written anew.
  EXPECT_EQ(result, (CompressResult{kThreePages.bytes, int(kThreePages.bytes.size()), 0, 3}));
}

// Random rectangles in random colours over the whole page: a picture that encodes badly.
QByteArray visibleNoise(int count, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray ops;
  // Colours run from 0 to 0.99, corners fall inside the 612 by 792 page and sides measure 1 to 6
  // points. Many small hard edges are what JPEG encodes worst.
  for (int i = 0; i < count; ++i)
    ops += QByteArray::number(random.bounded(100) / 100.0) + " " + QByteArray::number(random.bounded(100) / 100.0) +
           " " + QByteArray::number(random.bounded(100) / 100.0) + " rg " + QByteArray::number(random.bounded(612)) +
           " " + QByteArray::number(random.bounded(792)) + " " + QByteArray::number(1 + random.bounded(6)) + " " +
           QByteArray::number(1 + random.bounded(6)) + " re f\n";
  return ops;
}

TEST(CompressPdf, ASharedFormCountsAgainstNoPage) {
  // Every page draws one shared form: alone, each blank page's PDF would carry that form and
  // be larger than its picture, but what pages share weighs on none of them, so the blank
  // pages keep their content; the noisy last page encodes badly. Nothing is replaced.
  FixtureOptions options;
  // All three pages draw this form, so its bytes belong to no single one of them.
  options.sharedForm = invisibleBulk(4000, 3);
  options.compress = true;
  const PdfSource source{"shared.pdf",
                         makePdf({FixturePage{612, 792, {}, 0, {}, true}, FixturePage{612, 792, {}, 0, {}, true},
                                  FixturePage{612, 792, {}, 0, {visibleNoise(6000, 5)}, true}},
                                 options)};
  const CompressResult result = awaitResult(compressPdf(source, [] { return false; }, {}, 50, 1.0));
  EXPECT_EQ(result, (CompressResult{source.bytes, int(source.bytes.size()), 0, 3}));
}

TEST(CompressPdf, CancelAppliesThePagesChosenBefore) {
  const PdfSource source{"two-heavy.pdf",
                         makePdf({FixturePage{612, 792, {}, 0, {invisibleBulk(15000, 1)}},
                                  FixturePage{612, 792, {}, 0, {invisibleBulk(15000, 2)}}})};
  int asked = 0;
  // The first question is answered with false and the second with true, so page 1 is replaced and
  // page 2 keeps its heavy content. Both pages must still be in the result.
  const CompressResult afterOne =
      awaitResult(compressPdf(source, [&] { return asked++ >= 1; }, {}, 50, 1.0));
  EXPECT_EQ(afterOne.replacedPages, 1);
  EXPECT_EQ(afterOne.pageCount, 2);
  EXPECT_EQ(popplerPageSizes(afterOne.bytes).size(), 2);

  // Cancelled before the first page, the call still succeeds and gives the input back unchanged.
  const CompressResult atOnce = awaitResult(compressPdf(source, [] { return true; }, {}, 50, 1.0));
  EXPECT_EQ(atOnce.bytes, source.bytes);
  EXPECT_EQ(atOnce.replacedPages, 0);
}

TEST(CompressPdf, ProtectedOrBrokenInputFails) {
  // A PDF header alone does not make a document: with nothing usable behind it the input counts as
  // unreadable.
  EXPECT_EQ(failureOf(compressPdf(PdfSource{"x.pdf", "%PDF-1.4 broken"}, [] { return false; }, {}, 50, 1)),
            PdfToolFailure::unreadable);
}

// --- comparePdfs ---

TEST(ComparePdfs, OneEntryPerPageOfTheLongerDocument) {
  const PdfSource five{"five.pdf", makeNumberedPdf(5)};
  Progress progress;
  const QList<PageDifference> diffs = awaitResult(comparePdfs(kThreePages, five, recordInto(progress)));
  ASSERT_EQ(diffs.size(), 5);
  // Equal pages have a ratio of 0, no picture and no change. Pages 4 and 5 exist in one document
  // only: they count as fully changed, with ratio 1, but get no picture, as there is nothing to
  // compare them with.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(diffs[i], (PageDifference{i + 1, 0.0, std::nullopt, false}));
  EXPECT_EQ(diffs[3], (PageDifference{4, 1.0, std::nullopt, true, true}));
  EXPECT_EQ(diffs[4], (PageDifference{5, 1.0, std::nullopt, true, true}));
  EXPECT_EQ(progress, (Progress{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
}

TEST(ComparePdfs, ChangedPageGetsAMarkedPicture) {
  const PdfSource before{"before.pdf", makePdf({FixturePage{612, 792, {{72, 100, 24, "Total: 100"}}}})};
  const PdfSource after{"after.pdf", makePdf({FixturePage{612, 792, {{72, 100, 24, "Total: 999"}}}})};
  const QList<PageDifference> diffs = awaitResult(comparePdfs(before, after, {}));
  ASSERT_EQ(diffs.size(), 1);
  // Of the 484704 pixels on the page these bounds allow about 243 to 4847, enough to pass the
  // share of 0.0005 yet far from a whole page.
  EXPECT_GT(diffs[0].ratio, 0.0005);
  EXPECT_LT(diffs[0].ratio, 0.01);
  ASSERT_TRUE(diffs[0].image.has_value());
  const QImage marked = decodeImage(*diffs[0].image);
  keepShot(marked, "compare_marked");
  EXPECT_EQ(marked.size(), QSize(612, 792));
}

// Small edits of 10-point text on a letter-size page change a few pixels only, far below
// the share of 0.0005 (242 pixels); they count by the pixels changed or by the text.
struct SmallEditCase {
  // pixelsDiffer and changed are separate because a page can differ by a pixel and still not be
  // reported.
  const char* name;
  FixturePage before;
  FixturePage after;
  bool pixelsDiffer;
  bool changed;
};

class CompareSmallEditTest : public ::testing::TestWithParam<SmallEditCase> {};

TEST_P(CompareSmallEditTest, CountsAsChangedWithItsPicture) {
  const SmallEditCase& c = GetParam();
  const QList<PageDifference> diffs =
      awaitResult(comparePdfs(PdfSource{"a.pdf", makePdf({c.before})}, PdfSource{"b.pdf", makePdf({c.after})}, {}));
  ASSERT_EQ(diffs.size(), 1);
  // Keeps every case below the share, so that only the pixel count or the text can decide.
  EXPECT_LT(diffs[0].ratio, 0.0005);
  EXPECT_EQ(diffs[0].ratio > 0, c.pixelsDiffer);
  EXPECT_EQ(diffs[0].changed, c.changed);
  // Here both pages exist, so a picture comes with every reported change and with no other result.
  EXPECT_EQ(diffs[0].image.has_value(), c.changed);
  if (c.changed) {
    const QImage marked = decodeImage(*diffs[0].image);
    EXPECT_EQ(marked.size(), QSize(612, 792));
    keepShot(marked, QStringLiteral("compare_small_%1").arg(c.name));
  }
}

// One line of 10-point text on a letter-size page, followed by raw drawing operators that add
// pixels without adding text.
FixturePage letterWith(const char* text, QList<QByteArray> drawn = {}) {
  return FixturePage{612, 792, {{72, 100, 10, text}}, 0, drawn};
}

// The digit passes on its pixels, as 19 is above the minimum of 4. The full stop has too few with
// 2 and passes on its text, while the speck fails both ways. The names become part of the test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareSmallEditTest,
    ::testing::Values(
        // One digit: about 19 pixels.
        SmallEditCase{"digit", letterWith("1,000.00"), letterWith("7,000.00"), true, true},
        // A full stop added: 2 pixels, but the text differs.
        SmallEditCase{"stop", letterWith("Total 1,000.00"), letterWith("Total 1,000.00."), true, true},
        // A dot of 1 by 1 point drawn away from the text: 1 pixel and the same text.
        SmallEditCase{"speck", letterWith("Total"), letterWith("Total", {"0 0 0 rg 300 300 1 1 re f"}), true, false},
        SmallEditCase{"same", letterWith("1,000.00"), letterWith("1,000.00"), false, false}),
    [](const ::testing::TestParamInfo<SmallEditCase>& info) { return std::string(info.param.name); });

TEST(ComparePdfs, DifferentPageSizesAreCompared) {
  // The second document's page is twice the size: it is resized to the first's pixels.
  const PdfSource small{"small.pdf", makePdf({FixturePage{300, 400, {{30, 60, 20, "Same"}}}})};
  // Page, position and font size are all doubled, so after resizing just the edges of the letters
  // may differ.
  const PdfSource big{"big.pdf", makePdf({FixturePage{600, 800, {{60, 120, 40, "Same"}}}})};
  const QList<PageDifference> diffs = awaitResult(comparePdfs(small, big, {}));
  ASSERT_EQ(diffs.size(), 1);
  EXPECT_FALSE(diffs[0].missing);
  EXPECT_LT(diffs[0].ratio, 0.01);
}

TEST(ComparePdfs, FailureNamesTheDocumentThatFails) {
  QString name;
  // The first document is sound, so the name must come from the one that failed.
  EXPECT_EQ(failureOf(comparePdfs(kThreePages, PdfSource{"second.pdf", "nope"}, {}), &name),
            PdfToolFailure::unreadable);
  EXPECT_EQ(name, "second.pdf");
  // With both documents broken the first is named. The variable still held "second.pdf" from
  // above, so the check also proves that it was set again. Empty input counts as unreadable too.
  EXPECT_EQ(failureOf(comparePdfs(PdfSource{"first.pdf", ""}, PdfSource{"second.pdf", "nope"}, {}), &name),
            PdfToolFailure::unreadable);
  EXPECT_EQ(name, "first.pdf");
}

}  // namespace

