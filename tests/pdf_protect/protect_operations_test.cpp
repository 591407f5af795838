// Protecting documents and building searchable PDFs, end to end.
#include "core/errors.h"
#include "core/pdf_writer/pdf_canvas.h"
#include "core/pdf_writer/pdf_file_writer.h"
#include "features/pdf_tools/domain/protect/protect_operations.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "pdf_writer/pdf_check.h"
#include "protect_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zarn::pdf;
using namespace zarn::test;
namespace writer = zarn::writer;

namespace {

// Gives qpdf's standard output without looking at the exit code; if the file does not open, the
// callers notice by the missing lines.
QString showEncryption(const PdfFile& file, const QString& password) {
  return QString::fromUtf8(
      runTool("qpdf", {"--password=" + password, "--show-encryption", file.path()}).out);
}

// Waits for the future and gives the kind of its PdfToolException; other exceptions pass through
// and fail the test.
template <typename T>
PdfToolFailure failureOf(QFuture<T> future) {
  try {
    awaitResult(future);
  } catch (const PdfToolException& e) {
    return e.failure();
  }
  // The value returned below could equal the one a caller expects, so this recorded failure is
  // what fails the test when nothing was thrown.
  ADD_FAILURE() << "no PdfToolException";
  return PdfToolFailure::unreadable;
}

// Pages of a width of their own (200 + 7 per page), so their order shows in the sizes;
// the first few carry thousands of lines, so they finish after the pages drawn beside
// them.
QByteArray unevenPdf(int pages) {
  writer::PdfWriterDocument doc;
  for (int i = 0; i < pages; ++i) {
    const int p = doc.addPage(200.0 + 7 * i, 300);
    writer::PdfCanvas canvas(doc, p);
    canvas.drawText(QStringLiteral("Page %1").arg(i + 1), writer::StandardFont::Helvetica, 24, {20, 40}, Qt::black);
    // The test on i sits in the loop condition, so pages 1 to 4 get 20000 words and the others
    // none. The remainders keep x in 0..189 and y in 60..289, inside the smallest page of 200 x
    // 300.
    for (int k = 0; i < 4 && k < 20000; ++k)
      canvas.drawText(QStringLiteral("busy"), writer::StandardFont::Helvetica, 3, {double(k % 190), 60.0 + (k % 230)},
                      Qt::darkGray);
  }
  return doc.saveBytes();
}

// A document whose last page cannot be loaded: its resources are looked up through a
// parent that is the page itself.
QByteArray lastPageBroken(int pages) {
  using namespace writer;
  // Objects are numbered by hand: 1 is the catalog, 2 the page tree, 3 the font, then two for each
  // page, the page at 4 + 2i and its content at 5 + 2i. Fifty pages make 103 objects, the broken
  // page being 102. The references below depend on this numbering.
  PdfFileWriter file(nullptr, newDocumentId());
  file.reserveObjects(3 + 2 * pages);
  PdfDict font;
  font.set("Type", name("Font"));
  font.set("Subtype", name("Type1"));
  font.set("BaseFont", name("Helvetica"));
  file.writeObject(3, font);
  PdfArray kids;
  for (int i = 0; i < pages; ++i) {
    const int page = 4 + 2 * i;
    const bool broken = i == pages - 1;
    file.writeStream(page + 1, PdfDict{}, "BT /F1 24 Tf 20 100 Td (Page " + QByteArray::number(i + 1) + ") Tj ET");
    PdfDict fonts;
    fonts.set("F1", ref(3));
    PdfDict resources;
    resources.set("Font", fonts);
    PdfDict d;
    d.set("Type", name("Page"));
    // Both halves are needed: without Resources of its own the page has to inherit them, and its
    // Parent leads back to itself instead of to the page tree.
    d.set("Parent", ref(broken ? page : 2));
    d.set("MediaBox", PdfArray{0, 0, 200, 200});
    if (!broken) d.set("Resources", resources);
    d.set("Contents", ref(page + 1));
    file.writeObject(page, d);
    // The broken page is listed and counted like the others, so the document opens and reports its
    // full page count; the fault shows when that page is loaded.
    kids.append(ref(page));
  }
  PdfDict tree;
  tree.set("Type", name("Pages"));
  tree.set("Kids", kids);
  tree.set("Count", pages);
  // Written after the loop because it needs the complete list of kids; objects may stand in the
  // file in an order other than that of their numbers.
  file.writeObject(2, tree);
  PdfDict catalog;
  catalog.set("Type", name("Catalog"));
  catalog.set("Pages", ref(2));
  file.writeObject(1, catalog);
  return file.finish(1);
}

}  // namespace

