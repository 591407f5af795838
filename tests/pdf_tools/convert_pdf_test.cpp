// Converting a PDF to Office files, plain text and Markdown: the conversion itself, with the
// Office files opened by LibreOffice as an independent reader.
#include <gtest/gtest.h>

#include "core/router/router.h"
#include "core/theme/ui_changes.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/modal_overlay.h"
#include "features/pdf_tools/convert_pdf_screen.h"
#include "features/pdf_tools/domain/office/pdf_conversion.h"
#include "features/pdf_tools/domain/office/zip_archive.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace zarn {
namespace {

using pdf::ConvertTarget;

// Two pages of text: a title, a table-like line (cells two blanks apart) and Spanish
// letters, then a second page. Page 1 also carries a black box, so that a page picture can
// be recognised where it lands.
QByteArray reportPdf() {
  test::ToolPage first{{QStringLiteral("Quarterly report"), QStringLiteral("Revenue  1200  1350"),
                        QStringLiteral("Año de señales.")}};
  // The box covers 240 x 160 = 38,400 of the page's 484,704 square points, close to 8 %. That is
  // enough to tell this page from the second one by its pixels.
  first.extraContent = "0 0 0 rg 72 300 240 160 re f\n";
  test::ToolPage second{{QStringLiteral("Closing remarks on page two.")}};
  return test::toolPdf({first, second});
}

// Two pages with a drawing and no text, as a scan without a text layer looks to a reader.
QByteArray scannedPdf() {
  // The list of lines is empty, so the page has a drawing but no text to extract.
  test::ToolPage page{{}};
  page.extraContent = "0.2 0.2 0.2 rg 72 400 300 200 re f\n";
  return test::toolPdf({page, page});
}

// Runs one conversion to its end and returns the result. The progress list may be null; if given,
// it must outlive the call, because the callback writes to it while the conversion runs. An
// exception kept in the future is thrown again by the last statement.
pdf::Conversion convert(const QByteArray& bytes, ConvertTarget target, QList<std::pair<int, int>>* progress = nullptr) {
  QFuture<pdf::Conversion> f = pdf::convertPdf(pdf::PdfSource{QStringLiteral("report.pdf"), bytes}, target,
                                               [progress](int done, int total) {
                                                 if (progress) progress->append({done, total});
                                               });
  // ASSERT cannot be used in a function that returns a value. After a timeout the test is marked
  // as failed, and reading the result still blocks until the conversion ends.
  EXPECT_TRUE(test::waitFor([&] { return f.isFinished(); }, 120000));
  return f.result();
}

TEST(ConvertTargets, RouteValuesAndExtensions) {
  const struct {
    ConvertTarget target;
    const char* to;
    const char* extension;
    // Tells whether the target is built from the page text. It is false for the presentation,
    // which is built from pictures.
    bool text;
  } cases[] = {
      {ConvertTarget::word, "word", "docx", true},   {ConvertTarget::pptx, "pptx", "pptx", false},
      {ConvertTarget::excel, "excel", "xlsx", true}, {ConvertTarget::txt, "txt", "txt", true},
      {ConvertTarget::markdown, "markdown", "md", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pdf::name(c.target), QString::fromLatin1(c.to));
    EXPECT_EQ(pdf::parseConvertTarget(QString::fromLatin1(c.to)), c.target);
    EXPECT_EQ(pdf::extension(c.target), QString::fromLatin1(c.extension));
    EXPECT_EQ(pdf::readsText(c.target), c.text);
  }
  // The parser takes the exact route values only. File extensions such as "docx" and "md", other
  // capitals, a leading blank and the images choice, which is no conversion target, are all
  // refused.
  for (const char* other : {"", "docx", "images", "Word", "EXCEL", " txt", "md"}) {
    EXPECT_EQ(pdf::parseConvertTarget(QString::fromLatin1(other)), std::nullopt) << other;
  }
}

TEST(ConvertPdf, PlainTextAndMarkdownHoldThePageTextAsUtf8) {
  QList<std::pair<int, int>> progress;
  const pdf::Conversion txt = convert(reportPdf(), ConvertTarget::txt, &progress);
  ASSERT_TRUE(txt.bytes.has_value());
  const QString text = QString::fromUtf8(*txt.bytes);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Quarterly report\n\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Año de señales."))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Closing remarks on page two."))) << text.toStdString();
  // Progress is reported once per page, after the page is done: it starts at 1 of 2 and ends at 2
  // of 2.
  EXPECT_EQ(progress, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));

  const pdf::Conversion md = convert(reportPdf(), ConvertTarget::markdown);
  ASSERT_TRUE(md.bytes.has_value());
  const QString markdown = QString::fromUtf8(*md.bytes);
  // In Markdown the title gets a heading mark, where the plain text has only the line itself.
  EXPECT_TRUE(markdown.startsWith(QStringLiteral("## Quarterly report\n\n"))) << markdown.toStdString();
  EXPECT_TRUE(markdown.contains(QStringLiteral("\n\n---\n\n"))) << "pages are apart";
  EXPECT_TRUE(markdown.contains(QStringLiteral("Año de señales."))) << markdown.toStdString();
}

