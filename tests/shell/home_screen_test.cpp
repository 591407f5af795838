// The home and files screens inside the shell: search, layout by width, dropped files,
// opening into the recent files, favourites and the tour hook.
#include "core/platform/drops_fake.h"
#include "core/platform/preferences_json.h"
#include "core/settings/settings_state.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/motion.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_tile.h"
#include "features/home/home_rules.h"
#include "features/home/home_screen.h"
#include "features/home/home_widgets.h"
#include "features/recents/recent_list.h"
#include "shell_test_util.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace zarn {
namespace {

// home() and files() look at the router's top page each time and give null when it shows another
// screen. Tests call them again after navigation or a language change, because the screen may have
// been replaced.
class HomeScreenTest : public test::ShellWindowTest {
protected:
  HomeScreen* home() const {
    RoutePage* page = appRouter().topPage();
    return page ? qobject_cast<HomeScreen*>(page->screen()) : nullptr;
  }
  FilesScreen* files() const {
    RoutePage* page = appRouter().topPage();
    return page ? qobject_cast<FilesScreen*>(page->screen()) : nullptr;
  }
  // The file is closed by the QFile destructor on return, so its contents are written out before a
  // caller uses the path.
  QString writePdf(const QString& name) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(test::onePagePdf());
    return path;
  }
  void record(const QStringList& names) {
    // Recorded oldest first, so the list reads in the given order.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      // The latest record goes to the front of the list, and each one is settled before the next
      // starts, which fixes the order. The paths need not exist, as tests that use this helper
      // look at names and not at contents.
      test::settle(read(recentFilesProvider).record(*it, QStringLiteral("/nowhere/") + *it, 2048));
    }
    test::spin(5);
  }
  QStringList quickToolTitles() const {
    QStringList out;
    // A hidden grid counts as showing nothing, even if it still holds tiles. isHidden() is the
    // widget's own state and does not depend on whether its parents are shown.
    if (home()->quickTools()->isHidden()) return out;
    for (QWidget* w : home()->quickTools()->tiles()) out << static_cast<ToolTile*>(w)->titleView()->text();
    return out;
  }
  QStringList listNames(RecentList* list) const {
    QStringList out;
    for (RecentTile* t : list->tiles()) out << t->file().name;
    return out;
  }
  QTemporaryDir dir_;
};

