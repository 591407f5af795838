// The PDF view driven as the viewer screen drives it, on PDFs written by the tests.
#include "core/theme/zarn_colors.h"
#include "l10n/app_localizations.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/viewer/layout/bookmarks_dialog.h"
#include "features/viewer/layout/viewer_zoom.h"
#include "features/viewer/pdf_view/pdf_text_searcher.h"
#include "features/viewer/pdf_view/pdf_view.h"
#include "pdf_view_fixtures.h"
#include "support/held_thread_pool.h"
#include "support/resize_counter.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QFuture>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace zarn {
namespace {

// Runs the event loop while it waits, so work handed back to this thread can finish. The condition
// may be called many times and must bear repeating; false means it was still unmet after ms.
bool waitFor(const std::function<bool()>& condition, int ms = 8000) { return QTest::qWaitFor(condition, ms); }

// A shown view of 800 × 600 with its own controller.
struct Fixture {
  // Declared before the view, which is built with its address. Members go in reverse order, so the
  // view is destroyed while the controller still exists.
  PdfViewController controller;
  PdfView view{&controller};
  PdfViewParams params;
  int readyCount = 0;
  QList<std::optional<int>> pageChanges;

  Fixture() {
    params.margin = 14;
    // The callbacks hold the address of this fixture, so it must stay where it was built. A test
    // that needs it on the heap uses a unique_ptr.
    params.onReady = [this](const PdfViewDocument&) { ++readyCount; };
    params.onPageChanged = [this](std::optional<int> page) { pageChanges.append(page); };
    view.setParams(params);
    view.resize(800, 600);
    view.show();
    // Painting needs an exposed window; on the offscreen platform that takes an event turn.
    (void)QTest::qWaitForWindowExposed(&view);
  }
  void apply() { view.setParams(params); }
  bool openBytes(const QByteArray& pdf, const QString& key = QStringLiteral("k")) {
    // Readiness is judged by a rise in the count, because a fixture that opens a second document
    // starts above zero. An error also ends the wait, and isReady() then decides the result. A
    // second document in the same fixture needs a key of its own.
    const int before = readyCount;
    view.open(PdfViewSource::fromBytes(pdf, QStringLiteral("test.pdf")), key);
    return waitFor([&] { return readyCount > before || view.error().has_value(); }) && view.isReady();
  }
  // The scroll bars a layout brings are laid out on the next turns of the event loop.
  void settleLayout() {
    // Handling one batch of events can post another, so a single pass would not be enough.
    for (int round = 0; round < 20; ++round) QCoreApplication::processEvents();
  }
};

TEST(PdfView, OpensBytesAndPathsReportsReadyOnceAndReopensOnlyForANewKey) {
  Fixture f;
  ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(3)));
  EXPECT_EQ(f.readyCount, 1);
  EXPECT_TRUE(f.controller.isReady());
  EXPECT_EQ(f.controller.document().pageCount(), 3);
  EXPECT_EQ(f.controller.document().pageSize(0), QSizeF(600, 800));
  // With margins of 14 the width is 600 + 2 × 14 = 628, and the height is 3 × 800 + 4 × 14 = 2456.
  EXPECT_EQ(f.controller.documentSize(), QSizeF(628, 2456));
  EXPECT_EQ(f.controller.currentPageNumber(), 1);
  EXPECT_EQ(f.pageChanges.value(0), std::optional<int>(1));

  // No events run between the return of openBytes() and this line, so a signal from a later paint
  // is not missed.
  QSignalSpy painted(&f.view, &PdfView::firstPagePainted);
  EXPECT_TRUE(waitFor([&] { return f.view.hasCurrentImage(0) && painted.count() == 1; }));

  f.view.open(PdfViewSource::fromBytes(test::makeNumberedPdf(5), QStringLiteral("other.pdf")), QStringLiteral("k"));
  // Allows time for a mistaken reopening to show itself in the ready count.
  QTest::qWait(100);
  EXPECT_EQ(f.readyCount, 1) << "the same key keeps the document";
  EXPECT_EQ(f.controller.document().pageCount(), 3);

  // Must outlive the opening below, as its destructor deletes the folder with the file in it.
  QTemporaryDir dir;
  const QString path = test::writeFile(dir, QStringLiteral("five.pdf"), test::makeNumberedPdf(5));
  f.view.open(PdfViewSource::fromPath(path), QStringLiteral("k2"));
  // Checked before the event loop runs again, so open() itself has to drop the document.
  EXPECT_FALSE(f.controller.isReady()) << "a new key drops the old document at once";
  ASSERT_TRUE(waitFor([&] { return f.readyCount == 2; }));
  EXPECT_EQ(f.controller.document().pageCount(), 5);
  EXPECT_EQ(f.controller.document().sourceName(), QStringLiteral("five.pdf"));
}

TEST(PdfView, BrokenDocumentsAndMissingFilesShowTheErrorView) {
  Fixture f;
  QStringList messages;
  f.params.errorViewBuilder = [&](QWidget* parent, const QString& message) {
    messages.append(message);
    auto* label = new QLabel(QStringLiteral("could not open"), parent);
    label->setObjectName(QStringLiteral("errorView"));
    return label;
  };
  f.apply();
  const QList<PdfViewSource> sources = {
      PdfViewSource::fromBytes("not a pdf at all", QStringLiteral("junk.pdf")),
      PdfViewSource::fromBytes(QByteArray(), QStringLiteral("empty.pdf")),
      PdfViewSource::fromPath(QDir::temp().filePath(QStringLiteral("zarn-no-such-file.pdf"))),
      // A well-formed document without pages has nothing to show.
      PdfViewSource::fromBytes(test::makePdf({}), QStringLiteral("no-pages.pdf")),
  };
  // Counting up gives each source a key not used before, so that open() does not take it for the
  // document it already has.
  int key = 0;
  for (const PdfViewSource& source : sources) {
    f.view.open(source, QString::number(++key));
    ASSERT_TRUE(waitFor([&] { return f.view.error().has_value(); })) << source.name.toStdString();
    EXPECT_FALSE(f.view.isReady());
    ASSERT_NE(f.view.errorView(), nullptr);
    EXPECT_EQ(f.view.errorView()->objectName(), QStringLiteral("errorView"));
    EXPECT_EQ(f.view.errorView()->geometry(), f.view.viewport()->rect());
  }
  // One message for each of the four sources: none of them got by on the error left by the one
  // before.
  EXPECT_EQ(messages.size(), 4);
  EXPECT_EQ(f.readyCount, 0);
  // A good document afterwards replaces the error view.
  ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(1), QStringLiteral("good")));
  EXPECT_EQ(f.view.errorView(), nullptr);
}

