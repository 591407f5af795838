// The viewer screen driven as a user would: password prompts, the error view and retry,
// the form banner, filling and saving, the menu-command registry and the page bar.
#include "features/viewer/viewer_screen.h"

#include "core/platform/file_dialogs_fake.h"
#include "core/platform/printing_fake.h"
#include "core/platform/sharing_fake.h"
#include "core/router/router.h"
#include "features/pdf_tools/tool_input.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/saved_dialog.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_view.h"
#include "features/viewer/forms/form_field_views.h"
#include "features/viewer/open/password_dialog.h"
#include "features/viewer/viewer_controls.h"
#include "features/viewer/viewer_menu_actions.h"
#include "form_fixture.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"
#include "viewer_test_util.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace zarn {
namespace {

using test::spinUntil;

// Drives the whole viewer screen with real clicks and keys and checks what a user would see, with
// file dialogs, printing and sharing replaced by fakes. A document goes in as bytes or as a path,
// and loading runs through the event loop, so tests wait with spinUntil for the page count, form
// session or error view before they act. To show that something does not happen they let the loop
// run for a fixed time instead. Language, colours, menu-command owner and router are shared
// between tests, so whatever changes them has to put them back.
ViewerArgs bytesArgs(const QString& name, const QByteArray& bytes) { return ViewerArgs{name, std::nullopt, bytes}; }

// The default is the narrow window layout; some tests also pass desktop sizes. The caller owns the
// screen, so it closes at the end of the test or on reset().
std::unique_ptr<ViewerScreen> showViewer(const ViewerArgs& args, QSize size = {420, 760}) {
  auto screen = std::make_unique<ViewerScreen>(args);
  screen->resize(size);
  screen->show();
  return screen;
}

PdfPasswordDialog* passwordDialog(QWidget* window) {
  // An answered dialog can still be a child of the window for a while, so only a visible one
  // counts as the current prompt.
  for (auto* dialog : window->findChildren<PdfPasswordDialog*>())
    if (dialog->isVisible()) return dialog;
  return nullptr;
}

PdfPasswordDialog* waitForPrompt(QWidget* window) {
  PdfPasswordDialog* found = nullptr;
  // The assignment inside the condition keeps the dialog that ended the wait. If the wait runs
  // out, found is still null and the caller has to check it.
  spinUntil([&] { return (found = passwordDialog(window)) != nullptr; });
  return found;
}

void answer(PdfPasswordDialog* dialog, const QString& password) {
  dialog->field()->setText(password);
  QTest::mouseClick(dialog->openButton(), Qt::LeftButton);
}

// Resets the language and the window-fitting hook before each test. TearDown runs after the screen
// of the test body is gone and gives the event loop time to finish what is left over.
class ViewerScreenTest : public testing::Test {
protected:
  void SetUp() override {
    setLocalization(QStringLiteral("en"));
    ViewerScreen::setFitWindow({});
  }
  void TearDown() override { test::settle(20); }
  static void setLocalization(const QString& code) { setActiveLanguage(code); }
};

TEST_F(ViewerScreenTest, AProtectedPdfAsksRejectsAWrongPasswordAndOpensWithTheRightOne) {
  const QByteArray pdf = test::makeProtectedFormPdf("secret");
  // The fixture is empty when qpdf fails, and no prompt would ever appear then.
  ASSERT_FALSE(pdf.isEmpty());
  auto screen = showViewer(bytesArgs("locked.pdf", pdf));

  PdfPasswordDialog* first = waitForPrompt(screen.get());
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->errorView()->isVisible());  // the first prompt is no retry
  answer(first, "wrong");

  PdfPasswordDialog* second = nullptr;
  // A wrong password leads to a new dialog, not to a reused one, so the wait has to exclude the
  // first pointer.
  spinUntil([&] { return (second = passwordDialog(screen.get())) && second != first; });
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_TRUE(second->errorView()->isVisible());
  EXPECT_EQ(second->errorView()->text(), l10n().passwordWrong());
  // The previous check ties the view to the translation; this one pins the English words
  // themselves.
  EXPECT_EQ(l10n().passwordWrong(), "Wrong password. Try again.");
  answer(second, "secret");

