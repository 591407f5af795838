/*
 * Checks the widgets that show recent files: the rows with their star and menu, the page
 * thumbnails, and what stands in for an empty list. A list is built from a snapshot of entries,
 * while its buttons act on the notifier in the test's scope, so the effect of a click is checked
 * in the notifier or the router. Thumbnails load while the event loop runs, and tests wait with
 * settleThumb before judging them. The thumbnail cache and the current theme and language are
 * shared by the tests, so the fixture clears the former first and resets the latter at the end.
 */
#include <gtest/gtest.h>

#include "core/platform/clock_fake.h"
#include "core/platform/file_dialogs_fake.h"
#include "core/router/router.h"
#include "core/widgets/badges.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "features/recents/recent_files_notifier.h"
#include "features/recents/recent_list.h"
#include "features/viewer/open/pdf_openers.h"
#include "frame_fixtures.h"
#include "frame_test_util.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace zarn {
namespace {

// Waits until the thumbnail has its final look.
bool settleThumb(PdfThumb* thumb) {
  // Gives up after 400 rounds of at least 5 ms, about two seconds; false then means that the
  // thumbnail is still loading.
  for (int i = 0; i < 400 && thumb->look() == PdfThumb::Look::loading; ++i) test::pumpEvents(5);
  return thumb->look() != PdfThumb::Look::loading;
}

class RecentListTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A picture kept from an earlier test would let a thumbnail skip the loading that a test wants
    // to see.
    PdfThumb::clearCache();
    setRecentCacheSupportFolder(QString());  // no cache copies from these tests
  }
  void TearDown() override {
    setRecentCacheSupportFolder(std::nullopt);
    // Goes back to the light theme in English, since some tests switch both.
    test::applyLook(false, "en");
  }
  // Writes a real file and returns an entry with its true size, dated ageSecs before the fake
  // clock's time, so the text of its row can be predicted.
  RecentFile fileAt(const QString& name, const QByteArray& bytes, qint64 ageSecs, bool favorite) {
    const QString path = test::writeFile(docs, name, bytes);
    return RecentFile{path, name, bytes.size(), clock.now().addSecs(-ageSecs), favorite};
  }

  // The ages shown on the rows are counted from this fixed time and not from the real one.
  platform::FakeClock clock{QDateTime(QDate(2024, 6, 1), QTime(10, 0))};
  test::TestScope ts;
  QTemporaryDir docs;
};

TEST_F(RecentListTest, ThumbnailsShowThePageOrTheBadge) {
  struct Case {
    const char* what;
    std::optional<QByteArray> bytes;  // none: the file is missing
    PdfThumb::Look look;
  };
  const Case cases[] = {
      {"a PDF", test::tinyPdf(200, 300), PdfThumb::Look::page},
      {"a damaged file", QByteArray("%PDF-1.4 this is not really a pdf"), PdfThumb::Look::badge},
      {"a deleted file", std::nullopt, PdfThumb::Look::badge},
  };
  for (const auto& c : cases) {
    const QString path = c.bytes ? test::writeFile(docs, QString::fromLatin1(c.what) + ".pdf", *c.bytes)
                                 : QDir(docs.path()).filePath(QStringLiteral("gone.pdf"));
    PdfThumb thumb(path, 38, 50);
    if (!c.bytes) {
      // Checked before any event has run: for a missing file the badge has to be there as soon as
      // the thumbnail is built.
      EXPECT_EQ(thumb.look(), PdfThumb::Look::badge) << "at once, opening nothing";
    }
    ASSERT_TRUE(settleThumb(&thumb)) << c.what;
    EXPECT_EQ(thumb.look(), c.look) << c.what;
    // The badge is a child widget that exists only in the badge look; a thumbnail with a page must
    // not have one.
    EXPECT_EQ(thumb.findChild<PdfBadge*>() != nullptr, c.look == PdfThumb::Look::badge) << c.what;
    if (c.look == PdfThumb::Look::page) {
      // Fitted into the box: 2:3 page in a 38 x 50 box is limited by the width.
      const QSizeF size = thumb.page().deviceIndependentSize();
      // Sizes are compared independently of the screen's pixel ratio, and the small tolerances
      // leave room for rounding to whole pixels.
      EXPECT_NEAR(size.width() / size.height(), 200.0 / 300.0, 0.05);
      EXPECT_LE(size.width(), 38.5);
      EXPECT_LE(size.height(), 50.5);
      // The blue square of the page shows near its lower left.
      const QImage& img = thumb.page();
      // The point is given as a share of the image, because the number of pixels depends on the
      // screen's pixel ratio.
      const QColor c0 = img.pixelColor(int(img.width() * 0.3), int(img.height() * 0.85));
      EXPECT_GT(c0.blue(), 200);
      EXPECT_LT(c0.red(), 90);
    }
  }
}

