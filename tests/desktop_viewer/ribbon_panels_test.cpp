// The ribbon's tabs and command table, the side panels (thumbnails, bookmarks, tools) and
// the file menu, driven as a user would.
#include "desktop_test_util.h"

#include "core/platform/printing_fake.h"
#include "core/files/formatting.h"
#include "core/widgets/text_view.h"
#include "features/viewer/desktop/desk_bars.h"
#include "features/viewer/desktop/desk_panels.h"
#include "features/viewer/desktop/desk_ribbon.h"
#include "features/viewer/file_menu/file_menu_overlay.h"
#include "support/held_thread_pool.h"

#include <QScrollBar>
#include <QTest>

namespace zarn {
namespace {

// Builds the desktop viewer on in-memory PDFs and drives it with real mouse and key events, then
// checks both the viewer's state and the widgets drawn from it. A typical step clicks a control,
// calls redrawNow() so the widgets catch up with the state, and then reads the two. Some tests
// write the state directly to reach a starting point without clicking their way there. Work that
// finishes later, such as loading, thumbnails, bookmarks and page moves, is awaited with
// waitReady() or spinUntil(). Controls are found by their English text, so the active language
// must be English.
class Ribbon : public testing::Test {
protected:
  // Google Test makes a new object of this class for each test. The screen is a local of the test
  // body, so it goes before this member does.
  test::DesktopFixture fixture;
};

// Takes the first pill whose text equals the label exactly and gives null when there is none. The
// tests pass the result straight to mouseClick, so the label must be one of the ribbon's tabs.
DeskTabPill* pill(ViewerScreen& screen, const QString& label) {
  for (DeskTabPill* p : screen.deskRibbon()->tabPills())
    if (p->text() == label) return p;
  return nullptr;
}

TEST_F(Ribbon, TabsExpandCollapseAndSelect) {
  auto screen = fixture.show(test::bookmarkedArgs());
  ASSERT_TRUE(test::waitReady(*screen));
  // A reference to the live state, so the checks below see each change without fetching it again.
  const ViewerState& s = screen->state();
  screen->redrawNow();
  EXPECT_FALSE(s.ribbonExpanded);
  EXPECT_EQ(screen->deskRibbon()->tabPills().size(), 10);
  QTest::mouseClick(pill(*screen, "View"), Qt::LeftButton);  // another tab of a collapsed ribbon
  screen->redrawNow();
  EXPECT_TRUE(s.ribbonExpanded);
  EXPECT_EQ(s.ribbonTab, 1);
  QTest::mouseClick(pill(*screen, "View"), Qt::LeftButton);  // the selected tab collapses it
  screen->redrawNow();
  EXPECT_FALSE(s.ribbonExpanded);
  QTest::mouseClick(pill(*screen, "View"), Qt::LeftButton);  // and expands it again
  screen->redrawNow();
  EXPECT_TRUE(s.ribbonExpanded);
  QTest::mouseClick(screen->deskRibbon()->expandButton(), Qt::LeftButton);
  screen->redrawNow();
  EXPECT_FALSE(s.ribbonExpanded);
  EXPECT_EQ(screen->deskRibbon()->expandButton()->accessibleName(), QStringLiteral("Show the menu"));

  // The table: every tab with its commands, in the active language.
  const QList<DeskTab> tabs = deskTabs(*screen);
  QStringList labels;
  for (const DeskTab& tab : tabs) labels.append(tab.label);
  EXPECT_EQ(labels, (QStringList{"Home", "View", "Comment", "Edit", "Organize", "Convert", "Protect", "Sign", "OCR", "More"}));
  // Counts over all groups of all tabs, so adding or removing a command anywhere changes the
  // total.
  int commands = 0;
  for (const DeskTab& tab : tabs)
    for (const DeskGroup& group : tab.groups) commands += int(group.commands.size());
  EXPECT_EQ(commands, 77);
  // The labels are taken when deskTabs() is called, so the table is built again here instead of
  // reusing `tabs`. Index 7 counts from zero: "Sign" in the list above, now "Firma".
  setActiveLanguage(QStringLiteral("es"));
  EXPECT_EQ(deskTabs(*screen)[7].label, QStringLiteral("Firma"));
  EXPECT_EQ(deskTabs(*screen)[1].groups[0].commands[3].label, QStringLiteral("Ajustar ancho"));
  // Other tests look controls up by English text, so the language must be put back. The checks
  // before this are EXPECTs, which carry on after a failure, so this line is still reached.
  setActiveLanguage(QStringLiteral("en"));
}

TEST_F(Ribbon, PageCommandsFollowThePageAndPanelCommandsRememberTheirPane) {
  auto screen = fixture.show(ViewerArgs{QStringLiteral("one.pdf"), std::nullopt, test::numberedPdf(1)});
  ASSERT_TRUE(test::waitReady(*screen));
  ViewerState& s = screen->state();
  s.ribbonExpanded = true;
  s.ribbonTab = 1;
  screen->redrawNow();
  DeskRibbon* ribbon = screen->deskRibbon();
  for (const char* label : {"First", "Previous page", "Next page", "Last"}) {
    // ASSERT, because the next line dereferences the tile.
    ASSERT_NE(ribbon->tile(label), nullptr) << label;
    EXPECT_FALSE(ribbon->tile(label)->isEnabled()) << label;  // one page: nowhere to go
  }
  EXPECT_TRUE(ribbon->tile("Continuous")->isActive());
  QTest::mouseClick(ribbon->tile("Two pages"), Qt::LeftButton);
  screen->redrawNow();
  // Layout mode 1 is two pages side by side. The two layout tiles exclude each other, so both are
  // checked after the click.
  EXPECT_EQ(s.layoutMode, 1);
  EXPECT_TRUE(ribbon->tile("Two pages")->isActive());
  EXPECT_FALSE(ribbon->tile("Continuous")->isActive());

  // Bookmarks, then Pages hides the panel, then Pages shows it on the bookmarks again.
  QTest::mouseClick(ribbon->tile("Bookmarks"), Qt::LeftButton);
  screen->redrawNow();
  EXPECT_TRUE(s.leftPanelOpen);
  EXPECT_EQ(s.leftPaneTab, 1);
  // "Pages" is lit because the left panel is open, even though the pane in it is the bookmarks
  // (tab 1).
  EXPECT_TRUE(ribbon->tile("Pages")->isActive());
  QTest::mouseClick(ribbon->tile("Pages"), Qt::LeftButton);
  screen->redrawNow();
  EXPECT_FALSE(s.leftPanelOpen);
  QTest::mouseClick(ribbon->tile("Pages"), Qt::LeftButton);
  screen->redrawNow();
  EXPECT_TRUE(s.leftPanelOpen);
  // Hiding the panel clears only leftPanelOpen. The pane number survives, which is how the second
  // click comes back to the bookmarks.
  EXPECT_EQ(s.leftPaneTab, 1);

  // "Tools panel" sets the docked flag at every width; below 1,180 no panel shows for it.
  screen->resize(1000, 800);
  test::settle(20);
  QTest::mouseClick(ribbon->tile("Tools panel"), Qt::LeftButton);
  screen->redrawNow();
  EXPECT_TRUE(s.rightPanelOpen);
  EXPECT_TRUE(ribbon->tile("Tools panel")->isActive());
  EXPECT_EQ(screen->deskRightPanel(), nullptr);
  screen->resize(1300, 800);
  test::settle(20);
  screen->redrawNow();
  // Nothing was clicked since the narrow width: the flag set at 1000 was kept, and widening to
  // 1300 alone brings the panel up.
  EXPECT_NE(screen->deskRightPanel(), nullptr);
}

TEST_F(Ribbon, FileAndDocumentPropertiesOpenTheirPanesAndMoreOpensTheMoreTab) {
  auto screen = fixture.show(test::bookmarkedArgs());
  ASSERT_TRUE(test::waitReady(*screen));
  ViewerState& s = screen->state();
  QTest::mouseClick(screen->deskRibbon()->fileButton(), Qt::LeftButton);
  ASSERT_NE(screen->fileMenu(), nullptr);
  EXPECT_EQ(screen->fileMenu()->pane(), FileMenuOverlay::Pane::open);
  QTest::mouseClick(screen->fileMenu()->entry("Back"), Qt::LeftButton);
  // The overlay is gone as soon as the click returns, with no redraw in between.
  EXPECT_EQ(screen->fileMenu(), nullptr);
  EXPECT_FALSE(s.fileMenuOpen);

  s.ribbonExpanded = true;
  // Tab 9 is "More", the last of the ten.
  s.ribbonTab = 9;
  screen->redrawNow();
  QTest::mouseClick(screen->deskRibbon()->tile("Document properties"), Qt::LeftButton);
  ASSERT_NE(screen->fileMenu(), nullptr);
  EXPECT_EQ(screen->fileMenu()->pane(), FileMenuOverlay::Pane::properties);
  QTest::mouseClick(screen->fileMenu()->entry("Back"), Qt::LeftButton);

  // The "More" card of the tools panel: the ribbon opens on "More", also from collapsed.
  s.ribbonExpanded = false;
  // Starts on "Comment" and collapsed, so both values checked after the click must come from the
  // card.
  s.ribbonTab = 2;
  s.rightPanelOpen = true;
  screen->redrawNow();
  ASSERT_NE(screen->deskRightPanel(), nullptr);
  // The "More" card is found by position, so it has to stay the last one.
  QTest::mouseClick(screen->deskRightPanel()->cards().last(), Qt::LeftButton);
  screen->redrawNow();
  EXPECT_TRUE(s.ribbonExpanded);
  EXPECT_EQ(s.ribbonTab, 9);
  // The tile exists only if the tab's commands were really built, not just its number set.
  EXPECT_NE(screen->deskRibbon()->tile("Word count"), nullptr);
}

TEST_F(Ribbon, ToolsPanelShowsTheDocumentsFacts) {
  auto screen = fixture.show(test::bookmarkedArgs());
  // Opened before waitReady(), so that the panel is first seen with no document loaded.
  screen->state().rightPanelOpen = true;
  screen->redrawNow();
  // The same pointer is used after loading: the panel is updated in place, not replaced.
  DeskRightPanel* panel = screen->deskRightPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->propertyValue("Pages"), QStringLiteral("–"));  // before the document is ready
  ASSERT_TRUE(test::waitReady(*screen));
  screen->redrawNow();
  EXPECT_EQ(panel->cards().size(), 8);
  EXPECT_EQ(panel->propertyValue("Name"), QStringLiteral("handbook.pdf"));
  EXPECT_EQ(panel->propertyValue("Pages"), QStringLiteral("12"));
  EXPECT_EQ(panel->propertyValue("Format"), QStringLiteral("PDF"));
  EXPECT_EQ(panel->propertyValue("Modified"), QStringLiteral("–"));  // held in memory
  // Formatted with the shared helper from the real byte count, so the check holds if the sample
  // document changes size.
  EXPECT_EQ(panel->propertyValue("File size"), formatBytes(screen->state().args.bytes->size()));
}

// ---------------------------------------------------------------------------

class SidePanels : public testing::Test {
protected:
  test::DesktopFixture fixture;
};

TEST_F(SidePanels, ThumbnailsDrawOnlyWhatIsInViewAndMarkTheCurrentPage) {
  auto screen = fixture.show(ViewerArgs{QStringLiteral("thousand.pdf"), std::nullopt, test::numberedPdf(1000)});
  ASSERT_TRUE(test::waitReady(*screen));
  QTest::mouseClick(screen->deskStatusBar()->pagesButton(), Qt::LeftButton);
  screen->redrawNow();
  ThumbnailList* list = screen->deskLeftPanel()->thumbnails();
  ASSERT_TRUE(list->isVisible());
  // Both ends are inclusive: pages 1 to 4 in view would mean 4 - 1 + 1 = 4 pictures.
  const auto [first, last] = list->pagesInView();
  EXPECT_EQ(first, 1);
  ASSERT_GE(last, 2);
  ASSERT_LT(last, 10);
  ASSERT_TRUE(test::spinUntil([&] { return list->picturesShown() == last - first + 1; }));
  for (int p = last + 1; p <= 1000; ++p) ASSERT_FALSE(list->hasPicture(p)) << p;  // nothing out of view

  // Scrolling far: never more renders in flight than the list allows, and the pages now
  // in view get their pictures.
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
  EXPECT_LE(list->pendingRenders(), ThumbnailList::kMaxInFlight);
  const auto [midFirst, midLast] = list->pagesInView();
  EXPECT_GT(midFirst, 400);
  // The count must match the new range alone, so pictures from the top of the list may no longer
  // add to it.
  ASSERT_TRUE(test::spinUntil([&] { return list->picturesShown() == midLast - midFirst + 1; }));
  EXPECT_FALSE(list->hasPicture(midLast + 30));

  // A narrower or wider list keeps the page at its top in view.
  for (const int change : {-40, 40}) {
    list->resize(list->width() + change, list->height());
    EXPECT_EQ(list->pagesInView().first, midFirst) << change;
  }

  // A click goes to the page; the marking moves, the list stays where it is.
  const int scrolled = list->verticalScrollBar()->value();
  // boxRect() is in the viewport's coordinates, so the click goes to the viewport and not to the
  // list. The page after the top one is used because the top one may be partly scrolled out.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->boxRect(midFirst + 1).center());
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().currentPage == midFirst + 1; }));
  screen->redrawNow();
  EXPECT_EQ(list->currentPage(), midFirst + 1);
  // Page 3 is far above the part of the list in view, so a list that followed the current page
  // would have to scroll.
  screen->goToPage(3);
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().currentPage == 3; }));
  screen->redrawNow();
  EXPECT_EQ(list->currentPage(), 3);
  EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
}

