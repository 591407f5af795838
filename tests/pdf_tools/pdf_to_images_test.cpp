// The PDF-to-images screen: the files it writes (names and pixel sizes read back with
// QImage), the typed pages it refuses, the documents it cannot read, cancelling, and what
// a new document or the route's "to" choose.
#include <gtest/gtest.h>

#include "core/platform/drops_fake.h"
#include "core/widgets/primary_button.h"
#include "features/pdf_tools/pdf_to_images_screen.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QDir>
#include <QImageReader>
#include <QPushButton>

namespace zarn {
namespace {

using pdf::PageImageFormat;
using test::ToolHarness;

// n pages named "Page <i>"; every third page is landscape and the fifth turned a quarter,
// so that pixel sizes tell the pages apart.
QByteArray mixedPdf(int n) {
  QList<test::ToolPage> pages;
  for (int i = 1; i <= n; ++i) {
    test::ToolPage page{{QStringLiteral("Page %1").arg(i)}};
    // Pages 3, 6, 9 and 12 get a landscape page box. Page 5 keeps its portrait box and is shown
    // landscape through its rotation, so both ways of being wide are covered.
    if (i % 3 == 0) std::swap(page.width, page.height);
    if (i == 5) page.rotate = 90;
    pages.append(page);
  }
  return test::toolPdf(pages);
}

// The size in points a page of mixedPdf shows.
QSize shownPoints(int page) {
  // The inequality works as an exclusive or, since a quarter turn swaps the shape. Page 3 is wide
  // by its box, page 5 by its turn, and page 1 by neither, so it stays 612 by 792.
  const bool landscape = (page % 3 == 0) != (page == 5);
  return landscape ? QSize(792, 612) : QSize(612, 792);
}

// Holds what the tests share: a harness and the helpers to open the screen with a document, wait
// for a run and prepare a folder. The test library builds a new fixture for each test, so the
// dialog counters and the harness start fresh every time.
class PdfToImagesTest : public ::testing::Test {
protected:
  // The document is put in toolInputProvider before the route opens, so the screen takes it over
  // as it starts, unlike the later load() calls in the tests. The wait asks for the format chips
  // as well as the name, because the tests click those chips straight away. Null means another
  // screen opened or the document did not arrive.
  PdfToImagesScreen* openWith(const QString& name, const QByteArray& pdf, const QString& route = QStringLiteral("/pdf-to-images")) {
    read(toolInputProvider).set(NamedBytes{name, pdf});
    auto* screen = dynamic_cast<PdfToImagesScreen*>(h.open(route));
    if (!screen) return nullptr;
    if (!test::waitFor([&] { return screen->fileName() == name && screen->formatChoice(); })) return nullptr;
    return screen;
  }
  // The limit is two minutes because some tests render dozens of pages at a high resolution.
  bool waitIdle(PdfToImagesScreen* screen) {
    return test::waitFor([screen] { return !screen->isBusy(); }, 120000);
  }
  // An empty folder that the next folder dialog answers.
  QDir folderForNextSave(const QString& name) {
    // The folder is made inside the harness's own directory and handed to the fake dialog. The
    // caller keeps the returned QDir to list what the run wrote there.
    QDir folder(h.dir.filePath(name));
    QDir().mkpath(folder.path());
    h.dialogs.folder = folder.path();
    return folder;
  }
  ToolHarness h;
};

// Runs the same twelve pages through two formats and two resolutions, and checks names, real file
// format and pixel size for each page.
TEST_F(PdfToImagesTest, EveryPageBecomesOneFileOfThePageSizeAtTheResolution) {
  PdfToImagesScreen* screen = openWith(QStringLiteral("minutes.final.pdf"), mixedPdf(12));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->format(), PageImageFormat::png);
  EXPECT_EQ(screen->resolution(), ImageResolution::medium);
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Export 12 images"));
  EXPECT_TRUE(screen->actionPanel()->status().startsWith(QStringLiteral("12 pages · ")));
  // The scale is pixels per point. A point is 1/72 inch, so low at 72 dpi gives 1.0 and medium at
  // 144 dpi gives 2.0.
  const struct {
    PageImageFormat format;
    int resolution;  // chip value
    double scale;
    const char* extension;
    // Kept apart from the extension because QImageReader calls the format "jpeg" while the files
    // end in "jpg".
    const char* codec;
  } runs[] = {{PageImageFormat::png, int(ImageResolution::low), 1.0, "png", "png"},
              {PageImageFormat::jpg, int(ImageResolution::medium), 2.0, "jpg", "jpeg"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.extension);
    screen->formatChoice()->chipFor(int(run.format))->click();
    screen->resolutionChoice()->chipFor(run.resolution)->click();
    // Each format gets a folder of its own, so the listing below holds the files of one run only.
    const QDir folder = folderForNextSave(QString::fromLatin1(run.extension));
    screen->actionPanel()->button()->click();
    ASSERT_TRUE(screen->isBusy());
    EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Converting..."));
    ASSERT_TRUE(waitIdle(screen));
    EXPECT_EQ(h.savedMessage(), QStringLiteral("12 files saved\nSaved to %1").arg(QString::fromLatin1(run.extension)));
    // The old message has to go, or the next pass could read it as its own.
    h.clearOverlays();
    QStringList expected;
    // Only the final ".pdf" is dropped from the document's name, so "minutes.final" stays whole.
    // The page number is padded to two digits, giving "_p01" to "_p12", which also makes the order
    // by name equal the page order.
    for (int page = 1; page <= 12; ++page)
      expected << QStringLiteral("minutes.final_p%1.%2").arg(page, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(run.extension));
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), expected);
    for (int page = 1; page <= 12; ++page) {
      QImageReader reader(folder.filePath(expected[page - 1]));
      EXPECT_EQ(reader.format(), QByteArray(run.codec)) << page;
      const QSize points = shownPoints(page);
      // At medium, page 1 must be 1224 by 1584 pixels and page 3 must be 1584 by 1224.
      EXPECT_EQ(reader.size(), QSize(qRound(points.width() * run.scale), qRound(points.height() * run.scale))) << page;
    }
  }
}