  // Both pages being counted shows that the right password opened the document.
  ASSERT_TRUE(spinUntil([&] { return screen->state().pageCount == 2; }));
  EXPECT_EQ(screen->errorView(), nullptr);
  EXPECT_EQ(screen->state().password, QString("secret"));
  // The form is read with the typed password.
  EXPECT_TRUE(spinUntil([&] { return screen->state().formSession != nullptr; }));
}

TEST_F(ViewerScreenTest, CancellingThePromptShowsTheErrorViewAndRetryAsksAfresh) {
  const QByteArray pdf = test::makeProtectedFormPdf("secret");
  auto screen = showViewer(bytesArgs("locked.pdf", pdf));
  PdfPasswordDialog* prompt = waitForPrompt(screen.get());
  ASSERT_NE(prompt, nullptr);
  answer(prompt, "wrong");
  // The rejected password brings up a second prompt. Cancelling has to wait for that one, since
  // the first is already answered.
  spinUntil([&] { return passwordDialog(screen.get()) && passwordDialog(screen.get()) != prompt; });
  prompt = passwordDialog(screen.get());
  ASSERT_NE(prompt, nullptr);
  QTest::mouseClick(prompt->cancelButton(), Qt::LeftButton);

  ASSERT_TRUE(spinUntil([&] { return screen->errorView() != nullptr; }));
  EXPECT_EQ(screen->state().pageCount, 0);
  // With no pages there is nothing to turn to, so the button has to be disabled on the error view.
  EXPECT_FALSE(screen->nextPageButton()->isEnabled());
  auto* retry = screen->errorView()->findChild<QAbstractButton*>("viewer-retry");
  ASSERT_NE(retry, nullptr);
  QTest::mouseClick(retry, Qt::LeftButton);
  PdfPasswordDialog* again = waitForPrompt(screen.get());
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->errorView()->isVisible());  // attempts start again
  answer(again, "secret");
  EXPECT_TRUE(spinUntil([&] { return screen->state().pageCount == 2; }));
}

TEST_F(ViewerScreenTest, ADamagedFileShowsTheErrorViewWithRetry) {
  QTemporaryDir dir;
  // Opened by path instead of bytes, so that the file can be replaced on disk before Retry.
  const QString path = test::writeFile(dir, "broken.pdf", test::makeDamagedPdf());
  auto screen = showViewer(ViewerArgs{"broken.pdf", path, std::nullopt});
  ASSERT_TRUE(spinUntil([&] { return screen->errorView() != nullptr; }));
  auto texts = screen->errorView()->findChildren<TextView*>();
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_EQ(texts.first()->text(), "This PDF could not be opened. It may be damaged or protected.");
  auto* retry = screen->errorView()->findChild<QAbstractButton*>("viewer-retry");
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->text(), "Retry");

  // Mended on disk: Retry opens it.
  test::writeFile(dir, "broken.pdf", test::makePlainPdf());
  // Retry works by raising reloadKey, and it does so during the click, which is why the next check
  // needs no wait.
  const int key = screen->state().reloadKey;
  QTest::mouseClick(retry, Qt::LeftButton);
  EXPECT_EQ(screen->state().reloadKey, key + 1);
  // The plain fixture has one page, so a count of 1 proves that the new content was read from
  // disk.
  EXPECT_TRUE(spinUntil([&] { return screen->state().pageCount == 1; }));
  EXPECT_EQ(screen->errorView(), nullptr);
}

