// The engine layer: the worker, opening, measuring, drawing, text and outline.
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "pdf_fixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThread>

#include "support/test_support.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

using namespace zarn;
using namespace zarn::engine;
using zarn::test::await;
using zarn::test::FixturePage;

namespace {

// Tests the PDF engine layer on documents made by the fixture helpers, from worker threading and
// opening to measuring, drawing, text, outlines and building. Engine documents and builders may be
// created only on the engine's worker thread, so onWorker queues a callable there, waits for its
// future and hands back the result or rethrows the exception. Jobs take their input bytes by value
// and return plain data, which lets most checks run on the test thread. Several tests compare one
// engine path with another, such as pages read together against pages read singly.
template <typename F>
auto onWorker(F fn) {
  return await(engineWorker().run(std::move(fn)));
}

// Width and height are those of the unturned page, in points. The rotation is passed on as given,
// so a test may ask for values such as -90 or 450.
FixturePage textPage(QStringList lines, double w = 612, double h = 792, int rotate = 0) {
  FixturePage page;
  page.lines = std::move(lines);
  page.width = w;
  page.height = h;
  page.rotate = rotate;
  return page;
}

}  // namespace

// Fifty jobs are queued before the first is waited for, so their order comes from the queue and
// not from the test thread's pace.
TEST(EngineWorker, RunsJobsInOrderOnOneThreadAndPassesFailuresOn) {
  initPdfEngine();
  QList<int> order;
  // Null means that no job has run yet; the first job puts its own thread here.
  std::atomic<QThread*> firstThread{nullptr};
  bool sameThread = true;
  QList<QFuture<void>> futures;
  for (int i = 0; i < 50; ++i) {
    // The counter is captured by value because the loop moves on before the job runs. The other
    // captures are references, which stay valid because the test waits for every future below.
    futures.append(engineWorker().run([&, i] {
      QThread* current = QThread::currentThread();
      QThread* expected = nullptr;
      // The first job swaps null for its thread. In later jobs the exchange fails and loads the
      // stored pointer into expected, so the second comparison is between the first job's thread
      // and this one.
      if (!firstThread.compare_exchange_strong(expected, current) && expected != current) sameThread = false;
      order.append(i);  // only the worker writes, one job at a time
    }));
  }
  // The list and the flag have no lock, so they may be read only after every job has finished.
  for (auto& f : futures) f.waitForFinished();
  QList<int> expected;
  for (int i = 0; i < 50; ++i) expected.append(i);
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(sameThread);
  // Rules out that run simply executes the job in place on the calling thread.
  EXPECT_NE(firstThread.load(), QThread::currentThread());

  EXPECT_EQ(onWorker([] { return 41 + 1; }), 42);
  EXPECT_TRUE(onWorker([] { return engineWorker().isWorkerThread(); }));
  EXPECT_FALSE(engineWorker().isWorkerThread());
  // The lambda has no return statement to deduce from, so int is spelled out and the exception
  // travels through a future that would otherwise carry a value.
  EXPECT_THROW(onWorker([]() -> int { throw RangeError(QStringLiteral("boom")); }), RangeError);
  // A failed job does not stop the worker.
  EXPECT_EQ(onWorker([] { return 7; }), 7);
}

TEST(EngineWorker, DocumentsRefuseToWorkOutsideTheWorker) {
  // The call goes straight from the test thread, without onWorker. The bytes are a good one-page
  // document, so the thread is the reason for the refusal.
  EXPECT_THROW(EngineDocument::openBytes(zarn::test::makeNumberedPdf(1)), StateError);
  EXPECT_THROW(EngineDocumentBuilder(), StateError);
}

TEST(EngineWorker, DocumentsAndBuildersDroppedOnAnotherThreadAreReleasedOnTheWorker) {
  // The shared optional lets the job fill the holder on the worker while the test thread keeps a
  // handle to it, so the object can later be destroyed from here.
  auto doc = std::make_shared<std::optional<EngineDocument>>();
  const QByteArray pdf = zarn::test::makeNumberedPdf(2);
  // Opening has to happen in a job; on the test thread it would throw StateError.
  onWorker([doc, pdf] { doc->emplace(EngineDocument::openBytes(pdf)); });
  EXPECT_EQ(onWorker([doc] { return (*doc)->pageCount(); }), 2);
  doc->reset();  // on the test thread
  // A further job that completes shows that the worker still runs after the drop.
  EXPECT_EQ(onWorker([] { return 1; }), 1);

  // The same for a builder that still holds pages.
  auto source = std::make_shared<std::optional<EngineDocument>>();
  auto builder = std::make_shared<std::optional<EngineDocumentBuilder>>();
  // The builder takes index 1, the second of the two pages, so it holds copied content when it is
  // dropped.
  onWorker([source, builder, pdf] {
    source->emplace(EngineDocument::openBytes(pdf));
    builder->emplace();
    (*builder)->addPage(**source, 1);
  });
  // The builder goes before the document its page came from, and both go on the test thread.
  builder->reset();
  source->reset();
  EXPECT_EQ(onWorker([] { return 2; }), 2);
}