TEST(ProtectPdf, ProtectsEveryPageAsAPictureOfItsSize) {
  ZARN_REQUIRE_PDF_TOOLS();
  const PdfSource source{"report.pdf", textPdf({{300, 200}, {200, 400}})};
  QList<std::pair<int, int>> progress;
  const QByteArray out =
      awaitResult(protectPdf(source, "tiger", [&](int done, int total) { progress.append({done, total}); }, 1.0));
  EXPECT_EQ(progress, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
  PdfFile file(out);
  const QString enc = showEncryption(file, "tiger");
  // The multiline option lets ^ and $ match at each line of the report; without it they would
  // anchor to the whole text.
  EXPECT_TRUE(enc.contains(QRegularExpression("^R = 4$", QRegularExpression::MultilineOption))) << enc.toStdString();
  EXPECT_TRUE(enc.contains(QRegularExpression("^P = -4$", QRegularExpression::MultilineOption)));
  EXPECT_TRUE(enc.contains("stream encryption method: AESv2"));
  EXPECT_EQ(runTool("qpdf", {"--password=tiger", "--check", file.path()}).exitCode, 0);
  EXPECT_NE(runTool("qpdf", {"--check", file.path()}).exitCode, 0);
  // Poppler: the sizes stay, the pages show their content, the text is gone.
  const QString info = QString::fromUtf8(runTool("pdfinfo", {"-upw", "tiger", "-f", "1", "-l", "2", file.path()}).out);
  EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+1 size:\\s+300 x 200 pts"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+2 size:\\s+200 x 400 pts")));
  EXPECT_EQ(file.text({"-upw", "tiger"}).trimmed(), "");
  const QImage page = file.render(1, 72, {"-upw", "tiger"});
  ASSERT_FALSE(page.isNull());
  // The 24-point text starts 10 points from the top-left corner, so its dark pixels fall within
  // the first 150 x 50 at 72 dpi.
  int dark = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 150; ++x)
      if (page.pixelColor(x, y).lightness() < 100) ++dark;
  EXPECT_GT(dark, 50) << "the page picture shows the text \"Page 1\"";
}

