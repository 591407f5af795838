// The compress screen: levels, the result card for heavy and for light documents, cancel,
// and the saved copy as qpdf and poppler read it.
#include <gtest/gtest.h>

#include "core/widgets/primary_button.h"
#include "features/pdf_tools/compress_screen.h"
#include "features/pdf_tools/split_screen.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QPushButton>

namespace zarn {
namespace {

using test::ToolHarness;

TEST(CompressRules, LevelsAndSavedShare) {
  // Both numbers fall from one level to the next, so a stronger level trades more quality for
  // size.
  EXPECT_EQ(compressSettings(CompressLevel::high), (CompressSettings{85, 2.0}));
  EXPECT_EQ(compressSettings(CompressLevel::balanced), (CompressSettings{70, 1.5}));
  EXPECT_EQ(compressSettings(CompressLevel::max), (CompressSettings{50, 1.0}));
  const struct {
    qint64 in, out;
    int percent;
  } cases[] = {{1000000, 420000, 58}, {200, 199, 1}, {200, 201, -1}, {0, 0, 0}, {8, 7, 13}, {1000, 995, 1}};
  for (const auto& c : cases) EXPECT_EQ(savedPercent(c.in, c.out), c.percent) << c.in << " -> " << c.out;
}

// A page with a large uncompressed picture (a smooth gradient) and a page of text.
QByteArray photoAndTextPdf() {
  // At three bytes a pixel this makes 480,000 bytes, which are stored without compression and
  // leave a lot to save.
  const int w = 400, h = 400;
  QByteArray pixels;
  pixels.reserve(w * h * 3);
  // The rows run from top to bottom with red, green and blue for each pixel, the layout that an
  // 8-bit DeviceRGB image needs. The sizes must match the width and height in the dictionary
  // below.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.append(char(x * 255 / w)).append(char(y * 255 / h)).append(char(128));
  const QByteArray image = test::streamObject(
      "/Type /XObject /Subtype /Image /Width 400 /Height 400 /ColorSpace /DeviceRGB /BitsPerComponent 8", pixels);
  test::ToolPage photo;
  // The matrix scales the unit square of the image to 500 x 500 points. The offsets centre it on a
  // letter page: (612 - 500) / 2 = 56 and (792 - 500) / 2 = 146.
  photo.extraContent = "q 500 0 0 500 56 146 cm /Im0 Do Q";
  // The reference to object 4 depends on the number that the extra image object gets in the
  // finished file; if the numbering changes, this has to follow.
  photo.resources = "/XObject << /Im0 4 0 R >>";
  test::ToolPage text{{QStringLiteral("Quarterly notes"), QStringLiteral("Second line")}};
  return test::toolPdf({photo, text}, {}, {}, {image});
}

class CompressTest : public ::testing::Test {
protected:
  // Hands over the document before opening the screen, then waits until it is loaded. A null
  // result stands for either step failing, so the tests need one check.
  CompressScreen* openWith(const QString& name, const QByteArray& pdf) {
    read(toolInputProvider).set(NamedBytes{name, pdf});
    auto* screen = h.openTool<CompressScreen>(QStringLiteral("/compress"));
    if (!screen || !h.waitLoaded(screen, name)) return nullptr;
    return screen;
  }
  // The fixture is built anew for each test, so no dialog counts or messages carry over.
  ToolHarness h;
};

TEST_F(CompressTest, HeavyPageBecomesAPictureAndTheTextPageKeepsItsText) {
  const QByteArray input = photoAndTextPdf();
  CompressScreen* screen = openWith(QStringLiteral("album.pdf"), input);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->level(), CompressLevel::balanced);
  ASSERT_EQ(screen->levelOptions().size(), 3);
  EXPECT_TRUE(screen->levelOptions()[1]->isSelected());
  screen->levelOptions()[2]->click();
  EXPECT_EQ(screen->level(), CompressLevel::max);
  // Choosing a level does not start a run or show a result.
  EXPECT_TRUE(screen->resultTexts().isEmpty());

  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  ASSERT_TRUE(screen->result().has_value());
  // Only the photo page is worth replacing by a picture; the text page is left as it was.
  EXPECT_EQ(screen->result()->replacedPages, 1);
  EXPECT_LT(screen->result()->bytes.size(), input.size());
  const QStringList texts = screen->resultTexts();
  // A real saving gives four lines, while the card for a document that could not be reduced has
  // three.
  ASSERT_EQ(texts.size(), 4);
  EXPECT_TRUE(texts[2].startsWith(QStringLiteral("You save "))) << texts[2].toStdString();
  EXPECT_EQ(texts[3], QStringLiteral("1 page re-compressed out of 2."));
  ASSERT_TRUE(screen->saveButton()->isVisibleTo(screen));