TEST(EngineOpen, DamagedOrForeignBytesGiveTheFormatError) {
  const QByteArray good = zarn::test::makeNumberedPdf(3);
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // The PNG entry gives its length, 8 signature bytes plus 4 length bytes plus 4 type bytes, 16 in
  // all, because it contains zero bytes at which a plain string conversion would stop.
  const Case cases[] = {
      {"empty", QByteArray()},
      {"text", QByteArray("hello, this is not a document")},
      {"html", QByteArray("<!doctype html><html><body>x</body></html>")},
      {"header only", QByteArray("%PDF-1.7\n")},
      {"png signature", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"zeros", QByteArray(4096, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening and counting are in one job, so the error may come from either step.
    EXPECT_THROW(onWorker([b = c.bytes] { return EngineDocument::openBytes(b).pageCount(); }), EngineFormatError);
  }
  // Truncations of a good file either open (the engine repairs them) or fail with
  // the format error; none may crash or hang.
  for (qsizetype cut : {qsizetype(10), good.size() / 3, good.size() / 2, good.size() - 30}) {
    SCOPED_TRACE(cut);
    // Only the format error is caught. An exception of another type leaves the test body and fails
    // it, while a successful open is accepted whatever page count it gives.
    try {
      onWorker([b = good.left(cut)] { return EngineDocument::openBytes(b).pageCount(); });
    } catch (const EngineFormatError&) {
    }
  }
}

TEST(EngineOpen, PasswordsAreAskedUntilRightOrRefused) {
  if (!zarn::test::hasTool(QStringLiteral("qpdf"))) GTEST_SKIP() << "qpdf missing";
  // The first password is the one for users and the second the owner's; either of them opens the
  // file below.
  const QByteArray locked = zarn::test::encryptWithQpdf(zarn::test::makeNumberedPdf(2), "secret", "owner");
  ASSERT_FALSE(locked.isEmpty());

  // A missing password gives the same exception type as a wrong one, distinct from the format
  // error for damaged bytes.
  EXPECT_THROW(onWorker([locked] { return EngineDocument::openBytes(locked).pageCount(); }), EnginePasswordError);
  EXPECT_THROW(onWorker([locked] { return EngineDocument::openBytes(locked, QStringLiteral("wrong")).pageCount(); }),
               EnginePasswordError);
  EXPECT_EQ(onWorker([locked] { return EngineDocument::openBytes(locked, QStringLiteral("secret")).pageCount(); }), 2);
  EXPECT_EQ(onWorker([locked] { return EngineDocument::openBytes(locked, QStringLiteral("owner")).pageCount(); }), 2);

  // The callback is asked again after every wrong answer.
  const int asked = onWorker([locked] {
    // Calls 1 and 2 answer wrongly and call 3 answers rightly, so opening ends with the counter at
    // 3. One call fewer would mean the answer was not asked for again.
    int calls = 0;
    EngineDocument doc = EngineDocument::openBytes(locked, [&]() -> std::optional<QString> {
      ++calls;
      return calls < 3 ? QStringLiteral("nope") : QStringLiteral("secret");
    });
    return calls;
  });
  EXPECT_EQ(asked, 3);

  // Saving keeps or removes the security handler.
  const QByteArray kept = onWorker([locked] { return EngineDocument::openBytes(locked, "secret").save(SaveSecurity::keep); });
  const QByteArray removed =
      onWorker([locked] { return EngineDocument::openBytes(locked, "secret").save(SaveSecurity::remove); });
  // The kept copy must still refuse to open without a password, while the removed copy opens with
  // none.
  EXPECT_THROW(onWorker([kept] { return EngineDocument::openBytes(kept).pageCount(); }), EnginePasswordError);
  EXPECT_EQ(onWorker([removed] { return EngineDocument::openBytes(removed).pageCount(); }), 2);
  EXPECT_TRUE(onWorker([kept] { return EngineDocument::openBytes(kept, "secret").isEncrypted(); }));
  EXPECT_FALSE(onWorker([removed] { return EngineDocument::openBytes(removed).isEncrypted(); }));
  // qpdf and poppler read the unlocked copy independently, so an error shared by the engine's
  // reader and writer would still show. Poppler's page numbers start at 1, so 2 is the last page.
  EXPECT_TRUE(zarn::test::qpdfCheckClean(removed));
  EXPECT_EQ(zarn::test::popplerText(removed, 2), QStringLiteral("Page 2 of 2"));
}

TEST(EngineOpen, ADamagedPageTreeGivesThePagesThatCanBeReached) {
  const QByteArray pdf = zarn::test::makeTangledPageTreePdf();
  // Carries sizes, texts and the rebuilt file out of the job as plain values, so the document
  // itself lives and dies on the worker.
  struct Read {
    QList<EnginePage> pages;
    QStringList texts;
    QByteArray copy;
  };
  const Read read = onWorker([pdf] {
    const EngineDocument doc = EngineDocument::openBytes(pdf);
    Read r;
    r.pages = doc.pages();
    for (int i = 0; i < doc.pageCount(); ++i) r.texts << doc.text(i).text;
    // Copying each reachable page into a new file shows that the pages can be written as well as
    // read.
    EngineDocumentBuilder builder;
    for (int i = 0; i < doc.pageCount(); ++i) builder.addPage(doc, i);
    r.copy = builder.save();
    return r;
  });
  // The fields are width, height and rotation. Exactly two pages must come out, in this order, so
  // a page met twice in the tangle would fail the comparison.
  EXPECT_EQ(read.pages, (QList<EnginePage>{{400, 500, 0}, {300, 300, 0}}));
  EXPECT_EQ(read.texts, (QStringList{"First", "Second"}));
  EXPECT_TRUE(zarn::test::qpdfCheckClean(read.copy));
  EXPECT_EQ(zarn::test::popplerText(read.copy, 2), QStringLiteral("Second"));
}

TEST(EngineOpen, APageCountThatLiesGivesThePagesThatCanBeReached) {
  const QByteArray pdf = zarn::test::makeLyingCountPdf();
  struct Read {
    int count = 0;
    QString text;
    QByteArray copy;
  };
  const Read read = onWorker([pdf] {
    const EngineDocument doc = EngineDocument::openBytes(pdf);
    Read r;
    // This has to be the number of pages that can be reached, here 1, and not the number the file
    // declares.
    r.count = doc.pageCount();
    r.text = doc.text(0).text;
    EngineDocumentBuilder builder;
    // The page count bounds this loop, so a count that is too high would send addPage to an index
    // with no page behind it.
    for (int i = 0; i < doc.pageCount(); ++i) builder.addPage(doc, i);
    r.copy = builder.save();
    return r;
  });
  EXPECT_EQ(read.count, 1);
  EXPECT_EQ(read.text, QStringLiteral("Only"));
  EXPECT_TRUE(zarn::test::qpdfCheckClean(read.copy));
  EXPECT_EQ(zarn::test::popplerText(read.copy, 1), QStringLiteral("Only"));
}

TEST(EngineOpen, OpensFilesByPath) {
  QTemporaryDir dir;
  // The temporary folder is deleted with dir at the end of the test; onWorker waits, so the file
  // is still there while the job reads it.
  const QString path = zarn::test::writeFile(dir, "three.pdf", zarn::test::makeNumberedPdf(3));
  EXPECT_EQ(onWorker([path] { return EngineDocument::openFile(path).pageCount(); }), 3);
  const QString missing = dir.filePath("missing.pdf");
  // A file that does not exist is reported with the same exception type as damaged bytes.
  EXPECT_THROW(onWorker([missing] { return EngineDocument::openFile(missing).pageCount(); }), EngineFormatError);
}

TEST(EnginePages, SizesAreAsDisplayedAndRotationIsNormalised) {
  struct Case {
    int rotate;
    double width, height;  // expected as displayed
    int rotation;
  };
  // The expected rotation is brought into 0 to 270: -90 + 360 gives 270, 450 - 360 gives 90, and
  // 360 gives 0. Quarter and three-quarter turns swap width and height, half turns do not.
  const Case cases[] = {
      {0, 612, 792, 0}, {90, 792, 612, 90}, {180, 612, 792, 180}, {270, 792, 612, 270},
      {-90, 792, 612, 270}, {450, 792, 612, 90}, {360, 612, 792, 0},
  };
  QList<FixturePage> pages;
  // One document holds one page per case, so page i is checked against cases[i].
  for (const Case& c : cases) pages.append(textPage({"x"}, 612, 792, c.rotate));
  const QByteArray pdf = zarn::test::makePdf(pages);
  const QList<EnginePage> measured = onWorker([pdf] { return EngineDocument::openBytes(pdf).pages(); });
  // Must stop the test on a mismatch, since the loop below indexes the measured list by case
  // number.
  ASSERT_EQ(measured.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].rotate);
    EXPECT_NEAR(measured[i].width, cases[i].width, 0.01);
    EXPECT_NEAR(measured[i].height, cases[i].height, 0.01);
    EXPECT_EQ(measured[i].rotation, cases[i].rotation);
  }
  // The seven cases have indices 0 to 6, so 7 is the first one past the end.
  EXPECT_THROW(onWorker([pdf] { return EngineDocument::openBytes(pdf).page(7); }), RangeError);
  EXPECT_THROW(onWorker([pdf] { return EngineDocument::openBytes(pdf).page(-1); }), RangeError);
}

