// The image converter driven through its state and views: adding (HEIC refused), ticking,
// converting three at a time and saving in list order, renaming, cancel, images to PDF,
// row edits, presets and the route's preselected output.
#include "core/widgets/primary_button.h"
#include "features/converter/converter_screen.h"
#include "image_fixtures.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTest>
#include "features/pdf_tools/tool_views.h"

namespace zarn {
namespace {

using test::ToolHarness;

QByteArray png(int w, int h) { return test::encodeWith(test::halves(w, h), "png"); }

TEST(ConverterRules, TilesNamesAndChanges) {
  // Case is ignored, and a format with no tile gives no value instead of falling back to the first
  // one.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"webp", 2}, {"WEBP", 2}, {"WebP", 2}, {"pdf", 6}, {"jpg", 0}, {"gif", 7},
      {"heic", std::nullopt}, {"svg", std::nullopt}, {"docx", std::nullopt}, {"", std::nullopt}};
  for (const auto& [to, tile] : cases) EXPECT_EQ(formatChoiceFor(QString::fromLatin1(to)), tile) << to;
  EXPECT_EQ(formatChoices().size(), 9);
  // The index counts from 0 and the name from 1. Three digits are a minimum, so index 999 gives
  // "imagen_1000".
  EXPECT_EQ(numberedImageName(0), QStringLiteral("imagen_001"));
  EXPECT_EQ(numberedImageName(41), QStringLiteral("imagen_042"));
  EXPECT_EQ(numberedImageName(999), QStringLiteral("imagen_1000"));
  // Positive means smaller: from 2000 to 1000 saves 50 percent, while growing from 2000 to 2500
  // gives -25. An original size of 0 gives 0, which avoids dividing by it.
  EXPECT_EQ(sizeChangePercent(2000, 2500), -25);
  EXPECT_EQ(sizeChangePercent(2000, 1000), 50);
  EXPECT_EQ(sizeChangePercent(0, 10), 0);
}

TEST(ConverterScreen, ThreeOfFiveTickedRenamedInListOrder) {
  ToolHarness h;
  auto* screen = h.openTool<ConverterScreen>(QStringLiteral("/convert"));
  ASSERT_NE(screen, nullptr);
  QList<std::pair<QString, QByteArray>> files;
  // Larger pictures first, so they tend to finish last.
  for (int i = 0; i < 5; ++i) files.append({QStringLiteral("p%1.png").arg(i), png(1600 - i * 300, 900 - i * 150)});
  screen->addFiles(files);
  ASSERT_EQ(screen->rows().size(), 5);
  // Rows 1 and 3 are unticked, leaving the pictures 1600, 1000 and 400 wide.
  screen->setSelected(1, false);
  screen->setSelected(3, false);
  screen->setRename(true);
  EXPECT_EQ(screen->runLabel(), QStringLiteral("Convert 3 images"));
  // The folder has to exist before the save, which does not make one.
  QDir().mkpath(h.dir.filePath(QStringLiteral("out")));
  h.dialogs.folder = h.dir.filePath(QStringLiteral("out"));
  screen->run();
  // Busy from the moment run returns, so the wait below cannot end before the work has begun.
  EXPECT_TRUE(screen->isBusy());
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }));
  const QDir out(h.dir.filePath(QStringLiteral("out")));
  EXPECT_EQ(out.entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("imagen_001.jpg"), QStringLiteral("imagen_002.jpg"), QStringLiteral("imagen_003.jpg")}));
  // The widths tell which picture got which number. Numbers follow list order over the ticked rows
  // only, whichever conversion finished first: the third row is number 2 and the fifth is number
  // 3.
  EXPECT_EQ(QImage(out.filePath(QStringLiteral("imagen_001.jpg"))).width(), 1600);
  EXPECT_EQ(QImage(out.filePath(QStringLiteral("imagen_002.jpg"))).width(), 1000);
  EXPECT_EQ(QImage(out.filePath(QStringLiteral("imagen_003.jpg"))).width(), 400);
  EXPECT_TRUE(screen->rows()[0].outputSize.has_value());
  // A row that was not ticked is not converted, so it has no output size to show.
  EXPECT_FALSE(screen->rows()[1].outputSize.has_value());
  EXPECT_TRUE(h.savedMessage().startsWith(QStringLiteral("3 files saved"))) << h.savedMessage().toStdString();
}

TEST(ConverterScreen, CancelSavesNothing) {
  ToolHarness h;
  auto* screen = h.openTool<ConverterScreen>(QStringLiteral("/convert"));
  ASSERT_NE(screen, nullptr);
  QList<std::pair<QString, QByteArray>> files;
  for (int i = 0; i < 10; ++i) files.append({QStringLiteral("big%1.png").arg(i), png(1500, 1000)});
  screen->addFiles(files);
  h.dialogs.folder = h.dir.path();
  screen->run();
  // Cancelled before the event loop runs again, with ten pictures queued, so most of them have not
  // been started.
  screen->cancel();
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }));
  EXPECT_EQ(h.snackText(), QStringLiteral("Operation cancelled."));
  // A cancelled run must not ask for a folder, not even for conversions that did finish.
  EXPECT_EQ(h.dialogs.folderCalls, 0);
  EXPECT_LE(screen->done(), 3) << "only the conversions already running finish";
}