TEST_F(RecentListTest, ASecondThumbnailOfTheSameFileComesFromTheCache) {
  const QString path = test::writeFile(docs, QStringLiteral("cached.pdf"), test::tinyPdf());
  PdfThumb first(path, 38, 50);
  ASSERT_TRUE(settleThumb(&first));
  PdfThumb second(path, 38, 50);
  // No event loop runs between building the second thumbnail and this check, so the page can only
  // come from the cache.
  EXPECT_EQ(second.look(), PdfThumb::Look::page);
  // The limit rises in steps, and a width of 60 still belongs to the lower one.
  EXPECT_EQ(PdfThumb::maxDpiForWidth(60), 80);
  EXPECT_EQ(PdfThumb::maxDpiForWidth(61), 160);
}

TEST_F(RecentListTest, RowsShowNameAgeAndSizeWithDividers) {
  // The contents are not PDFs, since only size and age matter here: 1536 / 1024 gives 1.5 KB, and
  // 512 bytes stay below one KB.
  const QList<RecentFile> files{
      fileAt(QStringLiteral("Budget 2024.pdf"), QByteArray(1536, 'x'), 5 * 60, true),
      fileAt(QStringLiteral("notes.pdf"), QByteArray(512, 'x'), 3 * 86400, false),
  };
  RecentList list(files, std::nullopt, ts.scope);
  // The list is in no layout and is not shown, so it has to be given a size by hand.
  list.resize(420, list.sizeHint().height());
  ASSERT_EQ(list.tiles().size(), 2);
  EXPECT_EQ(list.tiles()[0]->subtitle(), QStringLiteral("5 minutes ago · 1.5 KB"));
  EXPECT_EQ(list.tiles()[1]->subtitle(), QStringLiteral("3 days ago · 512 B"));
  EXPECT_EQ(list.tiles()[0]->starButton()->toolTip(), QStringLiteral("Favorite"));
  EXPECT_EQ(list.tiles()[0]->menuButton()->toolTip(), QStringLiteral("Remove from recents"));
  // The tiles already built must change their texts with the language; the list is not made anew.
  test::applyLook(false, "es");
  EXPECT_EQ(list.tiles()[0]->subtitle(), QStringLiteral("Hace 5 minutos · 1.5 KB"));
  EXPECT_EQ(list.tiles()[0]->removeAction()->text(), QStringLiteral("Quitar de recientes"));
}

TEST_F(RecentListTest, StarAndMenuChangeTheList) {
  RecentFilesNotifier& recents = ts.scope.read(recentFilesProvider);
  // The file recorded last comes first, so a.pdf is row 0 and b.pdf is row 1.
  recents.record(QStringLiteral("b.pdf"), QStringLiteral("/b.pdf"), 1);
  recents.record(QStringLiteral("a.pdf"), QStringLiteral("/a.pdf"), 1);
  RecentList list(recents.state(), std::nullopt, ts.scope);
  list.tiles()[1]->starButton()->click();
  EXPECT_TRUE(recents.state()[1].favorite);
  EXPECT_EQ(recents.state()[1].path, QStringLiteral("/b.pdf"));  // it does not move
  // The star did not change the order, so row 0 is still a.pdf, and removing it leaves b.pdf.
  list.tiles()[0]->removeAction()->trigger();
  ASSERT_EQ(recents.state().size(), 1);
  EXPECT_EQ(recents.state()[0].path, QStringLiteral("/b.pdf"));
}

