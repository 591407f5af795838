// The scan screen driven through its views: adding, turning and removing pages, the
// filter, the PDF it saves and what happens with a damaged picture.
#include "core/platform/clock_fake.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/primary_button.h"
#include "features/pdf_tools/tool_views.h"
#include "features/scan/scan_screen.h"
#include "image_fixtures.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QPushButton>

namespace zarn {
namespace {

using test::ToolHarness;

QByteArray photo(int w, int h) { return test::encodeWith(test::halves(w, h), "jpeg", 90); }

TEST(ScanFileName, DateAndTimeInTwoDigits) {
  // Month, day, hour and minute are padded with a zero, so 7 March 9:05 becomes 20250307_0905 and
  // names sort by time.
  EXPECT_EQ(scanFileName(QDateTime(QDate(2025, 3, 7), QTime(9, 5))), QStringLiteral("Escaneo_20250307_0905.pdf"));
  EXPECT_EQ(scanFileName(QDateTime(QDate(2026, 12, 31), QTime(23, 59))), QStringLiteral("Escaneo_20261231_2359.pdf"));
}

TEST(ScanScreen, PagesFilterAndTheSavedPdf) {
  ToolHarness h;
  // A fixed time makes the suggested file name predictable: it must come out as
  // Escaneo_20250307_0905.pdf below.
  platform::FakeClock clock(QDateTime(QDate(2025, 3, 7), QTime(9, 5)));
  auto* screen = h.openTool<ScanScreen>(QStringLiteral("/scan"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->filter(), ScanFilter::grayscale);
  EXPECT_TRUE(screen->emptyState()->isVisible());
  EXPECT_FALSE(screen->filterCard()->isVisible());
  EXPECT_FALSE(screen->createButton()->isEnabled());
  EXPECT_EQ(screen->createButton()->label(), QStringLiteral("Create PDF"));

  // The three pictures differ in size, so the page sizes of the finished PDF tell which pages were
  // kept and which way they were turned.
  h.dialogs.picked = {platform::FakeFileDialogs::inMemory(QStringLiteral("a.jpg"), photo(600, 400)),
                      platform::FakeFileDialogs::inMemory(QStringLiteral("b.png"), test::encodeWith(test::halves(300, 500), "png")),
                      platform::FakeFileDialogs::inMemory(QStringLiteral("c.jpg"), photo(400, 400))};
  screen->chooseButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return screen->pages().size() == 3; }));
  EXPECT_EQ(h.dialogs.lastType, platform::FileType::image);
  EXPECT_TRUE(screen->filterCard()->isVisible());
  EXPECT_FALSE(screen->emptyState()->isVisible());
  EXPECT_EQ(screen->createButton()->label(), QStringLiteral("Create 3-page PDF"));
  EXPECT_EQ(screen->grid()->tileCount(), 3);

  // Four turns bring a page back; removing page 2 moves page 3 up.
  auto* rotate = screen->grid()->tile(0)->findChild<QAbstractButton*>(QStringLiteral("scan-rotate"));
  ASSERT_NE(rotate, nullptr);
  EXPECT_EQ(rotate->toolTip(), QStringLiteral("Rotate"));
  // The button is looked up anew for every click, so the test does not hold on to a tile that the
  // grid may have replaced after a turn.
  for (int i = 0; i < 4; ++i) screen->grid()->tile(0)->findChild<QAbstractButton*>(QStringLiteral("scan-rotate"))->click();
  EXPECT_EQ(screen->pages()[0].quarterTurns, 0);
  // A fifth turn leaves the first page one quarter round, which the page size in the PDF confirms
  // later.
  screen->grid()->tile(0)->findChild<QAbstractButton*>(QStringLiteral("scan-rotate"))->click();
  screen->grid()->tile(1)->findChild<QAbstractButton*>(QStringLiteral("scan-remove"))->click();
  ASSERT_EQ(screen->pages().size(), 2);
  EXPECT_EQ(screen->grid()->tileCount(), 2);
  // Tiles are named by their present position: the former third page is now scan-page-2.
  EXPECT_EQ(screen->grid()->tile(1)->objectName(), QStringLiteral("scan-page-2"));

  for (QPushButton* chip : screen->filterChips()->chips())
    if (chip->text() == QStringLiteral("Black and white")) chip->click();
  EXPECT_EQ(screen->filter(), ScanFilter::blackWhite);

  const QString out = h.saveTo(QStringLiteral("scan.pdf"));
  screen->createButton()->click();
  // An idle screen alone does not prove that a file was written, so the saved message is awaited
  // too.
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && !h.savedMessage().isEmpty(); }));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("Escaneo_20250307_0905.pdf"));
  const QByteArray pdf = test::readFile(out);
  EXPECT_EQ(test::pageCountOf(pdf), 2);
  EXPECT_TRUE(test::qpdfClean(pdf));
  const QList<QSizeF> sizes = test::pageSizesOf(pdf);
  ASSERT_EQ(sizes.size(), 2);
  // The 600 x 400 photo becomes 400 x 600 after its turn, and times 0.75 that is 300 x 450 points.
  // The removed page would have been 225 x 375.
  EXPECT_EQ(sizes[0], QSizeF(300, 450)) << "the first photo turned a quarter, 0.75 pt a pixel";
  EXPECT_EQ(sizes[1], QSizeF(300, 300));
  EXPECT_EQ(screen->pages().size(), 2) << "the pages stay for another run";
}

TEST(ScanScreen, ADamagedPictureSavesNothingAndKeepsThePages) {
  ToolHarness h;
  auto* screen = h.openTool<ScanScreen>(QStringLiteral("/scan"));
  ASSERT_NE(screen, nullptr);
  const QByteArray good = photo(200, 300);
  // Cutting the JPEG to a third of its bytes leaves a file that starts properly but ends too soon.
  // It stands in the middle, so readable pages come both before and after it.
  screen->addPages({good, good, good.left(good.size() / 3), good, good});
  h.saveTo(QStringLiteral("never.pdf"));
  screen->create();
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }));
  EXPECT_EQ(h.snackText(), QStringLiteral("One of the images could not be read."));
  // The save dialog must not have been opened: the pages are read first, and one bad page stops
  // the whole run.
  EXPECT_EQ(h.dialogs.saveCalls, 0);
  EXPECT_EQ(screen->pages().size(), 5);
}

TEST(ScanScreen, SpanishTexts) {
  ToolHarness h;
  // Set before the screen opens, so its texts are built in Spanish from the start.
  setActiveLanguage(QStringLiteral("es"));
  auto* screen = h.openTool<ScanScreen>(QStringLiteral("/scan"));
  ASSERT_NE(screen, nullptr);
  screen->addPages({photo(100, 100)});
  // The label is read straight after addPages, so the count in it has to follow at once, without
  // waiting for thumbnails.
  EXPECT_EQ(screen->createButton()->label(), QStringLiteral("Crear PDF de 1 páginas"));
  EXPECT_EQ(screen->header()->titleA(), QStringLiteral("Escanear "));
  // The language is shared by the whole program; later tests expect English.
  setActiveLanguage(QStringLiteral("en"));
}

}  // namespace
}  // namespace zarn
