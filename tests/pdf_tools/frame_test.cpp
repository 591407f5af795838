// The tool frame driven through the rotate screen: hand-over, picks, drops, bad input,
// saving, failures, layout, and the rules it names outputs and reads pages by.
#include <gtest/gtest.h>

#include "core/platform/drops_fake.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/upload_prompt.h"
#include "features/pdf_tools/page_list_tools.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QDir>
#include <QPushButton>
#include <QFileInfo>

namespace zarn {
namespace {

using test::ToolHarness;

// Finds a chip by its exact visible label, so the label has to be in the active language. If none
// matches, the test is marked as failed but runs on with the earlier choice.
void clickChip(ChoiceWrap* wrap, const QString& label) {
  for (QPushButton* chip : wrap->chips()) {
    if (chip->text() == label) {
      chip->click();
      return;
    }
  }
  ADD_FAILURE() << "no chip " << label.toStdString();
}

// Page 2 already carries a rotation of 90, which lets a test tell a turn that is added to the
// existing rotation from one that overwrites it.
QByteArray fourPagesSecondTurned() {
  QList<test::ToolPage> pages;
  for (int i = 1; i <= 4; ++i) {
    test::ToolPage p{{QStringLiteral("Page %1").arg(i)}};
    if (i == 2) p.rotate = 90;
    pages.append(p);
  }
  return test::toolPdf(pages);
}

TEST(ToolNames, OnlyTheLastExtensionGoes) {
  // Only the part after the last dot is dropped, so "minutes.final.pdf" keeps ".final". The
  // extension is recognised in capitals too, and the leading dot of ".hidden" does not start one.
  // The result ends in ".pdf" unless another extension is passed.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"minutes.final.pdf", "_girado", "minutes.final_girado.pdf"},
      {"report.PDF", "_limpio", "report_limpio.pdf"},
      {"noextension", "_girado", "noextension_girado.pdf"},
      {".hidden", "_x", ".hidden_x.pdf"},
  };
  for (const auto& [name, suffix, expected] : cases) {
    EXPECT_EQ(toolOutputName(QString::fromUtf8(name), QString::fromUtf8(suffix)), QString::fromUtf8(expected)) << name;
  }
  EXPECT_EQ(toolOutputName(QStringLiteral("report.final.pdf"), QString(), QStringLiteral("txt")),
            QStringLiteral("report.final.txt"));
}

TEST(PagesField, TypedPagesInTheOrderFirstNamed) {
  struct Case {
    const char* text;
    int pageCount;
    std::optional<QList<int>> pages;
  };
  // Each page is kept where it is first named: "2, 2, 1-2" gives 2, skips the second 2, then adds
  // 1 and skips 2 again. An open range runs to the first or last page, and both commas and
  // semicolons separate. One bad part refuses the whole text: a page past the end is not cut back
  // to the last one, a backward range is not turned round, and a number too large for an int must
  // not wrap into a valid page.
  const Case cases[] = {
      {"2, 2, 1-2", 5, QList<int>{2, 1}},
      {"3-", 5, QList<int>{3, 4, 5}},
      {"-2; 4", 5, QList<int>{1, 2, 4}},
      {" 1 - 3 ,5", 5, QList<int>{1, 2, 3, 5}},
      {"", 5, std::nullopt},
      {"   ", 5, std::nullopt},
      {"0", 5, std::nullopt},
      {"5-3", 5, std::nullopt},
      {"a", 5, std::nullopt},
      {"-", 5, std::nullopt},
      {";;", 5, std::nullopt},
      {"6", 5, std::nullopt},
      {"99999999999999999999", 5, std::nullopt},
      {"1 2", 5, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pagesFrom(QString::fromUtf8(c.text), c.pageCount), c.pages) << c.text;
  }
  // Blanks count as text for the error, the empty field shows none.
  EXPECT_FALSE(pagesFieldError(QString(), 5).has_value());
  EXPECT_TRUE(pagesFieldError(QStringLiteral("  "), 5).has_value());
}

class FrameTest : public ::testing::Test {
protected:
  // The active language is shared by the whole process and one test switches it to Spanish.
  // Resetting it here also covers a test that an ASSERT ends early; otherwise the English labels
  // that later tests look for would not be found.
  void TearDown() override { setActiveLanguage(QStringLiteral("en")); }
  ToolHarness h;
};

TEST_F(FrameTest, AHandedOverDocumentIsRotatedAndSavedUnderItsOwnName) {
  // The document must be in the provider before the screen opens, because the screen takes it from
  // there on opening. No file dialog is involved, as the pick count below confirms.
  read(toolInputProvider).set(NamedBytes{QStringLiteral("minutes.final.pdf"), fourPagesSecondTurned()});
  auto* screen = h.openTool<RotatePdfScreen>(QStringLiteral("/rotate"));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("minutes.final.pdf")));
  EXPECT_EQ(h.dialogs.pickCalls, 0);
  // Taking the document empties the provider, so the next tool opened does not receive it again.
  EXPECT_FALSE(read(toolInputProvider).state().has_value());
  EXPECT_EQ(screen->pageCount(), 4);
  EXPECT_TRUE(screen->fileCard()->options().detail->startsWith(QStringLiteral("4 pages · ")));
  EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("minutes.final.pdf"));

  clickChip(screen->turnChoice(), QStringLiteral("90° left"));
  // Turns are counted in clockwise quarters, so 90° to the left is three of them, or 270°.
  EXPECT_EQ(screen->turns(), 3);
  const QString out = h.saveTo(QStringLiteral("out.pdf"));
  screen->actionPanel()->button()->click();
  // Nothing waits between the click and these two checks, so the busy state has to be set within
  // the click itself.
  EXPECT_TRUE(screen->isBusy());
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Converting..."));
  ASSERT_TRUE(h.waitIdle(screen));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("minutes.final_girado.pdf"));
  const QByteArray written = test::readFile(out);
  QString report;
  EXPECT_TRUE(test::qpdfClean(written, &report)) << report.toStdString();
  // The turn is added to what each page has: page 2 goes from 90 by 270 to 360, which is 0, and
  // the others go from 0 to 270.
  EXPECT_EQ(test::rotationsOf(written), (QList<int>{270, 0, 270, 270}));
  EXPECT_EQ(test::textOf(written, 3), QStringLiteral("Page 3"));
  // The message names just the folder the file went to, not its full path.
  EXPECT_EQ(h.savedMessage(), QStringLiteral("Done. File saved.\nSaved to ") + QFileInfo(h.dir.path()).fileName());
  // The document stays loaded for another run.
  EXPECT_TRUE(screen->isLoaded());
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Rotate pages"));

  // Opened again, the tool starts empty: the hand-over was taken once.
  h.clearOverlays();
  h.open(QStringLiteral("/"));
  auto* again = h.openTool<RotatePdfScreen>(QStringLiteral("/rotate"));
  // The condition never holds, so this waits out its full limit. That gives an unwanted load time
  // to show before the screen is checked for being empty.
  test::waitFor([] { return false; }, 50);
  EXPECT_FALSE(again->isLoaded());
  EXPECT_EQ(again->actionPanel()->status(), QStringLiteral("You haven't chosen any PDF yet."));
  EXPECT_FALSE(again->actionPanel()->canPress());
  EXPECT_NE(again->fileCard()->prompt(), nullptr);
}

