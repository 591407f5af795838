// The stamping tools driven through their screens: their options, their live preview,
// and their outputs read back by qpdf and poppler.
#include <gtest/gtest.h>

#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "features/guide/tool_guide.h"
#include "features/pdf_tools/stamp_preview.h"
#include "features/pdf_tools/stamp_tools.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace zarn {
namespace {

using test::ToolHarness;

// Opens each stamping tool on a small generated PDF, changes its options, and checks both the
// preview and the written file. This helper returns the typed screen once the document has loaded,
// or null, which callers assert on. runAndRead then performs a run and hands back the output
// bytes, and previewSettled tells when the preview has caught up with the last change. Outputs are
// checked for structure with qpdf, and rasterized pages are examined by counting pixels in the
// regions where a stamp should or should not be.
template <class S>
S* openWith(ToolHarness& h, const QString& route, const QString& name, const QByteArray& pdf) {
  auto* screen = h.openTool<S>(route);
  if (!screen) return nullptr;
  screen->load(name, pdf);
  if (!h.waitLoaded(screen, name)) return nullptr;
  return screen;
}

// Sets the destination before the click, because the run asks for it. A run that does not finish
// in time gives empty bytes, which the callers' checks on the output then reject. It takes the
// common base class, so it serves the different tools alike.
QByteArray runAndRead(ToolHarness& h, SinglePdfToolState* screen, const QString& file) {
  const QString path = h.saveTo(file);
  screen->actionPanel()->button()->click();
  if (!h.waitIdle(screen)) return {};
  return test::readFile(path);
}

// A page with a blue band and a red square, so that colour shows.
QByteArray colouredPdf(int pages) {
  QList<test::ToolPage> list;
  for (int i = 1; i <= pages; ++i) {
    test::ToolPage p{{QStringLiteral("Page %1").arg(i)}};
    // The colour channels lie far apart: 0.9 against 0.1 is about 204 of 255 levels, so a page
    // that stayed in colour is unmistakable.
    p.extraContent = "0.1 0.3 0.9 rg 72 500 468 80 re f 0.9 0.1 0.1 rg 200 200 150 150 re f\n";
    list.append(p);
  }
  return test::toolPdf(list);
}

// A picture alone is not enough, since the old one stays up while a new one is being made. The
// generation of the shown picture must equal the latest one requested.
bool previewSettled(StampPreview* preview) {
  return !preview->picture().isNull() && preview->shownGeneration() == preview->generation();
}

TEST(StampRules, FieldsTermsAndNumbers) {
  EXPECT_EQ(fillPageFields(QStringLiteral("Documento · [n] / [total]"), 2, 4), QStringLiteral("Documento · 2 / 4"));
  // Fields that touch are filled separately, so page 3 of 9 gives "33" and then the total.
  EXPECT_EQ(fillPageFields(QStringLiteral("[n][n] [total]"), 3, 9), QStringLiteral("33 9"));
  // Commas, semicolons and line breaks separate terms; the blanks around a term are trimmed and
  // empty pieces dropped, so text made of separators alone gives no terms.
  EXPECT_EQ(redactTerms(QStringLiteral(" 12345678, Ana ;\n\nBanana,, ")),
            (QStringList{QStringLiteral("12345678"), QStringLiteral("Ana"), QStringLiteral("Banana")}));
  EXPECT_TRUE(redactTerms(QStringLiteral(" , ;\n")).isEmpty());
}

TEST(StampTools, PageNumbersCountFromTheStartAndFollowTheOptionsInThePreview) {
  ToolHarness h;
  auto* screen = openWith<PageNumbersScreen>(h, QStringLiteral("/page-numbers"), QStringLiteral("three.pdf"), test::numberedPdf(3));
  ASSERT_NE(screen, nullptr);
  StampPreview* preview = screen->stampPreview();
  ASSERT_TRUE(preview->isVisible());
  ASSERT_TRUE(test::waitFor([&] { return previewSettled(preview); }));
  // 612 by 792 points is a ratio of about 0.773.
  EXPECT_NEAR(preview->aspectRatio(), 612.0 / 792.0, 0.01);
  // Kept so that the picture after the changes can be compared with it.
  const QImage before = preview->picture();

  EXPECT_EQ(screen->styleChoice()->labels().last(), QStringLiteral("1 / 3"));
  // The count starts at 1, its lowest value, so it cannot go down yet; four clicks on plus then
  // bring it to 5.
  EXPECT_FALSE(screen->minusButton()->isEnabled());
  for (int i = 0; i < 4; ++i) screen->plusButton()->click();
  EXPECT_EQ(screen->start(), 5);
  EXPECT_TRUE(screen->minusButton()->isEnabled());
  // The total shifts with the start: three pages from 5 end at 5 + 3 - 1 = 7, so the last page
  // reads "7 / 7" and not "7 / 3".
  EXPECT_EQ(screen->numberText(1, 3), QStringLiteral("5 / 7"));
  EXPECT_EQ(screen->numberText(3, 3), QStringLiteral("7 / 7"));
  EXPECT_EQ(screen->styleChoice()->labels().last(), QStringLiteral("1 / 3"));  // the chip keeps the document's count
  screen->positionChoice()->chipFor(int(pdf::NumberPosition::topLeft))->click();
  ASSERT_TRUE(test::waitFor([&] { return previewSettled(preview); }));
  EXPECT_NE(preview->picture(), before);
  // The slider shows the size in thousandths.
  EXPECT_EQ(screen->sizeSlider()->valueText(), QStringLiteral("18"));

  // The number text is built in the active language. Page 2 with a start of 5 is number 6. English
  // is restored right after, because the language is global and would reach later checks.
  setActiveLanguage(QStringLiteral("es"));
  screen->styleChoice()->chipFor(int(pdf::NumberStyle::pageN))->click();
  EXPECT_EQ(screen->numberText(2, 3), QStringLiteral("Página 6"));
  setActiveLanguage(QStringLiteral("en"));

  const QByteArray out = runAndRead(h, screen, QStringLiteral("numbers.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("three_numerado.pdf"));
  QString report;
  EXPECT_TRUE(test::qpdfClean(out, &report)) << report.toStdString();
  EXPECT_EQ(test::pageCountOf(out), 3);
  EXPECT_EQ(test::pageSizesOf(out).value(0), QSizeF(612, 792));
  EXPECT_TRUE(test::textOf(out).isEmpty());  // stamped pages are pictures
  // The number stands in the top left corner of every page.
  const QImage page = test::rasterized(out, 2);
  ASSERT_FALSE(page.isNull());
  int darkTopLeft = 0;
  // Looks at the top tenth and the left quarter of the page, and counts pixels darker than
  // mid-gray. A small number covers few pixels, so a handful is enough.
  for (int y = 0; y < page.height() / 10; ++y)
    for (int x = 0; x < page.width() / 4; ++x) darkTopLeft += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(darkTopLeft, 3);
}

TEST(StampTools, ABurstOfChangesShowsOnlyTheLatestPicture) {
  ToolHarness h;
  auto* screen = openWith<WatermarkScreen>(h, QStringLiteral("/watermark"), QStringLiteral("doc.pdf"), test::numberedPdf(2));
  ASSERT_NE(screen, nullptr);
  StampPreview* preview = screen->stampPreview();
  ASSERT_TRUE(test::waitFor([&] { return previewSettled(preview); }));
  QList<int> shown;
  // Records the generation at the moment a picture appears, so that the order of arrival can be
  // checked afterwards.
  QObject::connect(preview, &StampPreview::pictureShown, preview, [&] { shown.append(preview->shownGeneration()); });
  // The four texts are set without returning to the event loop in between, so the requests pile up
  // behind one another.
  for (const char* text : {"D", "DR", "DRA", "DRAFT"}) screen->textField()->edit()->setText(QString::fromLatin1(text));
  ASSERT_TRUE(test::waitFor([&] { return previewSettled(preview); }));
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.last(), preview->generation());
  // Pictures in between may be skipped, but an older one must never replace a newer one, so the
  // recorded generations cannot go down.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // A blank text cannot run; a text can.
  screen->textField()->edit()->setText(QStringLiteral("   "));
  EXPECT_FALSE(screen->actionPanel()->canPress());
  screen->textField()->edit()->setText(QStringLiteral("DRAFT"));
  screen->repeatSwitch()->setChecked(true);
  screen->diagonalSwitch()->setChecked(false);
  const QByteArray out = runAndRead(h, screen, QStringLiteral("mark.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("doc_marca.pdf"));
  EXPECT_TRUE(test::qpdfClean(out));
  EXPECT_EQ(test::pageCountOf(out), 2);
  // Tiled, the text also reaches the page's lower quarter, where the page had nothing.
  const QImage page = test::rasterized(out, 1);
  int marked = 0;
  // The limit of 250 lies just below white, so that a faint mark still counts.
  for (int y = page.height() * 3 / 4; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) marked += qGray(page.pixel(x, y)) < 250;
  EXPECT_GT(marked, 20);
}

TEST(StampTools, CropCutsTheMarginsOffEveryPage) {
  ToolHarness h;
  auto* screen = openWith<CropPdfScreen>(h, QStringLiteral("/crop"), QStringLiteral("doc.pdf"), test::numberedPdf(2));
  ASSERT_NE(screen, nullptr);
  const QList<LabeledSlider*> sliders = screen->sliders();  // top, bottom, left, right
  ASSERT_EQ(sliders.size(), 4);
  EXPECT_EQ(sliders[0]->valueText(), QStringLiteral("5%"));
  QSlider* left = sliders[2]->slider();
  QSlider* right = sliders[3]->slider();
  left->setValue(left->maximum());
  right->setValue(right->maximum());
  EXPECT_FALSE(screen->actionPanel()->canPress());  // 45 % + 45 % leaves nothing
  // The slider's maximum stands for 45 %, so 44/45 of it is 44 %; adding 0.5 rounds to the nearest
  // step. Together with 45 % on the left that leaves 11 % of the width, which is enough to run.
  right->setValue(int(right->maximum() * 44.0 / 45.0 + 0.5));
  EXPECT_TRUE(screen->actionPanel()->canPress());
  // The margins become 10 % left, 20 % right, 0 % top and 25 % bottom. That leaves 70 % of 612, or
  // 428.4 points, by 75 % of 792, or 594 points.
  left->setValue(int(left->maximum() * 10.0 / 45.0 + 0.5));
  right->setValue(int(right->maximum() * 20.0 / 45.0 + 0.5));
  sliders[0]->slider()->setValue(0);
  sliders[1]->slider()->setValue(int(sliders[1]->slider()->maximum() * 25.0 / 45.0 + 0.5));
  const QByteArray out = runAndRead(h, screen, QStringLiteral("crop.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("doc_recortado.pdf"));
  EXPECT_TRUE(test::qpdfClean(out));
  const QList<QSizeF> sizes = test::pageSizesOf(out);
  ASSERT_EQ(sizes.size(), 2);
  // The tolerance of 1.5 points allows for rounding to slider steps and whole pixels.
  EXPECT_NEAR(sizes[0].width(), 612 * 0.7, 1.5);
  EXPECT_NEAR(sizes[0].height(), 792 * 0.75, 1.5);
}

TEST(StampTools, HeaderAndFooterNeedOneLine) {
  ToolHarness h;
  auto* screen = openWith<HeaderFooterScreen>(h, QStringLiteral("/header-footer"), QStringLiteral("four.pdf"), test::numberedPdf(4));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->footerField()->text(), QStringLiteral("Documento · [n] / [total]"));
  // The footer comes filled in, so the tool can run before anything is typed.
  EXPECT_TRUE(screen->actionPanel()->canPress());
  // Blanks count as empty, so with the footer cleared too there is nothing to stamp; a header
  // alone is enough again below.
  screen->headerField()->edit()->setText(QStringLiteral("   "));
  screen->footerField()->edit()->setText(QString());
  EXPECT_FALSE(screen->actionPanel()->canPress());
  screen->headerField()->edit()->setText(QStringLiteral("Report"));
  EXPECT_TRUE(screen->actionPanel()->canPress());
  const QByteArray out = runAndRead(h, screen, QStringLiteral("hf.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("four_encabezado.pdf"));
  EXPECT_TRUE(test::qpdfClean(out));
  EXPECT_EQ(test::pageCountOf(out), 4);
  // The header stands at the top of the page, nothing at its foot.
  const QImage page = test::rasterized(out, 2);
  int top = 0, foot = 0;
  for (int x = 0; x < page.width(); ++x) {
    // Both strips are 6 % of the height, about 47 points on a page of 792.
    for (int y = 0; y < page.height() * 6 / 100; ++y) top += qGray(page.pixel(x, y)) < 160;
    for (int y = page.height() * 94 / 100; y < page.height(); ++y) foot += qGray(page.pixel(x, y)) < 160;
  }
  EXPECT_GT(top, 5);
  EXPECT_EQ(foot, 0);
}

TEST(StampTools, GrayscaleLeavesNoColourAndKeepsTheNameTheRunStartedWith) {
  ToolHarness h;
  auto* screen = openWith<GrayscalePdfScreen>(h, QStringLiteral("/grayscale"), QStringLiteral("colours.pdf"), colouredPdf(6));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(test::waitFor([&] { return previewSettled(screen->stampPreview()); }));
  const QImage shown = screen->stampPreview()->picture();
  const QString path = h.saveTo(QStringLiteral("gray.pdf"));
  // Written before the run starts, so that the drop can follow the click immediately. This test
  // does not use runAndRead because it has to act between the click and the wait.
  const QString other = h.writeInput(QStringLiteral("other.pdf"), test::numberedPdf(1));
  screen->actionPanel()->button()->click();
  // A document dropped while the run goes on is loaded at once; the output keeps its name.
  screen->dropFiles({other});
  bool sawProgress = false;
  // The condition also samples the progress text each time it is evaluated, since that text exists
  // only during the run and is gone once the screen is idle.
  ASSERT_TRUE(test::waitFor([&] {
    const std::optional<QString> detail = screen->actionPanel()->detail();
    if (detail && detail->startsWith(QStringLiteral("Processing ")) && detail->endsWith(QStringLiteral(" of 6…"))) sawProgress = true;
    return !screen->isBusy();
  }));
  EXPECT_TRUE(sawProgress);
  EXPECT_EQ(*screen->fileName(), QStringLiteral("other.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("colours_grises.pdf"));
  EXPECT_FALSE(screen->actionPanel()->detail().has_value());
  const QByteArray out = test::readFile(path);
  EXPECT_TRUE(test::qpdfClean(out));
  EXPECT_EQ(test::pageCountOf(out), 6);
  // The first and last pages and the preview are examined, so a conversion that stopped early or
  // left the preview in colour would fail.
  for (const QImage& picture : {test::rasterized(out, 1), test::rasterized(out, 6), shown}) {
    ASSERT_FALSE(picture.isNull());
    int worst = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb p = picture.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(p) - qGreen(p)), std::abs(qGreen(p) - qBlue(p)), std::abs(qRed(p) - qBlue(p))});
      }
    }
    // In a pure gray the three channels are equal; a difference of 2 leaves room for rounding when
    // pictures are encoded and decoded.
    EXPECT_LE(worst, 2);
  }
}

TEST(StampTools, RedactionCountsMatchesAndLeavesNoTraceOfTheTerm) {
  ToolHarness h;
  // 4: the field's appearance, which writes the term.
  const QList<QByteArray> objects = {
      test::streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources << /Font << /F1 3 0 R >> >>",
                         "BT /F1 10 Tf 2 5 Td (Zorrilla) Tj ET"),
  };
  test::ToolPage first{{QStringLiteral("Ana and Banana"), QStringLiteral("Signed by Zorrilla")}};
  test::ToolPage second{{QStringLiteral("Nothing to hide here")}};
  // The term sits in a note's text, in its author with other capitals, and in a form field's value
  // and appearance. The field points to its appearance as object 4, so that number must match the
  // place of the extra object. The last note lacks the term and has to survive.
  second.annotations = {
      "/Type /Annot /Subtype /Text /Rect [100 100 120 120] /Contents (Ask Zorrilla) /T (zorrilla)",
      "/Type /Annot /Subtype /Widget /FT /Tx /T (owner) /V (Zorrilla) /Rect [100 200 200 220] /AP << /N 4 0 R >>",
      "/Type /Annot /Subtype /Text /Rect [300 100 320 120] /Contents (Keep this note)",
  };
  const QByteArray source = test::toolPdf({first, second}, "/Title (The Zorrilla case) /Author (Zorrilla)", {}, objects);
  // Proves that the search can find the term in the source; without this, its absence from the
  // output would mean nothing.
  ASSERT_TRUE(test::qdfOf(source).contains("Zorrilla"));
  auto* screen = openWith<FindRedactScreen>(h, QStringLiteral("/find-redact"), QStringLiteral("case.pdf"), source);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->header()->guide()->hasGuide(), false);
  EXPECT_FALSE(screen->actionPanel()->canPress());

  // Nothing found: the message, no save, and the count stays.
  screen->termsField()->setPlainText(QStringLiteral("elsewhere"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  EXPECT_EQ(h.snackText(), QStringLiteral("That text was not found in the document."));
  EXPECT_EQ(h.dialogs.saveCalls, 0);
  EXPECT_EQ(screen->matchesLine()->text(), QStringLiteral("0 matches redacted."));
  h.clearOverlays();

  // Occurrences of one term never overlap: "Ana" and the first "ana" of "Banana".
  screen->termsField()->setPlainText(QStringLiteral("ana"));
  EXPECT_FALSE(screen->matches().has_value());  // editing forgets the count
  QString path = h.saveTo(QStringLiteral("ana.pdf"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  // Case is ignored. "Ana" is one match; "Banana" holds "ana" at letters 2 to 4 and again at 4 to
  // 6, but these share a letter, so it adds one, for a total of 2.
  EXPECT_EQ(screen->matches(), std::optional<int>(2));
  EXPECT_EQ(screen->matchesLine()->text(), QStringLiteral("2 matches redacted."));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("case_censurado.pdf"));
  h.clearOverlays();

  screen->termsField()->setPlainText(QStringLiteral("zorrilla"));
  path = h.saveTo(QStringLiteral("zorrilla.pdf"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  const QByteArray out = test::readFile(path);
  QString report;
  EXPECT_TRUE(test::qpdfClean(out, &report)) << report.toStdString();
  // The QDF form has its streams uncompressed, so a plain byte search also reaches the page
  // contents and the field's appearance.
  const QByteArray qdf = test::qdfOf(out);
  // An empty result would pass the next check without proving anything.
  ASSERT_FALSE(qdf.isEmpty());
  // Lower-casing first also catches the title, author, field value and note text, where the term
  // is written with a capital.
  EXPECT_FALSE(qdf.toLower().contains("zorrilla"));
  // The page without the term keeps its text and its other note.
  EXPECT_EQ(test::textOf(out, 2), QStringLiteral("Nothing to hide here"));
  EXPECT_TRUE(qdf.contains("Keep this note"));
  // The page that held the term has no text left at all, so "Ana and Banana" can no longer be
  // extracted either.
  EXPECT_TRUE(test::textOf(out, 1).isEmpty());
}

}  // namespace
}  // namespace zarn
