// The compare screen driven through its slots and button, on documents made here.
#include <gtest/gtest.h>

#include "core/widgets/primary_button.h"
#include "features/pdf_tools/compare_screen.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_views.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>

namespace zarn {
namespace {

using platform::FakeFileDialogs;
using test::ToolHarness;

// A letter page with one amount in 10-point text, as in an invoice.
QByteArray amountPdf(const char* amount) {
  test::ToolPage page;
  page.lines = {QStringLiteral("Invoice")};
  // These are raw PDF text operators, and the amount goes unescaped into a string literal. It must
  // hold no backslash or unbalanced parenthesis. Two documents from this helper differ in the
  // amount alone, so any difference found comes from there.
  page.extraContent = QByteArray("BT /F1 10 Tf 72 600 Td (Total due: ") + amount + ") Tj ET\n";
  return test::toolPdf({page});
}

// Picks a file for the slot through the fake dialog.
void pickInto(ToolHarness& h, CompareScreen* screen, int slot, const QString& name, const QByteArray& bytes) {
  // The fake dialog answers with whatever is set here, so this must come before the click.
  h.dialogs.picked = {FakeFileDialogs::inMemory(name, bytes)};
  QTest::mouseClick(screen->slotView(slot), Qt::LeftButton);
  test::waitFor([&] {
    // The wait looks for the name and not just for a file, because the slot may still hold an
    // earlier pick. Picking a file with the name already in the slot would end the wait at once.
    const auto& chosen = slot == 0 ? screen->original() : screen->newVersion();
    return chosen && chosen->name == name;
  });
}

// Presses Compare and waits for the run to end.
void compare(CompareScreen* screen) {
  QTest::mouseClick(screen->compareButton(), Qt::LeftButton);
  // This gives the run time to start; otherwise the next wait could succeed before anything began.
  // The result is ignored because a short run may be over before it is seen as busy.
  test::waitFor([&] { return screen->isBusy(); }, 2000);
  // A failed ASSERT returns from this helper only, so the calling test goes on to its own checks.
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }, 60000));
}

// Title and share are joined into one string per card, so a single comparison checks the texts,
// their number and their order.
QStringList cardTexts(const CompareScreen* screen) {
  QStringList texts;
  for (const DiffCard* card : screen->cards()) texts << card->titleText() + QStringLiteral(" | ") + card->shareText();
  return texts;
}