TEST(ConvertPdf, ADocumentWithoutTextGivesNothingForTextTargetsButSlides) {
  for (ConvertTarget target : {ConvertTarget::word, ConvertTarget::excel, ConvertTarget::txt, ConvertTarget::markdown}) {
    // A document without text gives no bytes at all rather than an empty file, so the caller can
    // tell the two apart.
    EXPECT_EQ(convert(scannedPdf(), target).bytes, std::nullopt) << pdf::name(target).toStdString();
  }
  const pdf::Conversion slides = convert(scannedPdf(), ConvertTarget::pptx);
  ASSERT_TRUE(slides.bytes.has_value());
  // A PPTX file is a ZIP archive with one part per slide. Slide 2 being there and slide 3 missing
  // means one slide for each of the two pages.
  pdf::office::ZipReader zip(*slides.bytes);
  EXPECT_TRUE(zip.find(QStringLiteral("ppt/slides/slide2.xml")).has_value());
  EXPECT_FALSE(zip.find(QStringLiteral("ppt/slides/slide3.xml")).has_value());
}

TEST(ConvertPdf, PresentationShowsEveryPageAsAPictureAtTwicePointSize) {
  // The second page is turned on its side, so a picture size taken from the first page would show
  // up as an error.
  test::ToolPage wide{{QStringLiteral("Landscape")}, 792, 612};
  QList<std::pair<int, int>> progress;
  const pdf::Conversion out = convert(test::toolPdf({test::ToolPage{{QStringLiteral("Portrait")}}, wide}),
                                      ConvertTarget::pptx, &progress);
  ASSERT_TRUE(out.bytes.has_value());
  EXPECT_EQ(progress.last(), std::make_pair(2, 2));
  pdf::office::ZipReader zip(*out.bytes);
  // Twice 612 x 792 is 1224 x 1584, and the landscape page has the same numbers swapped.
  const QSize expected[] = {{1224, 1584}, {1584, 1224}};
  for (int n = 1; n <= 2; ++n) {
    const auto index = zip.find(QStringLiteral("ppt/media/image%1.jpeg").arg(n));
    // The index is read through on the next statement, so a missing picture has to stop the test
    // here.
    ASSERT_TRUE(index.has_value()) << n;
    const QImage picture = QImage::fromData(zip.read(*index), "JPEG");
    EXPECT_EQ(picture.size(), expected[n - 1]) << n;
  }
  // The slide has the first page's size: 612 x 792 points in EMU.
  const QByteArray presentation = zip.read(*zip.find(QStringLiteral("ppt/presentation.xml")));
  // One point is 12,700 EMU, so 612 points are 7,772,400 and 792 points are 10,058,400. The
  // presentation has a single slide size, so the landscape page does not change it.
  EXPECT_TRUE(presentation.contains("<p:sldSz cx=\"7772400\" cy=\"10058400\"/>")) << presentation.constData();
}

