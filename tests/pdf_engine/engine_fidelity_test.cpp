// What the engine layer reads and copies agrees with independent readers: ligature letters,
// optional content in copies, pages recovered from damaged files.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <utility>

#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/domain/text/text_extraction.h"
#include "pdf_fixtures.h"
#include "support/test_support.h"

using namespace zarn;
using namespace zarn::engine;
using zarn::test::await;

namespace {

// Runs fn on the engine's worker and waits for its result. Documents are opened, used and
// destroyed inside fn; only plain results such as strings, images and bytes come back to the test
// thread.
template <typename F>
auto onWorker(F fn) {
  return await(engineWorker().run(std::move(fn)));
}

}  // namespace

TEST(EngineFidelity, EveryLetterOfALigatureReachesTheTextRunsAndBlocks) {
  initPdfEngine();
  const QByteArray pdf = zarn::test::makeLigaturePdf();
  if (zarn::test::hasTool(QStringLiteral("pdftotext"))) {
    // Checks the fixture first: if poppler reads something else, the fault lies in the test PDF
    // and not in the engine.
    ASSERT_EQ(zarn::test::popplerText(pdf, 1), QStringLiteral("specific affluent"));
  }

  // The engine counts pages from 0, while poppler and the readers further down count from 1, so 0
  // here and 1 there are the same page.
  const EnginePageText text = onWorker([pdf] { return EngineDocument::openBytes(pdf).text(0); });
  ASSERT_EQ(text.text, QStringLiteral("specific affluent"));
  // The letters of one ligature split its box: each has one, left to right, none overlapping.
  for (qsizetype i = 0; i < text.text.size(); ++i) {
    if (text.text[i] == u' ') continue;
    EXPECT_FALSE(text.boxes[i].isEmpty()) << "letter " << i;
    // Only neighbours within a word are compared; the first letter after a space has no
    // predecessor to touch. The 1e-6 allows for rounding where two boxes share an edge.
    if (i > 0 && text.text[i - 1] != u' ') {
      EXPECT_LE(text.boxes[i - 1].right, text.boxes[i].left + 1e-6) << i;
    }
  }

  const pdf::PdfSource source{QStringLiteral("ligatures.pdf"), pdf};
  const QList<pdf::TextRun> runs = await(pdf::readTextRuns(source, 1));
  QStringList runTexts;
  // Trimming and joining with one space gives the same string whether the line arrives as a single
  // run or as one run per word.
  for (const pdf::TextRun& run : runs) runTexts << run.text.trimmed();
  EXPECT_EQ(runTexts.join(u' '), QStringLiteral("specific affluent"));
  const pdf::PageTextBlocks blocks = await(pdf::readTextBlocks(source, 1));
  ASSERT_EQ(blocks.paragraphs.size(), 1);
  EXPECT_EQ(blocks.paragraphs.first().text, QStringLiteral("specific affluent"));
}

namespace {

// Page `page` (1-based) drawn by poppler at 72 dpi; null without pdftoppm.
QImage popplerRender(const QByteArray& pdf, int page) {
  QTemporaryDir dir;
  const QString in = zarn::test::writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const QString prefix = dir.filePath(QStringLiteral("page"));
  const QString number = QString::number(page);
  // Equal -f and -l values pick one page, and -singlefile keeps the page number out of the output
  // name, so the result is exactly the prefix plus ".png".
  zarn::test::runTool(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-r"),
                       QStringLiteral("72"), QStringLiteral("-singlefile"), QStringLiteral("-png"), in, prefix});
  // The picture is loaded here, before dir goes out of scope and deletes the file.
  return QImage(prefix + QStringLiteral(".png"));
}

// Whether the left and the right half of a page picture are inked (mostly dark).
std::pair<bool, bool> inkedHalves(const QImage& image) {
  // Samples every fourth pixel in both directions and calls the area dark when more than half of
  // the samples are below mid-grey.
  auto dark = [&](int x0, int x1) {
    int count = 0, total = 0;
    for (int y = 0; y < image.height(); y += 4)
      for (int x = x0; x < x1; x += 4, ++total) count += qGray(image.pixel(x, y)) < 128;
    return count * 2 > total;
  };
  // Two pixels are left out at the outer edges and on both sides of the middle, where smoothing
  // could blur the result: a 200-pixel width compares columns 2 to 97 with 102 to 197. A null
  // image gives false for both halves, so a failed drawing cannot match a page with an inked right
  // half.
  return {dark(2, image.width() / 2 - 2), dark(image.width() / 2 + 2, image.width() - 2)};
}

}  // namespace