TEST(CompareRules, ShownShareKeepsOneDecimalWithinTheBounds) {
  // The ratio is shown as a percentage. 0.0000392 is 0.00392 %, which would round to 0.0 but is
  // held at the lower bound of 0.1, while 0.4567 becomes 45.7 and 0.99999 rounds up to 100.0.
  const struct {
    double ratio;
    const char* shown;
  } cases[] = {
      {0.0, "0.1"},      {0.0000392, "0.1"}, {0.00051, "0.1"}, {0.00149, "0.1"},
      {0.0123, "1.2"},   {0.4567, "45.7"},   {0.99999, "100.0"}, {1.0, "100.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(changedShareText(c.ratio), QString::fromLatin1(c.shown)) << c.ratio;
}

TEST(CompareScreen, HandedOverDocumentIsTheOriginalAndBothAreNeeded) {
  ToolHarness h;
  // The document must be handed over before the screen opens, since the screen picks it up from
  // the provider and leaves that empty.
  read(toolInputProvider).set(NamedBytes{QStringLiteral("contract.pdf"), test::numberedPdf(2)});
  auto* screen = h.openTool<CompareScreen>(QStringLiteral("/compare"));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(test::waitFor([&] { return screen->original().has_value(); }));
  EXPECT_EQ(screen->original()->name, "contract.pdf");
  EXPECT_FALSE(read(toolInputProvider).state().has_value());  // taken once
  EXPECT_FALSE(screen->newVersion().has_value());
  EXPECT_EQ(screen->slotView(0)->nameText(), "contract.pdf");
  EXPECT_FALSE(screen->slotView(0)->sizeText().isEmpty());
  EXPECT_EQ(screen->slotView(1)->nameText(), "Tap to choose");
  EXPECT_FALSE(screen->compareButton()->isEnabled());

  // A cancelled dialog leaves the slot empty; a picked file fills it.
  h.dialogs.picked = {};
  QTest::mouseClick(screen->slotView(1), Qt::LeftButton);
  // The condition is never true, so this just lets events run for 50 ms. A file delivered late
  // would then be seen by the check below.
  test::waitFor([] { return false; }, 50);
  EXPECT_FALSE(screen->newVersion().has_value());
  EXPECT_EQ(h.dialogs.lastExtensions, QStringList{"pdf"});
  pickInto(h, screen, 1, QStringLiteral("contract v2.pdf"), test::numberedPdf(2));
  EXPECT_TRUE(screen->slotView(1)->hasFile());
  EXPECT_TRUE(screen->compareButton()->isEnabled());
  EXPECT_EQ(screen->compareButton()->label(), "Compare");
}

TEST(CompareScreen, ListsChangedPagesWithTheSummary) {
  ToolHarness h;
  auto* screen = h.openTool<CompareScreen>(QStringLiteral("/compare"));
  ASSERT_NE(screen, nullptr);
  pickInto(h, screen, 0, QStringLiteral("three.pdf"), test::numberedPdf(3));
  pickInto(h, screen, 1, QStringLiteral("five.pdf"), test::numberedPdf(5));
  compare(screen);
  ASSERT_TRUE(screen->results().has_value());
  // There is one result per page of the longer file: pages 1 to 3 match, and pages 4 and 5 have no
  // counterpart. Only those two become cards.
  EXPECT_EQ(screen->results()->size(), 5);
  EXPECT_EQ(screen->pagesDone(), 5);
  EXPECT_EQ(screen->summaryText(), "2 of 5 pages have changes.");
  EXPECT_EQ(cardTexts(screen), (QStringList{"Page 4 | Only exists in one file", "Page 5 | Only exists in one file"}));
  // A page that exists in one file has nothing to be compared with, so its card carries no
  // picture.
  for (const DiffCard* card : screen->cards()) EXPECT_EQ(card->picture(), nullptr);
  EXPECT_EQ(screen->compareButton()->label(), "Compare");

  // Choosing another file keeps the results on screen until the next run.
  pickInto(h, screen, 1, QStringLiteral("three again.pdf"), test::numberedPdf(3));
  EXPECT_EQ(screen->cards().size(), 2);
  compare(screen);
  EXPECT_EQ(screen->summaryText(), "No differences were found.");
  EXPECT_TRUE(screen->cards().isEmpty());
  // Comparing only reads, so neither a save dialog nor a folder dialog may have been opened.
  EXPECT_EQ(h.dialogs.saveCalls + h.dialogs.folderCalls, 0);
}

TEST(CompareScreen, OneChangedFigureIsFoundAndMarked) {
  // "1,000.00" become "7,000.00" in 10-point text: about 20 pixels of a letter page.
  ToolHarness h;
  auto* screen = h.openTool<CompareScreen>(QStringLiteral("/compare"));
  ASSERT_NE(screen, nullptr);
  pickInto(h, screen, 0, QStringLiteral("invoice.pdf"), amountPdf("1,000.00"));
  pickInto(h, screen, 1, QStringLiteral("invoice fixed.pdf"), amountPdf("7,000.00"));
  compare(screen);
  EXPECT_EQ(screen->summaryText(), "1 of 1 pages have changes.");
  ASSERT_EQ(screen->cards().size(), 1);
  // About 20 of 612 x 792 = 484,704 pixels is roughly 0.004 %. The card shows the lower bound of
  // 0.1 % so that a found change does not read as none.
  EXPECT_EQ(cardTexts(screen), QStringList{"Page 1 | 0.1% changed"});
  DifferencePicture* picture = screen->cards()[0]->picture();
  ASSERT_NE(picture, nullptr);
  // The picture has one pixel per point of the letter page.
  EXPECT_EQ(picture->pictureSize(), QSize(612, 792));
  // The picture keeps the page's aspect at the card's width.
  ASSERT_TRUE(test::waitFor([&] { return picture->width() > 0; }));
  EXPECT_NEAR(double(picture->height()) / picture->width(), 792.0 / 612.0, 0.01);
}

TEST(CompareScreen, BadInputNamesTheFileAndShowsNoResults) {
  const QByteArray good = test::numberedPdf(1);
  QImage png(8, 8, QImage::Format_RGB32);
  png.fill(Qt::white);
  QByteArray pngBytes;
  QBuffer buffer(&pngBytes);
  buffer.open(QIODevice::WriteOnly);
  png.save(&buffer, "PNG");
  struct Case {
    const char* name;
    QByteArray bytes;
    // Tells which slot gets the bad file; the other one gets a good file, so the message must name
    // the right one of the two.
    bool inOriginal;
    const char* message;
  };
  // A list and not an array, because the locked case is appended only when qpdf is there to make
  // it.
  QList<Case> cases = {
      {"empty.pdf", QByteArray(), false, "Could not read \"empty.pdf\": the file is damaged or unsupported."},
      {"cut.pdf", good.left(good.size() / 3), true, "Could not read \"cut.pdf\": the file is damaged or unsupported."},
      {"photo.pdf", pngBytes, false, "Could not read \"photo.pdf\": the file is damaged or unsupported."},
      {"notes.pdf", QByteArray("just some notes\n"), true,
       "Could not read \"notes.pdf\": the file is damaged or unsupported."},
  };
  if (test::hasTool(QStringLiteral("qpdf")))
    cases.append({"locked.pdf", test::encryptedWithQpdf(good, QStringLiteral("secret")), false,
                  "\"locked.pdf\" is password protected. Remove the password before using it."});
  ToolHarness h;
  auto* screen = h.openTool<CompareScreen>(QStringLiteral("/compare"));
  ASSERT_NE(screen, nullptr);
  // The file names are taken before the first run and compared at the end, to show that failed
  // runs leave no files in this folder.
  const QStringList inputsBefore = QDir(h.dir.path()).entryList(QDir::Files);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a message left from the previous case could be read as the result of this one.
    h.clearOverlays();
    pickInto(h, screen, c.inOriginal ? 0 : 1, QString::fromLatin1(c.name), c.bytes);
    // Both slots are refilled in each round, which also replaces the bad file of the round before.
    pickInto(h, screen, c.inOriginal ? 1 : 0, QStringLiteral("fine.pdf"), good);
    compare(screen);
    EXPECT_EQ(h.snackText(), QString::fromUtf8(c.message));
    EXPECT_FALSE(screen->results().has_value());
    EXPECT_TRUE(screen->cards().isEmpty());
    EXPECT_TRUE(screen->summaryText().isEmpty());
    EXPECT_TRUE(screen->compareButton()->isEnabled());
  }
  EXPECT_EQ(h.dialogs.saveCalls + h.dialogs.folderCalls, 0);
  EXPECT_EQ(QDir(h.dir.path()).entryList(QDir::Files), inputsBefore);
}

TEST(CompareScreen, SlotsAndButtonWaitWhileComparing) {
  ToolHarness h;
  auto* screen = h.openTool<CompareScreen>(QStringLiteral("/compare"));
  ASSERT_NE(screen, nullptr);
  // Forty pages make the run long enough to be looked at while it is busy.
  pickInto(h, screen, 0, QStringLiteral("a.pdf"), test::numberedPdf(40));
  pickInto(h, screen, 1, QStringLiteral("b.pdf"), test::numberedPdf(40));
  QTest::mouseClick(screen->compareButton(), Qt::LeftButton);
  // The busy state must be set within the click itself, as no events are processed between the
  // two.
  ASSERT_TRUE(screen->isBusy());
  EXPECT_FALSE(screen->slotView(0)->isEnabled());
  EXPECT_FALSE(screen->compareButton()->isEnabled());
  // The second condition ends the wait if the run finishes before any progress is noticed.
  ASSERT_TRUE(test::waitFor([&] { return screen->pagesDone() > 0 || !screen->isBusy(); }));
  // The label exists only during the run, so it is checked only if the run is still going. Label
  // and count are read with no event processing in between and must agree.
  if (screen->isBusy())
    EXPECT_EQ(screen->compareButton()->label(),
              QStringLiteral("Processing %1 of 40…").arg(screen->pagesDone()));
  const int picks = h.dialogs.pickCalls;
  // The slot is called directly because a disabled view would swallow a mouse click. The screen
  // itself must refuse to open the dialog while busy.
  screen->pick(0);
  EXPECT_EQ(h.dialogs.pickCalls, picks);
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }, 60000));
  EXPECT_EQ(screen->summaryText(), "No differences were found.");
  EXPECT_TRUE(screen->slotView(0)->isEnabled());
}