TEST_F(SidePanels, ThumbnailsPaintWithoutWaitingForTheThreadPool) {
  auto screen = fixture.show(ViewerArgs{QStringLiteral("ten.pdf"), std::nullopt, test::numberedPdf(10)});
  ASSERT_TRUE(test::waitReady(*screen));
  QTest::mouseClick(screen->deskStatusBar()->pagesButton(), Qt::LeftButton);
  screen->redrawNow();
  ThumbnailList* list = screen->deskLeftPanel()->thumbnails();
  const auto [first, last] = list->pagesInView();
  // Every picture must be in before the reference is grabbed, or one landing later would make the
  // two images differ.
  ASSERT_TRUE(test::spinUntil([&] { return list->picturesShown() == last - first + 1; }));
  const QImage before = list->viewport()->grab().toImage();

  // The shadows and pictures of the thumbnails are tall fills: painted while every
  // thread of the pool is held, they come out at once and the same.
  QImage held;
  bool heldThroughout = false;
  {
    // Holds the threads for three seconds at most, so a paint that waits for the pool ends late
    // instead of hanging the test.
    test::HeldThreadPool pool(3000);
    held = list->viewport()->grab().toImage();
    // Asked while the pool is still in scope. False means the hold ran out before the grab was
    // done, so the paint had been waiting for a thread.
    heldThroughout = pool.heldThroughout();
  }
  EXPECT_TRUE(heldThroughout);
  EXPECT_EQ(held, before);
}

