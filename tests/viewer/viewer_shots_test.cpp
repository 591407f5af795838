// Pictures of the viewer screen in both themes and languages, narrow and wide, for
// looking at. Not run by default:
//   ZARN_SHOT_DIR=/tmp/shots tests_viewer --gtest_also_run_disabled_tests --gtest_filter='ViewerShots*'
#include "features/viewer/viewer_screen.h"

#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "features/viewer/forms/form_field_views.h"
#include "features/viewer/open/password_dialog.h"
#include "form_fixture.h"
#include "l10n/app_localizations.h"
#include "viewer_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace zarn {
namespace {

// Sets the theme and language for the whole process, then notifies, so widgets listening for
// changes can take them up. The tests call it before building a screen, so the screen is laid out
// in the wanted look from its first frame.
void useLook(bool dark, const QString& language) {
  // The app's own style, font and style sheet, as the window shows them.
  installTheme(appTheme(dark));
  setActiveLanguage(language);
  uiChanges()->notify();
}

// Renders the widget straight into a PNG, so the picture does not depend on what else is on the
// desktop. The folder is created when missing, and a file of the same name is overwritten.
void save(QWidget* widget, const QString& name) {
  const QString dir = qEnvironmentVariable("ZARN_SHOT_DIR", QStringLiteral("/tmp/zarn-viewer-shots"));
  QDir().mkpath(dir);
  widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Two themes, two languages and two sizes give eight pictures, each from a fresh screen.
TEST(ViewerShots, DISABLED_FormNarrowAndWide) {
  for (bool dark : {false, true}) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("es")}) {
      for (const QSize size : {QSize(420, 780), QSize(1280, 820)}) {
        useLook(dark, language);
        ViewerScreen screen(ViewerArgs{"intake form.pdf", std::nullopt, test::makeFormPdf()});
        screen.resize(size);
        screen.show();
        // Both conditions matter: the form session can exist before page 0 is drawn, and a picture
        // taken then would lack the page.
        ASSERT_TRUE(test::spinUntil([&] { return screen.state().formSession && screen.pdfView()->hasCurrentImage(0); }));
        FormTextFieldView* name = nullptr;
        // The field view is polled for by object name. On a timeout name stays null and the
        // picture is taken with the field unfilled.
        test::spinUntil([&] { return (name = screen.findChild<FormTextFieldView*>("form-0:0")) != nullptr; });
        if (name) {
          name->lineEdit()->setFocus();
          // With everything selected, the typed name replaces any text already in the field
          // instead of joining it.
          name->lineEdit()->selectAll();
          QTest::keyClicks(name->lineEdit(), "Grace Hopper");
        }
        if (auto* agree = screen.findChild<FormButtonView*>("form-0:2")) QTest::mouseClick(agree, Qt::LeftButton);
        // Gives queued repaints after the typing and the click time to run before the grab.
        test::settle(250);
        // The width picks the last part: 420 gives narrow and 1280 gives wide, as in
        // viewer-form-dark-es-narrow.png.
        save(&screen, QStringLiteral("viewer-form-%1-%2-%3").arg(dark ? "dark" : "light", language,
                                                                  size.width() < 900 ? "narrow" : "wide"));
      }
    }
  }
  // The look outlives the screens, so light English is put back for tests that run later in this
  // process.
  useLook(false, "en");
}

TEST(ViewerShots, DISABLED_PictureButtons) {
  for (bool dark : {false, true}) {
    useLook(dark, "en");
    ViewerScreen screen(ViewerArgs{"buttons.pdf", std::nullopt, test::makeButtonsPdf(true)});
    screen.resize(420, 780);
    screen.show();
    ASSERT_TRUE(test::spinUntil([&] { return screen.state().formSession && screen.pdfView()->hasCurrentImage(0); }));
    test::settle(250);
    save(&screen, QStringLiteral("viewer-buttons-%1").arg(dark ? "dark" : "light"));
    // Only the button named photo is clicked, so the two pictures of a theme differ by that one
    // change.
    for (auto* b : screen.findChildren<FormButtonView*>())
      if (b->accessibleName() == "photo") QTest::mouseClick(b, Qt::LeftButton);
    test::settle(100);
    save(&screen, QStringLiteral("viewer-buttons-%1-ticked").arg(dark ? "dark" : "light"));
  }
  useLook(false, "en");
}

TEST(ViewerShots, DISABLED_ErrorViewAndPasswordPrompt) {
  for (bool dark : {false, true}) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("es")}) {
      useLook(dark, language);
      const QString look = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", language);
      {
        // The inner block destroys this screen before the locked one is built, so the two never
        // exist together.
        ViewerScreen screen(ViewerArgs{"broken.pdf", std::nullopt, test::makeDamagedPdf()});
        screen.resize(420, 780);
        screen.show();
        ASSERT_TRUE(test::spinUntil([&] { return screen.errorView() != nullptr; }));
        test::settle(100);
        save(&screen, "viewer-error-" + look);
      }
      {
        ViewerScreen screen(ViewerArgs{"locked.pdf", std::nullopt, test::makeProtectedFormPdf("secret")});
        screen.resize(420, 780);
        screen.show();
        PdfPasswordDialog* dialog = nullptr;
        ASSERT_TRUE(test::spinUntil([&] { return (dialog = screen.findChild<PdfPasswordDialog*>()) != nullptr; }));
        test::settle(400);
        save(&screen, "viewer-password-" + look);
        // The prompt is cancelled while its screen is still alive, and the short wait lets the
        // queued closing work run before the screen is destroyed.
        dialog->cancelButton()->click();
        test::settle(50);
      }
    }
  }
  useLook(false, "en");
}

}  // namespace
}  // namespace zarn