// Returns an empty array when qpdf fails, which callers must check. The options come first, closed
// by "--", then the input and output files. The result is read into memory before the temporary
// folder is removed on return.
QByteArray encrypted(const QByteArray& pdf, const QStringList& qpdfArgs) {
  QTemporaryDir dir;
  const QString in = test::writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const QString out = dir.filePath(QStringLiteral("out.pdf"));
  QStringList args = qpdfArgs;
  args << QStringLiteral("--") << in << out;
  const test::ToolRun run = test::runTool(QStringLiteral("qpdf"), args);
  if (run.exitCode != 0) return {};
  return test::readFile(out);
}

using test::ResizeCounter;

// Pages of every shape, those close to the view's own shape above all (where a scroll bar
// that shows shrinks the view just enough for the other to hide), leave the view still:
// once every pending event has been handled many times over, nothing is resized again.
TEST(PdfView, TheLayoutSettlesForEveryPageShape) {
  QList<QSizeF> shapes = {{1, 1}, {14400, 14400}, {14400, 3}, {3, 14400}, {600, 800}, {800, 600}};
  // The 800 × 600 view has the proportions of a 628 × 471 document, which is a page about 443 high
  // plus its two margins. These heights lie on both sides of that point, where the scroll bars are
  // most likely to affect each other.
  for (int h = 430; h <= 480; h += 2) shapes.append(QSizeF(600, h));
  for (const QSizeF& shape : shapes) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(shape.width()).arg(shape.height()).toStdString());
    Fixture f;
    ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(1, shape.width(), shape.height())));
    ResizeCounter resizes(f.view.viewport());
    // Each round is bounded in time, as a layout that feeds back on itself never runs out
    // of events.
    for (int round = 0; round < 200 && resizes.count == 0; ++round) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      // Resizes in the first 100 rounds are part of settling and are wiped. Later ones stay and
      // end the loop: a resize in round 40 is forgotten, one in round 120 fails the test.
      if (round < 100) resizes.count = 0;
    }
    ASSERT_EQ(resizes.count, 0);
  }
}

// Views closed while their pages are still being drawn: each drawn page comes back after
// its view has gone, while the next view is being built and torn down. A continuation that
// reached for the closed view from the drawing thread crashed the process now and then.
TEST(PdfView, ViewsClosedWhilePagesAreDrawnLeaveNothingBehind) {
  const QByteArray pdf = test::makeNumberedPdf(12, 300, 200);
  for (int round = 0; round < 120; ++round) {
    // On the heap, so that reset() picks the moment at which the view is destroyed.
    auto f = std::make_unique<Fixture>();
    ASSERT_TRUE(f->openBytes(pdf));
    // A few turns let renders start; the view goes with most of them in flight.
    for (int turn = 0; turn < round % 4; ++turn) QCoreApplication::processEvents();
    f.reset();
  }
  // The worker is still whole: a new view draws its first page.
  Fixture last;
  ASSERT_TRUE(last.openBytes(pdf));
  EXPECT_TRUE(waitFor([&] { return last.view.hasCurrentImage(0); }));
}

TEST(PdfView, AsksForThePasswordAgainAfterAWrongOneAndFailsWhenCancelled) {
  if (!test::hasTool(QStringLiteral("qpdf"))) GTEST_SKIP() << "qpdf is not installed";
  // The arguments after --encrypt are the user password, the owner password and the key length in
  // bits. The user password is the second answer given below.
  const QByteArray locked =
      encrypted(test::makeNumberedPdf(2), {QStringLiteral("--encrypt"), QStringLiteral("secret"), QStringLiteral("owner"),
                                           QStringLiteral("256")});
  ASSERT_FALSE(locked.isEmpty());

  Fixture f;
  // Answers are used up in order. When none are left the provider returns no value, which counts
  // as cancelling, so one request too many ends the opening instead of repeating it.
  QList<std::optional<QString>> answers = {QStringLiteral("wrong"), QStringLiteral("secret")};
  int asked = 0;
  f.view.setPasswordProvider([&] {
    ++asked;
    return QtFuture::makeReadyFuture(answers.isEmpty() ? std::optional<QString>() : answers.takeFirst());
  });
  ASSERT_TRUE(f.openBytes(locked, QStringLiteral("a")));
  // Once for the wrong answer and once for the right one.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(f.controller.document().pageCount(), 2);

  // Cancelling (no answer) ends in the error view.
  asked = 0;
  // The provider refers to this list and to the counter, so refilling them is enough and it need
  // not be installed again.
  answers = {QStringLiteral("wrong"), std::nullopt};
  f.view.open(PdfViewSource::fromBytes(locked, QStringLiteral("locked.pdf")), QStringLiteral("b"));
  ASSERT_TRUE(waitFor([&] { return f.view.error().has_value(); }));
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(f.view.isReady());
  EXPECT_NE(f.view.errorView(), nullptr);

  // Without a provider a protected document fails at once.
  f.view.setPasswordProvider({});
  f.view.open(PdfViewSource::fromBytes(locked, QStringLiteral("locked.pdf")), QStringLiteral("c"));
  ASSERT_TRUE(waitFor([&] { return f.view.error().has_value(); }));
}