TEST(ConvertPdf, BadInputFailsByItsKind) {
  // The table below is built in one go and its last case needs qpdf, so the whole test is skipped
  // without it.
  if (!test::hasTool(QStringLiteral("qpdf"))) GTEST_SKIP() << "qpdf is missing";
  const struct {
    const char* what;
    QByteArray bytes;
    pdf::PdfToolFailure failure;
  } cases[] = {
      {"empty", QByteArray(), pdf::PdfToolFailure::unreadable},
      {"damaged", QByteArray("%PDF-1.7\nnot really a document"), pdf::PdfToolFailure::unreadable},
      {"protected", test::encryptedWithQpdf(test::numberedPdf(2), QStringLiteral("secret")),
       pdf::PdfToolFailure::protectedByPassword},
  };
  for (const auto& c : cases) {
    // One target reads text and the other draws pages, so both kinds of conversion must report the
    // same failure.
    for (ConvertTarget target : {ConvertTarget::word, ConvertTarget::pptx}) {
      SCOPED_TRACE(std::string(c.what) + " " + pdf::name(target).toStdString());
      QFuture<pdf::Conversion> f = pdf::convertPdf(pdf::PdfSource{QStringLiteral("bad.pdf"), c.bytes}, target);
      ASSERT_TRUE(test::waitFor([&] { return f.isFinished(); }));
      try {
        // The exception travels inside the future and is thrown here. If none comes, the next
        // statement fails the test, since an accepted bad file would otherwise pass unnoticed.
        f.waitForFinished();
        ADD_FAILURE() << "no failure";
      } catch (const pdf::PdfToolException& e) {
        EXPECT_EQ(e.failure(), c.failure);
        // The exception carries the name of the source, which a message about the file can then
        // use.
        EXPECT_EQ(e.name(), QStringLiteral("bad.pdf"));
      }
    }
  }
}

// LibreOffice writes each file to PDF, in a profile of its own; the PDFs by their names.
QMap<QString, QByteArray> throughLibreOffice(const QMap<QString, QByteArray>& files, QString* log) {
  // The folder holds the profile, the inputs and the outputs, and is deleted on return. That is
  // why the PDFs are returned as bytes and not as paths.
  QTemporaryDir dir;
  // A separate profile keeps the run apart from the user's settings and from a LibreOffice that is
  // already open.
  QStringList args{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                   QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out"))};
  for (auto it = files.begin(); it != files.end(); ++it) {
    QFile f(dir.filePath(it.key()));
    f.open(QIODevice::WriteOnly);
    f.write(it.value());
    // The file is closed before the tool starts, so that its content is written out completely.
    f.close();
    args << f.fileName();
  }
  // One start converts the whole set, which avoids paying the slow start for each file. The limit
  // is five minutes.
  const test::ToolRun run = test::runTool(QStringLiteral("soffice"), args, {}, 300000);
  *log = QString::fromUtf8(run.out + run.err);
  QMap<QString, QByteArray> pdfs;
  for (auto it = files.begin(); it != files.end(); ++it) {
    // The output is looked up by base name, as "word.docx" becomes "word.pdf". A file that was not
    // converted is left out of the map, so the caller has to check the size.
    QFile f(dir.filePath(QStringLiteral("out/") + QFileInfo(it.key()).completeBaseName() + QStringLiteral(".pdf")));
    if (f.open(QIODevice::ReadOnly)) pdfs.insert(it.key(), f.readAll());
  }
  return pdfs;
}

// The share of pixels whose grey levels differ by more than a quarter, over two pictures
// scaled to the same size.
double differingShare(const QImage& a, const QImage& b) {
  // In this format a pixel is one byte, so the column can index the scan line directly. The second
  // picture is scaled to the size of the first to give pixels that can be paired.
  const QImage x = a.convertToFormat(QImage::Format_Grayscale8);
  const QImage y = b.convertToFormat(QImage::Format_Grayscale8).scaled(x.size());
  qint64 differing = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int col = 0; col < x.width(); ++col) {
      // A step of more than 64 out of 256 levels counts, so slightly different edges and JPEG
      // noise do not.
      if (std::abs(int(x.constScanLine(row)[col]) - int(y.constScanLine(row)[col])) > 64) ++differing;
    }
  }
  // The lower bound of 1 prevents a division by zero. An empty first picture therefore gives a
  // share of 0, the same as two equal pictures, so callers must rule out null images first.
  return double(differing) / double(std::max<qint64>(1, qint64(x.width()) * x.height()));
}