TEST_F(FrameTest, RotationChoicesAndTypedPages) {
  read(toolInputProvider).set(NamedBytes{QStringLiteral("five.pdf"), test::numberedPdf(5)});
  auto* screen = h.openTool<RotatePdfScreen>(QStringLiteral("/rotate"));
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("five.pdf")));
  EXPECT_FALSE(screen->pagesField()->isVisible());
  clickChip(screen->scopeChoice(), QStringLiteral("Choose"));
  EXPECT_TRUE(screen->pagesField()->isVisible());
  EXPECT_EQ(screen->pagesField()->edit()->placeholderText(), QStringLiteral("E.g. 1-3, 5, 8- (of 5)"));
  EXPECT_FALSE(screen->actionPanel()->canPress());  // an empty field names no pages
  // Each bad text must both show the error and block the button. The empty field above blocks the
  // button as well, but a single space already counts as a wrong entry.
  for (const char* bad : {"0", "5-3", "a", "-", ";;", "99999999999999999999", " "}) {
    screen->pagesField()->edit()->setText(QString::fromUtf8(bad));
    EXPECT_EQ(screen->pagesField()->error(),
              std::optional<QString>(QStringLiteral("Invalid pages. Use numbers and ranges, like 1-3, 5.")))
        << bad;
    EXPECT_FALSE(screen->actionPanel()->canPress()) << bad;
  }
  // Of five pages, "3-" names 3, 4 and 5. They start at 0, so a half turn leaves them at 180 and
  // pages 1 and 2 untouched.
  screen->pagesField()->edit()->setText(QStringLiteral("3-"));
  EXPECT_FALSE(screen->pagesField()->error().has_value());
  clickChip(screen->turnChoice(), QStringLiteral("180°"));
  const QString out = h.saveTo(QStringLiteral("custom.pdf"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  EXPECT_EQ(test::rotationsOf(test::readFile(out)), (QList<int>{0, 0, 180, 180, 180}));

  // Even pages of a one-page document: nothing to turn, no run.
  read(toolInputProvider).set(NamedBytes{QStringLiteral("one.pdf"), test::numberedPdf(1)});
  screen->load(QStringLiteral("one.pdf"), test::numberedPdf(1));
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("one.pdf")));
  // The choice is valid in itself but selects no page here, so the button is blocked. "Odd"
  // selects page 1 and frees it again.
  clickChip(screen->scopeChoice(), QStringLiteral("Even"));
  EXPECT_FALSE(screen->actionPanel()->canPress());
  clickChip(screen->scopeChoice(), QStringLiteral("Odd"));
  EXPECT_TRUE(screen->actionPanel()->canPress());
}