TEST(PdfView, CopiesTheSelectionOnlyWhenTheDocumentAllowsIt) {
  if (!test::hasTool(QStringLiteral("qpdf"))) GTEST_SKIP() << "qpdf is not installed";
  const QByteArray plain = test::makeNumberedPdf(3);
  // --extract=n withholds the permission to take text out, which copyAllowed() reports below. The
  // file still opens in this fixture, which has no password provider.
  const QByteArray noCopy = encrypted(plain, {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--extract=n")});
  ASSERT_FALSE(noCopy.isEmpty());

  Fixture f;
  QClipboard* clipboard = QGuiApplication::clipboard();
  // A marker: if it is still there after a refused copy, nothing was written to the clipboard.
  clipboard->setText(QStringLiteral("before"));
  // result() would block this thread on an unfinished future, so with nothing to copy the answer
  // has to be there at once.
  EXPECT_FALSE(f.controller.copySelection().result()) << "nothing is open";

  ASSERT_TRUE(f.openBytes(plain, QStringLiteral("plain")));
  EXPECT_TRUE(f.controller.copyAllowed());
  EXPECT_FALSE(f.controller.copySelection().result()) << "no selection";
  f.controller.selectAll();
  ASSERT_TRUE(f.controller.hasSelection());
  QFuture<bool> copied = f.controller.copySelection();
  // Waiting through the event loop, rather than in result(), keeps this thread free to handle
  // whatever the copy posts to it.
  ASSERT_TRUE(waitFor([&] { return copied.isFinished(); }));
  EXPECT_TRUE(copied.result());
  // Empty parts are skipped, so the check does not depend on how many line breaks separate two
  // pages.
  EXPECT_EQ(clipboard->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList{QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")}));

  // A part of one page: characters 2 to 4 of page 2.
  f.controller.setSelection(PdfTextSelection{1, 2, 1, 4});
  QFuture<QString> part = f.controller.selectedText();
  ASSERT_TRUE(waitFor([&] { return part.isFinished(); }));
  // Page and character indexes count from 0 and the end is left out. In "Page 2" character 2 is
  // the g and character 4 the space, leaving "ge".
  EXPECT_EQ(part.result(), QStringLiteral("ge"));

  // The copy above replaced the marker, so it is put back before the refused one.
  clipboard->setText(QStringLiteral("before"));
  ASSERT_TRUE(f.openBytes(noCopy, QStringLiteral("locked")));
  EXPECT_FALSE(f.controller.copyAllowed());
  f.controller.selectAll();
  QFuture<bool> refused = f.controller.copySelection();
  ASSERT_TRUE(waitFor([&] { return refused.isFinished(); }));
  EXPECT_FALSE(refused.result());
  // Gives a late write to the clipboard the chance to show up before the check.
  QTest::qWait(50);
  EXPECT_EQ(clipboard->text(), QStringLiteral("before"));
}

TEST(PdfView, DraggingOverTextSelectsItAndTheKeysCopyIt) {
  Fixture f;
  ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(2)));
  // At zoom 1 a point of the page is one pixel of the view, so page distances can be added
  // directly to the page's place in the view.
  f.controller.goTo(PdfViewPosition{1.0, QPointF(0, 0)});
  // "Page 1" is drawn at 18 points from (50, 60 below the top) in page coordinates.
  const QRectF page = f.view.pageRectInView(0);
  // The drag starts 2 points left of the first letter and ends well to the right of the last. Its
  // height, 54, is 6 points above the baseline at 60 and so runs through the letters.
  const QPoint from = (page.topLeft() + QPointF(48, 54)).toPoint();
  const QPoint to = (page.topLeft() + QPointF(200, 54)).toPoint();
  QTest::mousePress(f.view.viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(f.view.viewport(), to);
  // The move is repeated until a selection appears, so the test does not rely on the page's text
  // being at hand for the first one.
  ASSERT_TRUE(waitFor([&] {
    QTest::mouseMove(f.view.viewport(), to);
    return f.controller.hasSelection();
  }));
  QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, {}, to);
  QFuture<QString> text = f.controller.selectedText();
  ASSERT_TRUE(waitFor([&] { return text.isFinished(); }));
  EXPECT_EQ(text.result(), QStringLiteral("Page 1"));

  // Cleared so that the text awaited below has to come from the key press.
  QGuiApplication::clipboard()->setText(QString());
  QTest::keyClick(&f.view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(waitFor([&] { return QGuiApplication::clipboard()->text() == QStringLiteral("Page 1"); }));
  // A click without a drag clears the selection.
  QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, from);
  EXPECT_FALSE(f.controller.hasSelection());
}

TEST(PdfView, ZoomStepsFitPositionsAndGoToPage) {
  Fixture f;
  ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(3)));
  // Scroll bars change the size of the viewport, and the cover scale depends on that size, so both
  // are read only after the layout has settled.
  f.settleLayout();
  const QSizeF viewport = f.view.viewport()->size();
  const double cover = f.controller.coverScale();
  EXPECT_DOUBLE_EQ(cover, coverScale(viewport, QSizeF(628, 2456)));
  EXPECT_DOUBLE_EQ(f.controller.currentZoom(), cover) << "the document first covers the view";
  EXPECT_EQ(zoomPercent(true, f.controller.currentZoom(), cover), 100);

  f.controller.zoomUp();
  EXPECT_NEAR(f.controller.currentZoom(), 1.1 * cover, 1e-9);
  f.controller.zoomDown();
  // Each step is a tenth of the cover scale and not a factor: 1.1 goes to 1.0 and then 0.9, where
  // multiplying by 0.9 twice would end at 0.891.
  f.controller.zoomDown();
  EXPECT_NEAR(f.controller.currentZoom(), 0.9 * cover, 1e-9);

  const auto width = f.controller.fitWidthPosition(2);
  ASSERT_TRUE(width);
  EXPECT_NEAR(width->zoom, f.view.viewport()->width() / 628.0, 1e-9);
  // Page 2 begins at 14 + 800 + 14 = 828. The position keeps its margin in view and so starts 14
  // higher, at 814.
  EXPECT_EQ(width->topLeft, QPointF(0, 814));
  const auto whole = f.controller.fitPagePosition(2);
  ASSERT_TRUE(whole);
  // The page is fitted with its margins, 600 + 28 by 800 + 28, and the tighter direction sets the
  // zoom.
  EXPECT_NEAR(whole->zoom, std::min(viewport.width() / 628.0, viewport.height() / 828.0), 1e-9);
  f.controller.goTo(*whole);
  // The whole of page 2 is in view and centred.
  const QRectF shown = f.view.pageRectInView(1);
  // One pixel of slack on every side allows for rounding.
  EXPECT_TRUE(QRectF(f.view.viewport()->rect()).adjusted(-1, -1, 1, 1).contains(shown));
  EXPECT_NEAR(shown.center().y(), viewport.height() / 2, 1.0);
  EXPECT_NEAR(shown.center().x(), viewport.width() / 2, 1.0);
  EXPECT_EQ(f.controller.currentPageNumber(), 2);
  // Pages count from 1, so in a document of three both 0 and 4 give no position.
  EXPECT_FALSE(f.controller.fitWidthPosition(0));
  EXPECT_FALSE(f.controller.fitPagePosition(4));

  f.controller.goTo(*width);
  struct Case {
    int asked, shown;
  };
  // Numbers out of range go to the nearest page: 0 and -1 to the first, 8 to the last. Starting
  // from page 2, the page shown changes in every case, so last() is a new report each time and not
  // one left from the case before.
  for (const Case& c : QList<Case>{{0, 1}, {3, 3}, {2, 2}, {8, 3}, {-1, 1}}) {
    f.controller.goToPage(c.asked);
    EXPECT_EQ(f.controller.currentPageNumber(), c.shown) << c.asked;
    EXPECT_EQ(f.pageChanges.last(), std::optional<int>(c.shown));
  }
}

