// The organize screen: the slot rules, the grid's cards and their buttons and drops, the
// saved file as qpdf reads it, refused inputs, the last page kept, and the thumbnails held
// while a long document scrolls.
#include <gtest/gtest.h>

#include "core/files/formatting.h"
#include "core/widgets/primary_button.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/merge_screen.h"
#include "features/pdf_tools/organize_screen.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_views.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QApplication>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTest>

#include <future>
#include <memory>

namespace zarn {
namespace {

using platform::FakeFileDialogs;
using test::ToolHarness;
using Button = PageGrid::CardButton;

// Tests the organize screen, whose state is a list of slots, each a source page number with a
// count of quarter turns. Rules on that list and on the grid's measurements are checked first,
// without a screen. The screen tests then act through real mouse and drop events on the grid's
// viewport, compare the slots, and read the saved file back through qpdf's JSON and its text.
// Others cover refused files, narrow windows, how many thumbnails are held, and edits made during
// a save. Loading, saving and rendering are asynchronous, so results are awaited.
QList<int> pagesOf(const QList<Slot>& list) {
  QList<int> pages;
  for (const Slot& s : list) pages.append(s.page);
  return pages;
}

QList<int> turnsOf(const QList<Slot>& list) {
  QList<int> turns;
  for (const Slot& s : list) turns.append(s.quarterTurns);
  return turns;
}

// Each page's /Rotate (following the page tree for an inherited one) and its media box
// width and height, as qpdf's JSON describes the file.
struct JsonPage {
  int rotate = 0;
  double width = 0;
  double height = 0;
};
// Writes the bytes to a temporary file, lets qpdf describe it as JSON, and looks up each page's
// object there. A failure gives an empty list, which callers catch by checking the page count.
QList<JsonPage> qpdfPages(const QByteArray& pdf) {
  QTemporaryFile file;
  if (!file.open()) return {};
  file.write(pdf);
  // qpdf opens the file by name from another process, so bytes still in the buffer would be
  // missing from what it reads.
  file.flush();
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=pages"),
                                      QStringLiteral("--json-key=qpdf"), file.fileName()});
  if (!qpdf.waitForFinished(30000)) return {};
  const QJsonObject root = QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
  // In version 2 of this format the "qpdf" value is an array whose second element maps the object
  // names to the objects.
  const QJsonObject objects = root.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
  // Turns a reference such as "5 0 R" into the key "obj:5 0 R" and returns that object's
  // dictionary, or an empty one if it is not found.
  auto dict = [&](const QString& ref) {
    return objects.value(QStringLiteral("obj:") + ref).toObject().value(QStringLiteral("value")).toObject();
  };
  // Climbs from the page through its /Parent links until a node has the key. It ends at an empty
  // node, and after 32 levels at the latest, so a looping tree cannot hang the test. With no value
  // found, /Rotate reads as 0.
  auto inherited = [&](QJsonObject node, const QString& key) {
    for (int depth = 0; depth < 32 && !node.isEmpty(); ++depth) {
      if (node.contains(key)) return node.value(key);
      node = dict(node.value(QStringLiteral("/Parent")).toString());
    }
    return QJsonValue();
  };
  QList<JsonPage> pages;
  for (const QJsonValue& page : root.value(QStringLiteral("pages")).toArray()) {
    const QJsonObject node = dict(page.toObject().value(QStringLiteral("object")).toString());
    // The box lists two opposite corners, so the size is a difference: [0 0 612 792] gives 612 by
    // 792.
    const QJsonArray box = inherited(node, QStringLiteral("/MediaBox")).toArray();
    pages.append(JsonPage{inherited(node, QStringLiteral("/Rotate")).toInt(),
                          box.at(2).toDouble() - box.at(0).toDouble(), box.at(3).toDouble() - box.at(1).toDouble()});
  }
  return pages;
}