TEST(EngineRender, DrawsThePageAndItsAnnotationsOnWhiteAtTheAskedSize) {
  FixturePage page = textPage({"HHHHHHHHHHHHHHHHHHHH"});
  page.redBox = true;  // fills (100,100)-(200,200) in PDF space: top-left (100,592)-(200,692)
  const QByteArray pdf = zarn::test::makePdf({page});
  // Half of the 612 by 792 page in each direction, so one pixel covers two points.
  const QImage image = onWorker([pdf] { return EngineDocument::openBytes(pdf).render(0, 306, 396); });
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(306, 396));
  EXPECT_EQ(image.format(), QImage::Format_ARGB32);
  // Bytes are blue, green, red, alpha.
  auto bgra = [&](int x, int y) {
    // Each pixel takes four bytes. Asking for every row by its own scan line keeps the offset
    // right whatever padding the rows have.
    const uchar* p = image.constScanLine(y) + 4 * x;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(bgra(5, 5), (std::array<int, 4>{255, 255, 255, 255}));           // white paper
  // Pixel (75, 321) is page point (150, 642) from the top, and 792 - 642 = 150 from the bottom,
  // which is the centre of the box.
  EXPECT_EQ(bgra(75, 321), (std::array<int, 4>{0, 0, 255, 255}));            // red box at half scale
  // The text line stands 72 points from the top, drawn in black.
  int dark = 0;
  // At half scale the baseline lies at row 36 and the left margin at column 36, so this window
  // encloses the start of the line. A green value below 160 counts softened glyph edges as well as
  // full black.
  for (int y = 24; y < 40; ++y)
    for (int x = 36; x < 150; ++x) dark += bgra(x, y)[1] < 160;
  EXPECT_GT(dark, 20);
  // Every pixel is opaque.
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(bgra(x, y)[3], 255);
}