TEST(PdfView, LayoutCallbackPlacesThePagesAndChangesTheCover) {
  Fixture f;
  ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(3)));
  struct Case {
    const char* name;
    PageLayoutFunction layout;
    QRectF third;
    QSizeF document;
  };
  // Two pages side by side are 2 × 600 + 3 × 14 = 1242 wide, and the third starts the second row
  // at 828. In one row its left edge is 14 + 2 × 614 = 1242 and the total width 3 × 600 + 4 × 14 =
  // 1856. The empty function in the last case brings back the default column, with the third page
  // at 14 + 2 × 814 = 1642.
  const QList<Case> cases = {
      {"two pages", twoPageLayout, QRectF(14, 828, 600, 800), QSizeF(1242, 1642)},
      {"horizontal", horizontalLayout, QRectF(1242, 14, 600, 800), QSizeF(1856, 828)},
      {"continuous", {}, QRectF(14, 1642, 600, 800), QSizeF(628, 2456)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.params.layoutPages = c.layout;
    f.apply();
    f.settleLayout();
    EXPECT_EQ(f.controller.pageRect(2), c.third);
    EXPECT_EQ(f.controller.documentSize(), c.document);
    EXPECT_DOUBLE_EQ(f.controller.coverScale(), coverScale(f.view.viewport()->size(), c.document));
  }
}

TEST(PdfView, StaleRenderRequestsAreDroppedWhenTheViewMovesOn) {
  Fixture f;
  ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(120)));
  // Starts from rest, with nothing queued, so the requests counted later come from the moves
  // below.
  ASSERT_TRUE(waitFor([&] { return f.view.hasCurrentImage(0) && f.view.pendingRenderCount() == 0; }));
  QList<int> rendered;
  QObject::connect(&f.view, &PdfView::pageRendered, [&](int page) { rendered.append(page); });
  const int droppedBefore = f.view.droppedRenderCount();

  // Hold the worker while the user zooms and scrolls far away.
  QSemaphore release;
  // The job blocks the worker itself, so whatever is posted after it has to wait in line.
  engine::engineWorker().post([&release] { release.acquire(); });
  f.controller.zoomUp();
  QTest::qWait(20);  // requests for the new zoom are queued behind the held job
  ASSERT_GT(f.view.pendingRenderCount(), 0);
  for (int page = 10; page <= 110; page += 10) {
    f.controller.goToPage(page);
    // Runs the event loop at each stop, which lets the view ask for the pages there before it
    // moves on.
    QTest::qWait(5);
  }
  release.release();
  // Image indexes count from 0, so 109 is page 110, the last stop.
  ASSERT_TRUE(waitFor([&] { return f.view.hasCurrentImage(109) && f.view.pendingRenderCount() == 0; }));
  EXPECT_GT(f.view.droppedRenderCount(), droppedBefore);
  // These are indexes too. The bound leaves room for neighbours of index 109 but rules out the
  // earlier stops, the nearest of which is index 99.
  for (int page : rendered) EXPECT_GE(page, 105) << "only pages near the final place are drawn";
}