TEST(ConvertPdf, OfficeFilesOpenInLibreOfficeAndHoldThePages) {
  if (!test::hasTool(QStringLiteral("soffice"))) {
    GTEST_SKIP() << "soffice is missing: the LibreOffice check of the DOCX, XLSX and PPTX files is "
                    "skipped (scripts/packages-check.txt lists its packages)";
  }
  if (!test::hasTool(QStringLiteral("pdftotext"))) GTEST_SKIP() << "pdftotext is missing";
  const QByteArray source = reportPdf();
  QMap<QString, QByteArray> files;
  for (ConvertTarget target : {ConvertTarget::word, ConvertTarget::excel, ConvertTarget::pptx}) {
    const pdf::Conversion out = convert(source, target);
    ASSERT_TRUE(out.bytes.has_value()) << pdf::name(target).toStdString();
    // Each under a base name of its own: LibreOffice names its PDF after the file's base name.
    files.insert(pdf::name(target) + QLatin1Char('.') + pdf::extension(target), *out.bytes);
  }
  QString log;
  const QMap<QString, QByteArray> pdfs = throughLibreOffice(files, &log);
  // A missing file means that LibreOffice could not open or convert it, and its own output is
  // shown to say why.
  ASSERT_EQ(pdfs.size(), 3) << log.toStdString();

  // The word-processing file: both pages, each with its own text (the page break holds).
  const QByteArray& docx = pdfs[QStringLiteral("word.docx")];
  EXPECT_EQ(test::pageCountOf(docx), 2);
  // The expected text has single blanks between lines and cells, so it does not depend on how the
  // reader spaces them. The comparison is on standard strings to keep failures legible.
  EXPECT_EQ(test::textOf(docx, 1).toStdString(), "Quarterly report Revenue 1200 1350 Año de señales.");
  EXPECT_EQ(test::textOf(docx, 2).toStdString(), "Closing remarks on page two.");

  // The spreadsheet: one row per line, the figures in cells of their own.
  const QString sheet = test::textOf(pdfs[QStringLiteral("excel.xlsx")]);
  // Only the presence of each text is checked, because the order and the page breaks of a printed
  // sheet are up to LibreOffice.
  for (const char* word : {"Quarterly report", "Revenue", "1200", "1350", "Año de señales.", "Closing remarks on page two."}) {
    EXPECT_TRUE(sheet.contains(QString::fromUtf8(word))) << word << " in: " << sheet.toStdString();
  }

  // The presentation: one slide per page, of the page's size, showing the page's picture.
  const QByteArray& slides = pdfs[QStringLiteral("pptx.pptx")];
  ASSERT_EQ(test::pageCountOf(slides), 2);
  const QList<QSizeF> sizes = test::pageSizesOf(slides);
  ASSERT_EQ(sizes.size(), 2);
  // Two points of tolerance allow for rounding on the way through the Office format and back to
  // PDF.
  EXPECT_NEAR(sizes[0].width(), 612, 2);
  EXPECT_NEAR(sizes[0].height(), 792, 2);
  for (int page = 1; page <= 2; ++page) {
    // Source and slide go through the same rasterizer, so what differs comes from the conversion
    // and not from the drawing.
    const QImage original = test::rasterized(source, page);
    const QImage shown = test::rasterized(slides, page);
    // A null picture has to stop the test here, as it could pass the comparison below as a perfect
    // match.
    ASSERT_FALSE(original.isNull() || shown.isNull()) << page;
    // One percent leaves room for the effects of JPEG and of scaling, and is far less than the
    // black box covers.
    EXPECT_LT(differingShare(original, shown), 0.01) << "slide " << page << " shows its page";
  }
  // This is the counter-check: page 1 against the second slide must differ, because the box of
  // nearly 8 % is missing there. A measure that called everything equal would fail here.
  EXPECT_GT(differingShare(test::rasterized(source, 1), test::rasterized(slides, 2)), 0.05)
      << "the comparison tells pages apart";
}