double luminance(const QColor& c) {
  // Undoes the gamma curve of an sRGB channel in the range 0 to 1: a short straight piece for very
  // dark values and a power curve above it. Luminance has to be summed from linear values.
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter. White against
  // black gives 1.05 / 0.05 = 21, and equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ViewerScreenTest, TheErrorViewShowsItsWholeMessageAndAClearRetry) {
  for (bool dark : {false, true}) {
    for (const char* language : {"en", "es"}) {
      for (const QSize size : {QSize(420, 760), QSize(1280, 820), QSize(1600, 900)}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(dark ? "dark" : "light", language).arg(size.width()).toStdString());
        // Colours and language are set before the screen is created, so it is built with them from
        // the start.
        setCurrentColors(dark ? ZarnColors::dark() : ZarnColors::light());
        setLocalization(QString::fromLatin1(language));
        auto screen = showViewer(bytesArgs("broken.pdf", test::makeDamagedPdf()), size);
        ASSERT_TRUE(spinUntil([&] { return screen->errorView() != nullptr; }));
        test::settle(30);
        QWidget* error = screen->errorView();
        TextView* text = error->findChildren<TextView*>().value(0);
        ASSERT_NE(text, nullptr);
        // Wrapped text needs more height as the label gets narrower; less height than
        // heightForWidth asks for means that lines are cut off.
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "message cut";
        EXPECT_GE(text->geometry().top(), 0);
        EXPECT_LE(text->geometry().right(), error->width());
        auto* retry = error->findChild<QAbstractButton*>("viewer-retry");
        ASSERT_NE(retry, nullptr);
        // The button has to start below the message, so long text in a narrow window cannot run
        // into it.
        EXPECT_GT(retry->geometry().top(), text->geometry().bottom());
        const QImage shot = error->grab().toImage();
        const int y = retry->y() + retry->height() / 2;
        double best = 0;  // the outline's strongest pixel against the background beside it
        for (int x = retry->x(); x < retry->x() + 4; ++x)
          best = std::max(best, contrast(shot.pixelColor(x, y), shot.pixelColor(retry->x() - 12, y)));
        EXPECT_GE(best, 3.0) << "Retry hardly shows";
      }
    }
  }
  // SetUp restores the language but not the colours, so the light colours have to be put back
  // here.
  setCurrentColors(ZarnColors::light());
  setLocalization("en");
}

TEST_F(ViewerScreenTest, FormsWithoutFillableFieldsShowNoBanner) {
  // No form at all, and a form of push buttons only (one of them without its flag).
  for (const QByteArray& pdf : {test::makePlainPdf(), test::makeButtonsPdf(false)}) {
    auto plain = showViewer(bytesArgs("plain.pdf", pdf));
    // Both fixtures have one page, so one condition fits both. Waiting for the page image makes
    // sure the screen has finished showing it.
    ASSERT_TRUE(spinUntil([&] { return plain->state().pageCount == 1 && plain->pdfView()->hasCurrentImage(0); }));
    // There is no event to wait for when a form is not found, so this gives a late form session
    // time to turn up.
    test::settle(300);
    EXPECT_EQ(plain->state().formSession, nullptr);
    EXPECT_FALSE(plain->formBanner()->isVisible());
    EXPECT_TRUE(plain->findChildren<FormButtonView*>().isEmpty());
  }

  auto form = showViewer(bytesArgs("form.pdf", test::makeFormPdf()));
  ASSERT_TRUE(spinUntil([&] { return form->state().formSession != nullptr; }));
  test::settle(50);
  EXPECT_TRUE(form->formBanner()->isVisible());
  // One load should publish the form once; a higher revision would mean it was set again.
  EXPECT_EQ(form->state().formRevision, 1);
}