// Scrolling and zooming paint from what the view holds: nothing waits for the engine
// worker, nor for Qt's thread pool (which the raster engine uses for tall fills).
TEST(PdfView, PaintsScrollsAndZoomsWhileTheEngineAndTheThreadPoolAreHeld) {
  Fixture f;
  ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(60)));
  ASSERT_TRUE(waitFor([&] { return f.view.hasCurrentImage(0) && f.view.pendingRenderCount() == 0; }));
  // Kept for the last check, which returns to this same zoom and page.
  const QImage before = f.view.grab().toImage();

  QSemaphore releaseWorker;
  // Atomic because the worker writes it and this thread reads it.
  std::atomic<bool> workerTimedOut{false};
  engine::engineWorker().post([&] {
    // The timeout turns a deadlock into a failure: if this thread ever waited for the worker, the
    // job would give up after ten seconds and set the flag, and the test would go on.
    if (!releaseWorker.tryAcquire(1, 10000)) workerTimedOut = true;
  });
  int paints = 0;
  {
    // The hold lasts until the end of this block, so the pool is free again before the test waits
    // for real renders.
    test::HeldThreadPool pool;
    QScrollBar* bar = f.view.verticalScrollBar();
    for (int step = 0; step < 12; ++step) {
      // Twelve steps of a third of the view's height scroll through about four views.
      bar->setValue(bar->value() + f.view.viewport()->height() / 3);
      QCoreApplication::processEvents();
      // grab() paints the view before it returns, so a paint that needs the held worker or pool
      // would get stuck here.
      if (!f.view.grab().isNull()) ++paints;
    }
    f.controller.zoomUp();  // the pages in view are stretched until drawn again
    QCoreApplication::processEvents();
    if (!f.view.grab().isNull()) ++paints;
    f.controller.goToPage(1);
    QCoreApplication::processEvents();
    const QImage held = f.view.grab().toImage();
    ++paints;
    EXPECT_TRUE(pool.heldThroughout()) << "painting waited for the thread pool";
    EXPECT_GT(f.view.pendingRenderCount(), 0) << "renders wait behind the held worker";
    // The first page, drawn again from its previous image, stretched to the new zoom.
    const QPoint inPage = f.view.pageRectInView(0).center().toPoint();
    EXPECT_NE(held.pixelColor(inPage), rc().surfaceVariant);
  }
  releaseWorker.release();
  // Twelve scroll steps, one zoom and one return to the first page.
  EXPECT_EQ(paints, 14);
  EXPECT_FALSE(workerTimedOut) << "the UI thread waited for the worker";
  EXPECT_TRUE(waitFor([&] { return f.view.hasCurrentImage(0) && f.view.pendingRenderCount() == 0; }));
  f.controller.zoomDown();
  f.controller.goToPage(1);
  // The comparison needs a freshly drawn page, since an image stretched from the other zoom would
  // differ in its pixels.
  ASSERT_TRUE(waitFor([&] { return f.view.hasCurrentImage(0) && f.view.pendingRenderCount() == 0; }));
  EXPECT_EQ(f.view.grab().toImage(), before) << "back where it started, the view looks the same";
}

TEST(PdfView, RenderedPagesStayWithinTheCacheBudgetWhateverThePageCount) {
  Fixture f;
  ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(40)));
  // With a viewport 800 wide this is 800 × 1.2 × 800 × 4 × 4 / 3 = 4,096,000 bytes, and the budget
  // 12,288,000. The factor 1.2 makes the sum floating point, so the division by 3 loses nothing on
  // the way.
  const qint64 onePage = qint64(f.view.viewport()->width()) * 1.2 * f.view.viewport()->width() * 4 * 4 / 3;
  f.view.setCacheBudget(onePage * 3);
  qint64 peak = 0;
  // Stops at pages 1, 4, 7 and so on up to 40. Fourteen stops ask for far more than three pages'
  // worth, so older images have to be given up.
  for (int page = 1; page <= 40; page += 3) {
    f.controller.goToPage(page);
    ASSERT_TRUE(waitFor([&] { return f.view.hasCurrentImage(page - 1); })) << page;
    peak = std::max(peak, f.view.cacheBytes());
  }
  EXPECT_LE(peak, f.view.cacheBudget());
  EXPECT_LE(f.view.cachedPageCount(), 4);
}

TEST(PdfView, OverlaysFollowTheirPageAndAreKeptAcrossRedraws) {
  Fixture f;
  QList<std::pair<int, QSizeF>> calls;
  f.params.pageOverlays = [&](int page, const QRectF& rect, QWidget* host) {
    calls.append({page, rect.size()});
    // The callback runs again on redraws with the same host, so it looks for its field by name
    // before making one. Without the lookup, fields would pile up in the host. The host is the
    // parent and deletes the field when it goes.
    auto* field = host->findChild<QLineEdit*>(QStringLiteral("form-%1:0").arg(page));
    if (!field) {
      field = new QLineEdit(host);
      field->setObjectName(QStringLiteral("form-%1:0").arg(page));
    }
    // Pixels per point, the page being 600 points wide. On a page shown 300 wide the scale is 0.5
    // and the field is 100 × 10 at (50, 100).
    const double scale = rect.width() / 600;
    field->setGeometry(QRectF(100 * scale, 200 * scale, 200 * scale, 20 * scale).toRect());
  };
  f.apply();
  ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(30)));
  QWidget* host = f.view.overlayHost(0);
  ASSERT_NE(host, nullptr);
  // A widget has whole-pixel geometry, so the host takes the smallest whole rectangle around the
  // page.
  EXPECT_EQ(QRectF(host->geometry()), f.view.pageRectInView(0).toAlignedRect());
  auto* field = host->findChild<QLineEdit*>(QStringLiteral("form-0:0"));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isVisible());
  // The callback is given the page's exact size, not the rounded one of the host.
  EXPECT_EQ(calls.first().second, f.view.pageRectInView(0).size());

  f.apply();  // a redraw of the screen keeps the same field
  EXPECT_EQ(host->findChild<QLineEdit*>(QStringLiteral("form-0:0")), field);

  f.controller.setZoom(f.controller.currentZoom() * 2, QPointF(0, 0));
  EXPECT_EQ(f.view.overlayHost(0)->size(), f.view.pageRectInView(0).toAlignedRect().size());
  // The field spans 200 of 600 points, a third of the page. The tolerance covers rounding to whole
  // pixels.
  EXPECT_NEAR(field->width(), f.view.pageRectInView(0).width() / 3, 1.5);

  // From here on host and field must not be used: the jump does away with the host of page 0 and
  // its children.
  f.controller.goToPage(30);
  EXPECT_EQ(f.view.overlayHost(0), nullptr) << "hosts of far pages go";
  EXPECT_NE(f.view.overlayHost(29), nullptr);
}