TEST_F(SidePanels, BookmarksAreListedWithTheirDepthAndGoToTheirPage) {
  auto screen = fixture.show(test::bookmarkedArgs());
  ASSERT_TRUE(test::waitReady(*screen));
  QTest::mouseClick(screen->deskStatusBar()->bookmarksButton(), Qt::LeftButton);
  screen->redrawNow();
  DeskLeftPanel* panel = screen->deskLeftPanel();
  // The outline arrives after the document is ready, and the rows follow on a redraw, so the
  // condition redraws on each try.
  ASSERT_TRUE(test::spinUntil([&] {
    screen->redrawNow();
    return panel->bookmarkRows().size() == 6;
  }));
  EXPECT_EQ(panel->title()->text(), QStringLiteral("Bookmarks"));
  // Title, page and depth. "Section 1.1" at depth 2 sits under "Chapter 1" at 1, which sits under
  // "Part one" at 0. Page 0 stands for an entry without a target.
  const QList<ViewerOutlineEntry> expected = {
      {"Introduction", 1, 0}, {"Part one", 3, 0}, {"Chapter 1", 4, 1}, {"Section 1.1", 5, 2},
      {"Notes without a page", 0, 0}, {"Appendix", 12, 0}};
  EXPECT_EQ(screen->state().outline, expected);
  // Row and the page it leads to. Each target differs from the one before, so a click that did
  // nothing cannot pass, and page 1 comes last for the same reason.
  for (const auto& [row, page] : QList<std::pair<int, int>>{{3, 5}, {5, 12}, {0, 1}}) {
    panel->bookmarkRows()[row]->click();
    EXPECT_TRUE(test::spinUntil([&] { return screen->state().currentPage == page; })) << row;
  }
  EXPECT_FALSE(panel->bookmarkRows()[4]->isEnabled());  // points nowhere: does not react

  // The next document's bookmarks, once it is shown: here none.
  read(openDocumentsProvider).add(ViewerArgs{QStringLiteral("plain.pdf"), std::nullopt, test::numberedPdf(2)});
  screen->switchTo(read(openDocumentsProvider).state().last());
  // The first document has 12 pages, so a count of 2 shows that the switch has happened.
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().pageCount == 2; }));
  // An empty list alone could also mean that the outline is still loading, so outlineLoaded is
  // required as well.
  ASSERT_TRUE(test::spinUntil([&] {
    screen->redrawNow();
    return screen->state().outlineLoaded && panel->bookmarkRows().isEmpty();
  }));
  EXPECT_EQ(panel->bookmarksMessage()->text(), QStringLiteral("This document has no bookmarks."));
}

