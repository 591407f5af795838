// The page operations, checked with qpdf and poppler as independent readers.
#include "features/pdf_tools/domain/pdf_operations.h"
#include "pdf_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>

#include "support/test_support.h"

using namespace zarn;
using namespace zarn::pdf;
using zarn::test::await;
using zarn::test::FixturePage;
using zarn::test::makeNumberedPdf;
using zarn::test::popplerText;
using zarn::test::qpdfPageCount;

namespace {

// Runs the page operations on generated PDFs and checks the output with qpdf and poppler, which
// share no code with the engine under test. Each operation takes a source, a name with its bytes,
// and returns a future that await turns into a result or an exception; the source's name comes
// back in tool failures. The helpers reduce an output file to page texts, rotations or qpdf's
// JSON, which the tests compare with plain expected lists. The Operations fixture starts the
// engine and makes one locked document for all tests. Page numbers count from 1 here.
PdfSource src(const QByteArray& bytes, const char* name = "doc.pdf") { return {QString::fromLatin1(name), bytes}; }

// Checks both the kind of failure and the name it carries. An exception of another type passes
// through the catch and fails the calling test.
template <typename T>
void expectToolFailure(QFuture<T> future, PdfToolFailure failure, const char* name) {
  try {
    await(future);
    ADD_FAILURE() << "no failure";
  } catch (const PdfToolException& e) {
    EXPECT_EQ(e.failure(), failure);
    EXPECT_EQ(e.name(), QString::fromLatin1(name));
  }
}

// Compares the whole message, so the page number and the allowed range in it are part of what is
// tested.
template <typename T>
void expectRangeError(QFuture<T> future, const char* message) {
  try {
    await(future);
    ADD_FAILURE() << "no failure";
  } catch (const RangeError& e) {
    EXPECT_EQ(e.message(), QString::fromLatin1(message));
  }
}

// Takes the page count from qpdf and each page's text from poppler, whose numbering starts at 1.
QStringList pageTexts(const QByteArray& pdf) {
  QStringList texts;
  const int n = qpdfPageCount(pdf);
  for (int i = 1; i <= n; ++i) texts << popplerText(pdf, i);
  return texts;
}

// The total is that of the source document, because the text printed on a page does not change
// when the page moves: numbered({3, 1}, 3) is "Page 3 of 3", then "Page 1 of 3".
QStringList numbered(std::initializer_list<int> pages, int of) {
  QStringList texts;
  for (int p : pages) texts << QStringLiteral("Page %1 of %2").arg(p).arg(of);
  return texts;
}

// The rotation of every page as pdfinfo reads it.
QList<int> popplerRotations(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString in = zarn::test::writeFile(dir, "in.pdf", pdf);
  // With a page range pdfinfo prints a rotation line for each page. The upper bound lies far
  // beyond the documents used here, so all their pages are listed.
  const auto run = zarn::test::runTool("pdfinfo", {"-f", "1", "-l", "100000", in});
  // The multiline option lets the anchors match at each line of the output instead of only at its
  // start and end.
  static const QRegularExpression rot(QStringLiteral("^Page +\\d+ rot: +(\\d+)$"), QRegularExpression::MultilineOption);
  QList<int> rotations;
  for (auto it = rot.globalMatch(QString::fromUtf8(run.out)); it.hasNext();) rotations << it.next().captured(1).toInt();
  return rotations;
}

// The whole document as qpdf's JSON, version 2.
QJsonObject qpdfJson(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString in = zarn::test::writeFile(dir, "in.pdf", pdf);
  // Output that is not valid JSON gives an empty object, which then fails the page count check in
  // the test.
  return QJsonDocument::fromJson(zarn::test::runTool("qpdf", {"--json=2", in}).out).object();
}

// Width and height are those of the page before it is turned.
FixturePage page(QStringList lines, double w = 612, double h = 792, int rotate = 0) {
  FixturePage p;
  p.lines = std::move(lines);
  p.width = w;
  p.height = h;
  p.rotate = rotate;
  return p;
}

// State shared by the suite: whether the tools were found, and one encrypted document that the
// tests only read.
class Operations : public ::testing::Test {
protected:
  // Runs once before the first test of the suite. Encrypting needs qpdf, so without the tools the
  // locked document stays empty.
  static void SetUpTestSuite() {
    engine::initPdfEngine();
    haveTools = zarn::test::hasTool("qpdf") && zarn::test::hasTool("pdftotext");
    if (haveTools) locked = zarn::test::encryptWithQpdf(makeNumberedPdf(3), "secret", "owner");
  }
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so no test meets the empty locked
    // document.
    if (!haveTools) GTEST_SKIP() << "qpdf or pdftotext missing";
  }
  static inline bool haveTools = false;
  static inline QByteArray locked;
};

}  // namespace