TEST(PdfView, PaintCallbacksSeeEveryShownPage) {
  Fixture f;
  QSet<int> painted;
  f.params.pagePaintCallbacks = {[&](QPainter&, const QRectF& rect, int page) {
    // Callbacks get the page rectangle widened to whole pixels, not the fractional one from
    // pageRectInView().
    EXPECT_EQ(rect, QRectF(f.view.pageRectInView(page).toAlignedRect()));
    painted.insert(page);
  }};
  f.apply();
  ASSERT_TRUE(f.openBytes(test::makeNumberedPdf(10)));
  // At 0.2 a page with its gap takes 814 × 0.2, about 163 pixels, so the first three fit in the
  // view. The tenth would start near 1468, far below it.
  f.controller.goTo(PdfViewPosition{0.2, QPointF(0, 0)});
  // repaint() paints before it returns, whereas update() would leave the set empty until the event
  // loop ran.
  f.view.viewport()->repaint();
  EXPECT_TRUE(painted.contains(0) && painted.contains(1) && painted.contains(2));
  EXPECT_FALSE(painted.contains(9));
}

QByteArray searchFixture() {
  using test::FixturePage;
  // "needle" occurs once on page 2 and twice on page 4, in mixed case, and "page" on the first and
  // last pages. The tests rely on these places.
  return test::makePdf({
      FixturePage{{600, 800}, {QStringLiteral("first page")}},
      FixturePage{{600, 800}, {QStringLiteral("a Needle here")}},
      FixturePage{{600, 800}, {QStringLiteral("nothing")}},
      FixturePage{{600, 800}, {QStringLiteral("needle and NEEDLE")}},
      FixturePage{{600, 800}, {QStringLiteral("last page")}},
  });
}

TEST(PdfTextSearcher, FindsMatchesInPageOrderAndWrapsBothWays) {
  Fixture f;
  ASSERT_TRUE(f.openBytes(searchFixture()));
  PdfTextSearcher searcher(&f.controller);
  QSignalSpy changes(&searcher, &PdfTextSearcher::changed);
  searcher.startTextSearch(QStringLiteral("needle"));
  // The search counts as running as soon as it is started, so waiting for this to turn false
  // cannot succeed too early.
  EXPECT_TRUE(searcher.isSearching());
  ASSERT_TRUE(waitFor([&] { return !searcher.isSearching(); }));
  ASSERT_EQ(searcher.matches().size(), 3);
  EXPECT_EQ(searcher.matches()[0].pageIndex, 1);
  EXPECT_EQ(searcher.matches()[1].pageIndex, 3);
  EXPECT_EQ(searcher.matches()[2].pageIndex, 3);
  // Two matches on one line are listed from left to right.
  EXPECT_LT(searcher.matches()[1].bounds.left(), searcher.matches()[2].bounds.left());
  EXPECT_EQ(searcher.currentIndex(), 0);
  EXPECT_EQ(f.controller.currentPageNumber(), 2) << "the first match is shown";
  EXPECT_GT(changes.count(), 0);

  struct Step {
    bool next;
    int index;
    int page;
  };
  // Starting at match 0, going forward gives 1, 2 and round to 0. Going back wraps to 2 and then
  // gives 1.
  for (const Step& s : QList<Step>{{true, 1, 4}, {true, 2, 4}, {true, 0, 2}, {false, 2, 4}, {false, 1, 4}}) {
    s.next ? searcher.goToNextMatch() : searcher.goToPrevMatch();
    EXPECT_EQ(searcher.currentIndex(), s.index);
    const PdfTextMatch& match = searcher.matches()[s.index];
    const QRectF page = f.controller.pageRect(match.pageIndex);
    // Match bounds are relative to their page and the visible rectangle to the document, so the
    // page's corner is added before comparing.
    EXPECT_TRUE(f.controller.visibleRect().intersects(match.bounds.translated(page.topLeft()))) << s.index;
  }

  // A search text of spaces alone clears the earlier matches within the call, so no wait is needed
  // here.
  searcher.startTextSearch(QStringLiteral("   "));
  EXPECT_TRUE(searcher.matches().isEmpty());
  EXPECT_FALSE(searcher.currentIndex());
  EXPECT_FALSE(searcher.isSearching());
  searcher.goToNextMatch();  // nothing to go to
  EXPECT_FALSE(searcher.currentIndex());
}

TEST(PdfTextSearcher, ANewRequestReplacesAWaitingOneAndNoMatchesIsFinal) {
  Fixture f;
  ASSERT_TRUE(f.openBytes(searchFixture()));
  PdfTextSearcher searcher(&f.controller);
  searcher.startTextSearch(QStringLiteral("needle"));
  // However far the first search has got by now, none of its matches may be among the results
  // below.
  QTest::qWait(100);
  searcher.startTextSearch(QStringLiteral("PAGE"));
  ASSERT_TRUE(waitFor([&] { return !searcher.isSearching(); }));
  EXPECT_EQ(searcher.searchText(), QStringLiteral("PAGE"));
  // Case is ignored: "PAGE" is found in "first page" and "last page". A leftover from the first
  // search would be on index 1 or 3.
  ASSERT_EQ(searcher.matches().size(), 2);
  EXPECT_EQ(searcher.matches()[0].pageIndex, 0);
  EXPECT_EQ(searcher.matches()[1].pageIndex, 4);

  searcher.startTextSearch(QStringLiteral("zebra"));
  ASSERT_TRUE(waitFor([&] { return !searcher.isSearching(); }));
  EXPECT_TRUE(searcher.matches().isEmpty());
  EXPECT_FALSE(searcher.currentIndex());
}