TEST(EngineRender, RotatedPagesAreDrawnTurned) {
  FixturePage page = textPage({}, 612, 792, 90);
  page.redBox = true;
  const QByteArray pdf = zarn::test::makePdf({page});
  // The asked size is the displayed one, 792 wide and 612 high, so one pixel is one point.
  const QImage image = onWorker([pdf] { return EngineDocument::openBytes(pdf).render(0, 792, 612); });
  ASSERT_EQ(image.size(), QSize(792, 612));
  // Turned a quarter clockwise, the box (100..200 from the left, 100..200 from the
  // bottom of the unturned page) lands 100..200 from the left and top.
  EXPECT_EQ(qRed(image.pixel(150, 150)), 255);
  // White paper also has red at 255, so green must be 0 to prove that the box is here.
  EXPECT_EQ(qGreen(image.pixel(150, 150)), 0);
  // A box that had stayed 100 to 200 from the bottom of the 612-high picture would cover rows 412
  // to 512, so white at row 450 shows that it moved with the page.
  EXPECT_EQ(qGreen(image.pixel(150, 450)), 255);
}

TEST(EngineText, CharactersComeWithTopLeftBoxesOnTheDisplayedPage) {
  FixturePage page = textPage({"Hello", "World"});
  page.smiley = true;
  // The second page has no lines and serves the empty case at the end.
  const QByteArray pdf = zarn::test::makePdf({page, textPage({})});
  const EnginePageText text = onWorker([pdf] { return EngineDocument::openBytes(pdf).text(0); });
  // There is one box per UTF-16 unit, so a position in the text is also the index of its box. The
  // checks below index the boxes on that rule.
  ASSERT_EQ(text.boxes.size(), text.text.size());
  EXPECT_TRUE(text.text.startsWith(QStringLiteral("Hello\nWorld\n")));
  // The line "Hello" has its baseline 72 points below the top, in 12-point type.
  const CharBox h = text.boxes[0];
  // The box of the H starts at the left margin. The next checks place its top between 58 and 72
  // and its bottom below 71, around a baseline at 72.
  EXPECT_NEAR(h.left, 72, 0.5);
  EXPECT_LT(h.top, 72);
  EXPECT_GT(h.bottom, 71);
  EXPECT_LT(h.top, h.bottom);
  EXPECT_GT(h.top, 58);
  // The line break has an empty box; "World" stands 16 points lower.
  EXPECT_TRUE(text.boxes[5].isEmpty());
  // Units 0 to 4 are "Hello" and 5 is the line break, so 6 is the W. Both letters are capitals, so
  // the distance between their tops is the line spacing.
  EXPECT_NEAR(text.boxes[6].top - h.top, 16, 0.5);
  // Characters advance to the right.
  for (int i = 1; i < 5; ++i) EXPECT_GT(text.boxes[i].left, text.boxes[i - 1].left);
  // A character outside the BMP: two units, one box.
  const qsizetype smiley = text.text.indexOf(QString::fromUcs4(U"\U0001F600"));
  // A missing character gives -1, which must not be used as an index.
  ASSERT_GE(smiley, 0);
  EXPECT_EQ(text.boxes[smiley], text.boxes[smiley + 1]);
  EXPECT_FALSE(text.boxes[smiley].isEmpty());

  // A page without text gives two empty lists and not an error.
  const EnginePageText none = onWorker([pdf] { return EngineDocument::openBytes(pdf).text(1); });
  EXPECT_TRUE(none.text.isEmpty());
  EXPECT_TRUE(none.boxes.isEmpty());
}