TEST_F(HomeScreenTest, SearchFiltersToolsAndFilesAndHidesTheContinueCard) {
  record({"Budget.pdf", "notes.pdf", "budget-2.pdf", "BUDGET 3.pdf", "budget4.pdf", "Budget5.pdf", "budget6.pdf"});
  ASSERT_NE(home(), nullptr);
  EXPECT_FALSE(home()->continueSection()->isHidden());
  EXPECT_EQ(quickToolTitles().size(), 40);
  EXPECT_EQ(listNames(home()->recentList()).size(), 5);

  // "bud" matches six of the seven files, but the list stops at five.
  const struct {
    const char* search;
    QStringList tools;
    QStringList files;
    bool continueCard;
    bool noResultsText;
  } cases[] = {
      {"PDF TO", {"PDF to Image"}, {}, false, true},
      {"bud", {}, {"Budget.pdf", "budget-2.pdf", "BUDGET 3.pdf", "budget4.pdf", "Budget5.pdf"}, false, false},
      {"Note", {}, {"notes.pdf"}, false, false},
      // Quick tools match on titles only: "Unlock a PDF" is Remove password's subtitle.
      {"unlock", {}, {}, false, true},
      {"  ", {}, {}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    read(searchQueryProvider).set(QString::fromLatin1(c.search));
    test::spin(5);
    // A blank search is no search, so the full counts are expected here and the empty lists in the
    // table are not compared.
    if (QString::fromLatin1(c.search).trimmed().isEmpty()) {
      EXPECT_EQ(quickToolTitles().size(), 40);
      EXPECT_EQ(listNames(home()->recentList()).size(), 5);
    } else {
      EXPECT_EQ(quickToolTitles(), c.tools);
      EXPECT_EQ(listNames(home()->recentList()), c.files);
    }
    // The tools' message depends on the tools alone: for "bud" it is visible although files were
    // found.
    EXPECT_EQ(home()->quickToolsNoResults()->isVisible(), c.tools.isEmpty() && !QString::fromLatin1(c.search).trimmed().isEmpty());
    EXPECT_EQ(!home()->continueSection()->isHidden(), c.continueCard);
    // The cast gives null when the list shows some other kind of empty view, so the result is
    // checked only in the cases where a search found no files.
    auto* empty = qobject_cast<TextView*>(home()->recentList()->emptyView());
    if (c.files.isEmpty() && !QString::fromLatin1(c.search).trimmed().isEmpty()) {
      ASSERT_NE(empty, nullptr);
      EXPECT_EQ(empty->text(), "No results for your search.");
    }
  }
}

TEST_F(HomeScreenTest, NoRecentFilesShowTheEmptyStateWithOpenPdf) {
  ASSERT_NE(home(), nullptr);
  EXPECT_TRUE(home()->continueSection()->isHidden());
  // With nothing recorded and no search, the empty view is an EmptyState with a button, not the
  // plain text shown when a search finds nothing.
  auto* empty = qobject_cast<EmptyState*>(home()->recentList()->emptyView());
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(empty->button(), nullptr);
  EXPECT_EQ(empty->button()->label(), "Open PDF");
}

// Sections are rebuilt while the screen is shown; each one takes the height its new
// content needs.
TEST_F(HomeScreenTest, RebuiltSectionsTakeTheHeightTheyNeed) {
  for (int i = 0; i < 4; ++i) {
    const QString path = writePdf(QStringLiteral("r%1.pdf").arg(i));
    test::settle(read(recentFilesProvider).record(QStringLiteral("r%1.pdf").arg(i), path, 100));
  }
  // Layout settles over a few event-loop turns (slower on a loaded machine).
  QTest::qWaitFor([&] {
    // The wait just gives the layout time to settle. If it runs out, the expectations below say
    // which height is wrong.
    FadeSlideIn* s = home()->continueSection();
    return !s->isHidden() && s->height() == s->heightForWidth(s->width()) &&
           home()->continueCard()->height() >= 84 + 28;
  }, 5000);
  FadeSlideIn* section = home()->continueSection();
  ASSERT_FALSE(section->isHidden());
  // A section that kept the height of its earlier content would differ from the height its present
  // content asks for at this width.
  EXPECT_EQ(section->height(), section->heightForWidth(section->width()));
  EXPECT_GE(home()->continueCard()->height(), home()->continueCard()->minimumSizeHint().height());
  EXPECT_GE(home()->continueCard()->height(), 84 + 28);  // the thumbnail and the padding
}

TEST_F(HomeScreenTest, LayoutFollowsTheWindowWidth) {
  const struct {
    int width;
    bool wide;
  } cases[] = {{899, false}, {1280, true}, {1600, true}, {600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    resize(c.width, 900);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(home()->isWide(), c.wide);
    EXPECT_EQ(home()->mobileSearchSection()->isVisible(), !c.wide);
    TileGrid* grid = home()->quickTools();
    // The columns follow from the width of the grid itself, which is less than that of the window,
    // so the expected number is computed from the laid-out grid.
    EXPECT_EQ(grid->columnCount(), quickToolColumns(c.wide, grid->width()));
    auto* tile = static_cast<ToolTile*>(grid->tiles().first());
    EXPECT_EQ(tile->isCompact(), !c.wide);
    EXPECT_EQ(tile->height(), quickToolTileHeight(c.wide));
    // Compact tiles show the title alone.
    EXPECT_EQ(tile->subtitleView() != nullptr, c.wide);
  }
  resize(1280, 900);
  EXPECT_EQ(home()->quickTools()->columnCount(), 4);  // a grid narrower than 1000
  // The grid passes 1000 somewhere between these two window widths, which brings the fifth column.
  resize(1600, 900);
  EXPECT_EQ(home()->quickTools()->columnCount(), 5);
}

TEST_F(HomeScreenTest, NarrowSearchFieldSetsTheSharedQuery) {
  resize(700, 900);
  QTest::keyClicks(home()->mobileSearch()->lineEdit(), QStringLiteral("mer"));
  // The narrow field writes to the same query as the one in the top bar, so the filter does not
  // depend on which field was used.
  EXPECT_EQ(read(searchQueryProvider).state(), "mer");
  EXPECT_EQ(quickToolTitles(), QStringList{"Merge PDF"});
  // A language change rebuilds the screen; the field keeps its text and the filter holds.
  setActiveLanguage(QStringLiteral("es"));
  uiChanges()->notify();
  test::spin(10);
  // home() is called again because the rebuild replaced the screen and the field used for typing.
  EXPECT_EQ(home()->mobileSearch()->lineEdit()->text(), "mer");
  // The kept query is now matched against the translated titles: "mer" occurs in "Números", and
  // the Spanish title of the merge tool no longer contains it.
  EXPECT_EQ(quickToolTitles(), QStringList{"Números de página"});
  EXPECT_EQ(home()->mobileSearch()->lineEdit()->placeholderText(), "Buscar archivos, herramientas...");
}

TEST_F(HomeScreenTest, DroppingAPdfOpensItAndListsItFirstWithItsThumbnail) {
  const QString pdf = writePdf(QStringLiteral("Report.PDF"));
  const QString image = dir_.filePath(QStringLiteral("photo.png"));
  // An empty file is enough, as the name alone decides that it is not a PDF. The temporary QFile
  // closes it at the end of the statement.
  QFile(image).open(QIODevice::WriteOnly);

  // Images alone open nothing.
  platform::simulateFileDrop(home(), {image});
  // Gives a document time to open, so that the unchanged location means something.
  test::spin(30);
  EXPECT_EQ(appRouter().topLocation(), "/");
  EXPECT_FALSE(home()->isDragging());

  // The first PDF among the files opens, whatever the case of its extension.
  platform::simulateFileDrop(home(), {image, pdf});
  ASSERT_TRUE(test::waitUntil([] { return appRouter().topLocation() == "/viewer"; }));
  ASSERT_FALSE(read(recentFilesProvider).state().isEmpty());
  EXPECT_EQ(read(recentFilesProvider).state().first().path, pdf);

  appRouter().go("/");
  test::spin(10);
  ASSERT_NE(home(), nullptr);
  ASSERT_FALSE(home()->recentList()->tiles().isEmpty());
  PdfThumb* thumb = home()->recentList()->tiles().first()->thumb();
  EXPECT_EQ(thumb->path(), pdf);
  // The thumbnail is filled in after the list is built. Waiting for it to leave the loading state,
  // and not directly for a page, lets the next check report any other outcome.
  ASSERT_TRUE(test::waitUntil([&] { return thumb->look() != PdfThumb::Look::loading; }, 5000));
  EXPECT_EQ(thumb->look(), PdfThumb::Look::page);
  // The continue card leads to the same file.
  ASSERT_NE(home()->continueCard(), nullptr);
  EXPECT_EQ(home()->continueCard()->accessibleName(), "Pick up where you left off: Report.PDF");
}

TEST_F(HomeScreenTest, DraggingShowsTheDropOverlay) {
  // The file was not created: dragging goes by the name and does not need anything on disk.
  ASSERT_TRUE(platform::simulateDragEnter(home(), {dir_.filePath("a.pdf")}));
  EXPECT_TRUE(home()->isDragging());
  EXPECT_TRUE(home()->dropOverlay()->isVisible());
  // The overlay is inset by 12 on each side, so a page of 1000 x 800 gets an overlay of 976 x 776
  // at 12, 12.
  EXPECT_EQ(home()->dropOverlay()->geometry(), home()->rect().adjusted(12, 12, -12, -12));
  platform::simulateDragLeave(home());
  EXPECT_FALSE(home()->isDragging());
  EXPECT_FALSE(home()->dropOverlay()->isVisible());
}

TEST_F(HomeScreenTest, FavoritesPageAndClearRecents) {
  record({"a.pdf", "b.pdf", "c.pdf"});
  test::settle(read(recentFilesProvider).toggleFavorite(QStringLiteral("/nowhere/b.pdf")));
  appRouter().go("/favorites");
  test::spin(10);
  ASSERT_NE(files(), nullptr);
  EXPECT_EQ(files()->title()->text(), "Favorites");
  EXPECT_EQ(listNames(files()->list()), QStringList{"b.pdf"});
  appRouter().go("/files");
  test::spin(10);
  EXPECT_EQ(files()->title()->text(), "Files");
  EXPECT_EQ(listNames(files()->list()), (QStringList{"a.pdf", "b.pdf", "c.pdf"}));
  // The files page follows the same shared query as home, so setting it here filters the list
  // without typing.
  read(searchQueryProvider).set(QStringLiteral("zz"));
  test::spin(5);
  auto* noResults = qobject_cast<TextView*>(files()->list()->emptyView());
  ASSERT_NE(noResults, nullptr);
  EXPECT_EQ(noResults->text(), "No results for your search.");
  // The query outlives the page, so it is reset before the clearing part to keep the lists below
  // unfiltered.
  read(searchQueryProvider).set(QString());

  // Clearing from the favourites page empties the whole list at once.
  appRouter().go("/favorites");
  test::spin(10);
  auto* clear = qobject_cast<QAbstractButton*>(files()->clearButton());
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->text(), "Clear recents");
  QTest::mouseClick(clear, Qt::LeftButton);
  test::spin(10);
  // The favourite b.pdf is gone as well, so clearing does not spare favourites. With nothing left
  // to clear, the page then has no button and clearButton() gives null.
  EXPECT_TRUE(read(recentFilesProvider).state().isEmpty());
  EXPECT_EQ(files()->clearButton(), nullptr);
}

TEST(Favorites, SurviveARestart) {
  QTemporaryDir dir;
  {
    platform::JsonFilePreferencesStore store(dir.path());
    ASSERT_TRUE(test::settle(store.load()));
    RecentFilesNotifier recents(store);
    test::settle(recents.record(QStringLiteral("a.pdf"), QStringLiteral("/d/a.pdf"), 10));
    test::settle(recents.record(QStringLiteral("b.pdf"), QStringLiteral("/d/b.pdf"), 20));
    test::settle(recents.toggleFavorite(QStringLiteral("/d/a.pdf")));
    // Writes may still be pending when the calls above have returned; without this wait the second
    // store could read an older file.
    store.waitForWrites();
  }
  platform::JsonFilePreferencesStore again(dir.path());
  // The state is read right after the notifier is built, so the store has to be loaded before
  // that.
  ASSERT_TRUE(test::settle(again.load()));
  RecentFilesNotifier recents(again);
  const QList<RecentFile> files = recents.state();
  ASSERT_EQ(files.size(), 2);
  // The newest record stays first: marking a.pdf as a favourite afterwards does not move it up.
  EXPECT_EQ(files[0].path, "/d/b.pdf");
  EXPECT_FALSE(files[0].favorite);
  EXPECT_EQ(files[1].path, "/d/a.pdf");
  EXPECT_TRUE(files[1].favorite);
  EXPECT_EQ(filterRecentFiles(files, QString(), true).size(), 1);
}

class HomeTourTest : public HomeScreenTest {
protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    // Stands in for the real tour with two functions, one telling whether a tour is showing and
    // one starting it. The start is counted and its finish callback kept, so the tour stays open
    // until a test clears showing_ and calls finish_.
    setTourLauncher(TourLauncher{[this] { return showing_; },
                                 [this](QWidget*, const QList<HomeTourStep>& steps, std::function<void()> onFinish) {
                                   ++starts_;
                                   steps_ = steps;
                                   showing_ = true;
                                   finish_ = std::move(onFinish);
                                 }});
  }
  void TearDown() override {
    // The launcher's lambdas hold this fixture, so they are removed while it still exists and
    // before the base class tears down.
    setTourLauncher({});
    HomeScreenTest::TearDown();
  }
  int starts_ = 0;
  bool showing_ = false;
  QList<HomeTourStep> steps_;
  std::function<void()> finish_;
};