TEST(PdfTextSearcher, PaintsMatchesYellowAndTheCurrentOneOrange) {
  Fixture f;
  ASSERT_TRUE(f.openBytes(searchFixture()));
  PdfTextSearcher searcher(&f.controller);
  searcher.startTextSearch(QStringLiteral("needle"));
  ASSERT_TRUE(waitFor([&] { return !searcher.isSearching() && searcher.matches().size() == 3; }));
  // One pixel for each point of the page, so match bounds can be used as pixel positions.
  QImage canvas(600, 800, QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    // Index 3 is the page with two matches, numbers 1 and 2 in the list, while match 0 on another
    // page is the current one.
    searcher.pagePaintCallback()(p, QRectF(0, 0, 600, 800), 3);
  }
  // No page text is drawn on the canvas, so the centre of a match shows the plain highlight over
  // white.
  const QPoint inSecond = searcher.matches()[1].bounds.center().toPoint();
  const QPoint inThird = searcher.matches()[2].bounds.center().toPoint();
  // Half-transparent yellow (FFEB3B) and orange (FF9800) over white.
  const QColor yellowOnWhite = canvas.pixelColor(inThird);
  // Half of 0x3B over white is (255 + 59) / 2 = 157, and the green of 0xEB comes to 245. Orange
  // has a green of 0x98, giving 203, which tells the two colours apart.
  EXPECT_NEAR(yellowOnWhite.blue(), (255 + 0x3B) / 2, 2);
  EXPECT_NEAR(yellowOnWhite.green(), (255 + 0xEB) / 2, 2);
  EXPECT_NEAR(canvas.pixelColor(inSecond).green(), (255 + 0xEB) / 2, 2) << "match 1 is not current yet";
  searcher.goToMatch(1);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    searcher.paintPageMatches(p, QRectF(0, 0, 600, 800), 3);
  }
  EXPECT_NEAR(canvas.pixelColor(inSecond).green(), (255 + 0x98) / 2, 2);
  EXPECT_NEAR(canvas.pixelColor(inSecond).blue(), 255 / 2, 2);
  // Pages without matches get nothing.
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    searcher.paintPageMatches(p, QRectF(0, 0, 600, 800), 2);
  }
  EXPECT_EQ(canvas.pixelColor(inSecond), QColor(Qt::white));
}

TEST(BookmarksDialog, ListsEntriesAndGoesToTheirPages) {
  QWidget window;
  window.resize(900, 700);
  window.show();
  QList<int> went;
  const QList<OutlineItem> items = {{QStringLiteral("Intro"), 1, 0}, {QStringLiteral("Part"), 3, 1},
                                    {QStringLiteral("Nowhere"), 0, 0}};
  // The pointer turns null if the dialog is deleted on closing, so the waits below accept a dialog
  // that is gone as well as one that is hidden.
  QPointer<QWidget> dialog = showBookmarksDialog(&window, items, [&](int page) { went.append(page); });
  QList<QAbstractButton*> rows;
  for (auto* b : dialog->findChildren<QAbstractButton*>()) {
    // The close button is a QAbstractButton too and has to be left out for the rows to match the
    // items by index.
    if (b->objectName() != QStringLiteral("bookmarksClose")) rows.append(b);
  }
  ASSERT_EQ(rows.size(), 3);
  QTest::mouseClick(rows[2], Qt::LeftButton);  // no destination: nothing
  EXPECT_TRUE(went.isEmpty());
  EXPECT_TRUE(dialog && dialog->isVisible());
  QTest::mouseClick(rows[1], Qt::LeftButton);
  EXPECT_EQ(went, QList<int>{3});
  EXPECT_TRUE(waitFor([&] { return !dialog || !dialog->isVisible(); }));

  QPointer<QWidget> empty = showBookmarksDialog(&window, {}, [&](int page) { went.append(page); });
  auto* text = empty->findChild<QWidget*>(QStringLiteral("bookmarksEmpty"));
  ASSERT_NE(text, nullptr);
  auto* area = empty->findChild<QWidget*>(QStringLiteral("bookmarksArea"));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->size(), QSize(420, 380));
  QTest::mouseClick(empty->findChild<QAbstractButton*>(QStringLiteral("bookmarksClose")), Qt::LeftButton);
  EXPECT_TRUE(waitFor([&] { return !empty || !empty->isVisible(); }));
}

// The dialog in each theme and language, written to ZARN_SHOT_DIR when it is set.
TEST(BookmarksDialog, Screenshots) {
  const QString shots = qEnvironmentVariable("ZARN_SHOT_DIR");
  if (shots.isEmpty()) GTEST_SKIP() << "ZARN_SHOT_DIR is not set";
  QDir().mkpath(shots);
  const QList<OutlineItem> items = {{QStringLiteral("Introduction"), 1, 0}, {QStringLiteral("Background"), 2, 1},
                                    {QStringLiteral("A bookmark with a rather long title that does not fit"), 12, 2},
                                    {QStringLiteral("No destination"), 0, 0}, {QStringLiteral("Appendix"), 140, 0}};
  for (const bool dark : {false, true}) {
    for (const char* language : {"en", "es"}) {
      setCurrentColors(dark ? ZarnColors::dark() : ZarnColors::light());
      setActiveLanguage(QString::fromLatin1(language));
      for (const bool empty : {false, true}) {
        QWidget window;
        window.resize(900, 700);
        window.show();
        // The dialog is built after the colours and language are set, so each picture starts with
        // a new one.
        QPointer<QWidget> dialog = showBookmarksDialog(&window, empty ? QList<OutlineItem>{} : items, [](int) {});
        QTest::qWait(30);
        window.grab().save(QDir(shots).filePath(QStringLiteral("bookmarks_%1_%2%3.png")
                                                    .arg(dark ? "dark" : "light", QLatin1String(language),
                                                         empty ? "_empty" : "")));
        // Deleted while its window still exists; if it has already gone, the pointer is null and
        // this does nothing.
        delete dialog;
      }
    }
  }
  // Colours and language are shared by the whole process, so they are put back for the tests that
  // follow.
  setCurrentColors(ZarnColors::light());
  setActiveLanguage(QStringLiteral("en"));
}

