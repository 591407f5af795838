// The app shell driven through the app's router: wide and narrow layouts, sidebar and bar
// navigation, the search field, the open-document chips and the add sheet.
#include "core/platform/file_dialogs_fake.h"
#include "core/widgets/modal_overlay.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_tile.h"
#include "features/account/account_button.h"
#include "features/account/sign_in_dialog.h"
#include "features/home/home_screen.h"
#include "features/shell/app_shell.h"
#include "features/shell/tour_targets.h"
#include "shell_test_util.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace zarn {
namespace {

// The helpers ask the router on each call and keep no pointers, so they stay right after
// navigation changes the top page. shell() is null when the router's top shell frame is not an
// AppShell.
class AppShellTest : public test::ShellWindowTest {
protected:
  AppShell* shell() const { return qobject_cast<AppShell*>(appRouter().topShellFrame()); }
  QString location() const { return appRouter().topLocation(); }
  // A failed ASSERT returns from this helper alone: a null widget is recorded as a failure and the
  // calling test carries on. The short spin gives work queued by the click a chance to run before
  // the caller checks the result.
  void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    test::spin(10);
  }
  // Returns the label of each selected tile, in tile order, so a test comparing with one label
  // also fails when two tiles are selected or none is.
  QStringList selectedSidebar() const {
    QStringList out;
    for (SidebarTile* t : shell()->sidebar()->tiles()) {
      if (t->isSelected()) out << t->item().label;
    }
    return out;
  }
  QStringList selectedBar() const {
    QStringList out;
    for (BarItemButton* b : shell()->floatingBar()->items()) {
      if (b->isSelected()) out << b->item().label;
    }
    return out;
  }
  // findChild returns the first sheet in the window whether or not it is open, and null if there
  // is none, so callers check isOpen() as well.
  BottomSheet* openSheet() const { return window()->findChild<BottomSheet*>(); }
};

TEST_F(AppShellTest, WidthOf900IsWideAnd899Narrow) {
  // Each width after the first flips the layout, so both directions of the switch are covered,
  // including a return to exactly 900.
  const struct {
    int width;
    bool wide;
  } cases[] = {{900, true}, {899, false}, {1280, true}, {420, false}, {900, true}};
  // Taken before the first resize, so comparing against it later shows that a layout switch did
  // not replace the page.
  QWidget* page = appRouter().topPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    resize(c.width, 820);
    ASSERT_NE(shell(), nullptr);
    EXPECT_EQ(shell()->isWide(), c.wide);
    EXPECT_EQ(shell()->sidebar()->isVisible(), c.wide);
    EXPECT_EQ(shell()->topBar()->isVisible(), c.wide);
    EXPECT_EQ(shell()->appBar()->isVisible(), !c.wide);
    EXPECT_EQ(shell()->floatingBar()->isVisible(), !c.wide);
    EXPECT_EQ(shell()->addButton()->isVisible(), !c.wide);
    // The tour finds the menu and settings in whichever layout is shown.
    QWidget* menu = findTourTarget(shell(), tour_targets::menu);
    QWidget* settings = findTourTarget(shell(), tour_targets::settings);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(settings, nullptr);
    // The casts give both arms of the conditional one type; pointers to two different widget
    // classes would not compile there. The menu target is the sidebar's list when wide and the
    // whole floating bar when narrow.
    EXPECT_EQ(menu, c.wide ? static_cast<QWidget*>(shell()->sidebar()->navList())
                           : static_cast<QWidget*>(shell()->floatingBar()));
    EXPECT_EQ(settings, c.wide ? static_cast<QWidget*>(shell()->sidebar()->tileFor("/settings"))
                               : static_cast<QWidget*>(shell()->appBar()->settingsButton()));
    // The page stays through the switches.
    EXPECT_EQ(appRouter().topPage(), page);
  }
}