TEST_F(Operations, OpenFailuresNameTheSource) {
  // Forty bytes keep little more than the start of the file, too little to find any page.
  const QByteArray truncated = makeNumberedPdf(3).left(40);
  struct Case {
    const char* name;
    QByteArray bytes;
    PdfToolFailure failure;
  };
  const Case cases[] = {
      {"empty.pdf", QByteArray(), PdfToolFailure::unreadable},
      {"notes.txt", QByteArray("just words"), PdfToolFailure::unreadable},
      {"cut.pdf", truncated, PdfToolFailure::unreadable},
      {"nopages.pdf", zarn::test::makeEmptyPagesPdf(), PdfToolFailure::unreadable},
      {"locked.pdf", locked, PdfToolFailure::protectedByPassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each operation opens the source by itself, so each one has to turn the same defect into the
    // same failure with the source's name.
    expectToolFailure(readPageCount(src(c.bytes, c.name)), c.failure, c.name);
    expectToolFailure(readPageSizes(src(c.bytes, c.name)), c.failure, c.name);
    expectToolFailure(readPageText(src(c.bytes, c.name), 1), c.failure, c.name);
    expectToolFailure(rearrangePdf(src(c.bytes, c.name), {{1, 0}}), c.failure, c.name);
    // An empty list of groups still opens the document, so a bad source is reported even when
    // nothing is to be extracted.
    expectToolFailure(extractPageGroups(src(c.bytes, c.name), {}), c.failure, c.name);
    // The password test agrees with the rest: an unreadable document is not "unprotected".
    if (c.failure == PdfToolFailure::protectedByPassword)
      EXPECT_TRUE(await(isPasswordProtected(src(c.bytes, c.name))));
    else
      expectToolFailure(isPasswordProtected(src(c.bytes, c.name)), c.failure, c.name);
  }
}

TEST_F(Operations, PasswordTest) {
  EXPECT_TRUE(await(isPasswordProtected(src(locked))));
  EXPECT_FALSE(await(isPasswordProtected(src(makeNumberedPdf(1)))));
  // Only an owner password: it opens, so it is not protected.
  const QByteArray ownerOnly = zarn::test::encryptWithQpdf(makeNumberedPdf(2), "", "owner");
  // An empty result would mean that qpdf could not encrypt, and the checks below would test
  // nothing.
  ASSERT_FALSE(ownerOnly.isEmpty());
  EXPECT_FALSE(await(isPasswordProtected(src(ownerOnly))));
  EXPECT_EQ(await(readPageCount(src(ownerOnly))), 2);
  // Bytes that are no document fail the call; answering false would claim that they can be opened.
  expectToolFailure(isPasswordProtected(src("garbage", "g.pdf")), PdfToolFailure::unreadable, "g.pdf");
}

TEST_F(Operations, UnlockRemovesTheSecurityHandler) {
  // The right password gives a copy with no encryption left, which the next checks confirm through
  // the engine, then qpdf, then the page texts.
  const QByteArray open = await(unlockPdf(src(locked), "secret"));
  EXPECT_FALSE(await(isPasswordProtected(src(open))));
  QString report;
  EXPECT_TRUE(zarn::test::qpdfCheckClean(open, &report)) << report.toStdString();
  // qpdf's own check report has to say so, independently of how the engine judges the copy.
  EXPECT_TRUE(report.contains("File is not encrypted")) << report.toStdString();
  EXPECT_EQ(pageTexts(open), numbered({1, 2, 3}, 3));

  // A wrong password is the same kind of failure as a locked document, and it names the source
  // too.
  expectToolFailure(unlockPdf(src(locked, "l.pdf"), "wrong"), PdfToolFailure::protectedByPassword, "l.pdf");
  expectToolFailure(unlockPdf(src(locked, "l.pdf"), ""), PdfToolFailure::protectedByPassword, "l.pdf");
  expectToolFailure(unlockPdf(src("nonsense", "n.pdf"), "x"), PdfToolFailure::unreadable, "n.pdf");
  // Without a password the given one is never asked for: a re-encoded copy.
  const QByteArray copy = await(unlockPdf(src(makeNumberedPdf(2)), "anything"));
  // The bytes may differ from the source, so the copy is compared by its texts.
  EXPECT_EQ(pageTexts(copy), numbered({1, 2}, 2));
}

TEST_F(Operations, ReadsCountsSizesAndText) {
  // The three pages cover two lines of text, a turned page with no text, and text with spaces
  // around it that should be trimmed.
  const QByteArray pdf = zarn::test::makePdf({page({"First page", "second line"}), page({}, 612, 792, 90),
                                              page({"  Third  "}, 300, 400)});
  EXPECT_EQ(await(readPageCount(src(pdf))), 3);
  const QList<PageSize> sizes = await(readPageSizes(src(pdf)));
  ASSERT_EQ(sizes.size(), 3);
  // PageSize lists the height first: the page made 612 wide and 792 high reads as {792, 612}.
  EXPECT_EQ(sizes[0], (PageSize{792, 612}));
  EXPECT_EQ(sizes[1], (PageSize{612, 792}));  // turned a quarter: displayed landscape
  EXPECT_EQ(sizes[2], (PageSize{400, 300}));
  EXPECT_EQ(await(readPageText(src(pdf), 1)), QStringLiteral("First page\nsecond line"));
  EXPECT_EQ(await(readPageText(src(pdf), 2)), QString());
  // The message gives the page asked for and the allowed range, which starts at 1, so 0 is refused
  // as well.
  expectRangeError(readPageText(src(pdf), 4), "Page 4 outside 1..3");
  expectRangeError(readPageText(src(pdf), 0), "Page 0 outside 1..3");

  QList<std::pair<int, int>> progress;
  // Records whether each progress call arrives on the thread that started the operation. That is
  // why the list of progress pairs needs no lock.
  bool onCallerThread = true;
  QThread* caller = QThread::currentThread();
  const QString all = await(readAllText(src(pdf), [&](int done, int total) {
    progress.append({done, total});
    onCallerThread = onCallerThread && QThread::currentThread() == caller;
  }));
  // The second page has no text and adds no separator of its own, so one empty line stands between
  // the first page and the trimmed third.
  EXPECT_EQ(all, QStringLiteral("First page\nsecond line\n\nThird"));
  // The count covers pages and not texts, so the empty second page is reported too.
  EXPECT_EQ(progress, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_TRUE(onCallerThread);

  // Pages without text give "" and still report progress.
  const QByteArray blank = zarn::test::makePdf({page({}), page({})});
  progress.clear();
  EXPECT_EQ(await(readAllText(src(blank), [&](int d, int t) { progress.append({d, t}); })), QString());
  EXPECT_EQ(progress, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
  EXPECT_EQ(await(readAllText(src(blank))), QString());  // no callback at all
}

// A long document whose first page takes far longer to read than the others, so later
// pages are read before it; with pages without text, letters beyond ASCII and a character
// outside the BMP.
QByteArray unevenPdf() {
  QList<FixturePage> pages;
  QStringList slow;
  // In the fixture's 16-point line spacing 1500 lines take about 24000 points, which is why the
  // page is made 24200 high.
  for (int i = 1; i <= 1500; ++i) slow << QStringLiteral("Line %1 of the slow first page").arg(i);
  pages << page(slow, 612, 24200);
  // Pages 17, 34 and so on up to 119 are empty, seven in all, so the joined text has gaps to skip.
  for (int p = 2; p <= 120; ++p)
    pages << (p % 17 == 0 ? page({}) : page({QStringLiteral("Page %1: ñandú, café").arg(p)}));
  // This is page 121. Its last character lies outside the BMP, so it tests both the end of the
  // text and four-byte UTF-8.
  FixturePage last = page({QStringLiteral("Last")});
  last.smiley = true;
  pages << last;
  return zarn::test::makePdf(pages);
}

// Hidden and system files are listed too, so a leftover temporary file would show up whatever its
// name.
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TEST_F(Operations, WrittenTextIsTheReadTextInUtf8PageByPageInOrder) {
  const QByteArray pdf = unevenPdf();
  QTemporaryDir dir;
  const QString path = dir.filePath("all.txt");
  QList<std::pair<int, int>> progress;
  // The result is the number of bytes written, not of characters; the two differ here because of
  // the accented letters.
  const qint64 written = await(writeAllText(src(pdf), path, [&](int d, int t) { progress.append({d, t}); }));
  // The text read in memory is the reference for the file, so both ways of reading must join the
  // pages alike.
  const QString text = await(readAllText(src(pdf)));
  const QByteArray bytes = zarn::test::readFile(path);
  EXPECT_EQ(written, bytes.size());
  EXPECT_EQ(bytes, text.toUtf8());
  // The file must not start with a UTF-8 byte order mark.
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  ASSERT_EQ(progress.size(), 121);
  // Progress has to rise one page at a time from 1 to 121, although the slow first page may be
  // read after later ones.
  for (int i = 0; i < 121; ++i) EXPECT_EQ(progress[i], std::make_pair(i + 1, 121));
  // Every page in its place, one empty line between pages, none for pages without text.
  EXPECT_TRUE(text.startsWith(QStringLiteral("Line 1 of the slow first page\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Line 1500 of the slow first page\n\nPage 2: ñandú, café\n\nPage 3:")));
  // Page 17 has no text, so page 18 follows page 16 with a single empty line between them.
  EXPECT_TRUE(text.contains(QStringLiteral("Page 16: ñandú, café\n\nPage 18: ñandú, café")));
  EXPECT_TRUE(text.contains(QStringLiteral("Page 120: ñandú, café\n\nLast")));
  EXPECT_TRUE(text.endsWith(QString::fromUcs4(U"\U0001F600")));
  // Each search starts at the place last found, so a label that stands too early is missed and
  // gives -1. The colon keeps "Page 2" from matching "Page 20".
  qsizetype at = 0;
  for (int p = 2; p <= 120; ++p) {
    if (p % 17 == 0) continue;
    const qsizetype found = text.indexOf(QStringLiteral("Page %1:").arg(p), at);
    ASSERT_GT(found, at) << p;
    at = found;
  }
  // Nothing but the finished file may remain in the folder, so any helper file has to be gone by
  // now.
  EXPECT_EQ(filesIn(dir.path()), QStringList{"all.txt"});

  // The texts page by page, as read, in page order, from the same reading.
  progress.clear();
  const QStringList each = await(readPageTexts(src(pdf), [&](int d, int t) { progress.append({d, t}); }));
  ASSERT_EQ(each.size(), 121);
  QStringList joined;
  // Trimming the pages and leaving out the empty ones must give exactly the joined text from
  // above.
  for (const QString& pageText : each)
    if (!pageText.trimmed().isEmpty()) joined << pageText.trimmed();
  EXPECT_EQ(joined.join(QStringLiteral("\n\n")), text);
  // Index 16 is page 17. An empty page keeps its slot in this list, so an index plus 1 stays the
  // page number.
  EXPECT_EQ(each[16], QString());
  ASSERT_EQ(progress.size(), 121);
  for (int i = 0; i < 121; ++i) EXPECT_EQ(progress[i], std::make_pair(i + 1, 121));

  // No text at all: an empty file and 0.
  const QByteArray blank = zarn::test::makePdf({page({}), page({})});
  // The path still holds the long text from before, so this also shows that a shorter result
  // replaces the whole file.
  EXPECT_EQ(await(writeAllText(src(blank), path)), 0);
  EXPECT_EQ(zarn::test::readFile(path), QByteArray());
  // An unreadable document fails as the other operations do and writes nothing.
  expectToolFailure(writeAllText(src("not a pdf", "bad.pdf"), dir.filePath("bad.txt")), PdfToolFailure::unreadable,
                    "bad.pdf");
  // The failed call left neither its target nor a helper file behind.
  EXPECT_EQ(filesIn(dir.path()), QStringList{"all.txt"});
}

TEST_F(Operations, ACancelledOrFailedTextWriteLeavesNoFileBehind) {
  const QByteArray pdf = makeNumberedPdf(200);
  QTemporaryDir dir;
  const QString path = dir.filePath("kept.txt");
  // The target exists beforehand, so a cancelled write can be seen to leave the old content in
  // place.
  ASSERT_TRUE(zarn::test::writeFile(dir, "kept.txt", "what was there").size() > 0);

  // Cancelled before its job starts: the worker is held until the cancel has been made.
  std::mutex hold;
  // Has to be locked before the job below is queued, or that job would pass straight through.
  hold.lock();
  // This job blocks the worker until the lock is released. The worker runs jobs in order, so the
  // write queued after it cannot start before then.
  engine::engineWorker().post([&hold] { std::lock_guard wait(hold); });
  QFuture<qint64> writing = writeAllText(src(pdf), path);
  writing.cancel();
  // Released only after the cancel, so the write's job meets a future that is already cancelled.
  hold.unlock();
  zarn::test::spinUntil([&] { return writing.isFinished(); });
  EXPECT_TRUE(writing.isCanceled());
  // A cancelled write delivers no byte count, so there is no value to wait for. That is why the
  // test spins until the future is finished.
  EXPECT_EQ(writing.resultCount(), 0);
  EXPECT_EQ(zarn::test::readFile(path), QByteArray("what was there"));

  // Cancelled part way, from the first page's progress.
  QFuture<qint64> partWay;
  bool cancelled = false;
  // The future is captured by reference because it is assigned after the callback is made.
  // Progress arrives on this thread, so the assignment is complete before the first call. The flag
  // limits the callback to one cancel.
  partWay = writeAllText(src(pdf), path, [&](int, int) {
    if (!cancelled) partWay.cancel();
    cancelled = true;
  });
  zarn::test::spinUntil([&] { return partWay.isFinished(); });
  // The cancel races with the writing, so both outcomes are allowed. Only a call without a result
  // must have kept the old file.
  if (partWay.resultCount() == 0) {
    EXPECT_TRUE(partWay.isCanceled());
    EXPECT_EQ(zarn::test::readFile(path), QByteArray("what was there"));
  }  // else every page was written before the progress reached this thread

  // A file that cannot be written fails the call.
  QFuture<qint64> failing = writeAllText(src(pdf), dir.filePath("missing/folder/text.txt"));
  EXPECT_THROW(await(failing), ZarnError);
  // A missing folder is an error and must not be created on the way.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
  if (partWay.resultCount() == 0) EXPECT_EQ(filesIn(dir.path()), QStringList{"kept.txt"});
}

TEST_F(Operations, MergeKeepsEveryPageInOrderAndNamesTheFirstFailure) {
  const QByteArray a = makeNumberedPdf(2);
  // A landscape page with a turn of its own, so the merge has to carry the rotation along with the
  // content.
  const QByteArray b = zarn::test::makePdf({page({"Middle"}, 792, 612, 90)});
  const QByteArray c = makeNumberedPdf(3);
  const MergeOutput out = await(mergePdfs({src(a, "a"), src(b, "b"), src(c, "c")}));
  EXPECT_EQ(out.pageCount, 6);
  EXPECT_EQ(qpdfPageCount(out.bytes), 6);
  EXPECT_TRUE(zarn::test::qpdfCheckClean(out.bytes));
  EXPECT_EQ(pageTexts(out.bytes), (QStringList{"Page 1 of 2", "Page 2 of 2", "Middle", "Page 1 of 3",
                                               "Page 2 of 3", "Page 3 of 3"}));
  // Only the third page, the one from the second source, is turned.
  EXPECT_EQ(popplerRotations(out.bytes), (QList<int>{0, 0, 90, 0, 0, 0}));
  // The sources stay as they were.
  EXPECT_EQ(a, makeNumberedPdf(2));

  // Two sources in each list are bad, and the earlier one in the list must be named: "junk" here,
  // "locked" in the call below, whatever the kind of failure.
  expectToolFailure(mergePdfs({src(a, "a"), src("junk", "junk"), src(locked, "locked")}),
                    PdfToolFailure::unreadable, "junk");
  expectToolFailure(mergePdfs({src(a, "a"), src(locked, "locked"), src("junk", "junk")}),
                    PdfToolFailure::protectedByPassword, "locked");
  // Merging nothing is no error and gives a result of 0 pages.
  const MergeOutput none = await(mergePdfs({}));
  EXPECT_EQ(none.pageCount, 0);
}

TEST_F(Operations, MergeCopiesContentsWhoseLengthIsWrongOrThatAreEncrypted) {
  // The merged document takes its sources' stream bytes as they lie in the file only when
  // the stream's /Length ends where "endstream" begins and nothing is encrypted; every
  // other source is read through the engine, and the copies must say the same.
  const QByteArray plain = makeNumberedPdf(2);
  // Returns a changed copy and leaves the plain document as it is. With a delta of -5 a length of
  // 40 would become 35, and the stream would seem to end five bytes early.
  auto withLength = [&](int delta) {
    // The first content stream ("BT ..."), its /Length changed by delta.
    QByteArray bytes = plain;
    const QRegularExpression length(QStringLiteral("/Length (\\d+)"));
    // Latin-1 maps each byte to one character, so binary bytes in the file do not disturb the
    // search.
    const QRegularExpressionMatch m = length.match(QString::fromLatin1(bytes));
    EXPECT_TRUE(m.hasMatch());
    const QByteArray was = m.captured(0).toLatin1();
    const QByteArray now = "/Length " + QByteArray::number(m.captured(1).toInt() + delta);
    return bytes.replace(bytes.indexOf(was), was.size(), now);
  };
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // With only an owner password the file is encrypted but opens unasked, so the merge can read it.
  const QByteArray encrypted = zarn::test::encryptWithQpdf(plain, QString(), QStringLiteral("owner"));
  ASSERT_FALSE(encrypted.isEmpty());
  // The second source is the plain document each time, so both ways of taking stream bytes can
  // meet in one output.
  for (const Case& c : {Case{"as written", plain}, Case{"length too short", withLength(-5)},
                        Case{"length too long", withLength(7)}, Case{"encrypted", encrypted}}) {
    const MergeOutput out = await(mergePdfs({src(c.bytes, "x"), src(plain, "y")}));
    EXPECT_EQ(pageTexts(out.bytes), (QStringList{"Page 1 of 2", "Page 2 of 2", "Page 1 of 2", "Page 2 of 2"}))
        << c.name;
    EXPECT_TRUE(zarn::test::qpdfCheckClean(out.bytes)) << c.name;
  }
}

TEST_F(Operations, RearrangeOrdersRepeatsAndTurnsPages) {
  const QByteArray pdf = zarn::test::makePdf({page({"one"}), page({"two"}, 612, 792, 90), page({"three"})});
  // Each edit is a page number and a count of quarter turns. Listing page 1 twice gives two copies
  // of it.
  const QByteArray out = await(rearrangePdf(src(pdf), {{3, 0}, {1, 0}, {1, 0}, {2, 0}}));
  EXPECT_TRUE(zarn::test::qpdfCheckClean(out));
  EXPECT_EQ(pageTexts(out), (QStringList{"three", "one", "one", "two"}));

  struct TurnCase {
    int page;
    int quarterTurns;
    int rotate;
  };
  // The result is the page's own rotation plus 90 for each turn, brought into 0 to 270. Page 2
  // starts at 90, so five turns give 90 + 450 = 540, which is 180; page 1 turned -5 gives -450,
  // which is 270.
  const TurnCase turns[] = {
      {2, -1, 0},   // a page turned 90 turned back a quarter
      {2, 5, 180},  // five quarters is one more
      {2, 0, 90}, {1, 1, 90}, {1, 2, 180}, {1, 3, 270}, {1, 4, 0}, {1, -2, 180}, {1, -5, 270},
  };
  // All turns go into a single call, one output page per case, so the rotations line up with the
  // expected list.
  QList<PageEdit> edits;
  QList<int> expected;
  for (const TurnCase& t : turns) {
    edits.append({t.page, t.quarterTurns});
    expected.append(t.rotate);
  }
  EXPECT_EQ(popplerRotations(await(rearrangePdf(src(pdf), edits))), expected);

  expectRangeError(rearrangePdf(src(pdf), {}), "No pages left");
  expectRangeError(rearrangePdf(src("not even a pdf"), {}), "No pages left");  // before opening
  // Two edits are out of range, and the first in the list is the one named.
  expectRangeError(rearrangePdf(src(pdf), {{1, 0}, {4, 0}, {0, 0}}), "Page 4 outside 1..3");
  expectRangeError(rearrangePdf(src(pdf), {{0, 0}}), "Page 0 outside 1..3");
}

TEST_F(Operations, ExtractGroupsGivesOneDocumentPerGroup) {
  const QByteArray pdf = makeNumberedPdf(3);
  // One group has its pages in falling order and the other repeats a page, so groups are taken as
  // written, neither sorted nor reduced to distinct pages.
  const QList<QByteArray> docs = await(extractPageGroups(src(pdf), {{3, 1}, {2, 2}}));
  ASSERT_EQ(docs.size(), 2);
  EXPECT_EQ(pageTexts(docs[0]), numbered({3, 1}, 3));
  EXPECT_EQ(pageTexts(docs[1]), numbered({2, 2}, 3));
  for (const QByteArray& d : docs) EXPECT_TRUE(zarn::test::qpdfCheckClean(d));

  EXPECT_TRUE(await(extractPageGroups(src(pdf), {})).isEmpty());
  // The source is opened even when no group asks for a page.
  expectToolFailure(extractPageGroups(src(locked, "p.pdf"), {}), PdfToolFailure::protectedByPassword, "p.pdf");
  // An empty group is refused with the same message as a page out of range, and this message names
  // no page.
  expectRangeError(extractPageGroups(src(pdf), {{1}, {}}), "Page outside 1..3");
  expectRangeError(extractPageGroups(src(pdf), {{1, 4}}), "Page outside 1..3");
  expectRangeError(extractPageGroups(src(pdf), {{0}}), "Page outside 1..3");
}

TEST_F(Operations, BlankPagesTakeTheSizeOfThePageBefore) {
  const QByteArray pdf = zarn::test::makePdf({page({"wide"}, 842, 595), page({"tall"}, 300, 500)});
  // The first field is the page after which the blank ones go, with 0 for the front of the
  // document.
  struct Case {
    int after;
    int count;
    QStringList texts;
    QList<PageSize> sizes;
  };
  // Height comes first, so the page made 842 wide and 595 high is {595, 842}.
  const PageSize wide{595, 842}, tall{500, 300};
  // With 0 there is no page before, so the blank pages take the size of the first page. After page
  // 2 they take the tall page's size and end the document.
  const Case cases[] = {
      {0, 2, {"", "", "wide", "tall"}, {wide, wide, wide, tall}},
      {1, 1, {"wide", "", "tall"}, {wide, wide, tall}},
      {2, 3, {"wide", "tall", "", "", ""}, {wide, tall, tall, tall, tall}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    const QByteArray out = await(insertBlankPages(src(pdf), c.after, c.count));
    EXPECT_TRUE(zarn::test::qpdfCheckClean(out));
    EXPECT_EQ(pageTexts(out), c.texts);
    EXPECT_EQ(await(readPageSizes(src(out))), c.sizes);
  }
  // A turned first page gives blank pages of its displayed shape.
  const QByteArray turned = zarn::test::makePdf({page({"x"}, 612, 792, 90)});
  // The 612 by 792 page is shown 792 wide and 612 high, and the blank page in front takes that
  // displayed size.
  EXPECT_EQ(await(readPageSizes(src(await(insertBlankPages(src(turned), 0, 1))))),
            (QList<PageSize>{{612, 792}, {612, 792}}));

  // The count has to be at least 1, and this is checked before the position.
  expectRangeError(insertBlankPages(src(pdf), 0, 0), "No pages to add");
  expectRangeError(insertBlankPages(src("junk"), 0, -1), "No pages to add");  // before opening
  // The range runs from 0 to 2 because blank pages may go before the first page or after the last.
  expectRangeError(insertBlankPages(src(pdf), 3, 1), "Page 3 outside 0..2");
  expectRangeError(insertBlankPages(src(pdf), -1, 1), "Page -1 outside 0..2");
}

TEST_F(Operations, ReplacePagesWithPictures) {
  const QByteArray pdf = zarn::test::makePdf({page({"keep"}), page({"swap"}, 612, 792, 90), page({"also"})});
  // The picture is 60 by 80 pixels, a shape unlike the pages it goes into, so the page size can be
  // seen not to come from the picture.
  const QByteArray jpeg = zarn::test::makeJpeg(60, 80, 0xFF0000);

  // Copies of a QByteArray share one buffer, so the source points at the same memory as pdf and
  // the pointers can be compared.
  const PdfSource source = src(pdf);
  const QByteArray same = await(replacePagesWithImages(source, {}));
  EXPECT_EQ(same.constData(), pdf.constData());  // the very bytes given
  EXPECT_EQ(await(replacePagesWithSizedImages(source, {})).constData(), pdf.constData());

  const QByteArray out = await(replacePagesWithImages(src(pdf), {{2, jpeg}}));
  EXPECT_TRUE(zarn::test::qpdfCheckClean(out));
  EXPECT_EQ(pageTexts(out), (QStringList{"keep", "", "also"}));
  // The picture page takes the displayed size of the page it replaces, unturned.
  EXPECT_EQ(await(readPageSizes(src(out)))[1], (PageSize{612, 792}));
  // The replaced page was turned 90. Its new page already has the displayed shape, so keeping the
  // old rotation would turn the picture.
  EXPECT_EQ(popplerRotations(out), (QList<int>{0, 0, 0}));
  QTemporaryDir dir;
  const auto images = zarn::test::runTool("pdfimages", {"-list", zarn::test::writeFile(dir, "o.pdf", out)});
  // The picture must still be stored as JPEG in the output.
  EXPECT_TRUE(images.out.contains("jpeg")) << images.out.toStdString();

  // Each entry has the height, the picture and the width, so page 1 becomes 100 high and 50 wide.
  const QByteArray sized = await(replacePagesWithSizedImages(src(pdf), {{1, {100, jpeg, 50}}, {3, {20, jpeg, 30}}}));
  EXPECT_EQ(await(readPageSizes(src(sized))), (QList<PageSize>{{100, 50}, {612, 792}, {20, 30}}));
  // Page 2 was not replaced and keeps its own turn.
  EXPECT_EQ(popplerRotations(sized), (QList<int>{0, 90, 0}));

  // One page out of range fails the whole call, although the other replacement is valid.
  expectRangeError(replacePagesWithImages(src(pdf), {{1, jpeg}, {5, jpeg}}), "Page 5 outside 1..3");
  expectRangeError(replacePagesWithSizedImages(src(pdf), {{0, {10, jpeg, 10}}}), "Page 0 outside 1..3");
  expectToolFailure(replacePagesWithImages(src(locked, "x.pdf"), {{1, jpeg}}), PdfToolFailure::protectedByPassword,
                    "x.pdf");
  // Bad picture bytes come through as the engine's own exception and not as a tool failure, since
  // the document itself can be read.
  EXPECT_THROW(await(replacePagesWithImages(src(pdf), {{1, "not a jpeg"}})), engine::EngineFormatError);
}

TEST_F(Operations, CopiedPagesKeepAnnotationsLinksAndFields) {
  // Page 1 links to page 3 and page 2 to page 1, so reversing the pages moves both the links and
  // their targets.
  FixturePage first = page({"Go to three"});
  first.linkToPage = 3;
  first.redBox = true;
  FixturePage second = page({"Go to one"});
  second.linkToPage = 1;
  FixturePage third = page({"Field here"});
  third.fieldName = "name";
  const QByteArray pdf = zarn::test::makePdf({first, second, third});

  // Old page 1 links to old page 3 and old page 2 to old page 1; all come along.
  const QByteArray out = await(rearrangePdf(src(pdf), {{3, 0}, {2, 0}, {1, 0}}));
  EXPECT_TRUE(zarn::test::qpdfCheckClean(out));
  // Links, their targets and form fields do not show in extracted text, so the test reads the
  // file's objects from qpdf's JSON.
  const QJsonObject json = qpdfJson(out);
  const QJsonArray pages = json.value("pages").toArray();
  ASSERT_EQ(pages.size(), 3);
  // In version 2 of the JSON the "qpdf" array holds a header first and then the table of objects.
  const QJsonObject objects = json.value("qpdf").toArray().at(1).toObject();
  // Follows a reference: "5 0 R" is looked up as "obj:5 0 R". An unknown reference gives an empty
  // object, so the checks on it fail without a crash.
  auto object = [&](const QString& ref) { return objects.value("obj:" + ref).toObject().value("value").toObject(); };
  auto annots = [&](int index) {
    const QJsonObject dict = object(pages.at(index).toObject().value("object").toString());
    return dict.value("/Annots").toArray();
  };
  const QString pageOneRef = pages.at(0).toObject().value("object").toString();

  // New page 3 (old page 1): the red box and a link to new page 1 (old page 3).
  const QJsonArray third3 = annots(2);
  ASSERT_EQ(third3.size(), 2);
  QStringList subtypes;
  QString linkTarget;
  for (const QJsonValue& a : third3) {
    const QJsonObject annot = object(a.toString());
    subtypes << annot.value("/Subtype").toString();
    // The first element of a link's destination is the reference of the page it leads to.
    if (annot.value("/Subtype").toString() == "/Link") linkTarget = annot.value("/Dest").toArray().at(0).toString();
    // Each annotation must name the copied page that carries it; a reference to the source's page
    // would be stale in the new file.
    EXPECT_EQ(annot.value("/P").toString(), pages.at(2).toObject().value("object").toString());
  }
  // The order of the annotations is kept as well, with the box before the link.
  EXPECT_EQ(subtypes, (QStringList{"/Square", "/Link"}));
  EXPECT_EQ(linkTarget, pageOneRef);
  // New page 2 (old page 2): its link follows old page 1 to new page 3.
  ASSERT_EQ(annots(1).size(), 1);
  EXPECT_EQ(object(annots(1).at(0).toString()).value("/Dest").toArray().at(0).toString(),
            pages.at(2).toObject().value("object").toString());
  // New page 1 (old page 3): the field keeps its full name and value and is in the form.
  const QJsonObject acroform = json.value("acroform").toObject();
  const QJsonArray fields = acroform.value("fields").toArray();
  ASSERT_EQ(fields.size(), 1);
  // The full name joins the names of parent and child with a period, so the field's parent must
  // have come along with it.
  EXPECT_EQ(fields.at(0).toObject().value("fullname").toString(), "form3.name");
  // The "u:" prefix is how qpdf's JSON marks a text string; the value itself is "hello".
  EXPECT_EQ(fields.at(0).toObject().value("value").toString(), "u:hello");
  // The field stood on old page 3, which is now the first page.
  EXPECT_EQ(fields.at(0).toObject().value("pageposfrom1").toInt(), 1);

  // Without its target page a link is left out.
  const QByteArray alone = await(rearrangePdf(src(pdf), {{2, 0}}));
  const QJsonObject aloneJson = qpdfJson(alone);
  const QString alonePage = aloneJson.value("pages").toArray().at(0).toObject().value("object").toString();
  const QJsonObject aloneObjects = aloneJson.value("qpdf").toArray().at(1).toObject();
  EXPECT_TRUE(aloneObjects.value("obj:" + alonePage).toObject().value("value").toObject().value("/Annots").toArray().isEmpty());
  EXPECT_EQ(popplerText(alone, 1), QStringLiteral("Go to one"));

  // The merged copy of a document whose pages link to each other keeps the old
  // pages' objects out: it is no larger than twice the source.
  const MergeOutput merged = await(mergePdfs({src(pdf), src(pdf)}));
  EXPECT_EQ(merged.pageCount, 6);
  EXPECT_TRUE(zarn::test::qpdfCheckClean(merged.bytes));
  // Objects of the source pages dragged in through the links would show here as extra size.
  EXPECT_LE(merged.bytes.size(), 2 * pdf.size());
}

TEST_F(Operations, OperationsRunSideBySideAndAFailingProgressDisplayIsHarmless) {
  const QByteArray a = makeNumberedPdf(4);
  const QByteArray b = makeNumberedPdf(2);
  // Started together, each works on its own documents.
  auto count = readPageCount(src(a));
  auto merged = mergePdfs({src(a), src(b)});
  // The callback throws at each report, yet the text must still arrive complete.
  auto text = readAllText(src(b), [](int, int) { throw std::runtime_error("display gone"); });
  auto split = extractPageGroups(src(a), {{4}, {1, 2}});
  EXPECT_EQ(await(count), 4);
  EXPECT_EQ(await(merged).pageCount, 6);
  EXPECT_EQ(await(text), QStringLiteral("Page 1 of 2\n\nPage 2 of 2"));
  const QList<QByteArray> parts = await(split);
  ASSERT_EQ(parts.size(), 2);
  // Each group is compared with labels out of 4, the size of the source, which shows that the
  // parts come from the first document and not from the merge.
  EXPECT_EQ(pageTexts(parts[0]), numbered({4}, 4));
  EXPECT_EQ(pageTexts(parts[1]), numbered({1, 2}, 4));
}