TEST(EngineText, BoxesOfARotatedPageLieOnTheDisplayedPage) {
  const QByteArray pdf = zarn::test::makePdf({textPage({"Turned"}, 612, 792, 90)});
  const EnginePageText text = onWorker([pdf] { return EngineDocument::openBytes(pdf).text(0); });
  ASSERT_FALSE(text.text.isEmpty());
  for (const CharBox& box : text.boxes) {
    // Entries such as line breaks have empty boxes with no place on the page to check.
    if (box.isEmpty()) continue;
    EXPECT_GE(box.left, 0);
    // The displayed page is 792 wide and 612 high; half a point of slack is allowed on the right
    // and bottom edges.
    EXPECT_LE(box.right, 792.5);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, 612.5);
  }
  // The text ran left to right near the top of the unturned page; turned clockwise it
  // runs top to bottom near the right edge.
  EXPECT_GT(text.boxes[0].left, 600);
  // On the turned page the second character stands below the first instead of beside it.
  EXPECT_GT(text.boxes[1].top, text.boxes[0].top);
}

TEST(EngineOutline, EntriesWithPagesAndChildren) {
  // Each entry is a title, a page and its children. Pages count from 1 here, so "Detail" points at
  // the last of the three, whereas the engine's page calls take indices from 0.
  const QByteArray pdf = zarn::test::makePdf(
      {textPage({"a"}), textPage({"b"}), textPage({"c"})},
      {{"Intro", 1, {}}, {"Part", 2, {{"Detail", 3, {}}, {"More", 2, {}}}}});
  const QList<OutlineEntry> outline = onWorker([pdf] { return EngineDocument::openBytes(pdf).outline(); });
  const QList<OutlineEntry> expected{
      {"Intro", 1, {}},
      {"Part", 2, {{"Detail", 3, {}}, {"More", 2, {}}}},
  };
  // Compares the whole tree, so order, nesting and the pages of children all count.
  EXPECT_EQ(outline, expected);
  EXPECT_TRUE(onWorker([] { return EngineDocument::openBytes(zarn::test::makeNumberedPdf(1)).outline(); }).isEmpty());
}

TEST(EngineBuilder, BuildsPagesFromSeveralSourcesBlankPagesAndPictures) {
  const QByteArray a = zarn::test::makeNumberedPdf(2);
  const QByteArray b = zarn::test::makePdf({textPage({"Landscape"}, 792, 612)});
  const QByteArray jpeg = zarn::test::makeJpeg(40, 30, 0x3366CC);
  const QByteArray built = onWorker([a, b, jpeg] {
    EngineDocument first = EngineDocument::openBytes(a);
    EngineDocument second = EngineDocument::openBytes(b);
    EngineDocumentBuilder builder;
    // Index 1 is the second page of the source. The same page is added again at the end with
    // another turn, so one source page may be used more than once.
    builder.addPage(first, 1);
    // The last argument counts quarter turns clockwise; a negative count turns the other way, so
    // -1 below comes back as a rotation of 270.
    builder.addPage(second, 0, 1);
    builder.addBlankPage(200, 100);
    builder.addJpegPage(jpeg, 400, 300);
    builder.addPage(first, 1, -1);
    // An ASSERT macro returns from a void function and would not compile in a lambda that returns
    // bytes, so the check inside the job is an EXPECT.
    EXPECT_EQ(builder.pageCount(), 5);
    return builder.save();
  });
  EXPECT_TRUE(zarn::test::qpdfCheckClean(built));
  EXPECT_EQ(zarn::test::qpdfPageCount(built), 5);
  const QList<EnginePage> pages = onWorker([built] { return EngineDocument::openBytes(built).pages(); });
  // Sizes are as displayed: the 792 by 612 page turned a quarter gives 612 by 792, and the 612 by
  // 792 page turned back gives 792 by 612.
  const QList<EnginePage> expected{
      {612, 792, 0}, {612, 792, 90}, {200, 100, 0}, {400, 300, 0}, {792, 612, 270}};
  ASSERT_EQ(pages.size(), expected.size());
  for (int i = 0; i < pages.size(); ++i) {
    EXPECT_NEAR(pages[i].width, expected[i].width, 0.01) << i;
    EXPECT_NEAR(pages[i].height, expected[i].height, 0.01) << i;
    EXPECT_EQ(pages[i].rotation, expected[i].rotation) << i;
  }
  EXPECT_EQ(zarn::test::popplerText(built, 1), QStringLiteral("Page 2 of 2"));
  EXPECT_EQ(zarn::test::popplerText(built, 2), QStringLiteral("Landscape"));
  EXPECT_EQ(zarn::test::popplerText(built, 3), QString());
  // The picture fills its page.
  const QImage picture = onWorker([built] { return EngineDocument::openBytes(built).render(3, 80, 60); });
  // Two points near opposite corners and the centre of the 80 by 60 drawing. JPEG is lossy, so
  // each channel may be off by 12.
  for (QPoint p : {QPoint(1, 1), QPoint(40, 30), QPoint(78, 58)}) {
    EXPECT_NEAR(qRed(picture.pixel(p)), 0x33, 12);
    EXPECT_NEAR(qBlue(picture.pixel(p)), 0xCC, 12);
  }
  EXPECT_THROW(onWorker([] {
                 EngineDocumentBuilder builder;
                 builder.addJpegPage("not a picture", 10, 10);
               }),
               EngineFormatError);
  EXPECT_THROW(onWorker([] {
                 EngineDocumentBuilder builder;
                 // A page with no width is a wrong argument and gets its own exception type,
                 // unlike the unreadable picture bytes above.
                 builder.addBlankPage(0, 10);
               }),
               ArgumentError);
}

