// The desktop frame driven as a user would: the frame by window width, document tabs,
// the status bar (pages, layouts, zoom), the search dialog and full screen.
#include "desktop_test_util.h"

#include "core/widgets/text_view.h"
#include "features/viewer/desktop/desk_bars.h"
#include "features/viewer/desktop/desk_panels.h"
#include "features/viewer/desktop/desk_ribbon.h"
#include "features/viewer/desktop/desk_search_dialog.h"

#include <QSlider>
#include <QTest>
#include <QWheelEvent>

namespace zarn {
namespace {

// Sends clicks, keys and wheel events to a viewer screen and compares its widgets with its state.
// Every test shows a document through the fixture and waits until it is ready before touching
// anything. Input changes the state first and the widgets follow on a redraw, so redrawNow() comes
// before visibility or label checks, while loading, paging and searching are awaited with
// spinUntil(). Shared open documents feed the tab row, and the viewer controller and searcher hold
// the zoom and the matches.
class DesktopFrame : public testing::Test {
protected:
  test::DesktopFixture fixture;
};

TEST_F(DesktopFrame, TheWindowWidthPicksTheFrameAndWhereTheToolsPanelStands) {
  struct Case {
    int width;
    bool desktop;
    bool docked;
  };
  // The widths sit on either side of both limits: 899 and 900 for the desktop frame, 1179 and 1180
  // for docking the tools panel.
  for (const Case& c : QList<Case>{{899, false, false}, {900, true, false}, {1179, true, false}, {1180, true, true}}) {
    SCOPED_TRACE(c.width);
    auto screen = fixture.show(test::bookmarkedArgs(), QSize(c.width, 800));
    ASSERT_TRUE(test::waitReady(*screen));
    screen->redrawNow();
    EXPECT_EQ(screen->deskTopBar()->isVisible(), c.desktop);
    EXPECT_EQ(screen->deskStatusBar()->isVisible(), c.desktop);
    EXPECT_EQ(screen->toolStrip()->isVisible(), !c.desktop);
    EXPECT_EQ(screen->pageLabel()->isVisible(), !c.desktop);
    // The narrow frame has no visible top bar to click, so the rest applies to desktop widths
    // only.
    if (!c.desktop) continue;
    QTest::mouseClick(screen->deskTopBar()->toolsPanelButton(), Qt::LeftButton);
    screen->redrawNow();
    // The same button sets a different flag by width: at 1180 the panel is docked and counts as
    // open, at 900 and 1179 it floats. Exactly one flag is expected each time.
    EXPECT_EQ(screen->state().rightPanelOpen, c.docked);
    EXPECT_EQ(screen->state().rightPanelFloating, !c.docked);
    ASSERT_NE(screen->deskRightPanel(), nullptr);
    // Hiding it from its own button clears both flags.
    screen->state().rightPanelOpen = screen->state().rightPanelFloating = true;
    screen->redrawNow();
    QTest::mouseClick(screen->deskRightPanel()->hideButton(), Qt::LeftButton);
    screen->redrawNow();
    EXPECT_FALSE(screen->state().rightPanelOpen || screen->state().rightPanelFloating);
    // A hidden tools panel is removed altogether, so the accessor returns null and a pointer kept
    // from before must not be used.
    EXPECT_EQ(screen->deskRightPanel(), nullptr);
  }
}

TEST_F(DesktopFrame, TabsKeepEachDocumentsPageAndZoom) {
  // The page counts, 600, 12 and later 3, differ so that pageCount alone tells which document has
  // finished loading.
  const ViewerArgs big{QStringLiteral("long report.pdf"), std::nullopt, test::numberedPdf(600)};
  const ViewerArgs small = test::bookmarkedArgs();
  auto screen = fixture.show(big);
  ASSERT_TRUE(test::waitReady(*screen));
  read(openDocumentsProvider).add(small);
  ASSERT_TRUE(test::spinUntil([&] { return screen->deskTopBar()->tabs().size() == 2; }));
  // The document shown is among the tabs, at the end when it joined the list last.
  EXPECT_EQ(screen->deskTopBar()->tabs()[0]->text(), big.name);
  EXPECT_TRUE(screen->deskTopBar()->tabs()[0]->isActive());

  screen->goToPage(250);
  screen->zoomStep(true);
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().currentPage == 250; }));
  // Both the raw zoom and the shown percentage are recorded, since each has to come back after the
  // tab switch.
  const double zoom = screen->state().viewerController->currentZoom();
  const int percent = screen->zoomPercent();

  QTest::mouseClick(screen->deskTopBar()->tabs()[1], Qt::LeftButton);
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().pageCount == 12; }));
  EXPECT_EQ(screen->state().args.name, small.name);
  screen->goToPage(7);
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().currentPage == 7; }));

  QTest::mouseClick(screen->deskTopBar()->tabs()[0], Qt::LeftButton);
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().pageCount == 600; }));
  // The page is awaited separately from the page count, because the position may be restored only
  // after the document has loaded.
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().currentPage == 250; })) << screen->state().currentPage;
  EXPECT_DOUBLE_EQ(screen->state().viewerController->currentZoom(), zoom);
  EXPECT_EQ(screen->zoomPercent(), percent);

  // Going back once more shows that the second tab kept its own page 7 and did not inherit 250.
  QTest::mouseClick(screen->deskTopBar()->tabs()[1], Qt::LeftButton);
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().pageCount == 12 && screen->state().currentPage == 7; }));

  // Closing the inactive tab removes only it; closing the active one shows the last left.
  read(openDocumentsProvider).add(ViewerArgs{QStringLiteral("third.pdf"), std::nullopt, test::numberedPdf(3)});
  ASSERT_TRUE(test::spinUntil([&] { return screen->deskTopBar()->tabs().size() == 3; }));
  // Tab 0 is the long report while the 12-page document is on show, so this closes an inactive tab
  // and the shown name must stay the same.
  QTest::mouseClick(screen->deskTopBar()->tabs()[0]->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(test::spinUntil([&] { return screen->deskTopBar()->tabs().size() == 2; }));
  EXPECT_EQ(screen->state().args.name, small.name);
  // With the report gone the shown document has moved up to index 0, so the same index now closes
  // the active tab and the third document takes its place.
  QTest::mouseClick(screen->deskTopBar()->tabs()[0]->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().args.name == QStringLiteral("third.pdf"); }));
  EXPECT_EQ(read(openDocumentsProvider).state().size(), 1);
}