// --- The screen ------------------------------------------------------------------------

using test::ToolHarness;

// Finds an entry of the open format sheet by its text index. The result is null if the sheet is
// closed or has no such entry, so tests check it before clicking.
ConvertChoiceTile* sheetEntry(ConvertPdfScreen* screen, int textIndex) {
  if (!screen->formatSheet()) return nullptr;
  for (auto* row : screen->formatSheet()->findChildren<ConvertChoiceTile*>()) {
    if (row->choice().textIndex == textIndex) return row;
  }
  return nullptr;
}

// The document goes to the provider before the screen opens and takes it. Loading ends later, so
// the helper waits for it and returns null if the screen or the document does not arrive.
ConvertPdfScreen* openLoaded(ToolHarness& h, const QString& location, const QString& name, const QByteArray& bytes) {
  read(toolInputProvider).set(NamedBytes{name, bytes});
  auto* screen = h.openTool<ConvertPdfScreen>(location);
  if (!screen || !test::waitFor([&] { return screen->isLoaded(); })) return nullptr;
  return screen;
}

TEST(ConvertPdfScreen, TheRouteTargetSelectsOrTheSheetAsks) {
  ToolHarness h;
  const struct {
    const char* location;
    bool sheet;
    // Word is what the screen starts with, so it is also the expected target where the route names
    // none or one that is not accepted.
    ConvertTarget target;
  } cases[] = {
      {"/convert-pdf", true, ConvertTarget::word},
      {"/convert-pdf?to=excel", false, ConvertTarget::excel},
      {"/convert-pdf?to=markdown", false, ConvertTarget::markdown},
      {"/convert-pdf?to=pptx", false, ConvertTarget::pptx},
      {"/convert-pdf?to=images", true, ConvertTarget::word},
      {"/convert-pdf?to=docx", true, ConvertTarget::word},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    auto* screen = h.openTool<ConvertPdfScreen>(QString::fromLatin1(c.location));
    ASSERT_NE(screen, nullptr);
    // Where a sheet is expected the wait ends as soon as it opens. Where none is expected, 300 ms
    // must pass without one, which keeps the negative cases quick.
    test::waitFor([&] { return screen->formatSheet() != nullptr; }, c.sheet ? 5000 : 300);
    EXPECT_EQ(screen->formatSheet() != nullptr, c.sheet);
    EXPECT_EQ(screen->target(), c.target);
    EXPECT_FALSE(screen->actionPanel()->canPress()) << "nothing loaded yet";
    EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("You haven't chosen any PDF yet."));
    // Leaving the screen also closes its sheet, so the next case does not start with the sheet of
    // this one.
    h.open(QStringLiteral("/"));
    // The sheet may be deleted already or may still exist in a closed state; both count as gone.
    EXPECT_TRUE(h.window()->findChildren<BottomSheet*>().isEmpty() ||
                !h.window()->findChildren<BottomSheet*>().front()->isOpen())
        << "the sheet leaves with its screen";
  }
}