// A drop of the card at `from` onto the card at `to`, as the grid's viewport receives it.
void dropCard(PageGrid* grid, int from, int to) {
  // The events only point to this data, so it has to live until the drop has been delivered. The
  // payload is the index of the dragged card as decimal text.
  QMimeData data;
  data.setData(QString::fromLatin1(PageGrid::kSlotMime), QByteArray::number(from));
  const QPointF at = grid->cellRect(to).center();
  // Enter, move and drop are sent in the order a real drag produces them, so the grid can accept
  // the drag before the drop arrives.
  QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &enter);
  QDragMoveEvent over(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &over);
  QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &drop);
}

// Clicks the middle of the button's area in the viewport. The click passes through the grid's own
// hit testing, so a grid that ignores input ignores this too.
void clickCard(PageGrid* grid, int index, Button button) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->buttonRect(index, button).center());
}

TEST(OrganizeRules, SlotsMoveTurnAndBecomeEdits) {
  EXPECT_EQ(slotsForPages(3), (QList<Slot>{{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_TRUE(slotsForPages(0).isEmpty());

  // A card dropped on another takes its place; the cards between move up or down one.
  const struct {
    // The target is an index in the list after the card has been taken out. For {0, 2}, removing
    // page 1 leaves 2, 3, 4, and putting it back at index 2 gives 2, 3, 1, 4.
    int from, to;
    QList<int> pages;
  } moves[] = {{0, 2, {2, 3, 1, 4}}, {3, 1, {1, 4, 2, 3}}, {1, 1, {1, 2, 3, 4}}, {3, 0, {4, 1, 2, 3}}};
  for (const auto& m : moves) {
    QList<Slot> list = slotsForPages(4);
    moveListItem(list, m.from, m.to);
    EXPECT_EQ(pagesOf(list), m.pages) << m.from << " onto " << m.to;
  }

  const struct {
    // Steps add up modulo 4 and the result stays between 0 and 3: 3 + 3 + 3 = 9 leaves 1, and a
    // single step of -1 becomes 3.
    QList<int> steps;
    int turns;
  } turns[] = {{{3, 1}, 0}, {{1, 1, 1, 1}, 0}, {{3}, 3}, {{1, 1}, 2}, {{3, 3, 3}, 1}, {{5}, 1}, {{-1}, 3}};
  for (const auto& t : turns) {
    Slot slot{7, 0};
    for (int k : t.steps) slot = turnedSlot(slot, k);
    EXPECT_EQ(slot, (Slot{7, t.turns}));
  }
  EXPECT_EQ(pageEditsFor({{3, 1}, {1, 0}}), (QList<pdf::PageEdit>{{3, 1}, {1, 0}}));
}

TEST(OrganizeRules, GridCellsAndThumbnailSizes) {
  const struct {
    // The figures fit gaps of 14 and the fewest columns that keep a cell within 190. At width 600,
    // three columns would give (600 - 28) / 3, just over 190, so there are four of (600 - 42) / 4
    // = 139.5.
    double width;
    int columns;
    double cell;
  } cases[] = {{190, 1, 190}, {204, 2, 95}, {394, 2, 190}, {600, 4, 139.5}, {1000, 5, 188.8}};
  for (const auto& c : cases) {
    const GridMetrics m = gridMetrics(c.width);
    EXPECT_EQ(m.columns, c.columns) << c.width;
    EXPECT_NEAR(m.cellWidth, c.cell, 1e-9) << c.width;
    EXPECT_LE(m.cellWidth, GridMetrics::kMaxCellWidth + 1) << c.width;
    EXPECT_NEAR(m.cellHeight, m.cellWidth / 0.66, 1e-9);
  }
  // The picture fits the box upright or turned, and never passes 110 dots per inch.
  EXPECT_EQ(thumbnailPixelSize(QSizeF(612, 792), QSizeF(170, 200), 1), QSize(155, 200));
  // At pixel ratio 2 the box is 340 by 400 pixels. The height decides: 400 / 792 × 612 is about
  // 309.
  EXPECT_EQ(thumbnailPixelSize(QSizeF(612, 792), QSizeF(170, 200), 2), QSize(309, 400));
  // The resolution cap decides here: 100 points at 110 dots per inch is about 153 pixels, although
  // the box has room for more.
  EXPECT_EQ(thumbnailPixelSize(QSizeF(100, 100), QSizeF(170, 200), 2), QSize(153, 153));
  // A lying page is measured against the box turned on its side, so it gets 200 by 155. Turning
  // the card can then reuse the same picture.
  EXPECT_EQ(thumbnailPixelSize(QSizeF(792, 612), QSizeF(170, 200), 1), QSize(200, 155));
}

class OrganizeTest : public ::testing::Test {
protected:
  // One test narrows the window. Undoing that here also works when a failed assertion leaves the
  // test early.
  void TearDown() override { h.resize(1200, 860); }
  OrganizeScreen* open() { return dynamic_cast<OrganizeScreen*>(h.open(QStringLiteral("/organize"))); }
  // Loads a file through the fake dialog and waits until its name and the grid are showing. It is
  // meant for files that should open; for a refused one the wait runs out and it returns false.
  bool pick(OrganizeScreen* screen, const QString& name, const QByteArray& bytes) {
    h.dialogs.picked = {FakeFileDialogs::inMemory(name, bytes)};
    screen->pick();
    return test::waitFor([&] { return screen->fileName() == name && screen->grid()->isVisible(); });
  }
  // Pages A to D, letter size; B turned a quarter in the file itself.
  static QByteArray lettered() {
    QList<test::ToolPage> pages;
    for (const char* text : {"Page A", "Page B", "Page C", "Page D"})
      pages.append(test::ToolPage{{QString::fromLatin1(text)}});
    // A page that is already turned makes the saved angle depend on adding the two turns, not on
    // replacing the file's own.
    pages[1].rotate = 90;
    return test::toolPdf(pages);
  }
  ToolHarness h;
};

TEST_F(OrganizeTest, SavesThePagesInTheOrderAndTurnsShown) {
  OrganizeScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->grid()->isVisible());
  EXPECT_TRUE(screen->emptyCard()->isVisible());
  EXPECT_EQ(screen->header()->subtitle(), QStringLiteral("Reorder by dragging, rotate or delete pages and save a new PDF."));
  ASSERT_TRUE(pick(screen, QStringLiteral("minutes.final.pdf"), lettered()));
  EXPECT_EQ(screen->header()->subtitle(), QStringLiteral("Drag a page over another one to change the order."));
  EXPECT_EQ(screen->document().sourceName(), QStringLiteral("organize:minutes.final.pdf"));
  PageGrid* grid = screen->grid();

  // A onto C: B, C, A, D. Then B right, C left, D deleted.
  dropCard(grid, 0, 2);
  ASSERT_TRUE(test::waitFor([&] { return pagesOf(screen->pageSlots()) == QList<int>{2, 3, 1, 4}; }));
  // The indices refer to the order B, C, A, D. D is removed last, and from the end, so the earlier
  // indices stay valid.
  clickCard(grid, 0, Button::turnRight);
  clickCard(grid, 1, Button::turnLeft);
  clickCard(grid, 3, Button::remove);
  ASSERT_EQ(pagesOf(screen->pageSlots()), (QList<int>{2, 3, 1}));
  // A left turn is stored as three quarter turns to the right.
  ASSERT_EQ(turnsOf(screen->pageSlots()), (QList<int>{1, 3, 0}));
  EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("3 pages in the result"));
  // As shown: B half turned (upright), C a quarter (lying), A upright.
  const bool lying[] = {false, true, false};
  for (int i = 0; i < 3; ++i) {
    const QRectF shown = grid->pageRect(i);
    EXPECT_EQ(shown.width() > shown.height(), lying[i]) << i;
  }

  const QString out = h.saveTo(QStringLiteral("organized.pdf"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && !h.savedMessage().isEmpty(); }));
  // Only the last extension comes off, so the dot inside "minutes.final" survives.
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("minutes.final_organizado.pdf"));
  EXPECT_TRUE(h.savedMessage().startsWith(QStringLiteral("PDF saved (3 pages).")));
  const QByteArray saved = test::readFile(out);
  QString report;
  EXPECT_TRUE(test::qpdfClean(saved, &report)) << report.toStdString();
  const QList<JsonPage> pages = qpdfPages(saved);
  ASSERT_EQ(pages.size(), 3);
  // Page B had 90 in the file and gains 90, giving 180. Page C starts at 0 and turns left to 270.
  // Page A is unchanged.
  const int rotations[] = {180, 270, 0};
  const char* texts[] = {"Page B", "Page C", "Page A"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pages[i].rotate, rotations[i]) << i;
    EXPECT_EQ(test::textOf(saved, i + 1), QString::fromLatin1(texts[i])) << i;
    const bool turnedQuarter = rotations[i] % 180 == 90;
    EXPECT_EQ(turnedQuarter, lying[i]) << i;  // the saved shape is the one shown
  }
  // The cards stay for another save.
  EXPECT_EQ(screen->pageSlots().size(), 3);
}