TEST_F(FrameTest, PickingAndDroppingTakeThePdf) {
  auto* screen = h.openTool<RotatePdfScreen>(QStringLiteral("/rotate"));
  ASSERT_NE(screen, nullptr);
  // A cancelled dialog changes nothing.
  screen->fileCard()->prompt()->button()->click();
  // The fake dialog has no picked file yet, which stands for a cancelled one. Waiting for the call
  // first makes sure the checks below look at the state after the dialog was asked.
  test::waitFor([&] { return h.dialogs.pickCalls == 1; });
  EXPECT_EQ(h.dialogs.lastExtensions, QStringList{QStringLiteral("pdf")});
  EXPECT_EQ(h.dialogs.lastType, platform::FileType::custom);
  EXPECT_FALSE(screen->isLoaded());
  EXPECT_TRUE(h.snackText().isEmpty());

  // From here on the fake dialog answers with a file made from a name and bytes, so the same
  // button now leads to a load.
  h.dialogs.picked = {platform::FakeFileDialogs::inMemory(QStringLiteral("picked.pdf"), test::numberedPdf(2))};
  screen->fileCard()->prompt()->button()->click();
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("picked.pdf")));

  // Only pictures: ignored without a message, the drag border goes.
  const QString photo = h.writeInput(QStringLiteral("photo.jpg"), QByteArray("\xFF\xD8\xFF", 3));
  const QString upper = h.writeInput(QStringLiteral("SCAN.PDF"), test::numberedPdf(3));
  screen->dropFiles({photo});
  // There is no event to wait for when a drop is ignored, so the time is simply let pass before
  // checking that the old document is still there.
  test::waitFor([] { return false; }, 50);
  EXPECT_EQ(*screen->fileName(), QStringLiteral("picked.pdf"));
  EXPECT_FALSE(screen->isDragging());
  EXPECT_TRUE(h.snackText().isEmpty());
  // A picture and a PDF in capitals dropped on the screen: the PDF is taken. While the
  // files are over the screen the card's border shows it.
  ASSERT_TRUE(platform::simulateDragEnter(screen, {photo, upper}));
  EXPECT_TRUE(screen->isDragging());
  EXPECT_EQ(screen->fileCard()->borderColour(), rc(screen).brand);
  // Leaving without dropping must also end the drag state, or the highlighted border would stay
  // on.
  platform::simulateDragLeave(screen);
  EXPECT_FALSE(screen->isDragging());
  platform::simulateFileDrop(screen, {photo, upper});
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("SCAN.PDF")));
  // This file has 3 pages and the one picked before has 2, so the count shows that the contents
  // were replaced along with the name.
  EXPECT_EQ(screen->pageCount(), 3);
}