TEST(ConvertPdfScreen, TheSheetChoosesATargetOrLeadsToTheImagesTool) {
  ToolHarness h;
  ConvertPdfScreen* screen = openLoaded(h, QStringLiteral("/convert-pdf"), QStringLiteral("a.pdf"), reportPdf());
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(test::waitFor([&] { return screen->formatSheet(); }));
  // Dismissed without a choice: Word stays.
  screen->formatSheet()->reject();
  // The sheet does not have to vanish within the call, so the test waits before it looks at the
  // target.
  test::waitFor([&] { return !screen->formatSheet(); });
  EXPECT_EQ(screen->target(), ConvertTarget::word);
  ASSERT_NE(screen->tileFor(ConvertTarget::word), nullptr);
  EXPECT_TRUE(screen->tileFor(ConvertTarget::word)->isSelected());

  screen->askFormat();
  // Index 4 is the Markdown entry and index 5 the images entry, in the order of the titles checked
  // below.
  ASSERT_NE(sheetEntry(screen, 4), nullptr);
  QStringList titles;
  for (auto* row : screen->formatSheet()->findChildren<ConvertChoiceTile*>()) titles << row->text();
  EXPECT_EQ(titles, QStringList({"Word (.docx)", "Excel (.xlsx)", "PowerPoint (.pptx)", "Text (.txt)", "Markdown (.md)",
                                 "Images (JPG, PNG)"}));
  sheetEntry(screen, 4)->click();
  // A choice in the sheet may take effect a little later and is waited for, while a click on a
  // tile further down is checked at once.
  ASSERT_TRUE(test::waitFor([&] { return screen->target() == ConvertTarget::markdown; }));
  EXPECT_TRUE(screen->tileFor(ConvertTarget::markdown)->isSelected());
  EXPECT_FALSE(screen->tileFor(ConvertTarget::word)->isSelected());
  screen->tileFor(ConvertTarget::excel)->click();
  EXPECT_EQ(screen->target(), ConvertTarget::excel);

  screen->askFormat();
  ASSERT_NE(sheetEntry(screen, 5), nullptr);
  sheetEntry(screen, 5)->click();
  // The images entry is no conversion target. It leaves this screen for another tool.
  ASSERT_TRUE(test::waitFor([] { return appRouter().topLocation() == QStringLiteral("/pdf-to-images"); }));
  EXPECT_EQ(read(toolInputProvider).state(), std::nullopt) << "the images tool starts without the document";
}

TEST(ConvertPdfScreen, SavesUnderTheNameTheRunStartedWith) {
  ToolHarness h;
  const struct {
    const char* to;
    // Only the last suffix is replaced, so "minutes.final.pdf" keeps its inner dot. The new suffix
    // is the file extension and not the route value: "word" gives "docx".
    const char* saved;
  } cases[] = {
      {"word", "minutes.final.docx"}, {"excel", "minutes.final.xlsx"}, {"pptx", "minutes.final.pptx"},
      {"txt", "minutes.final.txt"},   {"markdown", "minutes.final.md"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    ConvertPdfScreen* screen = openLoaded(h, QStringLiteral("/convert-pdf?to=") + QString::fromLatin1(c.to),
                                          QStringLiteral("minutes.final.pdf"), reportPdf());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("minutes.final.pdf"));
    const QString out = h.saveTo(QStringLiteral("out.") + QString::fromLatin1(c.to));
    // The dialogs are shared by all rounds, so a new save shows as a rise of the count and not as
    // a fixed number.
    const int saves = h.dialogs.saveCalls;
    screen->actionPanel()->button()->click();
    // The run must be marked as busy within the click, before the second document is loaded.
    EXPECT_TRUE(screen->isBusy());
    EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Converting..."));
    // Another document dropped during the run is loaded, but the run keeps its own.
    screen->load(QStringLiteral("other.pdf"), test::numberedPdf(1));
    // Both conditions are needed: the run has to be over, and the save dialog has to have been
    // asked in this round.
    ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && h.dialogs.saveCalls > saves; }, 60000));
    EXPECT_EQ(h.dialogs.lastSuggestedName, QString::fromLatin1(c.saved));
    // The new document is loaded in its own time, so its name is waited for rather than expected
    // at once.
    ASSERT_TRUE(test::waitFor([&] { return screen->fileName() == QStringLiteral("other.pdf"); }));
    // The count tells the two documents apart, as the report has two pages and the other file has
    // one.
    EXPECT_EQ(screen->pagesDone(), 2) << "the pages of the document the run began with";
    EXPECT_TRUE(h.savedMessage().startsWith(QStringLiteral("Converted file saved."))) << h.savedMessage().toStdString();
    EXPECT_GT(QFileInfo(out).size(), 0);
    // The saved message is removed, so the next round cannot mistake it for its own.
    h.clearOverlays();
  }
}