TEST(EngineFidelity, CopiesKeepEachSourcesLayersInTheirDefaultState) {
  initPdfEngine();
  const QByteArray baseOff = zarn::test::makeLayersPdf(true);
  const QByteArray listedOff = zarn::test::makeLayersPdf(false);
  const QByteArray plain = zarn::test::makeNumberedPdf(1);
  struct Result {
    QByteArray merged;
    QList<QImage> ours;
  };
  const Result r = onWorker([=] {
    const EngineDocument a = EngineDocument::openBytes(baseOff);
    const EngineDocument b = EngineDocument::openBytes(listedOff);
    const EngineDocument c = EngineDocument::openBytes(plain);
    EngineDocumentBuilder builder;
    // The plain page goes between the two layered ones, so those end up at indexes 0 and 2, which
    // poppler calls pages 1 and 3.
    builder.addPage(a, 0);
    builder.addPage(c, 0);
    builder.addPage(b, 0);
    Result out;
    out.merged = builder.save();
    // Reopens the saved bytes, so the pictures show what was written and not what the builder held
    // in memory.
    const EngineDocument merged = EngineDocument::openBytes(out.merged);
    for (int i : {0, 2}) out.ours << merged.render(i, 200, 200);
    return out;
  });
  const std::pair<bool, bool> expected{false, true};  // hidden layer left, shown layer right
  for (const QImage& image : r.ours) EXPECT_EQ(inkedHalves(image), expected);
  // Leaves the test here, after the engine's own pictures were checked; the qpdf check at the end
  // is skipped as well.
  if (!zarn::test::hasTool(QStringLiteral("pdftoppm"))) GTEST_SKIP() << "pdftoppm missing";
  // The sources must look right in poppler before the copies are judged, so a failure in the next
  // line points to the copying.
  for (const QByteArray& source : {baseOff, listedOff}) ASSERT_EQ(inkedHalves(popplerRender(source, 1)), expected);
  for (int page : {1, 3}) EXPECT_EQ(inkedHalves(popplerRender(r.merged, page)), expected) << "page " << page;
  EXPECT_TRUE(zarn::test::qpdfCheckClean(r.merged));
}

TEST(EngineFidelity, DamagedPageTreesKeepThePagesOtherReadersRecover) {
  initPdfEngine();
  struct Case {
    const char* what;
    QByteArray pdf;
  };
  const QList<Case> cases = {
      {"a node found only in the repaired object table", zarn::test::makeMisplacedNodePdf()},
      {"a page whose type is damaged", zarn::test::makeDamagedPageTypePdf()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray pdf = c.pdf;
    if (zarn::test::hasTool(QStringLiteral("qpdf"))) {
      // Confirms that an independent reader really recovers nine pages from the damaged file, the
      // number expected of the engine below.
      ASSERT_EQ(zarn::test::qpdfPageCount(pdf), 9);
    }
    struct Result {
      QStringList texts;
      QByteArray copy;
    };
    const Result r = onWorker([pdf] {
      const EngineDocument doc = EngineDocument::openBytes(pdf);
      Result out;
      EngineDocumentBuilder builder;
      // Reads and copies in the same pass, so the texts and the copy cover the same pages in the
      // same order.
      for (int i = 0; i < doc.pageCount(); ++i) {
        out.texts << doc.text(i).text;
        builder.addPage(doc, i);
      }
      out.copy = builder.save();
      return out;
    });
    QStringList expected;
    for (int i = 1; i <= 9; ++i) expected << QStringLiteral("Page %1").arg(i);
    // Comparing whole lists catches a lost page, an extra one and a wrong order alike.
    EXPECT_EQ(r.texts, expected);
    // Moves on to the next case instead of skipping the test, so the engine's own reading is still
    // checked for both files.
    if (!zarn::test::hasTool(QStringLiteral("pdftotext"))) continue;
    for (int page : {4, 5, 6, 9}) EXPECT_EQ(zarn::test::popplerText(r.copy, page), QStringLiteral("Page %1").arg(page));
  }
}