TEST_F(FrameTest, BadInputIsRefusedWithItsSentenceAndTheDocumentStays) {
  auto* screen = h.openTool<RotatePdfScreen>(QStringLiteral("/rotate"));
  screen->load(QStringLiteral("good.pdf"), test::numberedPdf(2));
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("good.pdf")));
  const QByteArray whole = test::numberedPdf(3);
  // Three ways to be unreadable: no bytes at all, text that is no PDF, and a real PDF cut to its
  // first third, which begins correctly but lacks its end.
  const std::pair<const char*, QByteArray> unreadable[] = {
      {"empty.pdf", QByteArray()},
      {"notes.pdf", QByteArray("These are plain notes, not a PDF.\n")},
      {"cut.pdf", whole.left(whole.size() / 3)},
  };
  for (const auto& [name, bytes] : unreadable) {
    // The wait below ends at any message. Without clearing, the one from the previous file would
    // satisfy it at once and the comparison would see the wrong name.
    h.clearOverlays();
    screen->load(QString::fromUtf8(name), bytes);
    ASSERT_TRUE(test::waitFor([&] { return !h.snackText().isEmpty(); })) << name;
    EXPECT_EQ(h.snackText(), QStringLiteral("Could not read \"%1\": the file is damaged or unsupported.").arg(QString::fromUtf8(name)));
    EXPECT_EQ(*screen->fileName(), QStringLiteral("good.pdf"));
  }
  // The locked file is made with the qpdf program, so this part runs only where that is installed.
  if (test::hasTool(QStringLiteral("qpdf"))) {
    h.clearOverlays();
    // Switched before the load, so that the refusal is worded in Spanish. TearDown sets the
    // language back.
    setActiveLanguage(QStringLiteral("es"));
    screen->load(QStringLiteral("locked.pdf"), test::encryptedWithQpdf(whole, QStringLiteral("secret")));
    ASSERT_TRUE(test::waitFor([&] { return !h.snackText().isEmpty(); }));
    EXPECT_EQ(h.snackText(), QStringLiteral("\"locked.pdf\" está protegido con contraseña. Quítale la contraseña antes de usarlo."));
    EXPECT_EQ(*screen->fileName(), QStringLiteral("good.pdf"));
  }
}

TEST_F(FrameTest, SavingThatIsCancelledOrFailsIsNeverReportedAsSaved) {
  auto* screen = h.openTool<RotatePdfScreen>(QStringLiteral("/rotate"));
  screen->load(QStringLiteral("doc.pdf"), test::numberedPdf(2));
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("doc.pdf")));
  // Cancelled: nothing shows, the screen stays as it was.
  h.dialogs.savePath.reset();
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  EXPECT_EQ(h.dialogs.saveCalls, 1);
  EXPECT_TRUE(h.savedMessage().isEmpty());
  EXPECT_TRUE(h.snackText().isEmpty());
  // A write that fails names the file, never "File saved.", and the button comes back.
  h.dialogs.savePath = h.dir.filePath(QStringLiteral("missing/folder/doc_girado.pdf"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  EXPECT_TRUE(h.savedMessage().isEmpty());
  EXPECT_EQ(h.snackText(), QStringLiteral("\"doc_girado.pdf\" could not be saved. Check the folder and try again."));
  EXPECT_TRUE(screen->actionPanel()->canPress());
  // A failing dialog is caught too.
  h.clearOverlays();
  // Now the dialog itself fails, before there is any path. No file can be named, so the general
  // sentence is shown, and the screen must still become idle.
  h.dialogs.fail = true;
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  EXPECT_EQ(h.snackText(), QStringLiteral("The action could not be completed. Try again."));
  h.dialogs.fail = false;
}

TEST_F(FrameTest, WideAndNarrowLayouts) {
  h.resize(1200, 860);
  auto* screen = h.openTool<RotatePdfScreen>(QStringLiteral("/rotate"));
  screen->load(QStringLiteral("doc.pdf"), test::numberedPdf(2));
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("doc.pdf")));
  // Gives the layout time to settle after the resize and the load; positions and widths read too
  // early could be the old ones.
  test::waitFor([] { return false; }, 30);
  EXPECT_TRUE(screen->isWide());
  EXPECT_EQ(screen->actionPanel()->width(), SinglePdfToolState::kActionColumnWidth);
  EXPECT_EQ(screen->header()->titleSize(), 34);
  // Side by side, tops aligned.
  EXPECT_GT(screen->actionPanel()->mapTo(screen, QPoint()).x(), screen->fileCard()->mapTo(screen, QPoint()).x());
  h.resize(700, 860);
  test::waitFor([] { return false; }, 30);
  EXPECT_FALSE(screen->isWide());
  EXPECT_EQ(screen->header()->titleSize(), 24);
  // In the narrow layout the panel moves from beside the card to below it, so now the y positions
  // are compared instead of the x positions.
  EXPECT_GT(screen->actionPanel()->mapTo(screen, QPoint()).y(), screen->fileCard()->mapTo(screen, QPoint()).y());
  h.resize(1200, 860);
}

}  // namespace
}  // namespace zarn