TEST(EngineBuilder, PagesHoldingEmptyNamesAllReadBackFromTheWrittenFile) {
  // An empty name written next to a number used to fuse with it, so the page's
  // dictionary, and with it the page, was lost when the file was read again.
  const QByteArray pdf = zarn::test::makeEmptyNamePdf();
  struct Written {
    QByteArray built;
    QByteArray saved;
  };
  // Writes the same pages in two ways, through a builder and by saving the opened document, since
  // both writers must keep the empty names apart from what follows.
  const Written written = onWorker([pdf] {
    EngineDocument doc = EngineDocument::openBytes(pdf);
    EXPECT_EQ(doc.pageCount(), 2);
    EngineDocumentBuilder builder;
    for (int i = 0; i < doc.pageCount(); ++i) builder.addPage(doc, i);
    return Written{builder.save(), doc.save(SaveSecurity::remove)};
  });
  for (const auto& [what, bytes] : {std::pair{"built", written.built}, std::pair{"saved", written.saved}}) {
    SCOPED_TRACE(what);
    // The init capture makes a plain copy for the job; a structured binding cannot be captured
    // directly before C++20.
    const QList<EnginePage> pages = onWorker([b = bytes] { return EngineDocument::openBytes(b).pages(); });
    EXPECT_EQ(pages, (QList<EnginePage>{{300, 300, 0}, {200, 200, 0}}));
    EXPECT_EQ(zarn::test::qpdfPageCount(bytes), 2);
    QString report;
    EXPECT_TRUE(zarn::test::qpdfCheckClean(bytes, &report)) << report.toStdString();
    EXPECT_EQ(zarn::test::popplerText(bytes, 1), QStringLiteral("First"));
    EXPECT_EQ(zarn::test::popplerText(bytes, 2), QStringLiteral("Second"));
    // An empty name before another name is written correctly and stays.
    EXPECT_TRUE(bytes.contains("//Kept"));
  }
}

TEST(EngineText, ManyPagesAtOnceMatchPageByPageInTheOrderAsked) {
  // Enough pages for the layer to read them on several threads.
  const QByteArray pdf = zarn::test::makeNumberedPdf(120);
  QList<int> indices;
  // Backwards order separates the position in the answer from the page index: position 0 holds
  // page 119, and the repeated page 5 comes last at position 120.
  for (int i = 119; i >= 0; --i) indices.append(i);
  indices.append(5);  // repeats are allowed
  struct Read {
    QList<EnginePageText> many;
    QList<EnginePageText> single;
  };
  const Read read = onWorker([pdf, indices] {
    const EngineDocument doc = EngineDocument::openBytes(pdf);
    Read r;
    r.many = doc.texts(indices);
    // Reading each page by itself gives the reference for both texts and boxes.
    for (int index : indices) r.single.append(doc.text(index));
    return r;
  });
  ASSERT_EQ(read.many.size(), indices.size());
  for (qsizetype i = 0; i < indices.size(); ++i) {
    // The printed label counts from 1, so index 5 reads "Page 6 of 120".
    EXPECT_EQ(read.many[i].text, QStringLiteral("Page %1 of 120").arg(indices[i] + 1));
    EXPECT_EQ(read.many[i].text, read.single[i].text);
    EXPECT_EQ(read.many[i].boxes, read.single[i].boxes);
  }
  // 120 is one past the last index, and a single bad index fails the call although the others are
  // good.
  EXPECT_THROW(onWorker([pdf] { return EngineDocument::openBytes(pdf).texts({0, 1, 120}); }), RangeError);
  EXPECT_TRUE(onWorker([pdf] { return EngineDocument::openBytes(pdf).texts({}); }).isEmpty());
}

