// The editor screen driven as a user would, its saved documents read back by poppler's
// tools (and tesseract where installed).
#include "features/editor/editor_screen.h"

#include "../pdf_ops/pdf_checks.h"
#include "core/platform/file_dialogs_fake.h"
#include "core/platform/preferences_memory.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_view.h"
#include "editor_test_util.h"
#include "features/editor/domain/overlays.h"
#include "features/editor/editor_dialogs.h"
#include "features/editor/editor_widgets.h"
#include "features/editor/signature_store.h"
#include "features/pdf_tools/tool_messages.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QLineEdit>
#include <QScrollArea>
#include <QWheelEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>

namespace zarn {
namespace {

using editor::OverlayKind;
using test::waitFor;

// Searches from the window down, because a dialog laid over the editor need not be a child of the
// widget that asked for it. A closed one can still be in the widget tree, hence the isOpen() test.
// Returns null when none is open, which lets callers poll it inside waitFor.
template <typename T>
T* shownOverlay(QWidget* anyWidget) {
  for (T* found : anyWidget->window()->findChildren<T*>())
    if (found->isOpen()) return found;
  return nullptr;
}

class EditorScreenTest : public test::EditorTest {
protected:
  // Waits for the prompt, since it need not be open yet when the tap returns. The ASSERT leaves
  // this helper alone and not the calling test, so callers check the outcome themselves.
  void typeInPrompt(QWidget* anyWidget, const QString& text) {
    EditorTextPrompt* prompt = nullptr;
    ASSERT_TRUE(waitFor([&] { return (prompt = shownOverlay<EditorTextPrompt>(anyWidget)) != nullptr; }));
    QTest::keyClicks(prompt->field(), text);
    QTest::mouseClick(prompt->doneButton(), Qt::LeftButton);
  }