TEST_F(PdfToImagesTest, TypedPagesAreExportedOnceEachInTypedOrderWithTheirPadding) {
  // The "to" part of the route chooses JPG in place of the PNG that the screen starts with
  // otherwise.
  PdfToImagesScreen* screen = openWith(QStringLiteral("twelve.pdf"), mixedPdf(12), QStringLiteral("/pdf-to-images?to=jpg"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->format(), PageImageFormat::jpg);
  // Chip 0 stands for chosen pages and chip 1 for every page. The field for typing is visible only
  // with the first.
  screen->pagesChoice()->chipFor(0)->click();
  ASSERT_TRUE(screen->pagesField()->isVisibleTo(screen));
  EXPECT_EQ(screen->pagesField()->edit()->placeholderText(), QStringLiteral("E.g.: 1, 3, 5-7"));
  // Page 2 is named twice, in the range and alone, but counts once: 1, 2, 3 and 12 make four
  // images.
  screen->pagesField()->setText(QStringLiteral("1-3, 12, 2"));
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Export 4 images"));
  const QDir folder = folderForNextSave(QStringLiteral("typed"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(waitIdle(screen));
  EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
            (QStringList{"twelve_p01.jpg", "twelve_p02.jpg", "twelve_p03.jpg", "twelve_p12.jpg"}));
  // The picture of page 12 is the page's (landscape at 144 dpi), not the first one's.
  const QImage last(folder.filePath(QStringLiteral("twelve_p12.jpg")));
  EXPECT_EQ(last.size(), QSize(1584, 1224));
  h.clearOverlays();

  // One page goes through the save dialog with its padded name.
  screen->pagesField()->setText(QStringLiteral("5"));
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Export 1 image"));
  const QString path = h.saveTo(QStringLiteral("one.jpg"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(waitIdle(screen));
  // The name has no leading zero although the document has twelve pages: the padding follows the
  // pages being exported, and here the largest is 5.
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("twelve_p5.jpg"));
  // Page 5 has a portrait box, so this landscape size shows that its rotation was applied.
  EXPECT_EQ(QImage(path).size(), QSize(1584, 1224));
  // Only the first line is compared, as the second tells where the file was saved.
  EXPECT_EQ(h.savedMessage().section(QLatin1Char('\n'), 0, 0), QStringLiteral("1 file saved"));
}

TEST_F(PdfToImagesTest, BadPageChoicesShowTheErrorAndWriteNothing) {
  PdfToImagesScreen* screen = openWith(QStringLiteral("twelve.pdf"), test::numberedPdf(12));
  ASSERT_NE(screen, nullptr);
  screen->pagesChoice()->chipFor(0)->click();
  // An empty field is not reported as an error, yet the button stays off because there is nothing
  // to export.
  EXPECT_EQ(screen->pagesField()->error(), std::nullopt);  // nothing typed yet
  EXPECT_FALSE(screen->actionPanel()->canPress());
  // One case for each way to be wrong: past the last page, a backward range, below the first page,
  // not a number, and a dash with no numbers.
  for (const char* bad : {"13", "3-1", "0", "a", "-"}) {
    screen->pagesField()->setText(QString::fromLatin1(bad));
    EXPECT_EQ(screen->pagesField()->error(),
              std::optional<QString>(QStringLiteral("Invalid range. Use numbers between 1 and 12, for example 1-3, 5.")))
        << bad;
    EXPECT_FALSE(screen->actionPanel()->canPress()) << bad;
    EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Export 0 images")) << bad;
    // Calling the method directly goes past the disabled button, so this checks that the method
    // itself refuses a bad choice.
    screen->exportImages();  // refused without a run
    EXPECT_FALSE(screen->isBusy()) << bad;
  }
  // Spaces count as nothing typed: the error goes away but the button stays off.
  screen->pagesField()->setText(QStringLiteral("  "));
  EXPECT_EQ(screen->pagesField()->error(), std::nullopt);
  EXPECT_FALSE(screen->actionPanel()->canPress());
  // Both counters at zero show that none of the refused choices got as far as asking where to
  // save.
  EXPECT_EQ(h.dialogs.saveCalls + h.dialogs.folderCalls, 0);
  // Back to every page: the typed text no longer counts.
  screen->pagesChoice()->chipFor(1)->click();
  EXPECT_FALSE(screen->pagesField()->isVisibleTo(screen));
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Export 12 images"));
}

TEST_F(PdfToImagesTest, DocumentsThatCannotBeReadAreRefusedByName) {
  auto* screen = dynamic_cast<PdfToImagesScreen*>(h.open(QStringLiteral("/pdf-to-images")));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("You haven't chosen any PDF yet."));
  EXPECT_FALSE(screen->actionPanel()->canPress());
  const std::pair<const char*, QByteArray> bad[] = {{"empty.pdf", QByteArray()}, {"broken.pdf", QByteArray("%PDF-1.7\nnothing")}};
  for (const auto& [name, bytes] : bad) {
    // The wait below ends at the first message it finds, so the one from the previous document
    // must be cleared first.
    h.clearOverlays();
    screen->load(QString::fromLatin1(name), bytes);
    ASSERT_TRUE(test::waitFor([&] { return !h.snackText().isEmpty(); })) << name;
    EXPECT_EQ(h.snackText(), QStringLiteral("Could not read \"%1\": the file is damaged or unsupported.").arg(QString::fromLatin1(name)));
    EXPECT_FALSE(screen->isLoaded());
  }
  // The locked document is made with the qpdf tool, so this part runs only where that is
  // installed.
  if (test::hasTool(QStringLiteral("qpdf"))) {
    h.clearOverlays();
    screen->load(QStringLiteral("locked.pdf"), test::encryptedWithQpdf(test::numberedPdf(2), QStringLiteral("secret")));
    ASSERT_TRUE(test::waitFor([&] { return !h.snackText().isEmpty(); }));
    EXPECT_EQ(h.snackText(), QStringLiteral("\"locked.pdf\" is password protected. Remove the password before using it."));
    EXPECT_FALSE(screen->isLoaded());
  }
  EXPECT_EQ(h.dialogs.saveCalls + h.dialogs.folderCalls, 0);
  // Dropped files: the PDF among them is taken, whatever the case of its extension.
  const QString photo = h.writeInput(QStringLiteral("photo.png"), QByteArray("\x89PNG", 4));
  const QString pdf = h.writeInput(QStringLiteral("Scan.PDF"), test::numberedPdf(3));
  // The photo comes first in the list, so taking just the first dropped file would fail here.
  platform::simulateFileDrop(screen, {photo, pdf});
  ASSERT_TRUE(test::waitFor([&] { return screen->isLoaded(); }));
  EXPECT_EQ(*screen->fileName(), QStringLiteral("Scan.PDF"));
}

TEST_F(PdfToImagesTest, CancelStopsTheExportAndSavesNothing) {
  // Sixty pages at the high resolution keep the run going long enough to look at it and cancel it.
  PdfToImagesScreen* screen = openWith(QStringLiteral("long.pdf"), test::numberedPdf(60));
  ASSERT_NE(screen, nullptr);
  screen->resolutionChoice()->chipFor(int(ImageResolution::high))->click();
  // The folder is ready although no dialog should ask for it, so the counters below are what shows
  // that nothing was asked.
  folderForNextSave(QStringLiteral("never"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(screen->isBusy());
  // Read right after the click, before the test waits for anything, so no page is counted yet.
  EXPECT_EQ(screen->actionPanel()->detail(), std::optional<QString>(QStringLiteral("Exporting 0 of 60…")));
  // The chips and the change button wait for the run.
  EXPECT_FALSE(screen->formatChoice()->chipFor(int(PageImageFormat::jpg))->isEnabled());
  ASSERT_NE(screen->actionPanel()->cancelButton(), nullptr);
  screen->actionPanel()->cancelButton()->click();
  ASSERT_TRUE(waitIdle(screen));
  EXPECT_EQ(h.snackText(), QStringLiteral("Operation cancelled."));
  EXPECT_EQ(h.dialogs.saveCalls + h.dialogs.folderCalls, 0);
  // Cancelling ends the run only. The document stays loaded and can be exported again.
  EXPECT_TRUE(screen->isLoaded());
}

TEST_F(PdfToImagesTest, TheExportKeepsTheDocumentAndNamesItStartedWith) {
  PdfToImagesScreen* screen = openWith(QStringLiteral("first.pdf"), test::numberedPdf(20));
  ASSERT_NE(screen, nullptr);
  // The high resolution makes it likely that the export is still running when the second document
  // arrives.
  screen->resolutionChoice()->chipFor(int(ImageResolution::high))->click();
  const QDir folder = folderForNextSave(QStringLiteral("kept"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(screen->isBusy());
  // A document dropped during the export becomes the loaded one at once.
  screen->load(QStringLiteral("second.pdf"), test::numberedPdf(3));
  ASSERT_TRUE(test::waitFor([&] { return screen->fileName() == QStringLiteral("second.pdf"); }));
  // By now the screen already shows second.pdf, while the run still has pages of first.pdf to
  // write.
  ASSERT_TRUE(waitIdle(screen));
  const QStringList files = folder.entryList(QDir::Files, QDir::Name);
  // This one must stop the test, because first() and last() need a list that is not empty.
  ASSERT_EQ(files.size(), 20);
  EXPECT_EQ(files.first(), QStringLiteral("first_p01.png"));
  EXPECT_EQ(files.last(), QStringLiteral("first_p20.png"));
  // The panel describes the document loaded now, with its three pages, not the one just exported.
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Export 3 images"));
}

TEST_F(PdfToImagesTest, ANewDocumentStartsFromEveryPageAndKeepsFormatAndResolution) {
  PdfToImagesScreen* screen = openWith(QStringLiteral("first.pdf"), test::numberedPdf(4));
  ASSERT_NE(screen, nullptr);
  screen->formatChoice()->chipFor(int(PageImageFormat::jpg))->click();
  screen->resolutionChoice()->chipFor(int(ImageResolution::low))->click();
  // Typing a choice for the first document gives the load something to reset. Page 2 also exists
  // in the second one, so a choice wrongly kept would be valid and show one image instead of
  // seven.
  screen->pagesChoice()->chipFor(0)->click();
  screen->pagesField()->setText(QStringLiteral("2"));
  screen->load(QStringLiteral("second.pdf"), test::numberedPdf(7));
  ASSERT_TRUE(test::waitFor([&] { return screen->fileName() == QStringLiteral("second.pdf"); }));
  EXPECT_TRUE(screen->allPages());
  EXPECT_TRUE(screen->pagesField()->text().isEmpty());
  // Format and resolution were both moved away from their starting values, PNG and medium, so a
  // reset would show here.
  EXPECT_EQ(screen->format(), PageImageFormat::jpg);
  EXPECT_EQ(screen->resolution(), ImageResolution::low);
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Export 7 images"));
}

TEST_F(PdfToImagesTest, SpanishTexts) {
  // The language is set before the screen opens, so its texts are in Spanish from the start.
  setActiveLanguage(QStringLiteral("es"));
  PdfToImagesScreen* screen = openWith(QStringLiteral("doce.pdf"), test::numberedPdf(12));
  ASSERT_NE(screen, nullptr);
  // The title comes in two parts, and the first carries the space between them.
  EXPECT_EQ(screen->header()->titleA(), QStringLiteral("PDF a "));
  EXPECT_EQ(screen->header()->titleB(), QStringLiteral("imágenes"));
  EXPECT_EQ(screen->resolutionChoice()->labels(),
            (QStringList{"Baja · 72 ppp", "Estándar · 144 ppp", "Alta · 216 ppp"}));
  EXPECT_EQ(screen->pagesChoice()->labels(), (QStringList{"Todas las páginas", "Elegir páginas"}));
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Exportar 12 imágenes"));
  screen->pagesChoice()->chipFor(0)->click();
  screen->pagesField()->setText(QStringLiteral("13"));
  EXPECT_EQ(screen->pagesField()->error(),
            std::optional<QString>(QStringLiteral("Rango no válido. Usa números entre 1 y 12, por ejemplo 1-3, 5.")));
  screen->pagesField()->setText(QStringLiteral("4"));
  // One image takes the singular form, where twelve took the plural above.
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Exportar 1 imagen"));
  // The active language outlives the fixture, and the other tests here compare English texts, so
  // it has to be put back.
  setActiveLanguage(QStringLiteral("en"));
}

}  // namespace
}  // namespace zarn