TEST(EngineText, PagesReadPastASlowPageStayFewAndAFailingSinkEndsTheCall) {
  const QByteArray pdf = zarn::test::makeNumberedPdf(120);
  QList<int> all;
  for (int i = 0; i < 120; ++i) all.append(i);
  // The first page is held in the sink until 40 later pages were handed over or half a
  // second has passed: the other thread may only read a few pages past it meanwhile.
  const int handedFirst = onWorker([pdf, all] {
    const EngineDocument doc = EngineDocument::openBytes(pdf);
    // The sink may be entered from more than one thread, so the counters are changed under this
    // lock.
    std::mutex lock;
    std::condition_variable more;
    int later = 0;
    // Stays -1 if the first page never reaches the sink, which the lower bound below would catch.
    int laterAtFirst = -1;
    doc.textsEach(all, EngineDocument::CharBoxes::drop, [&](int position, EnginePageText) {
      std::unique_lock guard(lock);
      if (position == 0) {
        // Waiting releases the lock, so later pages can be counted meanwhile. As long as the
        // reader keeps its limit, 40 is not reached and the wait runs its full half second.
        more.wait_for(guard, std::chrono::milliseconds(500), [&] { return later >= 40; });
        laterAtFirst = later;
      } else {
        ++later;
        more.notify_all();
      }
    });
    return laterAtFirst;
  });
  EXPECT_GE(handedFirst, 0);
  // Without a limit on reading ahead, all 119 later pages could pile up behind one slow page.
  EXPECT_LE(handedFirst, 16);

  // A sink that throws ends the call with its exception, also while a thread waits for
  // its turn.
  for (int failing : {0, 1, 60, 119}) {
    // The failing positions cover the first page, its neighbour, the middle and the very last
    // page.
    SCOPED_TRACE(failing);
    EXPECT_THROW(onWorker([pdf, all, failing] {
                   const EngineDocument doc = EngineDocument::openBytes(pdf);
                   doc.textsEach(all, EngineDocument::CharBoxes::drop, [&](int position, EnginePageText) {
                     if (position == failing) throw FormatError(QStringLiteral("sink gone"));
                   });
                   return 0;
                 }),
                 FormatError);
  }
}

TEST(EngineRender, TheOpaqueLayoutDrawsThePixelsOfTheAlphaOneWithoutAlpha) {
  FixturePage first = textPage({"Opaque pixels", "Second line"});
  first.redBox = true;
  const QByteArray pdf = zarn::test::makePdf({first, textPage({"Landscape"}, 792, 612, 90)});
  const auto [bgra, rgb] = onWorker([pdf] {
    const EngineDocument doc = EngineDocument::openBytes(pdf);
    QList<QImage> withAlpha, without;
    for (int i = 0; i < 2; ++i) {
      // Sizes are as displayed, so the second page, 792 by 612 turned 90, is drawn at 306 by 396
      // just like the first.
      const EnginePage p = doc.page(i);
      withAlpha.append(doc.render(i, int(p.width / 2), int(p.height / 2)));
      without.append(doc.render(i, int(p.width / 2), int(p.height / 2), EngineDocument::PixelLayout::rgb));
    }
    return std::pair{withAlpha, without};
  });
  for (int i = 0; i < 2; ++i) {
    // Format and size must match before the raw rows are read, since the byte offsets below depend
    // on both.
    ASSERT_EQ(rgb[i].format(), QImage::Format_RGB888);
    ASSERT_EQ(rgb[i].size(), bgra[i].size());
    // Red, green and blue bytes in that order; the same colours as the alpha layout's.
    int worst = 0;
    for (int y = 0; y < rgb[i].height(); ++y) {
      const uchar* a = bgra[i].constScanLine(y);
      const uchar* b = rgb[i].constScanLine(y);
      for (int x = 0; x < rgb[i].width(); ++x) {
        // The alpha layout has blue first and four bytes per pixel, the other red first and three,
        // so byte 4x + 2 is compared with byte 3x for red.
        worst = std::max({worst, std::abs(a[4 * x + 2] - b[3 * x]), std::abs(a[4 * x + 1] - b[3 * x + 1]),
                          std::abs(a[4 * x] - b[3 * x + 2])});
      }
    }
    // A channel may differ by a single step, which leaves room for rounding but not for swapped
    // colours.
    EXPECT_LE(worst, 1) << i;
  }
  EXPECT_EQ(rgb[0].pixelColor(75, 321), QColor(255, 0, 0));  // the red box
  EXPECT_EQ(rgb[0].pixelColor(5, 5), QColor(255, 255, 255));
}