TEST(BookmarksDialog, ReadsTheOutlineOfAWrittenDocument) {
  using test::FixtureBookmark;
  const QByteArray pdf = test::makePdf(
      {test::FixturePage{}, test::FixturePage{}, test::FixturePage{}},
      {FixtureBookmark{QStringLiteral("One"), 1, {FixtureBookmark{QStringLiteral("One a"), 2, {}}}},
       FixtureBookmark{QStringLiteral("Loose"), 0, {}}});
  QFuture<PdfViewDocument> opened = PdfViewDocument::open(PdfViewSource::fromBytes(pdf, QStringLiteral("o.pdf")));
  ASSERT_TRUE(waitFor([&] { return opened.isFinished(); }));
  QFuture<QList<engine::OutlineEntry>> outline = opened.result().loadOutline();
  ASSERT_TRUE(waitFor([&] { return outline.isFinished(); }));
  // The tree is flattened with a child right after its parent and one level deeper. Pages still
  // count from 1, and 0 stands for a bookmark without a destination.
  EXPECT_EQ(flattenOutline(outline.result()),
            (QList<OutlineItem>{{QStringLiteral("One"), 1, 0}, {QStringLiteral("One a"), 2, 1}, {QStringLiteral("Loose"), 0, 0}}));
}

TEST(PdfPageView, DrawsOnePageKeepingItsShape) {
  QFuture<PdfViewDocument> opened =
      PdfViewDocument::open(PdfViewSource::fromBytes(test::makeNumberedPdf(2, 400, 800), QStringLiteral("t.pdf")));
  ASSERT_TRUE(waitFor([&] { return opened.isFinished(); }));
  PdfPageView view;
  view.setBackgroundColor(QColor(Qt::black));
  view.resize(200, 200);
  view.setDocument(opened.result(), 2);
  view.show();
  ASSERT_TRUE(waitFor([&] { return view.hasImage(); }));
  const QImage shot = view.grab().toImage();
  // A 400 × 800 page scaled into 200 × 200 is 100 × 200 and covers x from 50 to 150. So x = 100
  // lies on the page and x = 10 beside it.
  EXPECT_EQ(shot.pixelColor(100, 100), QColor(Qt::white)) << "the page, centred";
  EXPECT_EQ(shot.pixelColor(10, 100), QColor(Qt::black)) << "beside a page half as wide as high";

  PdfPageView broken;
  broken.setSource(PdfViewSource::fromBytes("junk", QStringLiteral("j.pdf")), 1);
  EXPECT_TRUE(waitFor([&] { return broken.hasFailed(); }));
}

// Pictures of a three-page document in each layout and theme; written to the folder
// named by ZARN_SHOT_DIR when it is set, so that they can be looked at.
TEST(PdfView, ScreenshotsInEachLayoutAndTheme) {
  const QByteArray pdf = test::makePdf({
      test::FixturePage{{600, 800}, {QStringLiteral("Page one"), QStringLiteral("A needle in the first page")}},
      test::FixturePage{{800, 600}, {QStringLiteral("Page two, landscape")}},
      test::FixturePage{{600, 800}, {QStringLiteral("Page three"), QStringLiteral("needle again")}},
  });
  const QString shots = qEnvironmentVariable("ZARN_SHOT_DIR");
  struct Layout {
    const char* name;
    PageLayoutFunction layout;
  };
  for (const bool dark : {false, true}) {
    // Set before the fixture is built, so that the view is created under the theme being pictured.
    setCurrentColors(dark ? ZarnColors::dark() : ZarnColors::light());
    for (const Layout& l : QList<Layout>{{"continuous", {}}, {"two_page", twoPageLayout}, {"horizontal", horizontalLayout}}) {
      Fixture f;
      f.params.layoutPages = l.layout;
      f.apply();
      ASSERT_TRUE(f.openBytes(pdf));
      const auto fit = f.controller.fitPagePosition(1);
      // Small enough for the third page to be in view, which the wait for image 2 and the pixel
      // check on that page need.
      f.controller.setZoom(f.controller.coverScale() * (std::string(l.name) == "two_page" ? 0.6 : 0.3));
      f.controller.goTo(PdfViewPosition{f.controller.currentZoom(), QPointF(0, 0)});
      PdfTextSearcher searcher(&f.controller);
      f.params.pagePaintCallbacks = {searcher.pagePaintCallback()};
      f.apply();
      searcher.startTextSearch(QStringLiteral("needle"));
      ASSERT_TRUE(waitFor([&] { return !searcher.isSearching(); }));
      // The search has moved the view to its first match, so it is taken back to the corner where
      // the pixel checks apply.
      f.controller.goTo(PdfViewPosition{f.controller.currentZoom(), QPointF(0, 0)});
      ASSERT_TRUE(waitFor([&] { return f.view.hasCurrentImage(0) && f.view.hasCurrentImage(2); })) << l.name;
      ASSERT_TRUE(fit);
      const QImage shot = f.view.grab().toImage();
      // This pixel lies in the margin around the pages, where the background shows.
      EXPECT_EQ(shot.pixelColor(2, 2), rc().surfaceVariant) << l.name;
      // Six pixels in from the corner is on the page but still clear of its text, which starts 50
      // points from the left.
      const QPoint inPage = f.view.pageRectInView(2).topLeft().toPoint() + QPoint(6, 6);
      EXPECT_EQ(shot.pixelColor(inPage), QColor(Qt::white)) << l.name;
      // The checks above run in any case; only saving the picture depends on the folder being
      // named.
      if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        shot.save(QDir(shots).filePath(QStringLiteral("pdf_view_%1_%2.png").arg(QLatin1String(l.name), dark ? "dark" : "light")));
      }
    }
  }
  setCurrentColors(ZarnColors::light());
}

}  // namespace
}  // namespace zarn