TEST_F(AppShellTest, SidebarEntriesNavigateAndSelect) {
  // Labels and routes need not match: /convert is the entry shown as Images. The stack is
  // described as the shell with its pages in brackets, so going to files gives shell[/files],
  // while a push would add a second page after a comma.
  const struct {
    const char* route;
    const char* location;
    QStringList selected;
  } cases[] = {
      {"/files", "/files", {"Files"}},
      {"/tools", "/tools", {"Tools"}},
      {"/compress", "/compress", {"Compress"}},
      {"/convert", "/convert", {"Images"}},
      {"/settings", "/settings", {"Settings"}},
      {"/", "/", {"Home"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    click(shell()->sidebar()->tileFor(QString::fromLatin1(c.route)));
    EXPECT_EQ(location(), QString::fromLatin1(c.location));
    // A sidebar entry goes: the stack holds that page alone.
    EXPECT_EQ(appRouter().describeStack(), QStringList{QStringLiteral("shell[%1]").arg(c.location)});
    EXPECT_EQ(selectedSidebar(), c.selected);
  }
}

TEST_F(AppShellTest, PushedPagesSelectByTheRulesAndHideSearchWhereAsked) {
  // A pushed page may select a sidebar entry of another route, as /merge does with Tools, its own
  // entry, as /compress does, or none at all, as /favorites does. Whether search is shown is
  // independent of that: /compress and /settings both select their own entry, yet they differ in
  // the last column.
  const struct {
    const char* location;
    QStringList selected;
    bool search;
  } cases[] = {
      {"/merge", {"Tools"}, false},
      {"/compress", {"Compress"}, true},
      {"/image-resize", {}, true},
      {"/settings", {"Settings"}, false},
      {"/favorites", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    appRouter().push(QString::fromLatin1(c.location));
    test::spin(5);
    // This asks the shell for its own location, whereas the fixture's location() asks the router,
    // so it shows that the shell has followed the push.
    EXPECT_EQ(shell()->location(), QString::fromLatin1(c.location));
    EXPECT_EQ(selectedSidebar(), c.selected);
    EXPECT_EQ(shell()->topBar()->searchField()->isVisible(), c.search);
    // Popping returns to home after each case, so every case starts from the same stack and the
    // selection is also seen to move back.
    appRouter().pop();
    test::spin(5);
    EXPECT_EQ(selectedSidebar(), QStringList{"Home"});
  }
}

TEST_F(AppShellTest, BrandHeaderGoesHome) {
  // The stack is two pages deep before the click. Ending with home alone shows that the header
  // replaces the stack and neither pops one page nor pushes home on top.
  appRouter().go("/tools");
  appRouter().push("/merge");
  click(shell()->sidebar()->brandHeader());
  EXPECT_EQ(appRouter().describeStack(), QStringList{"shell[/]"});
}

TEST_F(AppShellTest, NarrowBarItemsGoAndSelect) {
  // 600 is below the 900 limit, so the floating bar is shown and can be clicked.
  resize(600, 820);
  const struct {
    const char* route;
    QStringList selected;
  } cases[] = {{"/files", {"Files"}}, {"/tools", {"Tools"}}, {"/convert", {"Images"}}, {"/", {"Home"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    click(shell()->floatingBar()->itemFor(QString::fromLatin1(c.route)));
    EXPECT_EQ(location(), QString::fromLatin1(c.route));
    EXPECT_EQ(selectedBar(), c.selected);
  }
  // From here on pages are pushed without popping, so the stack grows to the four entries checked
  // at the end.
  appRouter().push("/favorites");
  test::spin(5);
  EXPECT_TRUE(selectedBar().isEmpty());
  appRouter().push("/compress");
  test::spin(5);
  // The bar counts /compress under Tools, while the sidebar marks its separate Compress entry for
  // the same page.
  EXPECT_EQ(selectedBar(), QStringList{"Tools"});
  // The app bar's settings button pushes the settings page.
  click(shell()->appBar()->settingsButton());
  EXPECT_EQ(appRouter().describeStack(), QStringList{"shell[/,/favorites,/compress,/settings]"});
}

TEST_F(AppShellTest, SearchFieldSetsTheQueryOnEveryKeystrokeAndKeepsItsText) {
  // The same pointer is used again after the page change and the layout switches, so the field has
  // to survive them and not be rebuilt.
  QLineEdit* edit = shell()->topBar()->searchField()->lineEdit();
  QStringList seen;
  auto& query = read(searchQueryProvider);
  // Passing edit as the context ties the connection to its lifetime. The lambda holds seen and
  // query by reference and appends the state after each change, so seen keeps the history and not
  // just the final query.
  const QMetaObject::Connection watch =
      QObject::connect(&query, &Notifier::changed, edit, [&] { seen << query.state(); });
  QTest::keyClicks(edit, QStringLiteral("Mer"));
  EXPECT_EQ(seen, (QStringList{"M", "Me", "Mer"}));
  // The field keeps its text through page changes and layout switches.
  click(shell()->sidebar()->tileFor("/files"));
  resize(600, 820);
  resize(1280, 820);
  EXPECT_EQ(edit->text(), "Mer");
  // With all the text selected, one Backspace empties the field in a single change, and that empty
  // query has to be sent too, or the filter would stay on.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  // A null QString compares equal to an empty one, so either form of a cleared query passes.
  EXPECT_EQ(seen.last(), QString());
  EXPECT_EQ(query.state(), QString());
  // edit is still alive here while seen is about to go out of scope, so the connection is cut
  // before a later change could write to a dead list.
  QObject::disconnect(watch);
}

TEST_F(AppShellTest, ChipsFollowTheOpenDocumentsAndCloseOneAtATime) {
  EXPECT_FALSE(shell()->topBar()->strip()->isVisible());
  auto& docs = read(openDocumentsProvider);
  // The arguments are the name, an optional path and optional bytes. The second document has bytes
  // in place of a path, so a chip without a file on disk is covered as well.
  const ViewerArgs a{"a.pdf", QStringLiteral("/x/a.pdf"), std::nullopt};
  const ViewerArgs b{"b.pdf", std::nullopt, QByteArray("%PDF-1.4")};
  const ViewerArgs c{"a very long document name that will not fit in one chip at all.pdf",
                     QStringLiteral("/x/c.pdf"), std::nullopt};
  docs.add(a);
  docs.add(b);
  docs.add(c);
  test::spin(20);
  OpenDocsStrip* strip = shell()->topBar()->strip();
  ASSERT_TRUE(strip->isVisible());
  QList<DocChip*> chips = strip->chips();
  ASSERT_EQ(chips.size(), 3);
  EXPECT_EQ(chips[0]->args(), a);
  EXPECT_EQ(chips[2]->args(), c);
  // The third name is far too long for a chip, so this checks that the width is capped and does
  // not grow with the text.
  for (DocChip* chip : chips) EXPECT_LE(chip->width(), DocChip::kMaxWidth);

  click(chips[1]->closeButton());
  test::spin(10);
  EXPECT_EQ(docs.state(), (QList<ViewerArgs>{a, c}));
  // The chips are asked for again because the list copied above still holds the pointer of the
  // closed chip.
  ASSERT_EQ(strip->chips().size(), 2);
  EXPECT_EQ(strip->chips()[1]->args(), c);

  // Tapping a chip shows its document in the viewer over the whole window.
  click(strip->chips()[0]);
  EXPECT_EQ(location(), "/viewer");
  appRouter().pop();
  test::spin(10);
  click(shell()->topBar()->strip()->chips()[0]->closeButton());
  // Index 0 is right both times: once the first chip is closed, the remaining one moves to the
  // front. The strip is looked up anew for each click, so no pointer from before the close is
  // used.
  click(shell()->topBar()->strip()->chips()[0]->closeButton());
  EXPECT_TRUE(docs.state().isEmpty());
  EXPECT_FALSE(shell()->topBar()->strip()->isVisible());
}

TEST_F(AppShellTest, ChipsThatFitShowWholeSideBySide) {
  resize(1600, 900);
  auto& docs = read(openDocumentsProvider);
  docs.add(ViewerArgs{"quarterly report.pdf", QStringLiteral("/x/q.pdf"), std::nullopt});
  docs.add(ViewerArgs{"invoice-2024.pdf", QStringLiteral("/x/i.pdf"), std::nullopt});
  test::spin(30);
  OpenDocsStrip* strip = shell()->topBar()->strip();
  QWidget* viewport = strip->scrollArea()->viewport();
  ASSERT_EQ(strip->chips().size(), 2);
  for (DocChip* chip : strip->chips()) {
    SCOPED_TRACE(chip->args().name.toStdString());
    // The chip's rectangle is mapped into the viewport, because its own position is relative to
    // its parent and would not show whether scrolling or clipping cuts it.
    const QRect shown(chip->mapTo(viewport, QPoint(0, 0)), chip->size());
    EXPECT_GE(shown.left(), 0) << "cut on the left";
    // QRect::right() is left + width - 1, so in a viewport 500 wide the last pixel that still
    // shows is 499.
    EXPECT_LE(shown.right(), viewport->width() - 1) << "cut on the right";
    // A chip may be narrower than its hint, but not below kMinWidth. If the hint itself is smaller
    // than kMinWidth, the chip has to get its full hint. The int() gives std::min two arguments of
    // one type.
    EXPECT_GE(chip->width(), std::min(chip->sizeHint().width(), int(DocChip::kMinWidth)));
  }
  // A maximum of 0 means that the row has no scroll range, so both chips fit.
  EXPECT_EQ(strip->scrollArea()->horizontalScrollBar()->maximum(), 0);
  // Longer names share the room, each cut at its end, before the row scrolls.
  docs.add(ViewerArgs{"minutes of the annual general meeting.pdf", QStringLiteral("/x/m.pdf"), std::nullopt});
  test::spin(30);
  ASSERT_EQ(strip->chips().size(), 3);
  // The width hint is not compared this time, because names may now be shortened; each chip still
  // has to lie fully inside the viewport.
  for (DocChip* chip : strip->chips()) {
    const QRect shown(chip->mapTo(viewport, QPoint(0, 0)), chip->size());
    EXPECT_GE(shown.left(), 0) << chip->args().name.toStdString();
    EXPECT_LE(shown.right(), viewport->width() - 1) << chip->args().name.toStdString();
  }
}

TEST_F(AppShellTest, ChipRowStartsAtItsEnd) {
  // 1000 is wide enough for the layout with the top bar, yet too narrow for twelve chips side by
  // side.
  resize(1000, 820);
  auto& docs = read(openDocumentsProvider);
  for (int i = 0; i < 12; ++i) {
    docs.add(ViewerArgs{QStringLiteral("document %1.pdf").arg(i), QStringLiteral("/x/%1.pdf").arg(i), std::nullopt});
  }
  test::spin(30);
  QScrollBar* bar = shell()->topBar()->strip()->scrollArea()->horizontalScrollBar();
  // Checked first because a row that fits has value and maximum both at 0, and the next comparison
  // would then pass without proving anything.
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(AppShellTest, AddSheetOffersTheWholeCatalogueInThreeColumns) {
  resize(600, 820);
  click(shell()->addButton());
  BottomSheet* sheet = openSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->isOpen());
  const QList<ToolTile*> tiles = sheet->findChildren<ToolTile*>();
  ASSERT_EQ(tiles.size(), 40);
  // The distinct x positions give the number of columns: 40 tiles in threes fill 13 rows and leave
  // one tile in the last. x() is relative to the parent, so this relies on the tiles sharing one.
  QSet<int> columns;
  for (ToolTile* t : tiles) {
    EXPECT_TRUE(t->isCompact());
    columns.insert(t->x());
  }
  EXPECT_EQ(columns.size(), 3);
  EXPECT_EQ(tiles[1]->titleView()->text(), "Merge PDF");
  // A tile closes the sheet, then runs its entry (Merge pushes its route).
  QPointer<BottomSheet> guard = sheet;
  // Runs at the moment the sheet reports that it has finished. The location still being home there
  // shows that the tile's action comes after the closing and not before it.
  QObject::connect(sheet, &ModalOverlay::finished, sheet, [&] { EXPECT_EQ(location(), "/"); });
  click(tiles[1]);
  // The guard turns null if the sheet is deleted, so the check passes for a sheet that is gone as
  // well as for one that is closed but still exists.
  EXPECT_FALSE(guard && guard->isOpen());
  EXPECT_EQ(appRouter().describeStack(), QStringList{"shell[/,/merge]"});
}

TEST_F(AppShellTest, AddSheetOpenPdfPicksThroughTheFileDialog) {
  resize(600, 820);
  // The fake is not handed to the shell; creating it is enough for picks to reach it, as pickCalls
  // shows. With picked left empty, a pick behaves as if the user had cancelled.
  platform::FakeFileDialogs dialogs;
  // Cancelled: the sheet closes and nothing opens.
  click(shell()->addButton());
  click(openSheet()->findChild<PrimaryButton*>(QStringLiteral("addSheetOpenPdf")));
  EXPECT_EQ(dialogs.pickCalls, 1);
  EXPECT_EQ(dialogs.lastExtensions, QStringList{"pdf"});
  EXPECT_EQ(location(), "/");
  EXPECT_FALSE(openSheet() && openSheet()->isOpen());

  // A PDF with a path opens in the viewer and comes first in the recent files.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Picked.pdf"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(test::onePagePdf());
  // Closing flushes the contents to disk before the viewer is asked to read the file.
  f.close();
  dialogs.picked = {platform::pickedFileAt(path)};
  // Gives the first sheet time to go away, since openSheet() returns the first sheet it finds and
  // could otherwise pick the old one.
  test::spin(10);
  click(shell()->addButton());
  click(openSheet()->findChild<PrimaryButton*>(QStringLiteral("addSheetOpenPdf")));
  // The document may open later than the short spin inside click(), so the location is polled.
  ASSERT_TRUE(test::waitUntil([&] { return location() == "/viewer"; }));
  ASSERT_FALSE(read(recentFilesProvider).state().isEmpty());
  EXPECT_EQ(read(recentFilesProvider).state().first().path, path);
  EXPECT_EQ(read(recentFilesProvider).state().first().name, "Picked.pdf");
}

TEST_F(AppShellTest, SidebarActionsPickAPdfFirst) {
  platform::FakeFileDialogs dialogs;
  // A picked file held in memory has a name and bytes but no path.
  dialogs.picked = {platform::FakeFileDialogs::inMemory(QStringLiteral("mem.pdf"), test::onePagePdf())};
  const struct {
    const char* label;
    const char* opens;
  } cases[] = {{"PDF viewer", "/viewer"}, {"Edit PDF", "/edit"}, {"Signatures", "/edit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The previous case left the viewer or the editor on top, so home is restored before the
    // sidebar is searched again.
    appRouter().go("/");
    test::spin(5);
    SidebarTile* tile = nullptr;
    // The tile is found by its label, because two of these actions open the same /edit page. If
    // there is no shell, the loop runs over an empty list and the assertion below reports it
    // instead of a null pointer being followed.
    for (SidebarTile* t : shell() ? shell()->sidebar()->tiles() : QList<SidebarTile*>{}) {
      if (t->item().label == QString::fromLatin1(c.label)) tile = t;
    }
    ASSERT_NE(tile, nullptr);
    // The fake is shared by the cases and its count keeps growing, so each case compares with the
    // count before its own click.
    const int before = dialogs.pickCalls;
    click(tile);
    EXPECT_EQ(dialogs.pickCalls, before + 1);
    ASSERT_TRUE(test::waitUntil([&] { return location() == QString::fromLatin1(c.opens); }));
    // From bytes: no recent-files entry.
    EXPECT_TRUE(read(recentFilesProvider).state().isEmpty());
  }
}

TEST_F(AppShellTest, AccountEntriesShowTheSignedOutForm) {
  const struct {
    const char* language;
    const char* label;
  } cases[] = {{"en", "Sign in"}, {"es", "Iniciar sesión"}};
  for (const auto& c : cases) {
    setActiveLanguage(QString::fromLatin1(c.language));
    uiChanges()->notify();
    test::spin(5);
    // Both bars exist in either layout, so the text of the hidden one can be checked without a
    // resize. The labels go through fromUtf8 because the Spanish one has an accent, which Latin-1
    // decoding would garble.
    EXPECT_EQ(shell()->topBar()->accountButton()->button()->text(), QString::fromUtf8(c.label));
    EXPECT_EQ(shell()->appBar()->accountButton()->button()->toolTip(), QString::fromUtf8(c.label));
    EXPECT_EQ(shell()->sidebar()->profile()->labelView()->text(), QString::fromUtf8(c.label));
  }
  int opened = 0;
  setSignInHandler([&](QWidget*) { ++opened; });
  click(shell()->topBar()->accountButton()->button());
  click(shell()->sidebar()->profile());
  EXPECT_EQ(opened, 2);
  // Clearing the handler drops the lambda that refers to the local counter, and it also sets up
  // the next part, which needs no handler to be present.
  setSignInHandler({});

  // Without a handler both entries open the sign-in dialog.
  setActiveLanguage("en");
  uiChanges()->notify();
  for (QWidget* entry : {static_cast<QWidget*>(shell()->topBar()->accountButton()->button()),
                         static_cast<QWidget*>(shell()->sidebar()->profile())}) {
    click(entry);
    AccountDialog* dialog = nullptr;
    // The dialog closed in the first round may still be a child of the window, so the open one is
    // searched for instead of taking the first found.
    for (AccountDialog* d : window()->findChildren<AccountDialog*>())
      if (d->isOpen()) dialog = d;
    ASSERT_NE(dialog, nullptr);
    dialog->closeButton()->click();
    EXPECT_FALSE(dialog->isOpen());
  }
}

TEST_F(AppShellTest, LanguageChangeRetextsTheBarsInPlace) {
  // The scroll bar and the tile are taken before the language changes. Finding the same pointers
  // afterwards shows that the widgets kept their place and got new texts instead of being rebuilt.
  QScrollBar* scroll = shell()->sidebar()->navList()->verticalScrollBar();
  SidebarTile* tools = shell()->sidebar()->tileFor("/tools");
  setActiveLanguage(QStringLiteral("es"));
  uiChanges()->notify();
  test::spin(5);
  EXPECT_EQ(shell()->sidebar()->tileFor("/tools"), tools);
  EXPECT_EQ(tools->labelView()->text(), "Herramientas");
  EXPECT_EQ(shell()->floatingBar()->itemFor("/files")->item().label, "Archivos");
  EXPECT_EQ(shell()->topBar()->searchField()->lineEdit()->placeholderText(), "Buscar archivos, herramientas...");
  EXPECT_EQ(shell()->addButton()->accessibleName(), "Agregar");
  EXPECT_EQ(shell()->sidebar()->navList()->verticalScrollBar(), scroll);
}

}  // namespace
}  // namespace zarn