TEST(ProtectPdf, PagesFinishingOutOfOrderAreWrittenInPageOrderWithTheirPictures) {
  ZARN_REQUIRE_PDF_TOOLS();
  if (!hasTool("pdfimages") || !hasTool("mutool")) GTEST_SKIP() << "pdfimages or mutool missing";
  const int n = 60;
  const PdfSource source{"uneven.pdf", unevenPdf(n)};
  QList<int> done;
  const QByteArray out = awaitResult(protectPdf(source, "k3y", [&](int d, int) { done.append(d); }, 0.5));
  QList<int> counted;
  for (int i = 1; i <= n; ++i) counted << i;
  // Progress reports how many pages are done, not which, so it rises 1, 2, 3 to 60 even when a
  // later page finishes before an earlier one.
  EXPECT_EQ(done, counted);
  PdfFile file(out);
  const ToolRun check = file.check({"--password=k3y"});
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
  const QStringList sizes = file.pageSizes({"-upw", "k3y"});
  QStringList expected;
  // Widths run from 200 to 613 in steps of 7, so two pages that changed places would show here.
  for (int i = 0; i < n; ++i) expected << QStringLiteral("%1 x 300").arg(200 + 7 * i);
  EXPECT_EQ(sizes, expected);
  const ToolRun mutool = runTool("mutool", {"info", "-p", "k3y", file.path()});
  EXPECT_EQ(mutool.exitCode, 0) << mutool.err.toStdString();
  EXPECT_TRUE(QString::fromUtf8(mutool.out).contains(QStringLiteral("Pages: %1").arg(n))) << mutool.out.toStdString();

  // Each page shows, byte for byte, the JPEG that rendering the page at quality 85 makes.
  RenderPagesOptions quality85;
  quality85.jpgQuality = 85;
  // The scale must be the 0.5 given to protectPdf above, or the bytes could not match.
  const QList<QByteArray> jpegs = awaitResult(renderPdfPages(source, counted, PageImageFormat::jpg, 0.5, quality85));
  QTemporaryDir dir;
  // With -j pdfimages writes JPEG streams out as they are stored, without encoding them again,
  // which makes a comparison by bytes possible.
  ASSERT_EQ(runTool("pdfimages", {"-j", "-upw", "k3y", file.path(), dir.filePath("img")}).exitCode, 0);
  // The names carry a zero-padded running number, so sorting by name gives the order of the
  // pictures in the document.
  const QStringList extracted = QDir(dir.path()).entryList({"img-*.jpg"}, QDir::Files, QDir::Name);
  ASSERT_EQ(extracted.size(), n);
  for (int i = 0; i < n; ++i) {
    QFile f(dir.filePath(extracted[i]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Catches a picture placed on the wrong page, which the page sizes alone would not reveal.
    EXPECT_EQ(f.readAll(), jpegs[i]) << "page " << i + 1;
  }
}

TEST(ProtectPdf, CancellingTheFutureStopsTheDrawing) {
  // Enough small pages that drawing them takes many rounds of all the cores.
  const int n = std::max(300, 20 * QThread::idealThreadCount());
  // The page count is 300 on machines of up to 15 threads and grows above that, for example to 640
  // with 32.
  QList<QSizeF> sizes;
  for (int i = 0; i < n; ++i) sizes << QSizeF(300, 300);
  const PdfSource source{"long.pdf", textPdf(sizes)};
  int lastDone = 0;
  // Declared before the call so that the callback can capture it by reference and cancel the very
  // operation that reports to it.
  QFuture<QByteArray> future;
  future = protectPdf(source, "pw", [&](int done, int) {
    lastDone = done;
    future.cancel();
  }, 1.0);
  // Waits directly instead of through awaitResult, which would go on to ask the cancelled future
  // for a result it does not have.
  ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
  EXPECT_TRUE(future.isCanceled());
  // Above 0 shows that the cancel came from a progress call. The upper bound is loose because
  // pages already being drawn may still be reported.
  EXPECT_GT(lastDone, 0);
  EXPECT_LT(lastDone, n) << "every page was drawn after the cancel";
  // The same source protects in full afterwards.
  EXPECT_FALSE(awaitResult(protectPdf({"short.pdf", textPdf({{100, 100}})}, "pw", {}, 0.5)).isEmpty());
}

TEST(ProtectPdf, TwoProtectionsOfOneInputDiffer) {
  const PdfSource source{"a.pdf", textPdf({{200, 200}})};
  const QByteArray first = awaitResult(protectPdf(source, "same", {}, 0.5));
  const QByteArray second = awaitResult(protectPdf(source, "same", {}, 0.5));
  EXPECT_NE(first, second);
  // Captures the first of the two identifiers. The bytes are read as Latin-1, one character for
  // each byte, so the binary parts of the file do not disturb the search.
  const QRegularExpression idRe(QStringLiteral("/ID \\[<([0-9A-F]+)>"));
  EXPECT_NE(idRe.match(QString::fromLatin1(first)).captured(1), idRe.match(QString::fromLatin1(second)).captured(1));
}

TEST(ProtectPdf, TheEngineOpensTheOutputWithThePasswordOnly) {
  const PdfSource source{"a.pdf", textPdf({{200, 300}, {300, 200}, {250, 250}})};
  const QByteArray out = awaitResult(protectPdf(source, "open sesame", {}, 0.5));
  const PdfSource protectedSource{"a_protegido.pdf", out};
  EXPECT_TRUE(awaitResult(isPasswordProtected(protectedSource)));
  EXPECT_EQ(failureOf(readPageCount(protectedSource)), PdfToolFailure::protectedByPassword);
  // A wrong password that is the start of the right one gives the same kind of failure as no
  // password.
  EXPECT_EQ(failureOf(unlockPdf(protectedSource, "open")), PdfToolFailure::protectedByPassword);
  // The unlocked bytes are then read without a password and still hold the three pages.
  const QByteArray unlocked = awaitResult(unlockPdf(protectedSource, "open sesame"));
  EXPECT_EQ(awaitResult(readPageCount({"u.pdf", unlocked})), 3);
  // Protecting an already protected document needs its password first.
  EXPECT_EQ(failureOf(protectPdf(protectedSource, "x", {}, 0.5)), PdfToolFailure::protectedByPassword);
}

TEST(ProtectPdf, RefusesAnEmptyPasswordAndUnreadableInput) {
  try {
    // The document itself is valid, so the empty password is the one cause of the error.
    awaitResult(protectPdf({"a.pdf", textPdf({{100, 100}})}, "", {}, 1.0));
    ADD_FAILURE() << "no error";
  } catch (const zarn::ArgumentError& e) {
    EXPECT_EQ(e.message(), "password is empty");
  }
  // White space is a password.
  EXPECT_FALSE(awaitResult(protectPdf({"a.pdf", textPdf({{100, 100}})}, " ", {}, 0.5)).isEmpty());
  EXPECT_EQ(failureOf(protectPdf({"junk.pdf", "not a pdf"}, "pw", {}, 1.0)), PdfToolFailure::unreadable);
  // One page of many that cannot be loaded fails the whole document.
  const PdfSource broken{"broken.pdf", lastPageBroken(50)};
  // Shows that the document opens and counts its pages, so the failure below comes from drawing
  // and not from reading the file.
  ASSERT_EQ(awaitResult(readPageCount(broken)), 50);
  EXPECT_ANY_THROW(awaitResult(protectPdf(broken, "pw", {}, 0.5)));
}

TEST(BuildSearchablePdf, RecognisedLinesBecomeInvisibleTextOverThePicture) {
  ZARN_REQUIRE_PDF_TOOLS();
  QList<SearchablePage> pages;
  // Each box is left, top, width and height as fractions of the page. The first runs from 0.1 *
  // 300 = 30 to 0.9 * 300 = 270 points, the values checked below.
  pages.append({encoded(plain(60, 80, QColor(250, 240, 200)), "JPG"), 300, 400,
                {{"First recognised line", 0.1, 0.1, 0.8, 0.05},
                 {"   ", 0.1, 0.3, 0.5, 0.05},
                 {"Second line", 0.1, 0.5, 0.4, 0.05}}});
  pages.append({encoded(plain(40, 40, QColor(20, 120, 40)), "PNG"), 200, 200, {{"Closing words", 0.2, 0.4, 0.6, 0.1}}});
  const QByteArray out = awaitResult(buildSearchablePdf(pages));
  PdfFile file(out);
  EXPECT_QPDF_CLEAN(file);
  EXPECT_EQ(file.pageSizes(), (QStringList{"300 x 400", "200 x 200"}));
  // The line made of spaces adds no words and does not make the call fail.
  EXPECT_EQ(squeezed(file.pageText(1)), "First recognised line Second line");
  EXPECT_EQ(squeezed(file.pageText(2)), "Closing words");
  // Each line stretched over its box.
  const auto first = file.word("First");
  const auto line = file.word("line");
  EXPECT_NEAR(first.box.left(), 30, 0.5);
  EXPECT_NEAR(line.box.right(), 270, 0.5);
  EXPECT_NEAR(file.word("Second").box.left(), 30, 0.5);
  EXPECT_NEAR(file.word("Closing").box.left(), 40, 0.5);
  // The box starts at 0.2 and is 0.6 wide, so on a page of 200 points it ends at 0.8 * 200 = 160.
  EXPECT_NEAR(file.word("words").box.right(), 160, 0.5);
  // Only the pictures show.
  const QImage p1 = file.render(1);
  const QImage p2 = file.render(2);
  // Taken as points, these spots lie in the boxes of the two lines, 30..270 by 40..60 and 30..150
  // by 200..220, where visible letters could change the colour. The tolerance leaves room for JPEG
  // loss.
  for (QPoint at : {QPoint(60, 50), QPoint(150, 45), QPoint(100, 210)})
    EXPECT_LT(std::abs(p1.pixelColor(at).blue() - 200) + std::abs(p1.pixelColor(at).red() - 250), 20) << at.x();
  EXPECT_LT(std::abs(p2.pixelColor(100, 100).green() - 120), 20);
}

TEST(BuildSearchablePdf, TinyBoxesStillGetAPoint) {
  ZARN_REQUIRE_PDF_TOOLS();
  // On a page of 500 points this box is 0.5 wide and 0.05 high.
  const QByteArray out = awaitResult(buildSearchablePdf(
      {{encoded(plain(10, 10, Qt::white), "PNG"), 500, 500, {{"narrow", 0.5, 0.5, 0.001, 0.0001}}}}));
  PdfFile file(out);
  EXPECT_QPDF_CLEAN(file);
  const auto w = file.word("narrow");
  EXPECT_EQ(w.page, 1);
  EXPECT_NEAR(w.box.left(), 250, 0.2);
  // The width is raised from 0.5 to one point, while the left edge stays at 0.5 * 500 = 250.
  EXPECT_NEAR(w.box.width(), 1.0, 0.2);
}

TEST(BuildSearchablePdf, Failures) {
  try {
    awaitResult(buildSearchablePdf({}));
    ADD_FAILURE() << "no error";
  } catch (const zarn::ArgumentError& e) {
    EXPECT_EQ(e.message(), "no pages");
  }
  // The page size is valid here, so the error comes from bytes that do not decode as a picture.
  EXPECT_THROW(awaitResult(buildSearchablePdf({{"not a picture", 100, 100, {}}})), zarn::FormatError);
  // The reverse case: a good picture on a page of width 0 is refused as a bad argument, not as a
  // bad format.
  EXPECT_THROW(awaitResult(buildSearchablePdf({{encoded(plain(4, 4, Qt::red), "PNG"), 0, 100, {}}})),
               zarn::ArgumentError);
}