  // Answers file dialogs without showing any. A test sets savePath or picked before the click that
  // opens the dialog; an empty savePath acts as a cancelled one.
  platform::FakeFileDialogs dialogs_;
  QTemporaryDir dir_;
};

TEST_F(EditorScreenTest, ShapesAndTextOnPageTwoAreSavedAsOnePictureAndTheOtherPagesStayAsTheyWere) {
  const QByteArray input = test::makeFivePagePdf();
  auto screen = test::showEditor("five.pdf", input);
  ASSERT_TRUE(screen->isLoaded());
  EXPECT_EQ(screen->pageLabel()->text(), "Page 1 of 5");
  QTest::mouseClick(screen->nextPageButton(), Qt::LeftButton);
  EXPECT_EQ(screen->state().page, 2);

  QTest::mouseClick(screen->toolButton(EditorTool::rect), Qt::LeftButton);
  // Canvas positions are fractions of the page, so the drags do not depend on window size or zoom.
  // The four overlays are kept well apart, which leaves the text free of strokes for the
  // recognition at the end.
  test::dragOnCanvas(*screen, {0.1, 0.3}, {0.4, 0.45});
  QTest::mouseClick(screen->toolButton(EditorTool::ink), Qt::LeftButton);
  test::dragOnCanvas(*screen, {0.5, 0.3}, {0.8, 0.4});
  QTest::mouseClick(screen->toolButton(EditorTool::arrow), Qt::LeftButton);
  test::dragOnCanvas(*screen, {0.1, 0.6}, {0.5, 0.7});
  QTest::mouseClick(screen->toolButton(EditorTool::text), Qt::LeftButton);
  // The large size for a text that reads back well.
  QTest::mouseClick(screen->optionsRow()->findChild<QAbstractButton*>("editor-text-size-2"), Qt::LeftButton);
  test::tapOnCanvas(*screen, {0.15, 0.8});
  typeInPrompt(screen.get(), "Hello Zarn");
  // Checks the outcome of the typing helper, too: if the prompt had never opened, the fourth item
  // would be missing and the test would stop here.
  ASSERT_TRUE(waitFor([&] { return screen->state().items().size() == 4; }));
  EXPECT_EQ(screen->state().tool, EditorTool::select);  // placing switches back to select
  EXPECT_TRUE(screen->state().dirty);

  // The order of the list is the order of painting, so it has to match the order in which the
  // shapes were drawn.
  const QList<OverlayKind> kinds = {OverlayKind::rect, OverlayKind::ink, OverlayKind::arrow, OverlayKind::text};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(screen->state().items()[i].kind, kinds[i]);

  const QString out = dir_.filePath("five_editado.pdf");
  // The path must be in place before the click, because the save dialog is answered from it. The
  // suggested name is checked separately, as the fake does not need it to write the file.
  dialogs_.savePath = out;
  QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
  const QByteArray saved = test::waitForSave(*screen, out);
  ASSERT_FALSE(saved.isEmpty());
  EXPECT_EQ(dialogs_.lastSuggestedName, "five_editado.pdf");
  EXPECT_FALSE(screen->state().dirty);

  EXPECT_EQ(test::popplerPageSizes(saved).size(), 5);
  // Pages without overlays must keep their real text. Page 2 is written as a picture, so it has no
  // text left for poppler to extract, and its words can be checked only by recognition.
  for (int page : {1, 3, 4, 5}) EXPECT_EQ(test::popplerText(saved, page), test::popplerText(input, page)) << page;
  EXPECT_TRUE(test::popplerText(saved, 2).trimmed().isEmpty());
  // One picture at 2.5 pixels per point of the 612 x 792 page.
  EXPECT_EQ(test::popplerImages(saved, 2), (QList<QSize>{QSize(1530, 1980)}));
  const QString seen = test::recognizedText(saved, 2);
  if (test::hasTool("tesseract")) {
    EXPECT_TRUE(seen.contains("Hello Zarn")) << seen.toStdString();
  }
}

// The text tool's options hold the colour dots beside the size chips: picking a colour marks
// that dot alone, and the chips keep their own state.
TEST_F(EditorScreenTest, PickingAColourMarksOnlyItsDotBesideTheSizeChips) {
  // The chip and the dot picked here both carry the index 2. If the two groups were mixed up, one
  // choice could mark or clear the other, which the loops below would show.
  auto screen = test::showEditor("five.pdf", test::makeFivePagePdf());
  ASSERT_TRUE(screen->isLoaded());
  QTest::mouseClick(screen->toolButton(EditorTool::text), Qt::LeftButton);
  QTest::mouseClick(screen->optionsRow()->findChild<QAbstractButton*>("editor-text-size-2"), Qt::LeftButton);
  auto* picked = screen->optionsRow()->findChild<ColorDot*>("editor-color-2");
  ASSERT_NE(picked, nullptr);
  QTest::mouseClick(picked, Qt::LeftButton);
  EXPECT_EQ(screen->state().color, editor::kEditorColors[2]);

  // Checked against the size of the palette, so a dot that is missing or added twice is caught
  // before the marks are compared.
  const QList<ColorDot*> dots = screen->optionsRow()->findChildren<ColorDot*>();
  ASSERT_EQ(dots.size(), qsizetype(editor::kEditorColors.size()));
  for (ColorDot* dot : dots) {
    EXPECT_TRUE(dot->objectName().startsWith("editor-color-")) << dot->objectName().toStdString();
    EXPECT_EQ(dot->isChosen(), dot->objectName() == "editor-color-2") << dot->objectName().toStdString();
  }
  for (int i = 0; i < 3; ++i) {
    auto* chip = screen->optionsRow()->findChild<QAbstractButton*>(QStringLiteral("editor-text-size-%1").arg(i));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->isChecked(), i == 2) << i;
  }
}

TEST_F(EditorScreenTest, EditingTheTotalShowsTheNewFigureAndCoveringAPhraseRemovesItsText) {
  const QByteArray input = test::makeFivePagePdf();
  auto screen = test::showEditor("bill.pdf", input, EditorTool::editText);
  // Page 1: cover the phrase.
  QTest::mouseClick(screen->toolButton(EditorTool::redact), Qt::LeftButton);
  // This redaction stays on page 1 while the work goes on at page 4. The saved file must then
  // reflect changes on two pages, made with different tools.
  test::dragOnCanvas(*screen, {0.1, 0.47}, {0.45, 0.52});
  ASSERT_EQ(screen->state().items().size(), 1);

  // Page 4: change the line of the total.
  for (int i = 0; i < 3; ++i) QTest::mouseClick(screen->nextPageButton(), Qt::LeftButton);
  QTest::mouseClick(screen->toolButton(EditorTool::editText), Qt::LeftButton);
  // Text lines and the rendered page arrive separately, and the edit needs both: the lines to find
  // what was tapped, the rendering to sample the colours for patch and text.
  ASSERT_TRUE(waitFor([&] { return screen->state().blocks.contains(4) && screen->state().renders.contains(4); }));
  const auto& lines = screen->state().blocks.value(4).lines;
  const auto total = std::find_if(lines.begin(), lines.end(), [](const pdf::TextBlock& b) { return b.text.contains("Total"); });
  ASSERT_NE(total, lines.end());
  // Taps the middle of the line box, so the test holds wherever the generated page puts the total.
  test::tapOnCanvas(*screen, {(total->left() + total->right()) / 2, (total->top() + total->bottom()) / 2});
  ASSERT_TRUE(screen->state().edit);
  ASSERT_NE(screen->inspectorField(), nullptr);
  EXPECT_EQ(screen->inspectorField()->toPlainText(), "Total amount: 1,000.00 EUR");
  // Selecting everything first makes the typing replace the old line. Without it the new words
  // would be added to the existing ones.
  screen->inspectorField()->selectAll();
  QTest::keyClicks(screen->inspectorField(), "Total amount: 7,000.00 EUR");
  QTest::mouseClick(screen->inspector()->findChild<QAbstractButton*>("editor-edit-done"), Qt::LeftButton);
  EXPECT_FALSE(screen->state().edit);
  // items() holds the current page's overlays, so the redaction on page 1 is not among the two.
  EXPECT_EQ(screen->state().items().size(), 2);  // one patch and the text

  const QString out = dir_.filePath("bill_editado.pdf");
  dialogs_.savePath = out;
  QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
  const QByteArray saved = test::waitForSave(*screen, out);
  ASSERT_FALSE(saved.isEmpty());
  // The phrase must be gone from the document's text, not merely hidden under a black box. The
  // check on the input proves that it could be found there beforehand.
  EXPECT_FALSE(test::popplerText(saved, 1).contains("SECRET"));
  EXPECT_TRUE(test::popplerText(input, 1).contains("SECRET"));
  EXPECT_FALSE(test::popplerText(saved, 4).contains("1,000.00"));
  // Extraction shows what the file contains, while recognition shows what a reader sees. Both
  // matter: the new figure has to be visible and the old one must not show through the patch.
  if (test::hasTool("tesseract")) {
    const QString seen = test::recognizedText(saved, 4);
    EXPECT_TRUE(seen.contains("7,000.00")) << seen.toStdString();
    EXPECT_FALSE(seen.contains("1,000.00")) << seen.toStdString();
    EXPECT_FALSE(test::recognizedText(saved, 1).contains("SECRET"));
  }
}

TEST_F(EditorScreenTest, ACancelledSaveKeepsTheChangesAndAnEditMadeWhileSavingStaysUnsaved) {
  auto screen = test::showEditor("five.pdf", test::makeFivePagePdf(), EditorTool::rect);
  test::dragOnCanvas(*screen, {0.1, 0.1}, {0.3, 0.3});
  ASSERT_TRUE(screen->state().dirty);
  dialogs_.savePath.reset();  // the user cancels the dialog
  QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
  // Waits for the dialog to have been asked as well as for the saving flag to fall. The flag alone
  // could be read before the save had even started.
  ASSERT_TRUE(waitFor([&] { return dialogs_.saveCalls == 1 && !screen->state().saving; }));
  EXPECT_TRUE(screen->state().dirty);
  EXPECT_EQ(screen->state().items().size(), 1);

  const QString out = dir_.filePath("out.pdf");
  dialogs_.savePath = out;
  QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
  // The save must be running before the next shape is drawn, otherwise the shape would end up in
  // the file and prove nothing.
  ASSERT_TRUE(screen->state().saving);
  // The canvas stays usable during the save: a shape drawn now is not in the file.
  QTest::mouseClick(screen->toolButton(EditorTool::ellipse), Qt::LeftButton);
  // The finished save may not clear the changed flag blindly, because this ellipse came after the
  // contents were taken. If it did, the user could leave and lose the shape without being asked.
  test::dragOnCanvas(*screen, {0.5, 0.5}, {0.7, 0.7});
  test::waitForSave(*screen, out);
  EXPECT_TRUE(screen->state().dirty);  // so leaving still asks
}

TEST_F(EditorScreenTest, SixtyOneChangesLeaveSixtyUndoStepsAndUndoingAllClearsTheFlag) {
  auto screen = test::showEditor("five.pdf", test::makeFivePagePdf(), EditorTool::ink);
  // Each stroke lies 0.01 of the page lower than the one before, from 0.1 down to 0.72. They stay
  // apart, so the eraser can later hit the first one by its position.
  for (int i = 0; i < 61; ++i) test::dragOnCanvas(*screen, {0.1, 0.1 + i * 0.01}, {0.3, 0.12 + i * 0.01});
  EXPECT_EQ(screen->state().undoCount(), 60);
  for (int i = 0; i < 60; ++i) QTest::mouseClick(screen->undoButton(), Qt::LeftButton);
  EXPECT_FALSE(screen->undoButton()->isEnabled());
  EXPECT_EQ(screen->state().items().size(), 1);
  EXPECT_TRUE(screen->state().dirty);
  // The first stroke's step was dropped; erasing it leaves nothing to lose.
  QTest::mouseClick(screen->toolButton(EditorTool::eraser), Qt::LeftButton);
  // The first stroke runs from (0.1, 0.1) to (0.3, 0.12) and passes x = 0.2 at y = 0.11. The tap
  // is 0.005 above it, so the eraser has to reach a little beyond the line itself.
  test::tapOnCanvas(*screen, {0.2, 0.105});
  EXPECT_TRUE(screen->state().items().isEmpty());
  QTest::mouseClick(screen->undoButton(), Qt::LeftButton);
  QTest::mouseClick(screen->redoButton(), Qt::LeftButton);
  EXPECT_TRUE(screen->state().dirty);  // redo sets it even though the page is empty
  QTest::mouseClick(screen->undoButton(), Qt::LeftButton);
  EXPECT_TRUE(screen->state().dirty);
  // The selection is set directly, since ink strokes are not selected by drawing them. The key
  // press then goes through the canvas, and deleting the last overlay clears the flag that the
  // redo had left set.
  screen->state().selectedId = screen->state().items().first().id;
  QTest::keyClick(screen->canvas(), Qt::Key_Delete);
  EXPECT_FALSE(screen->state().dirty);
}

TEST_F(EditorScreenTest, TheEditorsKeysBeatTheMenuShortcutsExceptUndoWhileTyping) {
  QMainWindow window;
  // Count how often the menu's own actions run. A zero shows that the key went to the editor and
  // was not handled by both.
  int menuUndo = 0, menuZoom = 0;
  QMenu* edit = window.menuBar()->addMenu("Edit");
  QAction* undo = edit->addAction("Undo");
  undo->setShortcut(QKeySequence::Undo);
  QObject::connect(undo, &QAction::triggered, [&] { ++menuUndo; });
  QAction* zoom = edit->addAction("Zoom in");
  zoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
  QObject::connect(zoom, &QAction::triggered, [&] { ++menuZoom; });
  // The window takes ownership through setCentralWidget, so the screen is not deleted here. It
  // needs a real menu bar above it, because the question is which of the two receives a key that
  // both could handle.
  auto* screen = new EditorScreen(EditorArgs{ViewerArgs{"five.pdf", std::nullopt, test::makeFivePagePdf()}, EditorTool::rect});
  window.setCentralWidget(screen);
  window.resize(1100, 900);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(waitFor([&] { return screen->isLoaded(); }));
  test::dragOnCanvas(*screen, {0.1, 0.1}, {0.3, 0.3});
  ASSERT_EQ(screen->state().items().size(), 1);

  // Shortcuts are settled from the widget that has the focus, so the canvas has to hold it before
  // any key is sent.
  screen->canvas()->setFocus();
  QTest::keyClick(screen->canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(menuUndo, 0);
  EXPECT_TRUE(screen->state().items().isEmpty());
  QTest::keyClick(screen->canvas(), Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(menuZoom, 0);
  EXPECT_NEAR(screen->state().zoom, 1.25, 1e-9);
  QTest::keyClick(screen->canvas(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_NEAR(screen->state().zoom, 1.0, 1e-9);

  // In the text inspector's field Ctrl+Z belongs to the field, zoom still to the editor.
  QTest::keyClick(screen->canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // redo
  ASSERT_EQ(screen->state().items().size(), 1);
  // Lives on the stack although it has a parent. It is declared after the window and so destroyed
  // first, which takes it off the parent's list before the parent deletes its children.
  QLineEdit field(screen);
  field.show();
  field.setFocus();
  QTest::keyClicks(&field, "abc");
  // The field must undo its own typing while the rectangle stays. Zoom keys mean nothing to a text
  // field, so the editor may still take those, as the next key shows.
  QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(screen->state().items().size(), 1);
  EXPECT_EQ(field.text(), "");  // the field undid its own typing
  QTest::keyClick(&field, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_NEAR(screen->state().zoom, 1.25, 1e-9);
  // Backspace in the field must not reach the editor, where it could be taken as a command to
  // delete the overlay.
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(screen->state().items().size(), 1);
}

TEST_F(EditorScreenTest, TheZoomButtonsStepWithinOneToSixAndTheWheelZoomsWithControl) {
  auto screen = test::showEditor("five.pdf", test::makeFivePagePdf());
  QStringList shown;
  // Ends when the button turns itself off, so the loop also proves that the upper limit is reached
  // and recognised. Without that it would not stop.
  while (screen->zoomInButton()->isEnabled()) {
    QTest::mouseClick(screen->zoomInButton(), Qt::LeftButton);
    shown << screen->zoomLabel()->text();
  }
  EXPECT_EQ(shown, QStringList({"125%", "156%", "195%", "244%", "305%", "381%", "477%", "596%", "600%"}));
  QTest::mouseClick(screen->zoomLabel(), Qt::LeftButton);
  EXPECT_EQ(screen->zoomLabel()->text(), "100%");
  EXPECT_FALSE(screen->zoomOutButton()->isEnabled());

  QWidget* viewport = screen->canvasScroll()->viewport();
  // The 300 is the pixel delta, as a touchpad reports it, and the angle delta is zero. That much
  // movement multiplies the zoom by e, about 2.718, which lies below the limit of 6 and is
  // therefore not cut.
  QWheelEvent up(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(0, 300), QPoint(0, 0),
                 Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(viewport, &up);
  EXPECT_NEAR(screen->state().zoom, std::exp(1.0), 1e-6);
}

TEST_F(EditorScreenTest, LeavingAsksOnlyWithUnsavedChanges) {
  Router router(RouteTable{});
  // The router is held in a static pointer, while the object itself is local to this test. It is
  // set back to null at the end so that no later test finds a router that is gone.
  EditorScreen::setRouter(&router);
  auto screen = test::showEditor("five.pdf", test::makeFivePagePdf(), EditorTool::rect);
  bool confirmed = false;
  // With nothing to lose the callback runs before the call returns, so the result can be read on
  // the next line without waiting.
  screen->confirmLeave([&](bool ok) { confirmed = ok; });
  EXPECT_TRUE(confirmed);  // nothing to lose: no dialog
  EXPECT_EQ(shownOverlay<LeaveDialog>(screen.get()), nullptr);

  test::dragOnCanvas(*screen, {0.1, 0.1}, {0.3, 0.3});
  QTest::mouseClick(screen->backButton(), Qt::LeftButton);
  LeaveDialog* dialog = shownOverlay<LeaveDialog>(screen.get());
  ASSERT_NE(dialog, nullptr);
  QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
  EXPECT_TRUE(screen->state().dirty);
  // Asking has a side effect: when there are unsaved changes the answer is no and the dialog opens
  // again. A caller that is refused has nothing more to do, as the dialog takes over from there.
  EXPECT_FALSE(screen->mayLeave());  // a pop is refused and asks instead
  dialog = shownOverlay<LeaveDialog>(screen.get());
  ASSERT_NE(dialog, nullptr);
  QTest::mouseClick(dialog->leaveButton(), Qt::LeftButton);
  // Leaving gives up the changes, so the flag is cleared and a second request goes through without
  // asking.
  EXPECT_FALSE(screen->state().dirty);
  EXPECT_TRUE(screen->mayLeave());
  EditorScreen::setRouter(nullptr);
}

TEST_F(EditorScreenTest, TheCanvasShowsThePageAndItsOverlaysAsOnePainterDrawsThem) {
  auto screen = test::showEditor("five.pdf", test::makeFivePagePdf(), EditorTool::select);
  test::addSampleOverlays(*screen);
  // Without a page image the comparison could pass on an empty page, so the rendering has to be
  // there first.
  ASSERT_FALSE(screen->canvas()->pageImage().isNull());
  // The first frame at a size (or with a new rendering of the page) is painted whole on
  // another thread; until it lands the canvas shows the last one stretched.
  EXPECT_TRUE(waitFor([&] { return test::pixelsUnlikeOnePainter(*screen) == 0; }));
  // The canvas keeps its frame between paints: edits since the last one show.
  QList<editor::PageOverlay>& items = screen->state().items();
  items[3].translate({0.02, 0.01});
  items[8].color = 0xFF00A0A0u;
  items[10].text = QStringLiteral("Changed");
  // Comes last because removal shifts the later items down by one. Done earlier, the indices 8 and
  // 10 above would mean other overlays.
  items.removeAt(5);
  EXPECT_TRUE(waitFor([&] { return test::pixelsUnlikeOnePainter(*screen) == 0; }));
}

TEST_F(EditorScreenTest, BadDocumentsShowWhyInPlaceOfTheCanvas) {
  struct Case {
    const char* what;
    ViewerArgs args;
    QString expected;
  };
  const QList<Case> cases = {
      {"damaged bytes", ViewerArgs{"broken.pdf", std::nullopt, QByteArray("%PDF-1.4\nnot really")},
       pdfToolErrorMessage(l10n(), pdf::PdfToolException(pdf::PdfToolFailure::unreadable, "broken.pdf"))},
      {"a path that is gone", ViewerArgs{"gone.pdf", dir_.filePath("gone.pdf"), std::nullopt},
       l10n().editorOpenFailed()},
  };
  for (const Case& c : cases) {
    // Built by hand instead of through the usual helper, as these documents never become loaded.
    // The wait is for the error text, which appears only after loading has been tried.
    EditorScreen screen(EditorArgs{c.args, EditorTool::text});
    screen.resize(900, 800);
    screen.show();
    ASSERT_TRUE(waitFor([&] { return !screen.loadErrorText().isEmpty(); })) << c.what;
    EXPECT_EQ(screen.loadErrorText(), c.expected) << c.what;
    // The message takes the canvas's place, but the way back must stay open, or the user would be
    // stuck on a screen with nothing to do.
    EXPECT_FALSE(screen.canvasScroll()->isVisible());
    EXPECT_TRUE(screen.backButton()->isEnabled());
  }
}

TEST_F(EditorScreenTest, ANonPictureOrAnOversizedPictureIsNotPlaced) {
  auto screen = test::showEditor("five.pdf", test::makeFivePagePdf(), EditorTool::image);
  dialogs_.picked = {platform::FakeFileDialogs::inMemory("notes.txt", "just some text")};
  test::tapOnCanvas(*screen, {0.5, 0.5});
  ASSERT_TRUE(waitFor([&] { return dialogs_.pickCalls == 1; }));
  // There is no event to wait for when nothing is supposed to happen. The pause gives the refused
  // file time to be read, so a picture placed by mistake would show up in the checks.
  QTest::qWait(200);
  EXPECT_TRUE(screen->state().items().isEmpty());
  EXPECT_EQ(screen->state().undoCount(), 0);
  // A refused file leaves the tool active, so the user can simply tap again. The second half of
  // the test does just that.
  EXPECT_EQ(screen->state().tool, EditorTool::image);

  QImage photo(300, 150, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  photo.save(&buffer, "PNG");
  dialogs_.picked = {platform::FakeFileDialogs::inMemory("photo.png", png)};
  test::tapOnCanvas(*screen, {0.5, 0.5});
  ASSERT_TRUE(waitFor([&] { return screen->state().items().size() == 1; }));
  const editor::PageOverlay& placed = screen->state().items().first();
  EXPECT_EQ(placed.kind, OverlayKind::image);
  EXPECT_NEAR(placed.rect.width(), 0.3, 1e-9);
  // The picture is twice as wide as high, so its height is 0.15 of the page's width. Measured
  // against the height of a 612 x 792 page that is 0.15 x 612 / 792, about 0.116.
  EXPECT_NEAR(placed.rect.height(), 0.15 * 612 / 792, 1e-9);
  // The bytes of the chosen file are kept unchanged next to the decoded picture, so they can be
  // compared directly.
  EXPECT_EQ(placed.imageBytes, png);
  // The width slider appears with the picture selected.
  auto* width = screen->optionsRow()->findChild<QSlider*>("editor-image-width");
  ASSERT_NE(width, nullptr);
}

TEST_F(EditorScreenTest, TheDrawnSignatureIsStoredAndOfferedAgainWhenTheStoredValueIsDamaged) {
  // Stored before the editor opens, so the damaged value is what it finds. It has to count as no
  // signature at all: the tap opens the pad instead of placing something broken.
  prefs_.setString(kSignatureKey, "@@@ damaged @@@");
  auto screen = test::showEditor("five.pdf", test::makeFivePagePdf(), EditorTool::signature);
  test::tapOnCanvas(*screen, {0.5, 0.5});
  SignaturePad* pad = nullptr;
  ASSERT_TRUE(waitFor([&] { return (pad = shownOverlay<SignaturePad>(screen.get())) != nullptr; }));
  EXPECT_FALSE(pad->useButton()->isEnabled());
  QWidget* area = pad->area();
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(40, 40));
  // Draws a zigzag: the height alternates between 40 and 60 as x goes from 40 to 200. Use was
  // disabled on the empty pad and becomes available once a stroke exists.
  for (int x = 40; x <= 200; x += 20) QTest::mouseMove(area, QPoint(x, 40 + (x % 40)));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(200, 60));
  EXPECT_TRUE(pad->useButton()->isEnabled());
  QTest::mouseClick(pad->useButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return screen->state().items().size() == 1; }));
  EXPECT_EQ(screen->state().items().first().kind, OverlayKind::image);
  EXPECT_NEAR(screen->state().items().first().rect.width(), 0.28, 1e-9);
  const std::optional<QString> stored = prefs_.getString(kSignatureKey);
  ASSERT_TRUE(stored);
  // The next run finds the same picture.
  SignatureNotifier nextRun(prefs_);
  // A new notifier on the same preferences reads back what the pad stored. Its bytes must equal
  // those of the placed picture, so a signature offered later is the one the user saw.
  ASSERT_TRUE(nextRun.state());
  EXPECT_FALSE(QImage::fromData(*nextRun.state()).isNull());
  EXPECT_EQ(nextRun.state(), screen->state().items().first().imageBytes);
}

TEST_F(EditorScreenTest, PlacingANoteAStampAndCancellingLeavesTheToolAsItWas) {
  auto screen = test::showEditor("five.pdf", test::makeFivePagePdf(), EditorTool::note);
  test::tapOnCanvas(*screen, {0.2, 0.2});
  EditorTextPrompt* prompt = nullptr;
  ASSERT_TRUE(waitFor([&] { return (prompt = shownOverlay<EditorTextPrompt>(screen.get())) != nullptr; }));
  // Blanks alone count as no text, just like cancelling. Nothing is placed, and the note tool
  // stays active for another try, in contrast to a successful placement, which returns to select.
  QTest::keyClicks(prompt->field(), "   ");
  QTest::mouseClick(prompt->doneButton(), Qt::LeftButton);
  EXPECT_TRUE(screen->state().items().isEmpty());  // only blanks: nothing placed
  EXPECT_EQ(screen->state().tool, EditorTool::note);
  test::tapOnCanvas(*screen, {0.2, 0.2});
  typeInPrompt(screen.get(), "Call Ana");
  ASSERT_EQ(screen->state().items().size(), 1);
  EXPECT_EQ(screen->state().items().first().color, editor::kDefaultColor);
  EXPECT_DOUBLE_EQ(screen->state().items().first().fontSize, 0.02);

  QTest::mouseClick(screen->toolButton(EditorTool::stamp), Qt::LeftButton);
  test::tapOnCanvas(*screen, {0.5, 0.6});
  StampSheet* sheet = nullptr;
  ASSERT_TRUE(waitFor([&] { return (sheet = shownOverlay<StampSheet>(screen.get())) != nullptr; }));
  ASSERT_EQ(sheet->stampButtons().size(), 6);
  QTest::mouseClick(sheet->stampButtons()[3], Qt::LeftButton);
  // Checked without waiting, since picking a stamp places it within the click itself. The prompt
  // and the sheet, in contrast, are waited for because they open later.
  ASSERT_EQ(screen->state().items().size(), 2);
  EXPECT_EQ(screen->state().items().last().text, "PAID");
  // The stamp brings its own colour with it. The note placed before it has the editor's default
  // colour, so the two show that a stamp does not take the current one.
  EXPECT_EQ(screen->state().items().last().color, 0xFF2D62D9u);
}

}  // namespace
}  // namespace zarn