TEST(ConvertPdfScreen, ADocumentWithoutTextNamesTheChosenFormatAndSavesNothing) {
  ToolHarness h;
  const struct {
    const char* to;
    const char* language;
    const char* message;
  } cases[] = {
      {"excel", "en", "This PDF has no text layer (it looks scanned). Converting it to Excel would need OCR first."},
      {"word", "en", "This PDF has no text layer (it looks scanned). Converting it to Word would need OCR first."},
      {"txt", "en", "This PDF has no text layer (it looks scanned). Converting it to plain text would need OCR first."},
      {"markdown", "es",
       "Este PDF no tiene capa de texto (parece escaneado). Para convertirlo a Markdown primero haría falta OCR."},
      {"excel", "es",
       "Este PDF no tiene capa de texto (parece escaneado). Para convertirlo a Excel primero haría falta OCR."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.to) + " " + c.language);
    // The language is changed and announced before the screen is opened, so that the format's name
    // and the sentence come out in the same language.
    setActiveLanguage(QString::fromLatin1(c.language));
    uiChanges()->notify();
    ConvertPdfScreen* screen = openLoaded(h, QStringLiteral("/convert-pdf?to=") + QString::fromLatin1(c.to),
                                          QStringLiteral("scan.pdf"), scannedPdf());
    ASSERT_NE(screen, nullptr);
    // A path is ready in case the dialog should open. The unchanged count below then shows that
    // the screen did not ask.
    h.saveTo(QStringLiteral("never.out"));
    const int saves = h.dialogs.saveCalls;
    screen->run();
    ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }));
    EXPECT_EQ(h.snackText().toStdString(), c.message);
    EXPECT_EQ(h.dialogs.saveCalls, saves) << "nothing is offered for saving";
    h.clearOverlays();
  }
  // English is put back before the last part, so that the remaining checks and later tests start
  // from the usual language.
  setActiveLanguage(QStringLiteral("en"));
  uiChanges()->notify();
  // The presentation is made of page pictures and needs no text.
  ConvertPdfScreen* screen = openLoaded(h, QStringLiteral("/convert-pdf?to=pptx"), QStringLiteral("scan.pdf"), scannedPdf());
  ASSERT_NE(screen, nullptr);
  h.saveTo(QStringLiteral("scan.pptx"));
  const int saves = h.dialogs.saveCalls;
  screen->run();
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && h.dialogs.saveCalls > saves; }, 60000));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("scan.pptx"));
}