TEST_F(SidePanels, TheBookmarksDialogListsTheOutlineAndGoesToAPage) {
  auto screen = fixture.show(test::bookmarkedArgs());
  ASSERT_TRUE(test::waitReady(*screen));
  screen->showBookmarks();
  QWidget* dialog = nullptr;
  // The dialog appears some time after the call. The condition stores the pointer as it looks, so
  // `dialog` is set once the wait succeeds.
  ASSERT_TRUE(test::spinUntil([&] { return (dialog = screen->findChild<QWidget*>("bookmarksDialog")) != nullptr; }));
  QAbstractButton* appendix = nullptr;
  for (auto* b : dialog->findChildren<QAbstractButton*>())
    if (b->text() == QLatin1String("Appendix")) appendix = b;
  ASSERT_NE(appendix, nullptr);
  QTest::mouseClick(appendix, Qt::LeftButton);
  // Page 12 is the target of "Appendix" in the outline.
  EXPECT_TRUE(test::spinUntil([&] { return screen->state().currentPage == 12; }));
}

// ---------------------------------------------------------------------------

class FileMenu : public testing::Test {
protected:
  test::DesktopFixture fixture;
};

TEST_F(FileMenu, EntriesCloseTheMenuFirstAndADocumentInMemoryHasNoFileEntries) {
  // Handed to nobody: creating it is enough for print requests to reach it. It is declared before
  // the screen so that it outlives it.
  platform::FakePrinting printing;
  auto screen = fixture.show(test::bookmarkedArgs());
  ASSERT_TRUE(test::waitReady(*screen));
  screen->openFileMenu();
  FileMenuOverlay* menu = screen->fileMenu();
  ASSERT_NE(menu, nullptr);
  // The entries are still found by label but are disabled, as there is no file on disk to act on.
  for (const char* label : {"Rename", "Move file", "Delete file"}) EXPECT_FALSE(menu->entry(label)->isEnabled()) << label;
  QTest::mouseClick(menu->entry("Document properties"), Qt::LeftButton);  // switches the pane only
  // The same pointer shows that the overlay stayed and was not closed and opened again.
  EXPECT_EQ(screen->fileMenu(), menu);
  QStringList labels;
  for (const auto& [label, value] : menu->properties()) labels.append(label);
  EXPECT_EQ(labels, (QStringList{"Name", "Pages", "Page size", "File size"}));  // no location, no date
  // Index 2 is "Page size" in the order just checked.
  EXPECT_EQ(menu->properties()[2].second, QStringLiteral("212 × 282 mm"));
  QTest::mouseClick(menu->entry("Open PDF"), Qt::LeftButton);
  EXPECT_EQ(menu->pane(), FileMenuOverlay::Pane::open);

  // The last use of `menu`: the click closes the overlay, so from here on only fileMenu() is
  // asked.
  QTest::mouseClick(menu->entry("Print"), Qt::LeftButton);
  EXPECT_EQ(screen->fileMenu(), nullptr);
  EXPECT_FALSE(screen->state().fileMenuOpen);
  // The request comes after the menu has closed, so it is awaited and not expected at once.
  EXPECT_TRUE(test::spinUntil([&] { return printing.requests.size() == 1; }));
}