TEST_F(OrganizeTest, RefusesUnreadableAndProtectedFilesAndKeepsWhatWasLoaded) {
  OrganizeScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  const struct {
    const char* name;
    QByteArray bytes;
    QString message;
  } cases[] = {
      {"locked.pdf", test::encryptedWithQpdf(test::numberedPdf(2), QStringLiteral("secret")),
       QStringLiteral("\"locked.pdf\" is password protected. Remove the password before using it.")},
      {"empty.pdf", QByteArray(), QStringLiteral("Could not read \"empty.pdf\": the file is damaged or unsupported.")},
      {"broken.pdf", test::numberedPdf(3).left(200),
       QStringLiteral("Could not read \"broken.pdf\": the file is damaged or unsupported.")},
  };
  // The round with nothing loaded has to come first, because the screen keeps good.pdf from then
  // on.
  for (bool loadedBefore : {false, true}) {
    if (loadedBefore) {
      ASSERT_TRUE(pick(screen, QStringLiteral("good.pdf"), test::numberedPdf(3)));
      // Removing a page makes the kept state an edited one, so a refusal that reloaded good.pdf
      // would show up as three pages.
      screen->remove(0);
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (loadedBefore ? " after good.pdf" : ""));
      h.clearOverlays();
      h.dialogs.picked = {FakeFileDialogs::inMemory(QString::fromLatin1(c.name), c.bytes)};
      screen->pick();
      ASSERT_TRUE(test::waitFor([&] { return !h.snackText().isEmpty(); }));
      EXPECT_EQ(h.snackText(), c.message);
      if (loadedBefore) {
        EXPECT_EQ(screen->fileName(), QStringLiteral("good.pdf"));
        EXPECT_EQ(pagesOf(screen->pageSlots()), (QList<int>{2, 3}));
      } else {
        EXPECT_FALSE(screen->fileName().has_value());
        EXPECT_FALSE(screen->grid()->isVisible());
        screen->save();  // nothing loaded: nothing to save
      }
    }
  }
  EXPECT_EQ(h.dialogs.saveCalls, 0);
}