TEST_F(DesktopFrame, StatusBarPagesLayoutsAndAZoomThatFollowsCtrlAndTheWheel) {
  auto screen = fixture.show(test::bookmarkedArgs());
  ASSERT_TRUE(test::waitReady(*screen));
  DeskStatusBar* bar = screen->deskStatusBar();
  screen->redrawNow();
  EXPECT_EQ(bar->pageCountLabel()->text(), QStringLiteral("/ 12"));
  // The document opens on page 1, so there is nothing to go back to; the next button is checked
  // the same way on page 12.
  EXPECT_FALSE(bar->previousButton()->isEnabled());

  // Typed page numbers: beyond the last page goes to the last; nothing typed does nothing.
  bar->pageField()->setFocus();
  bar->pageField()->selectAll();
  QTest::keyClicks(bar->pageField(), "99");
  QTest::keyClick(bar->pageField(), Qt::Key_Return);
  ASSERT_TRUE(test::spinUntil([&] { return screen->state().currentPage == 12; }));
  bar->pageField()->clear();
  QTest::keyClick(bar->pageField(), Qt::Key_Return);
  // A jump that must not happen cannot be awaited, so the test allows some time for one to show up
  // before it checks that the page is still 12.
  test::settle(100);
  EXPECT_EQ(screen->state().currentPage, 12);
  screen->redrawNow();
  EXPECT_FALSE(bar->nextButton()->isEnabled());
  QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
  EXPECT_TRUE(test::spinUntil([&] { return screen->state().currentPage == 11; }));

  // Mode 0 comes last, so each click is a real change after the first and the rest of the test
  // runs in that layout. The inner loop checks that exactly one button is marked at a time.
  for (int mode : {1, 2, 0}) {
    QTest::mouseClick(bar->layoutButtons()[mode], Qt::LeftButton);
    screen->redrawNow();
    EXPECT_EQ(screen->state().layoutMode, mode);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->layoutButtons()[i]->isMarked(), i == mode);
  }

  // Ctrl and the wheel over the pages: the percentage follows.
  const QString before = bar->zoomLabel()->text();
  QWidget* pages = screen->pdfView()->viewport();
  const QPointF at(pages->width() / 2.0, pages->height() / 2.0);
  // An angle delta of 360 equals three notches of a common wheel at 120 each. The event goes
  // straight to the viewport, with the centre given in both local and global coordinates.
  QWheelEvent wheel(at, pages->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(pages, &wheel);
  ASSERT_TRUE(test::spinUntil([&] { return bar->zoomLabel()->text() != before; }));
  EXPECT_EQ(bar->zoomLabel()->text(), QString::number(screen->zoomPercent()) + QLatin1Char('%'));

  // The slider and label keep to 25 … 400 % of the cover scale (in a window where the
  // view's own zoom limits lie beyond those).
  screen->resize(900, 700);
  test::settle(50);
  PdfViewController* c = screen->state().viewerController;
  // Ten times the cover scale would read 1000 %, so the slider has to stop at 400; a tenth would
  // read 10 %, and the label below stops at 25.
  c->setZoom(c->coverScale() * 10);
  screen->redrawNow();
  EXPECT_EQ(bar->zoomSlider()->value(), 400);
  c->setZoom(c->coverScale() * 0.1);
  screen->redrawNow();
  EXPECT_EQ(bar->zoomLabel()->text(), QStringLiteral("25%"));
  // This is the opposite direction: so far the zoom moved the controls, now the slider sets the
  // zoom. 150 lies inside the range, so it arrives unchanged and without a redraw.
  bar->zoomSlider()->setValue(150);
  EXPECT_EQ(screen->zoomPercent(), 150);
}