TEST_F(ViewerScreenTest, AFormIsFilledOnItsPagesAndSavedAsAFilledCopy) {
  QTemporaryDir dir;
  // The name has a second dot, so the suggested file name shows that only the last ".pdf" is split
  // off.
  const QString source = test::writeFile(dir, "intake.form.pdf", test::makeFormPdf());
  platform::FakeFileDialogs dialogs;
  // This is the answer the fake save dialog gives, so no real dialog opens.
  dialogs.savePath = dir.filePath("out.pdf");
  auto screen = showViewer(ViewerArgs{"intake.form.pdf", source, std::nullopt}, {420, 900});
  ASSERT_TRUE(spinUntil([&] { return screen->state().formSession != nullptr; }));

  // The field views come with the page's overlay host.
  FormTextFieldView* name = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (name = screen->findChild<FormTextFieldView*>("form-0:0")) != nullptr; }));
  name->lineEdit()->setFocus();
  name->lineEdit()->selectAll();
  QTest::keyClicks(name->lineEdit(), "Grace Hopper");
  // The numbers are places in the fixture's first page: 2 is the check box, 3 and 4 the radio
  // pair, 5 the combo box. They depend on the order in which the fixture adds its widgets.
  auto* agree = screen->findChild<FormButtonView*>("form-0:2");
  auto* blue = screen->findChild<FormButtonView*>("form-0:4");
  auto* size = screen->findChild<FormDropDownView*>("form-0:5");
  ASSERT_TRUE(agree && blue && size);
  QTest::mouseClick(agree, Qt::LeftButton);
  QTest::mouseClick(blue, Qt::LeftButton);
  // Index 2 among Small, Medium and Large is the value "Large" expected in the saved file.
  emit size->activated(2);
  EXPECT_EQ(screen->findChild<FormTextFieldView*>("form-0:6"), nullptr);  // read-only: no view
  ASSERT_TRUE(screen->state().formSession->dirty());
  test::settle(20);
  // Unsaved changes are shown by filling the save button with the brand colour.
  EXPECT_EQ(screen->saveFilledButton()->fill(), rc(screen.get()).brand);

  // Control-S saves the filled copy of the viewer that owns the registry.
  screen->setFocus();
  QTest::keyClick(screen.get(), Qt::Key_S, Qt::ControlModifier);
  // The dialog count rises before the file is finished, so the wait also needs the busy flag to
  // clear.
  ASSERT_TRUE(spinUntil([&] { return dialogs.saveCalls == 1 && !screen->state().busy; }));
  EXPECT_EQ(dialogs.lastSuggestedName, "intake.form (filled).pdf");
  // A successful save clears the flag; the failing and cancelled saves in the next tests leave it
  // set.
  EXPECT_FALSE(screen->state().formSession->dirty());
  SavedDialog* saved = nullptr;
  ASSERT_TRUE(spinUntil([&] { return (saved = screen->findChild<SavedDialog*>()) != nullptr; }));
  EXPECT_TRUE(saved->message().startsWith("File saved."));

  const QByteArray filled = test::readFile(dialogs.savePath.value());
  ASSERT_FALSE(filled.isEmpty());
  // The fixture gives the same bytes on each call, so a fresh copy can serve as the expected
  // content of the source.
  EXPECT_EQ(test::readFile(source), test::makeFormPdf());  // the source is never changed
  // The checks above do not need the tool, so they have already run when the rest is skipped.
  if (!test::hasTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const auto fields = test::qpdfFormFields(filled);
  // An independent reader inspects the file, so the values must really be in the PDF. Button
  // states come back as names with a slash, text and options as plain strings.
  EXPECT_EQ(fields.value("name").value("value").toString(), "Grace Hopper");
  EXPECT_EQ(fields.value("agree").value("value").toString(), "/Yes");
  EXPECT_EQ(fields.value("color").value("value").toString(), "/Blue");
  EXPECT_EQ(fields.value("size").value("value").toString(), "Large");
  EXPECT_EQ(fields.value("id").value("value").toString(), "ID-42");
}

TEST_F(ViewerScreenTest, AFailedSaveIsReportedAsAFailure) {
  platform::FakeFileDialogs dialogs;
  // A folder cannot be created under /proc, so the write fails whichever user runs the tests.
  dialogs.savePath = QStringLiteral("/proc/no-such-folder/out.pdf");
  auto screen = showViewer(bytesArgs("form.pdf", test::makeFormPdf()));
  ASSERT_TRUE(spinUntil([&] { return screen->state().formSession != nullptr; }));
  // Position 0 is the text field "name". The edit makes the session dirty, which the last check
  // relies on.
  screen->state().formSession->editText(0, "x");
  screen->saveFilledForm();
  ASSERT_TRUE(spinUntil([&] { return dialogs.saveCalls == 1 && !screen->state().busy; }));
  test::settle(20);
  EXPECT_EQ(screen->findChild<SavedDialog*>(), nullptr);
  SnackBar* snack = currentSnackBar(screen.get());
  ASSERT_NE(snack, nullptr);
  EXPECT_EQ(snack->text(), "The action could not be completed. Try again.");
  // The changes have not been stored anywhere, so the session must still count as unsaved.
  EXPECT_TRUE(screen->state().formSession->dirty());
}