TEST(ConverterScreen, HeicIsRefusedByNameAndFailuresAreNamed) {
  ToolHarness h;
  auto* screen = h.openTool<ConverterScreen>(QStringLiteral("/convert"));
  ASSERT_NE(screen, nullptr);
  // The HEIC file is refused by its extension, in capitals here, whatever its bytes are.
  // "broken.png" has an accepted extension and is let in, although its content cannot be read.
  screen->addFiles({{QStringLiteral("a.jpg"), test::encodeWith(test::halves(40, 30), "jpeg", 90)},
                    {QStringLiteral("IMG_1.HEIC"), QByteArray("x")},
                    {QStringLiteral("broken.png"), QByteArray("not a picture")},
                    {QStringLiteral("b.png"), png(30, 40)}});
  EXPECT_EQ(h.snackText(), QStringLiteral("\"IMG_1.HEIC\" is a HEIC/HEIF image and cannot be read yet. "
                                          "Convert it to JPG with your photo app and try again."));
  // Only the HEIC file was dropped, so "broken.png" is row 1. Its missing size marks it as
  // unreadable.
  ASSERT_EQ(screen->rows().size(), 3);
  EXPECT_FALSE(screen->rows()[1].size.has_value());
  // Images to PDF names the image that could not be read.
  screen->chooseFormat(6);
  // The chosen format takes effect a little later, so it is awaited before running.
  ASSERT_TRUE(test::waitFor([&] { return screen->formatIndex() == 6; }));
  screen->run();
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }));
  EXPECT_EQ(h.snackText(), QStringLiteral("Could not read \"broken.png\": unsupported format or damaged file."));
  // Without it the PDF holds both pages, named after the first ticked row.
  screen->setSelected(1, false);
  // The answer for the save dialog is set before the run that will ask for it.
  const QString out = h.saveTo(QStringLiteral("a.pdf"));
  screen->run();
  // Waiting for the dialog call as well makes sure that this run got as far as saving, not merely
  // that nothing is busy.
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && h.dialogs.saveCalls > 0; }));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("a.pdf"));
  // Two pages, one for "a.jpg" and one for "b.png".
  EXPECT_EQ(test::pageCountOf(test::readFile(out)), 2);
  // Converting with one failure saves the rest and names the failure.
  screen->setSelected(1, true);
  // The unreadable row is ticked again. Unlike the PDF, which needs each of its pages, separate
  // images can be saved without the one that failed.
  screen->chooseFormat(1);
  ASSERT_TRUE(test::waitFor([&] { return screen->formatIndex() == 1; }));
  h.dialogs.folder = h.dir.path();
  screen->run();
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }));
  EXPECT_TRUE(QFile::exists(h.dir.filePath(QStringLiteral("a.png"))));
  EXPECT_TRUE(QFile::exists(h.dir.filePath(QStringLiteral("b.png"))));
  EXPECT_EQ(h.snackText(), QStringLiteral("Could not read \"broken.png\": unsupported format or damaged file."));
}

TEST(ConverterScreen, RowEditsPresetsAndThePreselectedTile) {
  ToolHarness h;
  auto* screen = h.openTool<ConverterScreen>(QStringLiteral("/convert?to=pdf"));
  ASSERT_NE(screen, nullptr);
  // The format named in the route is applied after the screen opens, so it has to be waited for.
  ASSERT_TRUE(test::waitFor([&] { return screen->formatIndex() == 6; }));
  screen->addFiles({{QStringLiteral("tall.png"), png(1000, 2000)},
                    {QStringLiteral("photo.jpg"), test::encodeWith(test::halves(300, 200), "jpeg", 90)}});
  screen->applyEdit(0, ImageEdit::crop16x9);
  // A tall picture is cropped with its long side as the 16: 1000 * 16 / 9 is 1777.8, rounded to
  // 1778, and the width stays 1000. The edit ends later, so the row is polled.
  ASSERT_TRUE(test::waitFor([&] { return screen->rows()[0].size == std::make_pair(1000, 1778); }));
  EXPECT_EQ(screen->rows()[0].name, QStringLiteral("tall.png"));
  screen->applyEdit(1, ImageEdit::rotateLeft);
  // A quarter turn swaps the sides, 300 by 200 becoming 200 by 300. The row keeps its name after
  // either edit.
  ASSERT_TRUE(test::waitFor([&] { return screen->rows()[1].size == std::make_pair(200, 300); }));
  EXPECT_EQ(screen->rows()[1].name, QStringLiteral("photo.jpg"));

  screen->applyPreset(2);
  EXPECT_EQ(screen->quality(), 60);
  EXPECT_EQ(screen->scale(), 75);
  // Setting both values by hand to those of a preset must light up its chip, so the selection
  // follows the values and not just the last preset clicked.
  screen->setScale(100);
  screen->setQuality(85);
  ASSERT_TRUE(test::waitFor([&] {
    auto* chips = screen->findChild<ChoiceWrap*>(QStringLiteral("converter-presets"));
    // The chips may not be found at first, so the pointer is tested before its value is read.
    return chips && chips->value() == 1;
  }));

  ToolHarness h2;
  auto* other = h2.openTool<ConverterScreen>(QStringLiteral("/convert?to=svg"));
  ASSERT_NE(other, nullptr);
  // The default format is already in place, so there is no change to wait for. The pause gives a
  // wrong late selection time to appear.
  QTest::qWait(50);
  EXPECT_EQ(other->formatIndex(), 0);
  // The HEIC tile can be clicked but only brings up a notice; the format chosen before stays.
  other->chooseFormat(3);
  EXPECT_EQ(h2.snackText(), QStringLiteral("HEIC is coming soon."));
  EXPECT_EQ(other->formatIndex(), 0);
}

}  // namespace
}  // namespace zarn