TEST_F(OrganizeTest, TheLastPageCannotGoAndResetBringsEveryPageBack) {
  OrganizeScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(pick(screen, QStringLiteral("two.pdf"), test::numberedPdf(2)));
  screen->rotateAllButton()->click();
  clickCard(screen->grid(), 1, Button::turnRight);
  // The button turned both pages once, and the click turned the second once more.
  EXPECT_EQ(turnsOf(screen->pageSlots()), (QList<int>{1, 2}));
  clickCard(screen->grid(), 0, Button::remove);
  // The remaining card has moved up to index 0, so the same click removes it.
  clickCard(screen->grid(), 0, Button::remove);
  EXPECT_TRUE(screen->pageSlots().isEmpty());
  EXPECT_EQ(screen->grid()->options().emptyText, QStringLiteral("The PDF cannot be left without pages."));
  EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("0 pages in the result"));
  EXPECT_FALSE(screen->actionPanel()->canPress());

  screen->save();  // the button is off; the action itself refuses too
  EXPECT_EQ(h.snackText(), QStringLiteral("The PDF cannot be left without pages."));
  EXPECT_EQ(h.dialogs.saveCalls, 0);
  EXPECT_FALSE(screen->isBusy());

  screen->resetButton()->click();
  // The slots equal those of a fresh load, so reset undoes the turns as well as the removals.
  EXPECT_EQ(screen->pageSlots(), slotsForPages(2));
  EXPECT_TRUE(screen->actionPanel()->canPress());
  EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("2 pages in the result"));
}