TEST_F(ViewerScreenTest, TheSaveCommandSavesACopyWithoutChangesAndRunsOnce) {
  platform::FakeFileDialogs dialogs;  // cancelled: no save path
  auto screen = showViewer(bytesArgs("form.pdf", test::makeFormPdf()));
  ASSERT_TRUE(spinUntil([&] { return screen->state().formSession != nullptr; }));
  // The session is clean here, so the command saves a plain copy under the document's own name.
  // The result tells whether a viewer handled the command, not whether a file was written.
  EXPECT_TRUE(ViewerMenuActions::invoke("save"));
  ASSERT_TRUE(spinUntil([&] { return dialogs.saveCalls == 1 && !screen->state().busy; }));
  EXPECT_EQ(dialogs.lastSuggestedName, "form.pdf");  // a copy, not the filled form

  screen->state().formSession->editText(0, "changed");
  screen->saveFilledForm();
  // Called before the event loop runs again, so the first save is still under way and its busy
  // flag has to turn this call away.
  screen->saveFilledForm();  // a second click while the first runs is ignored
  ASSERT_TRUE(spinUntil([&] { return dialogs.saveCalls == 2 && !screen->state().busy; }));
  // Gives a wrongly queued third dialog time to show up before the count is checked again.
  test::settle(50);
  EXPECT_EQ(dialogs.saveCalls, 2);
  EXPECT_TRUE(screen->state().formSession->dirty());  // cancelled: still unsaved
}

TEST_F(ViewerScreenTest, MenuCommandsGoToTheViewerShownLast) {
  auto lower = showViewer(bytesArgs("a.pdf", test::makePlainPdf()));
  test::settle(10);
  EXPECT_EQ(ViewerMenuActions::owner(), lower.get());
  // The first viewer is still open, so this shows that a later viewer takes the commands over
  // instead of being refused.
  auto upper = showViewer(bytesArgs("b.pdf", test::makePlainPdf()));
  test::settle(10);
  EXPECT_EQ(ViewerMenuActions::owner(), upper.get());
  EXPECT_TRUE(ViewerMenuActions::invoke("zoomIn"));
  // A name that no viewer registered is reported as not handled.
  EXPECT_FALSE(ViewerMenuActions::invoke("rotate"));
  upper.reset();
  // Closing the owner leaves the commands without one; they do not fall back to the lower viewer,
  // although it is still open.
  EXPECT_FALSE(ViewerMenuActions::invoke("zoomIn"));
  EXPECT_EQ(ViewerMenuActions::owner(), nullptr);
  lower.reset();
  EXPECT_FALSE(ViewerMenuActions::invoke("save"));
}

TEST_F(ViewerScreenTest, ThePageBarFollowsTheCurrentPage) {
  auto screen = showViewer(bytesArgs("form.pdf", test::makeFormPdf()));
  // Until the document is ready the bar names no page (on a fast machine it may be ready
  // already by the time the screen has been shown).
  if (screen->state().pageCount == 0) EXPECT_EQ(screen->pageLabel()->text(), "");
  ASSERT_TRUE(spinUntil([&] { return screen->state().pageCount == 2; }));
  test::settle(20);
  EXPECT_EQ(screen->pageLabel()->text(), "Page 1 of 2");
  EXPECT_FALSE(screen->previousPageButton()->isEnabled());
  EXPECT_TRUE(screen->nextPageButton()->isEnabled());
  QTest::mouseClick(screen->nextPageButton(), Qt::LeftButton);
  // Turning the page takes effect through the event loop, so the label may be read only after
  // currentPage has changed.
  ASSERT_TRUE(spinUntil([&] { return screen->state().currentPage == 2; }));
  test::settle(20);
  EXPECT_EQ(screen->pageLabel()->text(), "Page 2 of 2");
  // The last page is the upper end of the range, just as the previous button was disabled on page
  // 1.
  EXPECT_FALSE(screen->nextPageButton()->isEnabled());
  EXPECT_TRUE(screen->state().pageIndicatorVisible);
  EXPECT_EQ(screen->pageIndicator()->text(), "2 / 2");
  EXPECT_EQ(screen->state().pageField, "2");

  setLocalization("es");
  // Changing the language does not by itself update text already on screen, so a redraw is
  // requested before the label is read.
  screen->redrawNow();
  EXPECT_EQ(screen->pageLabel()->text(), "Página 2 de 2");
  setLocalization("en");
}