TEST_F(RecentListTest, TappingARowOpensTheFileAndMovesItUp) {
  test::routerWindow();
  appRouter().go(QStringLiteral("/"));
  RecentFilesNotifier& recents = ts.scope.read(recentFilesProvider);
  const RecentFile older = fileAt(QStringLiteral("older.pdf"), test::tinyPdf(), 600, false);
  // Recorded first, so it becomes row 1 and its move to the front after the click can be seen.
  recents.record(older.name, older.path, older.size);
  recents.record(QStringLiteral("newer.pdf"), QStringLiteral("/newer.pdf"), 1);
  test::Backdrop window(QSize(500, 300));
  auto* list = new RecentList(recents.state(), std::nullopt, ts.scope, &window);
  list->setGeometry(0, 0, 500, 300);
  window.show();
  QTest::mouseClick(list->tiles()[1], Qt::LeftButton, {}, QPoint(120, 20));
  // The click starts the opening but gives no future to wait for, so the event loop is simply run
  // for a while.
  test::pumpEvents(20);
  EXPECT_EQ(recents.state()[0].path, older.path);
  EXPECT_EQ(appRouter().topLocation(), QStringLiteral("/viewer"));
  // The router is shared, so the viewer must not stay on top for the next test.
  appRouter().go(QStringLiteral("/"));
}

TEST_F(RecentListTest, AnEmptyListShowsTheTextOrTheEmptyState) {
  // Has to exist before the button is clicked, because it takes the place of the real file dialog.
  platform::FakeFileDialogs dialogs;
  test::Backdrop window(QSize(500, 400));
  window.show();
  auto* withText = new RecentList({}, QStringLiteral("No results for your search."), ts.scope, &window);
  auto* text = qobject_cast<TextView*>(withText->emptyView());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("No results for your search."));
  EXPECT_TRUE(withText->tiles().isEmpty());

  // Without a text of its own an empty list shows the general empty state, which has a button for
  // opening a file.
  auto* plain = new RecentList({}, std::nullopt, ts.scope, &window);
  auto* state = qobject_cast<EmptyState*>(plain->emptyView());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->titleView()->text(), l10n().recentEmptyTitle());
  ASSERT_NE(state->button(), nullptr);
  EXPECT_EQ(state->button()->label(), QStringLiteral("Open PDF"));
  state->button()->click();
  test::pumpEvents(5);
  EXPECT_EQ(dialogs.pickCalls, 1);  // it lets the user pick a PDF
}

TEST_F(RecentListTest, LooksInBothThemesAndLanguages) {
  // The third entry has no file behind it, so each picture shows the badge next to real pages.
  const QList<RecentFile> files{
      fileAt(QStringLiteral("Quarterly report with a rather long name.pdf"), test::tinyPdf(200, 280), 90, true),
      fileAt(QStringLiteral("scan.pdf"), test::tinyPdf(300, 200), 5 * 3600, false),
      RecentFile{QDir(docs.path()).filePath(QStringLiteral("moved.pdf")), QStringLiteral("moved.pdf"),
                 2'400'000, clock.now().addDays(-12), false},
  };
  for (const bool dark : {false, true}) {
    for (const char* language : {"en", "es"}) {
      // Applied before the window is built, so the widgets start out in the theme and language of
      // this round.
      test::applyLook(dark, language);
      test::Backdrop window(QSize(460, 420));
      auto* column = new QVBoxLayout(&window);
      auto* list = new RecentList(files, std::nullopt, ts.scope);
      auto* empty = new RecentList({}, std::nullopt, ts.scope);
      // Adding the lists to the layout makes them children of the window, which deletes them at
      // the end of the round.
      column->addWidget(list);
      column->addWidget(empty);
      column->addStretch(1);
      window.show();
      // Waits for every thumbnail, so that the saved picture does not depend on how fast the pages
      // load.
      for (RecentTile* t : list->tiles()) ASSERT_TRUE(settleThumb(t->thumb()));
      test::pumpEvents(30);
      EXPECT_EQ(list->tiles()[2]->thumb()->look(), PdfThumb::Look::badge);
      // Theme and language are part of the name, as in recent_list_dark_es, so the four pictures
      // do not overwrite each other.
      test::saveShot(&window, QStringLiteral("recent_list_%1_%2")
                                  .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                       QString::fromLatin1(language)));
    }
  }
}

}  // namespace
}  // namespace zarn