TEST(DifferencePicture, OnlyTheLastPaintedKeepTheirPixels) {
  QImage page(612, 792, QImage::Format_RGB888);
  page.fill(Qt::white);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  page.save(&buffer, "JPEG", 80);
  // The host is the parent of the pictures and deletes them at the end of the test.
  QWidget host;
  QList<DifferencePicture*> pictures;
  // Thirty is well above the limit of 12 checked below, so some pictures have to give up their
  // pixels.
  for (int i = 0; i < 30; ++i) {
    auto* picture = new DifferencePicture(jpeg, page.size(), &host);
    // There is no layout here, so each picture gets its size by hand; it needs an area to be
    // painted.
    picture->resize(400, picture->heightForWidth(400));
    pictures.append(picture);
  }
  // Grabbing paints a widget without showing it. The pictures are painted from first to last,
  // which makes the first one the oldest.
  for (DifferencePicture* picture : pictures) picture->grab();
  int holding = 0;
  // Each true counts as 1, so the sum is the number of pictures that still hold pixels.
  for (DifferencePicture* picture : pictures) holding += picture->holdsPixels();
  EXPECT_GT(holding, 0);
  EXPECT_LE(holding, 12);
  EXPECT_TRUE(pictures.last()->holdsPixels());
  EXPECT_FALSE(pictures.first()->holdsPixels());
}

}  // namespace
}  // namespace zarn