TEST_F(OrganizeTest, NarrowShowsOnlyTheGridAndItsSaveButton) {
  OrganizeScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(pick(screen, QStringLiteral("three.pdf"), test::numberedPdf(3)));
  ASSERT_TRUE(screen->isWide());
  EXPECT_TRUE(screen->sideColumn()->isVisible());
  EXPECT_FALSE(screen->narrowSaveButton()->isVisible());
  EXPECT_EQ(screen->sideCard()->options().detail,
            QStringLiteral("3 pages · ") + formatBytes(screen->bytes()->size()));
  EXPECT_TRUE(screen->rotateAllButton()->isVisible());

  // At this width the side column and its buttons give way, which leaves the narrow save button as
  // the way to save.
  h.resize(700, 860);
  ASSERT_TRUE(test::waitFor([&] { return !screen->isWide(); }));
  EXPECT_FALSE(screen->sideColumn()->isVisible());
  EXPECT_FALSE(screen->rotateAllButton()->isVisible());
  EXPECT_TRUE(screen->grid()->isVisible());
  PrimaryButton* save = screen->narrowSaveButton();
  ASSERT_TRUE(save->isVisible());
  EXPECT_EQ(save->label(), QStringLiteral("Save organized PDF"));
  EXPECT_TRUE(save->hasAction());
  // Each removal moves the rest up, so index 0 empties the grid.
  for (int i = 0; i < 3; ++i) screen->remove(0);
  EXPECT_FALSE(save->hasAction());
}

TEST_F(OrganizeTest, HandedOverDocumentLoadsAndASecondOneReplacesIt) {
  read(toolInputProvider).set(NamedBytes{QStringLiteral("viewer.pdf"), test::numberedPdf(5)});
  OrganizeScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(test::waitFor([&] { return screen->pageSlots().size() == 5; }));
  EXPECT_EQ(screen->fileName(), QStringLiteral("viewer.pdf"));
  // The screen takes the document out of the provider, so another tool opened later does not
  // receive it again.
  EXPECT_FALSE(read(toolInputProvider).state().has_value());
  // A weak pointer lets the test see when the document is released without keeping it alive
  // itself.
  std::weak_ptr<PdfViewDocument::Data> first = screen->document().data();
  // The changed order must not carry over to the second document, whose slots are expected fresh.
  screen->move(4, 0);

  const QString dropped = h.writeInput(QStringLiteral("Second.PDF"), test::numberedPdf(2));
  const QString picture = h.writeInput(QStringLiteral("photo.png"), QByteArray("png"));
  screen->dropFiles({picture, dropped});
  ASSERT_TRUE(test::waitFor([&] { return screen->fileName() == QStringLiteral("Second.PDF"); }));
  EXPECT_EQ(screen->pageSlots(), slotsForPages(2));
  // The first document is closed once nothing draws from it any more.
  EXPECT_TRUE(test::waitFor([&] { return first.expired(); }));
}

