// The split screen: its plans, its typed pages, and the files it writes.
#include <gtest/gtest.h>

#include "core/platform/drops_fake.h"
#include "core/widgets/primary_button.h"
#include "features/pdf_tools/split_screen.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_views.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace zarn {
namespace {

using test::ToolHarness;

// Tests the pure planning function first, then the screen through a fixture that owns the harness.
// A screen test picks a mode by its index in modeOptions (0 each, 1 ranges, 2 extract), types
// pages, and reads the label and error that follow from them. It then points the fake dialogs at a
// destination, clicks, waits until the screen is idle and reads the written files. Output of
// several files goes to a chosen folder, while a single file goes through the save dialog.
TEST(SplitPlan, GroupsAndNamesByMode) {
  // Pages count from 1 and both ends are included, so {7, 10} gives the four pages 7, 8, 9 and 10,
  // and {5, 5} is a single page that is named "a_5" rather than "a_5-5".
  const QList<pdf::PageRange> ranges = {{1, 3}, {5, 5}, {7, 10}};
  // This mode works from the page count alone, so the ranges can be empty.
  EXPECT_EQ(planSplit(SplitMode::each, QStringLiteral("a"), 2, {}),
            (SplitPlan{{{1}, {2}}, {QStringLiteral("a_p1.pdf"), QStringLiteral("a_p2.pdf")}}));
  EXPECT_EQ(planSplit(SplitMode::ranges, QStringLiteral("a"), 10, ranges),
            (SplitPlan{{{1, 2, 3}, {5}, {7, 8, 9, 10}},
                       {QStringLiteral("a_1-3.pdf"), QStringLiteral("a_5.pdf"), QStringLiteral("a_7-10.pdf")}}));
  // All ranges fall into one group, in the order given and with the repeated page 2 kept: 3, 1, 2,
  // 2.
  EXPECT_EQ(planSplit(SplitMode::extract, QStringLiteral("a"), 10, {{3, 3}, {1, 1}, {2, 2}, {2, 2}}),
            (SplitPlan{{{3, 1, 2, 2}}, {QStringLiteral("a_extracto.pdf")}}));
}

// GoogleTest builds a new fixture for each test, so dialog counts, messages and the temporary
// folder do not carry over from one test to the next.
class SplitTest : public ::testing::Test {
protected:
  // Returns null when the route shows another type of screen or the name does not appear in time,
  // so callers assert on the result before using it. The document is set before the route opens.
  SplitScreen* openWith(const QString& name, const QByteArray& pdf) {
    read(toolInputProvider).set(NamedBytes{name, pdf});
    auto* screen = dynamic_cast<SplitScreen*>(h.open(QStringLiteral("/split")));
    if (!screen) return nullptr;
    if (!test::waitFor([&] { return screen->fileName() && *screen->fileName() == name; })) return nullptr;
    return screen;
  }
  // Call it after the click that starts a run: on a screen that is not busy it returns true at
  // once.
  bool waitIdle(SplitScreen* screen) {
    return test::waitFor([screen] { return !screen->isBusy(); });
  }
  ToolHarness h;
};

TEST_F(SplitTest, RangesMakeOneFileEachInTheChosenFolder) {
  SplitScreen* screen = openWith(QStringLiteral("ten.pdf"), test::numberedPdf(10));
  ASSERT_NE(screen, nullptr);
  // section(..., 1) drops the first part of the card's detail and keeps the rest, so "a · b · c"
  // gives "b · c"; the status is expected to put the page count in front of that.
  EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("10 pages · ") + screen->fileCard()->options().detail->section(QStringLiteral(" · "), 1));
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Split into 10 files"));
  screen->modeOptions()[1]->click();
  EXPECT_EQ(screen->mode(), SplitMode::ranges);
  EXPECT_FALSE(screen->actionPanel()->canPress());  // nothing typed yet
  EXPECT_FALSE(screen->pagesError().has_value());
  // The open end of "7-" stands for the last page, so the third file holds pages 7 to 10.
  screen->pagesField()->setText(QStringLiteral("1-3, 4-6, 7-"));
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Create 3 files"));
  QDir folder(h.dir.filePath(QStringLiteral("out")));
  QDir().mkpath(folder.path());
  h.dialogs.folder = folder.path();
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(waitIdle(screen));
  EXPECT_EQ(h.dialogs.folderCalls, 1);
  const std::pair<const char*, int> expected[] = {{"ten_1-3.pdf", 3}, {"ten_4-6.pdf", 3}, {"ten_7-10.pdf", 4}};
  for (const auto& [name, pages] : expected) {
    const QByteArray file = test::readFile(folder.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(test::qpdfClean(file)) << name;
    EXPECT_EQ(test::pageCountOf(file), pages) << name;
  }
  // The page counts would also fit wrong pages; the text of the first page proves where the range
  // starts.
  EXPECT_EQ(test::textOf(test::readFile(folder.filePath(QStringLiteral("ten_7-10.pdf"))), 1), QStringLiteral("Page 7"));
  EXPECT_EQ(h.savedMessage(), QStringLiteral("3 files saved\nSaved to out"));
  h.clearOverlays();

  // The same range twice: two files of one name, the second numbered.
  screen->pagesField()->setText(QStringLiteral("2; 2"));
  // A fresh folder, so that the numbered name can only come from the two equal ranges and not from
  // files of the first run.
  QDir again(h.dir.filePath(QStringLiteral("again")));
  QDir().mkpath(again.path());
  h.dialogs.folder = again.path();
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(waitIdle(screen));
  EXPECT_TRUE(QFileInfo::exists(again.filePath(QStringLiteral("ten_2.pdf"))));
  EXPECT_TRUE(QFileInfo::exists(again.filePath(QStringLiteral("ten_2 (1).pdf"))));
}

TEST_F(SplitTest, TypedPagesThatDoNotParseShowTheErrorAndCannotRun) {
  SplitScreen* screen = openWith(QStringLiteral("five.pdf"), test::numberedPdf(5));
  ASSERT_NE(screen, nullptr);
  screen->modeOptions()[2]->click();
  EXPECT_EQ(screen->pagesField()->placeholderText(), QStringLiteral("E.g.: 1, 3, 5-7"));
  // In order: below the first page, reversed, no separator, past the fifth page, not a number,
  // separators alone, and a value too large for a 64-bit integer.
  for (const char* bad : {"0", "5-3", "1 2", "6", "a", ";;", "99999999999999999999"}) {
    screen->pagesField()->setText(QString::fromLatin1(bad));
    EXPECT_EQ(screen->pagesError(),
              std::optional<QString>(QStringLiteral("Invalid range. Use numbers between 1 and 5, for example 1-3, 5.")))
        << bad;
    EXPECT_FALSE(screen->actionPanel()->canPress()) << bad;
  }
  // Blanks count as nothing typed: unlike ";;" they show no error, but the button stays disabled.
  screen->pagesField()->setText(QStringLiteral("   "));
  EXPECT_FALSE(screen->pagesError().has_value());
  EXPECT_FALSE(screen->actionPanel()->canPress());
  // Extract keeps the order typed and repeats.
  screen->pagesField()->setText(QStringLiteral("3, 1"));
  const QString path = h.saveTo(QStringLiteral("extract.pdf"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(waitIdle(screen));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("five_extracto.pdf"));
  const QByteArray out = test::readFile(path);
  EXPECT_EQ(test::pageCountOf(out), 2);
  EXPECT_EQ(test::textOf(out, 1), QStringLiteral("Page 3"));
  EXPECT_EQ(test::textOf(out, 2), QStringLiteral("Page 1"));
  // Only the first line is compared, because the second tells where the file went.
  EXPECT_EQ(h.savedMessage().section(QLatin1Char('\n'), 0, 0), QStringLiteral("1 file saved"));
  h.clearOverlays();
  // Switching modes keeps the text; a new document empties it and keeps the mode.
  screen->modeOptions()[1]->click();
  EXPECT_EQ(screen->pagesField()->text(), QStringLiteral("3, 1"));
  // Read as ranges, "3, 1" is two single pages and therefore two files, where extract made one.
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Create 2 files"));
  screen->load(QStringLiteral("one"), test::numberedPdf(1));
  ASSERT_TRUE(test::waitFor([&] { return *screen->fileName() == QStringLiteral("one"); }));
  EXPECT_TRUE(screen->pagesField()->text().isEmpty());
  EXPECT_EQ(screen->mode(), SplitMode::ranges);
  // One page in its own file goes through the save dialog; a name without extension is
  // kept whole.
  screen->modeOptions()[0]->click();
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Split into 1 files"));
  h.saveTo(QStringLiteral("single.pdf"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(waitIdle(screen));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("one_p1.pdf"));
}

TEST_F(SplitTest, ABrokenFileIsRefusedAndDroppedFilesAreSorted) {
  auto* screen = dynamic_cast<SplitScreen*>(h.open(QStringLiteral("/split")));
  ASSERT_NE(screen, nullptr);
  // It starts like a PDF but has no objects behind the header, so the refusal has to come from
  // reading the document.
  screen->load(QStringLiteral("broken.pdf"), QByteArray("%PDF-1.7\nnothing else"));
  ASSERT_TRUE(test::waitFor([&] { return !h.snackText().isEmpty(); }));
  EXPECT_EQ(h.snackText(), QStringLiteral("Could not read \"broken.pdf\": the file is damaged or unsupported."));
  EXPECT_FALSE(screen->isLoaded());
  EXPECT_FALSE(screen->actionPanel()->canPress());
  h.clearOverlays();
  // Dropped files: only pictures change nothing; among a picture and a PDF the PDF is taken.
  const QString photo = h.writeInput(QStringLiteral("photo.png"), QByteArray("\x89PNG", 4));
  // The mixed-case extension must still be recognised as a PDF.
  const QString pdf = h.writeInput(QStringLiteral("Scan.Pdf"), test::numberedPdf(4));
  platform::simulateFileDrop(screen, {photo});
  // The condition never holds, so this just lets events run for a moment; a wrong load or message
  // would get time to appear before the checks below.
  test::waitFor([] { return false; }, 50);
  EXPECT_FALSE(screen->isLoaded());
  EXPECT_TRUE(h.snackText().isEmpty());
  // The picture comes first, so taking simply the first dropped file would fail here.
  platform::simulateFileDrop(screen, {photo, pdf});
  ASSERT_TRUE(test::waitFor([&] { return screen->isLoaded(); }));
  EXPECT_EQ(*screen->fileName(), QStringLiteral("Scan.Pdf"));
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Split into 4 files"));
}

}  // namespace
}  // namespace zarn