  // Another level keeps the result until the next run.
  screen->levelOptions()[0]->click();
  EXPECT_TRUE(screen->result().has_value());

  // The answer of the save dialog is prepared before the click that opens it.
  const QString out = h.saveTo(QStringLiteral("album_comprimido.pdf"));
  screen->saveButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return !h.savedMessage().isEmpty(); }));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("album_comprimido.pdf"));
  EXPECT_TRUE(h.savedMessage().startsWith(QStringLiteral("Save compressed PDF")));
  const QByteArray saved = test::readFile(out);
  EXPECT_TRUE(test::qpdfClean(saved));
  EXPECT_EQ(test::pageCountOf(saved), 2);
  // Text can be read back from page 2 only if that page was not turned into a picture.
  EXPECT_EQ(test::textOf(saved, 2), QStringLiteral("Quarterly notes Second line"));
}

TEST_F(CompressTest, TextDocumentIsAlreadyOptimizedAndOffersNoSave) {
  CompressScreen* screen = openWith(QStringLiteral("notes.pdf"), test::numberedPdf(3));
  ASSERT_NE(screen, nullptr);
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  ASSERT_TRUE(screen->result().has_value());
  const QStringList texts = screen->resultTexts();
  ASSERT_EQ(texts.size(), 3);
  // Both sizes read the same because there was nothing to gain, so the card shows no reduction.
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_EQ(texts[2], QStringLiteral("This PDF is already optimized: it could not be reduced further without losing quality."));
  // Visibility is asked relative to the screen, so the answer does not depend on whether the
  // window itself is shown.
  EXPECT_FALSE(screen->saveButton()->isVisibleTo(screen));
}

TEST_F(CompressTest, CancelEndsTheRunWithoutAResult) {
  CompressScreen* screen = openWith(QStringLiteral("album.pdf"), photoAndTextPdf());
  ASSERT_NE(screen, nullptr);
  screen->actionPanel()->button()->click();
  EXPECT_TRUE(screen->isBusy());
  // Cancelling comes straight after the start, with no event processing in between, so the run
  // cannot have delivered its result yet.
  screen->cancel();
  // Cancelling does not have to end the run at once, so the test waits for it to become idle.
  ASSERT_TRUE(h.waitIdle(screen));
  EXPECT_FALSE(screen->result().has_value());
  EXPECT_TRUE(screen->resultTexts().isEmpty());
  EXPECT_EQ(h.snackText(), QStringLiteral("Operation cancelled."));
}

TEST_F(CompressTest, ProgressLineCountsExportedPagesOfTheDocument) {
  for (const char* language : {"en", "es"}) {
    // The language is set before the screen opens, so that its texts are made in that language
    // from the start.
    setActiveLanguage(QString::fromLatin1(language));
    CompressScreen* screen = openWith(QStringLiteral("five.pdf"), test::numberedPdf(5));
    ASSERT_NE(screen, nullptr);
    screen->actionPanel()->button()->click();
    ASSERT_TRUE(screen->isBusy());
    const QString first = QString::fromUtf8(language) == QStringLiteral("en") ? QStringLiteral("Exporting %1 of 5…")
                                                                              : QStringLiteral("Exportando %1 de 5…");
    // Before the first page is done the line already shows, with a count of 0.
    EXPECT_EQ(screen->actionPanel()->detail(), first.arg(0));
    QStringList seen;
    // Each different line is collected while waiting. Polling may miss some counts, so the test
    // does not ask for the full series.
    ASSERT_TRUE(test::waitFor([&] {
      if (const auto detail = screen->actionPanel()->detail(); detail && !seen.contains(*detail)) seen.append(*detail);
      return !screen->isBusy();
    }));
    for (const QString& line : seen) {
      bool counted = false;
      // A line passes if it equals the text for one of the counts from 0 to 5, which also rules
      // out a wrong total.
      for (int done = 0; done <= 5; ++done) counted = counted || line == first.arg(done);
      EXPECT_TRUE(counted) << line.toStdString();
    }
    // The progress line is gone once the run has ended, rather than staying at its last count.
    EXPECT_EQ(screen->actionPanel()->detail(), std::nullopt);
  }
  // The active language is global, so English is put back for later tests.
  setActiveLanguage(QStringLiteral("en"));
}

}  // namespace
}  // namespace zarn
