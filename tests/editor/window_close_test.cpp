// Closing the window while the editor holds unsaved edits.
#include "core/platform/preferences_memory.h"
#include "core/router/router.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/system_appearance.h"
#include "editor_test_util.h"
#include "features/editor/editor_dialogs.h"
#include "l10n/app_localizations.h"
#include "main.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QVBoxLayout>

namespace zarn {
namespace {

// Walks one window through three states: nothing edited, a close that the user cancels, and a
// close that the user confirms by leaving. The router's hasUnsavedWork() is read before and after
// the drag, so a refused close can be tied to the edit.
TEST(EditorWindowClose, ClosingTheWindowWithUnsavedEditsAsksFirst) {
  platform::MemoryPreferencesStore prefs;
  rootScope().clear();
  rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, prefs);
  Router router(appRouteTable());
  EditorScreen::setRouter(&router);
  {
    // The inner block destroys the window and the app widget inside it while the router is still
    // set and alive; the static router pointer and the scope are reset after it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    ZarnApp::Options options;
    options.router = &router;
    options.appearance = std::make_unique<FixedAppearance>(false);
    options.systemLanguages = [] { return QStringList{QStringLiteral("en")}; };
    layout->addWidget(new ZarnApp(std::move(options)));
    window.resize(1100, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Nothing to lose yet: the editor may go without a question.
    router.push("/edit", EditorArgs{ViewerArgs{"five.pdf", std::nullopt, test::makeFivePagePdf()}, EditorTool::rect});
    EditorScreen* screen = nullptr;
    // The page and its document appear through the event loop, so the screen is looked up again on
    // each poll and stays null until an EditorScreen is on top.
    ASSERT_TRUE(test::waitFor([&] {
      screen = router.topPage() ? qobject_cast<EditorScreen*>(router.topPage()->screen()) : nullptr;
      return screen && screen->isLoaded();
    }));
    EXPECT_FALSE(router.hasUnsavedWork());
    test::dragOnCanvas(*screen, {0.1, 0.1}, {0.4, 0.3});
    ASSERT_TRUE(router.hasUnsavedWork());

    // QWidget::close() returns false when the close event is refused.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    LeaveDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (dialog = window.findChild<LeaveDialog*>()) && dialog->isOpen(); }));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(screen->state().dirty);

    EXPECT_FALSE(window.close());
    ASSERT_TRUE(test::waitFor([&] {
      // The cancelled dialog may still be a child of the window, so the search takes the one that
      // is open.
      for (LeaveDialog* d : window.findChildren<LeaveDialog*>())
        if (d->isOpen()) return (dialog = d) != nullptr;
      return false;
    }));
    QTest::mouseClick(dialog->leaveButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitFor([&] { return !window.isVisible(); }));
  }
  EditorScreen::setRouter(nullptr);
  rootScope().clear();
}

}  // namespace
}  // namespace zarn