TEST_F(DesktopFrame, FindOpensTheSearchDialogWhichKeepsTheQuery) {
  auto screen = fixture.show(test::bookmarkedArgs());
  ASSERT_TRUE(test::waitReady(*screen));
  QTest::keyClick(screen.get(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(test::spinUntil([&] { return screen->searchDialog() != nullptr; }));
  // The accessor returns a more general type, so a cast is needed to reach the dialog's own parts.
  auto* dialog = static_cast<DeskSearchDialog*>(screen->searchDialog());
  EXPECT_FALSE(screen->state().searchOpen);  // not the narrow frame's hidden bar
  EXPECT_TRUE(dialog->field()->hasFocus());
  QTest::keyClicks(dialog->field(), "chapter");
  // The total equals the page count of 12. The search takes time, so the counter is awaited, and
  // its text is printed if it never gets there.
  ASSERT_TRUE(test::spinUntil([&] { return dialog->counter()->text() == QStringLiteral("1 of 12"); }))
      << dialog->counter()->text().toStdString();
  QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
  EXPECT_TRUE(test::spinUntil([&] { return dialog->counter()->text() == QStringLiteral("2 of 12"); }));
  QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(test::spinUntil([&] { return screen->searchDialog() == nullptr; }));
  EXPECT_EQ(screen->state().searcher->matches().size(), 12);  // still painted

  // The "Search in document" command of the ribbon opens the same dialog, with the query.
  screen->state().ribbonExpanded = true;
  // The expanded ribbon has to be laid out before one of its tiles can be found and clicked.
  screen->redrawNow();
  QTest::mouseClick(screen->deskRibbon()->tile(l10n().viewerSearchInDocument()), Qt::LeftButton);
  ASSERT_TRUE(test::spinUntil([&] { return screen->searchDialog() != nullptr; }));
  // The first dialog is gone, so the pointer is fetched again; using the old one would touch a
  // closed dialog.
  dialog = static_cast<DeskSearchDialog*>(screen->searchDialog());
  EXPECT_EQ(dialog->field()->text(), QStringLiteral("chapter"));
  // The position survives too: the search continues at match 2 instead of starting over at 1.
  EXPECT_EQ(dialog->counter()->text(), QStringLiteral("2 of 12"));
  // Unlike closing, clearing ends the search itself, and both the matches and the stored text must
  // be empty afterwards.
  QTest::mouseClick(dialog->clearButton(), Qt::LeftButton);
  EXPECT_TRUE(test::spinUntil([&] { return screen->state().searcher->matches().isEmpty(); }));
  EXPECT_TRUE(screen->state().searchText.isEmpty());
}

TEST_F(DesktopFrame, FullScreenShowsOnlyThePagesAndLeavesWithEscape) {
  auto screen = fixture.show(test::bookmarkedArgs());
  ASSERT_TRUE(test::waitReady(*screen));
  // The left panel is opened beforehand so that there is something to hide and bring back; a
  // closed panel would pass the hidden check for the wrong reason.
  screen->state().leftPanelOpen = true;
  screen->redrawNow();
  QTest::mouseClick(screen->deskStatusBar()->fullScreenButton(), Qt::LeftButton);
  screen->redrawNow();
  EXPECT_TRUE(screen->exitFullScreenButton()->isVisible());
  EXPECT_FALSE(screen->deskTopBar()->isVisible());
  EXPECT_FALSE(screen->deskRibbon()->isVisible());
  EXPECT_FALSE(screen->deskStatusBar()->isVisible());
  EXPECT_FALSE(screen->deskLeftPanel()->isVisible());
  EXPECT_TRUE(screen->pdfView()->isVisible());
  QTest::keyClick(screen.get(), Qt::Key_Escape);
  screen->redrawNow();
  EXPECT_FALSE(screen->state().fullScreen);
  EXPECT_TRUE(screen->deskLeftPanel()->isVisible());  // the panels come back as they were
  // Full screen is entered a second time to try the other way out, the on-screen exit button,
  // which must clear the same flag as Escape.
  QTest::mouseClick(screen->deskStatusBar()->fullScreenButton(), Qt::LeftButton);
  screen->redrawNow();
  QTest::mouseClick(screen->exitFullScreenButton(), Qt::LeftButton);
  screen->redrawNow();
  EXPECT_FALSE(screen->state().fullScreen);
}

}  // namespace
}  // namespace zarn