TEST_F(FileMenu, RecentFilesAreSearchedByNameIgnoringCase) {
  auto& recents = read(recentFilesProvider);
  // The list is reached through a provider and may hold entries from elsewhere, so it is emptied
  // before and after the test.
  recents.clear();
  recents.record(QStringLiteral("Budget 2024.pdf"), QStringLiteral("/docs/reports/budget.pdf"), 2048);
  // "budget" is only in the folder here, while the first file has it in its name. A search that
  // looked at paths would find both.
  recents.record(QStringLiteral("notes.pdf"), QStringLiteral("/docs/budget/notes.pdf"), 100);
  auto screen = fixture.show(test::bookmarkedArgs());
  screen->openFileMenu();
  FileMenuOverlay* menu = screen->fileMenu();
  ASSERT_EQ(menu->recentRows().size(), 2);
  EXPECT_EQ(menu->recentRows()[0]->text(), QStringLiteral("notes.pdf"));  // most recent first
  QTest::keyClicks(menu->searchField(), "BUDGET");
  ASSERT_EQ(menu->recentRows().size(), 1);  // the path is not searched
  EXPECT_EQ(menu->recentRows()[0]->text(), QStringLiteral("Budget 2024.pdf"));
  // Replaces the typed text in one go, so the filter must follow a change made in code as well as
  // typing.
  menu->searchField()->setText(QStringLiteral("zzz"));
  EXPECT_TRUE(menu->recentRows().isEmpty());
  // isVisibleTo() asks whether the text is hidden within the menu, whatever the state of the
  // window around it.
  EXPECT_TRUE(menu->emptyText()->isVisibleTo(menu));
  EXPECT_EQ(menu->emptyText()->text(), QStringLiteral("No recent files yet. Open a PDF to get started."));
  recents.clear();
}

}  // namespace
}  // namespace zarn