TEST_F(ViewerScreenTest, SwitchingToTheDocumentShownDoesNothing) {
  const ViewerArgs args = bytesArgs("form.pdf", test::makeFormPdf());
  auto screen = showViewer(args);
  ASSERT_TRUE(spinUntil([&] { return screen->state().formSession != nullptr; }));
  const int key = screen->state().reloadKey;
  screen->switchTo(args);
  // Same name and bytes mean the same document. A reload here would throw away what the user has
  // filled in.
  EXPECT_EQ(screen->state().reloadKey, key);
  EXPECT_NE(screen->state().formSession, nullptr);

  screen->switchTo(bytesArgs("plain.pdf", test::makePlainPdf()));
  // The next three checks run without a wait: the old session and page count have to be gone at
  // once, so nothing can act on the former document while the new one loads.
  EXPECT_EQ(screen->state().reloadKey, key + 1);
  EXPECT_EQ(screen->state().formSession, nullptr);
  EXPECT_EQ(screen->state().pageCount, 0);
  EXPECT_TRUE(spinUntil([&] { return screen->state().pageCount == 1; }));
  // The new document has no form, so this leaves time for a late session to appear before checking
  // that none did.
  test::settle(300);
  EXPECT_EQ(screen->state().formSession, nullptr);
}

TEST_F(ViewerScreenTest, PictureBoxesShowTheDocumentsOwnLookOfTheirStateInsideAnOutline) {
  auto screen = showViewer(bytesArgs("buttons.pdf", test::makeButtonsPdf(true)));
  FormButtonView* photo = nullptr;
  ASSERT_TRUE(spinUntil([&] {
    // The view is found by the field's name. Visible and wider than 10 pixels means it has been
    // laid out over the page and its pixels can be read.
    for (auto* b : screen->findChildren<FormButtonView*>())
      if (b->accessibleName() == "photo" && b->isVisible() && b->width() > 10) photo = b;
    return photo != nullptr;
  }));
  test::settle(50);
  // The middle pixel lies inside the picture, while edge reads the leftmost column, where the
  // outline is drawn.
  auto centre = [](QWidget* w) {
    const QImage shot = w->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
  };
  auto edge = [](QWidget* w) {
    const QImage shot = w->grab().toImage();
    return shot.pixelColor(0, shot.height() / 2);
  };
  EXPECT_EQ(centre(photo), QColor(Qt::green));  // the document's unchecked picture, not our fill
  EXPECT_NE(edge(photo), QColor(Qt::green));    // inside our outline
  QTest::mouseClick(photo, Qt::LeftButton);
  EXPECT_TRUE(photo->isShownChecked());
  // The fixture paints the on state red and the off state green, so the colour shows that the look
  // followed the click.
  EXPECT_EQ(centre(photo), QColor(Qt::red));  // its checked picture
  EXPECT_TRUE(screen->state().formSession->dirty());
}

// A key as a user presses it: it lands where the window's focus is.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Sends the key to the widget that has the focus and to the window itself when none has it.
  // Sending it straight to the screen would hide a focus problem.
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QTest::keyClick(target, key, modifiers);
}