// Pages of a job are drawn in helper contexts of their own; they must come out exactly as
// the worker's context draws each page alone, pictures, transparency and vector art too.
TEST(EngineRender, PagesOfTextArtAndPicturesDrawnTogetherMatchEachDrawnAlone) {
  const QByteArray pdf = zarn::test::makeArtPdf(5);
  using Layout = EngineDocument::PixelLayout;
  for (const Layout layout : {Layout::rgb, Layout::bgra}) {
    // One thread and three must give the same pixels, so the result may not depend on how pages
    // are shared out.
    for (int maxThreads : {1, 3}) {
      const auto [together, alone] = onWorker([pdf, layout, maxThreads] {
        const EngineDocument doc = EngineDocument::openBytes(pdf);
        // Every page at scale 2, and two again at other sizes.
        QList<EngineDocument::PageSize> sizes;
        for (int i = 0; i < doc.pageCount(); ++i) sizes.append({i, 600, 800});
        sizes << EngineDocument::PageSize{3, 330, 440} << EngineDocument::PageSize{0, 451, 601};
        // The list has its full length before drawing starts, so each sink call only fills the
        // slot of its own position.
        QList<QImage> drawn(sizes.size());
        doc.renderPagesEach(
            sizes, layout, [&](int position, QImage image) { drawn[position] = std::move(image); }, maxThreads);
        QList<QImage> single;
        for (const auto& s : sizes) single.append(doc.render(s.index, s.width, s.height, layout));
        return std::pair{drawn, single};
      });
      for (qsizetype i = 0; i < alone.size(); ++i) {
        // Two null images would compare equal, so the reference has to be a real picture first.
        ASSERT_FALSE(alone[i].isNull()) << i;
        EXPECT_EQ(together[i], alone[i]) << "layout " << int(layout) << ", " << maxThreads << " threads, entry " << i;
      }
      // Not blank: the triangle and the right half of the page's own picture, at scale 2.
      EXPECT_EQ(alone[0].pixelColor(140, 800 - 500), QColor(25, 127, 229));
      // Page point (250, 100) at scale 2 is column 500 and row 800 - 200 = 600, in the right half
      // of the 600-pixel picture.
      EXPECT_EQ(alone[2].pixelColor(2 * 250, 800 - 2 * 100), QColor(0, 0, 255));
    }
  }
}

TEST(EngineRender, PagesDrawnOnEveryCoreReachTheSinkOnceEachAtTheirPlace) {
  const QByteArray pdf = zarn::test::makeNumberedPdf(9);
  struct Outcome {
    QList<QImage> delivered;  // by position
    QList<int> timesSeen;
    QList<QImage> alone;      // each entry drawn by itself
    int mostAtOnce = 0;
  };
  // With 0 no limit on simultaneous sink calls is checked below; 1 and 2 are upper bounds.
  for (int maxThreads : {0, 1, 2}) {
    const Outcome out = onWorker([pdf, maxThreads] {
      const EngineDocument doc = EngineDocument::openBytes(pdf);
      // Pages out of order, one repeated, each at a size of its own.
      const QList<EngineDocument::PageSize> sizes{{4, 60, 80}, {0, 61, 79}, {8, 40, 52}, {4, 30, 40},
                                                  {2, 62, 81}, {7, 64, 83}, {1, 50, 65}};
      Outcome o;
      // Both lists get one slot per entry up front. Slots go by position and not by page, as page
      // 4 appears at positions 0 and 3 in different sizes.
      o.delivered.resize(sizes.size());
      o.timesSeen.resize(sizes.size());
      std::mutex lock;
      std::atomic<int> drawing{0};
      doc.renderPagesEach(
          sizes, EngineDocument::PixelLayout::rgb,
          [&](int position, QImage image) {
            // Counted before the lock is taken, so sink calls waiting for the lock are included.
            // Counted inside it, the highest number could never pass 1.
            const int now = ++drawing;
            std::lock_guard guard(lock);
            o.mostAtOnce = std::max(o.mostAtOnce, now);
            o.delivered[position] = image;
            ++o.timesSeen[position];
            --drawing;
          },
          maxThreads);
      for (const auto& s : sizes) o.alone.append(doc.render(s.index, s.width, s.height, EngineDocument::PixelLayout::rgb));
      return o;
    });
    for (qsizetype i = 0; i < out.alone.size(); ++i) {
      // A page delivered twice would leave the same picture in its slot, so the calls are counted
      // separately.
      EXPECT_EQ(out.timesSeen[i], 1) << maxThreads << " " << i;
      EXPECT_EQ(out.delivered[i], out.alone[i]) << maxThreads << " " << i;
    }
    if (maxThreads > 0) EXPECT_LE(out.mostAtOnce, maxThreads);
  }
  // A sink that throws ends the call with its exception.
  EXPECT_THROW(onWorker([pdf] {
                 const EngineDocument doc = EngineDocument::openBytes(pdf);
                 // The sink refuses the middle one of three pages, and its own exception type must
                 // reach the caller.
                 doc.renderPagesEach({{0, 20, 20}, {1, 20, 20}, {2, 20, 20}}, EngineDocument::PixelLayout::bgra,
                                     [](int position, QImage) {
                                       if (position == 1) throw ArgumentError(QStringLiteral("refused"));
                                     });
               }),
               ArgumentError);
}