TEST_F(HomeTourTest, StartsAboutAfter900MsOnceAndNotAfterItClosed) {
  // The tour is marked as not done and the onboarding as done first, and home is then left and
  // entered again, so its start is judged with these values.
  test::settle(read(tourDoneProvider).set(false));
  test::settle(read(onboardingDoneProvider).set());
  appRouter().go("/files");
  appRouter().go("/");
  // 600 ms is well short of the 900 ms delay, so a tour started by now would have come too early.
  test::spin(600);
  EXPECT_EQ(starts_, 0);
  // Two requests while one attempt waits start one tour.
  read(tourRequestProvider).request();
  read(tourRequestProvider).request();
  ASSERT_TRUE(test::waitUntil([&] { return starts_ == 1; }, 2000));
  // 1100 ms is longer than the delay, so a second attempt left over from the repeated requests
  // would have shown up by now.
  test::spin(1100);
  EXPECT_EQ(starts_, 1);
  ASSERT_EQ(steps_.size(), 5);
  EXPECT_EQ(steps_[0].title, "Open a PDF");
  // The tour's targets on the home screen are on screen.
  EXPECT_NE(findTourTarget(home(), tour_targets::openPdf), nullptr);
  EXPECT_NE(findTourTarget(home(), tour_targets::tools), nullptr);
  EXPECT_NE(findTourTarget(home(), tour_targets::images), nullptr);

  // The state is cleared before the callback runs, as it would be for a tour that has just closed.
  // The callback is what marks the tour as done.
  showing_ = false;
  finish_();
  EXPECT_TRUE(read(tourDoneProvider).state());
  // Both ways to start a tour are tried again, a request and a fresh visit to home, and the done
  // mark has to stop each of them.
  read(tourRequestProvider).request();
  appRouter().go("/files");
  appRouter().go("/");
  test::spin(1100);
  EXPECT_EQ(starts_, 1);
}

TEST_F(HomeTourTest, ADoneTourDoesNotStart) {
  test::settle(read(onboardingDoneProvider).set());
  // The onboarding is done here as in the test above, so the done mark is what keeps the tour from
  // starting.
  test::settle(read(tourDoneProvider).set(true));
  appRouter().go("/files");
  appRouter().go("/");
  // Waits past the 900 ms delay; a shorter spin would pass even if a tour were about to start.
  test::spin(1100);
  EXPECT_EQ(starts_, 0);
}

}  // namespace
}  // namespace zarn