TEST(ConvertPdfScreen, BadDocumentsGetTheirSentenceAndNothingLoads) {
  // The locked case is made with qpdf while the table is built, so the test cannot start without
  // it.
  if (!test::hasTool(QStringLiteral("qpdf"))) GTEST_SKIP() << "qpdf is missing";
  ToolHarness h;
  // One screen serves every case, so each failed load must also leave it ready for the next
  // document.
  auto* screen = h.openTool<ConvertPdfScreen>(QStringLiteral("/convert-pdf?to=word"));
  ASSERT_NE(screen, nullptr);
  const struct {
    const char* name;
    QByteArray bytes;
    const char* message;
  } cases[] = {
      {"empty.pdf", QByteArray(), "Could not read \"empty.pdf\": the file is damaged or unsupported."},
      {"broken.pdf", QByteArray("%PDF-1.4\n1 0 obj <<"), "Could not read \"broken.pdf\": the file is damaged or unsupported."},
      {"locked.pdf", test::encryptedWithQpdf(test::numberedPdf(1), QStringLiteral("pw12")),
       "\"locked.pdf\" is password protected. Remove the password before using it."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The wait below ends at the first message it finds, so the one from the previous case has to
    // go first.
    h.clearOverlays();
    screen->load(QString::fromLatin1(c.name), c.bytes);
    ASSERT_TRUE(test::waitFor([&] { return !h.snackText().isEmpty(); }));
    EXPECT_EQ(h.snackText().toStdString(), c.message);
    EXPECT_FALSE(screen->isLoaded());
    // With nothing loaded the action stays disabled, even though the route has already chosen a
    // target.
    EXPECT_FALSE(screen->actionPanel()->canPress());
    EXPECT_EQ(screen->tileFor(ConvertTarget::word), nullptr) << "no targets without a document";
  }
  EXPECT_EQ(h.dialogs.saveCalls, 0);
}

TEST(ConvertPdfScreen, WhileBusyTheTargetsHoldAndTheCountShows) {
  ToolHarness h;
  ConvertPdfScreen* screen = openLoaded(h, QStringLiteral("/convert-pdf?to=pptx"), QStringLiteral("long.pdf"), test::numberedPdf(6));
  ASSERT_NE(screen, nullptr);
  // The first eight characters are the page count with its blank. What follows is not compared, so
  // the test does not depend on it.
  EXPECT_EQ(screen->fileCard()->options().detail.value_or(QString()).left(8), QStringLiteral("6 pages "));
  h.dialogs.savePath.reset();  // the save dialog is cancelled
  screen->run();
  ASSERT_TRUE(screen->isBusy());
  EXPECT_FALSE(screen->tileFor(ConvertTarget::word)->isEnabled());
  // A disabled tile would ignore a click, so the setter is called directly. It must refuse the
  // change itself while the run is busy.
  screen->setTarget(ConvertTarget::word);
  EXPECT_EQ(screen->target(), ConvertTarget::pptx);
  // The page count is kept after a run, so this wait succeeds even if the conversion ends before
  // it is polled.
  ASSERT_TRUE(test::waitFor([&] { return screen->pagesDone() > 0; }));
  // The progress text exists only during the run, so it is read only if the run has not ended in
  // the meantime.
  if (screen->isBusy()) {
    EXPECT_TRUE(screen->actionPanel()->detail().value_or(QString()).startsWith(QStringLiteral("Exporting ")));
    EXPECT_TRUE(screen->actionPanel()->detail().value_or(QString()).endsWith(QStringLiteral(" of 6…")));
  }
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }, 60000));
  // The dialog was asked once, and its cancelled answer did not lead to a second question.
  EXPECT_EQ(h.dialogs.saveCalls, 1);
  EXPECT_TRUE(h.snackText().isEmpty() && h.savedMessage().isEmpty()) << "a cancelled save shows nothing";
  // A cancelled save keeps the document, so the user can choose another target or try again
  // without loading it anew.
  EXPECT_TRUE(screen->isLoaded());
  EXPECT_TRUE(screen->tileFor(ConvertTarget::word)->isEnabled());
  EXPECT_FALSE(screen->actionPanel()->detail().has_value());
}

}  // namespace
}  // namespace zarn