TEST_F(OrganizeTest, OnlyCardsNearTheViewKeepTheirPictures) {
  OrganizeScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  const int pageCount = 400;
  ASSERT_TRUE(pick(screen, QStringLiteral("long.pdf"), test::numberedPdf(pageCount)));
  PageGrid* grid = screen->grid();
  // True once each card in view has its picture. The range includes both ends, hence the + 1, and
  // an empty range does not count as filled.
  auto allShown = [&] {
    const auto [first, last] = grid->indicesInView();
    return last >= first && grid->picturesShown() == last - first + 1;
  };
  ASSERT_TRUE(test::waitFor(allShown));
  const auto [first, last] = grid->indicesInView();
  const int inView = last - first + 1;
  EXPECT_LT(inView, pageCount);
  EXPECT_LE(grid->picturesHeld(), inView);

  // Down to the end a screen at a time, letting each view fill in.
  QScrollBar* bar = grid->verticalScrollBar();
  // The grid may hold three views' worth of pictures or its fixed minimum, whichever is larger.
  // With 20 cards in view the first bound would be 60.
  const int keep = std::max(PageGrid::kMinKeptPictures, 3 * inView);
  int most = 0;
  while (bar->value() < bar->maximum()) {
    // The scroll bar limits the value to its maximum, so the last step may be shorter and the loop
    // still ends there.
    bar->setValue(bar->value() + bar->pageStep());
    ASSERT_TRUE(test::waitFor(allShown));
    EXPECT_LE(grid->pendingRenders(), inView);
    most = std::max(most, grid->picturesHeld());
  }
  EXPECT_LE(most, keep);
  EXPECT_TRUE(grid->hasPicture(pageCount));
  // The first page is far out of view by now, so its picture must have been let go while the last
  // page has one.
  EXPECT_FALSE(grid->hasPicture(1));

  // Turning a card draws the picture it has: nothing new is rendered.
  const int held = grid->picturesHeld();
  const auto [a, b] = grid->indicesInView();
  clickCard(grid, a, Button::turnRight);
  // This is checked straight after the click with no wait between, so a render queued by the turn
  // would still be counted.
  EXPECT_EQ(grid->pendingRenders(), 0);
  EXPECT_EQ(grid->picturesHeld(), held);
  EXPECT_EQ(screen->pageSlots()[a].quarterTurns, 1);
  (void)b;
}

TEST_F(OrganizeTest, WhileSavingTheCardsHoldStillAndADroppedFileWaitsItsTurn) {
  OrganizeScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(pick(screen, QStringLiteral("first.pdf"), test::numberedPdf(3)));
  screen->move(2, 0);  // 3, 1, 2

  // The engine worker is held so that the save stays busy until released.
  auto gate = std::make_shared<std::promise<void>>();
  // The task posted to the worker is copied around, so it needs a future that can be copied. This
  // local name hides the fixture's open() from here on.
  std::shared_future<void> open = gate->get_future().share();
  // The save needs this worker, so it cannot finish before the gate opens. If an assertion ends
  // the test early, destroying the promise also makes the future ready and frees the worker.
  engine::engineWorker().post([open] { open.wait(); });
  const QString out = h.saveTo(QStringLiteral("saved.pdf"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(screen->isBusy());
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Converting..."));
  EXPECT_FALSE(screen->rotateAllButton()->isEnabled());
  EXPECT_FALSE(screen->resetButton()->isEnabled());
  clickCard(screen->grid(), 0, Button::remove);
  clickCard(screen->grid(), 1, Button::turnRight);
  dropCard(screen->grid(), 0, 1);
  // Gives a change that was merely queued the time to appear before the slots are compared.
  test::waitFor([] { return false; }, 50);
  EXPECT_EQ(screen->pageSlots(), (QList<Slot>{{3, 0}, {1, 0}, {2, 0}}));
  // A file dropped now is taken after the run, which keeps the document it started with.
  screen->dropFiles({h.writeInput(QStringLiteral("second.pdf"), test::numberedPdf(5))});
  gate->set_value();
  // The drop is taken up only after the run, so both conditions together mark the end of the save
  // and of the load that follows.
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && screen->fileName() == QStringLiteral("second.pdf"); }));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("first_organizado.pdf"));
  const QByteArray saved = test::readFile(out);
  // Three pages with "Page 3" first prove that the save used first.pdf in its moved order, not the
  // five-page file that was waiting.
  ASSERT_EQ(test::pageCountOf(saved), 3);
  EXPECT_EQ(test::textOf(saved, 1), QStringLiteral("Page 3"));
  EXPECT_EQ(screen->pageSlots(), slotsForPages(5));
}

}  // namespace
}  // namespace zarn