TEST_F(ViewerScreenTest, PageKeysAndZoomKeysWorkAsSoonAsTheDocumentIsShown) {
  // The narrow frame and the desktop frame alike.
  for (const QSize size : {QSize(420, 760), QSize(1280, 820)}) {
  SCOPED_TRACE(size.width());
  auto screen = showViewer(bytesArgs("form.pdf", test::makeFormPdf()), size);
  PdfViewController* controller = screen->state().viewerController;
  // The page image is awaited as well as the page count, so that scrolling and zooming act on a
  // page that is already drawn.
  ASSERT_TRUE(spinUntil([&] { return screen->state().pageCount == 2 && screen->pdfView()->hasCurrentImage(0); }));
  test::settle(100);

  QScrollBar* bar = screen->pdfView()->verticalScrollBar();
  // The position is compared with this start value, since the first page need not begin at scroll
  // value 0.
  const int top = bar->value();
  press(screen.get(), Qt::Key_PageDown);
  EXPECT_TRUE(spinUntil([&] { return bar->value() > top; }, 3000)) << "Page Down did not scroll";
  press(screen.get(), Qt::Key_End);
  EXPECT_TRUE(spinUntil([&] { return screen->state().currentPage == 2; }, 3000)) << "End did not go to the last page";
  // Home is pressed on page 2, where End has just led, so reaching page 1 is a real move.
  press(screen.get(), Qt::Key_Home);
  EXPECT_TRUE(spinUntil([&] { return screen->state().currentPage == 1; }, 3000));

  // "+" is typed with Shift on most layouts, "=" without; the keypad's "+" has its own flag.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int direction;
  } zooms[] = {
      {Qt::Key_Equal, Qt::ControlModifier, +1},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, +1},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, +1},
      {Qt::Key_Minus, Qt::ControlModifier, -1},
  };
  for (const auto& z : zooms) {
    // Taken again on each turn, because every key starts from the zoom left by the one before it.
    const double before = controller->currentZoom();
    press(screen.get(), z.key, z.modifiers);
    // Multiplying by the direction lets one test serve both ways: a drop from 1.2 to 1.0 times -1
    // gives 0.2. The small margin keeps rounding noise from counting as a zoom.
    EXPECT_TRUE(spinUntil([&] { return (controller->currentZoom() - before) * z.direction > 1e-6; }, 3000))
        << "key " << z.key << " did not zoom " << (z.direction > 0 ? "in" : "out");
  }
  }
}

TEST_F(ViewerScreenTest, ASharedCopyGoesIntoAPrivateFolderNeverThroughAPlantedLink) {
  platform::FakeSharing sharing;
  QTemporaryDir temp, elsewhere;
  const QByteArray before = qgetenv("TMPDIR");
  // Points the temporary folder of this process at one the test controls, before the viewer
  // exists.
  qputenv("TMPDIR", QFile::encodeName(temp.path()));
  // Another user's link where a copy in the shared temporary folder would go.
  const QString victim = elsewhere.filePath("victim.pdf");
  // The link's target does not exist yet, so a write that followed the link would create it and be
  // noticed below.
  ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(),
                      QFile::encodeName(temp.filePath("planted.pdf")).constData()),
            0);
  const QByteArray pdf = test::makePlainPdf();
  auto screen = showViewer(bytesArgs("planted.pdf", pdf));
  ASSERT_TRUE(spinUntil([&] { return screen->state().pageCount == 1; }));
  screen->share();
  // The result is kept instead of asserted at once, because a failing assertion leaves the test
  // and TMPDIR has to be restored first.
  const bool offered = spinUntil([&] { return sharing.offers.size() == 1; }, 5000);
  // An empty value is treated as not set, so the variable is removed instead of being left behind
  // as an empty string.
  if (before.isEmpty()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", before);
  ASSERT_TRUE(offered);
  const QString path = sharing.offers[0].path;
  EXPECT_EQ(test::readFile(path), pdf);
  EXPECT_FALSE(QFileInfo::exists(victim));
  // The link must still be there as a link: the copy may neither follow it nor replace it.
  EXPECT_TRUE(QFileInfo(temp.filePath("planted.pdf")).isSymLink());
  struct stat st {};
  // lstat looks at the folder entry itself, so a link to a folder would not pass as one.
  ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(path).path()).constData(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // Only the owner may enter, list or change the folder; any bit for group or others fails the
  // check.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  ASSERT_TRUE(spinUntil([&] { return !screen->state().busy; }, 3000));
}

TEST_F(ViewerScreenTest, PrintShareAndTheToolStripHandOverTheDocumentItself) {
  platform::FakePrinting printing;
  platform::FakeSharing sharing;
  const QByteArray pdf = test::makeFormPdf();
  auto screen = showViewer(bytesArgs("form.pdf", pdf));
  ASSERT_TRUE(spinUntil([&] { return screen->state().pageCount == 2; }));

  press(screen.get(), Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(spinUntil([&] { return printing.requests.size() == 1; }, 3000));
  // Equal bytes rule out a document that was rendered again or rewritten on the way to the
  // printer.
  EXPECT_EQ(printing.requests[0].pdf, pdf);  // the document, not pictures of it
  EXPECT_EQ(printing.requests[0].jobName, "form.pdf");
  EXPECT_EQ(printing.requests[0].pageCount, 2);
  // Print and share use the same busy flag, so the next action has to wait until the last one is
  // over.
  ASSERT_TRUE(spinUntil([&] { return !screen->state().busy; }, 3000));

  screen->share();
  ASSERT_TRUE(spinUntil([&] { return sharing.offers.size() == 1; }, 3000));
  EXPECT_EQ(sharing.offers[0].mimeType, "application/pdf");
  // The copy lies in a folder of its own, so it can keep the document's name for the receiver.
  EXPECT_EQ(QFileInfo(sharing.offers[0].path).fileName(), "form.pdf");
  EXPECT_EQ(test::readFile(sharing.offers[0].path), pdf);
  // The default anchor: 120 × 40 near the window's top right corner.
  EXPECT_EQ(sharing.offers[0].anchor, QRect(QPoint(screen->width() - 140, 56), QPoint(screen->width() - 20, 96)));
  ASSERT_TRUE(spinUntil([&] { return !screen->state().busy; }, 3000));

  // A failing printer is reported, and the busy flag is cleared.
  printing.fail = true;
  screen->print();
  EXPECT_TRUE(spinUntil([&] {
    SnackBar* bar = currentSnackBar(screen.get());
    return bar && bar->text() == l10n().viewerActionFailed();
  }, 3000));
  // If a failure left the flag set, later actions on this screen would be turned away.
  EXPECT_TRUE(spinUntil([&] { return !screen->state().busy; }, 3000));

  for (const auto& [label, route] : QList<std::pair<const char*, const char*>>{
           {"Compress PDF", "/compress"}, {"Organize pages", "/organize"}}) {
    QAbstractButton* entry = nullptr;
    for (auto* b : screen->toolStrip()->findChildren<QAbstractButton*>())
      if (b->accessibleName() == QLatin1String(label)) entry = b;
    ASSERT_NE(entry, nullptr) << label;
    // The strip scrolls, and a mouse click can reach an entry only once it is in view.
    if (auto* strip = qobject_cast<QScrollArea*>(screen->toolStrip())) strip->ensureWidgetVisible(entry);
    QTest::mouseClick(entry, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return appRouter().topLocation() == QLatin1String(route); }, 3000)) << label;
    // The tool page gets its document through this provider and not through the route, so the test
    // takes it from there after the route has changed.
    std::optional<NamedBytes> handed = read(toolInputProvider).take();
    ASSERT_TRUE(handed.has_value()) << label;
    EXPECT_EQ(handed->name, "form.pdf");
    EXPECT_EQ(handed->bytes, pdf);
    spinUntil([&] { return !screen->state().busy; }, 3000);
  }
  // The router is shared by the tests, and the two tool pages would otherwise stay on it.
  appRouter().go(QStringLiteral("/"));
}

TEST(ViewerRules, FilledCopyNames) {
  struct Case {
    const char* name;
    const char* suffix;
    const char* expected;
  };
  // Only a final ".pdf" is removed before the suffix goes in, and a name without it gains the
  // extension. For ".pdf" nothing would remain in front, so the whole name is kept as the base:
  // ".pdf" + " (filled)" + ".pdf".
  for (const Case& c : QList<Case>{{"invoice.form.pdf", " (filled)", "invoice.form (filled).pdf"},
                                   {"invoice.form.pdf", " (rellenado)", "invoice.form (rellenado).pdf"},
                                   {"scan", " (filled)", "scan (filled).pdf"},
                                   {".pdf", " (filled)", ".pdf (filled).pdf"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ViewerScreen::filledCopyName(c.name, c.suffix), QString(c.expected));
  }
}

}  // namespace
}  // namespace zarn
