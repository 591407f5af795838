// Every way out of the editor while it holds unsaved edits asks the leave dialog first.
#include "core/platform/preferences_memory.h"
#include "core/router/router.h"
#include "core/state/scope.h"
#include "core/state/unsaved_work.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/system_appearance.h"
#include "editor_test_util.h"
#include "features/editor/editor_dialogs.h"
#include "l10n/app_localizations.h"
#include "main.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace zarn {
namespace {

using test::waitFor;

// The app's view in a window of its own, on a router of the test's, with the editor pushed
// over the home page.
class EditorLeavingTest : public test::EditorTest {
public:
  void SetUp() override {
    EditorTest::SetUp();
    router_ = std::make_unique<Router>(appRouteTable());
    EditorScreen::setRouter(router_.get());
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    ZarnApp::Options options;
    options.router = router_.get();
    options.appearance = std::make_unique<FixedAppearance>(false);
    options.systemLanguages = [] { return QStringList{QStringLiteral("en")}; };
    layout->addWidget(new ZarnApp(std::move(options)));
    window_->resize(1100, 900);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    window_.reset();
    EditorScreen::setRouter(nullptr);
    router_.reset();
    EditorTest::TearDown();
  }

  // The editor on top with one rectangle drawn: unsaved work.
  EditorScreen* editWithUnsavedWork() {
    router_->push("/edit", EditorArgs{ViewerArgs{"five.pdf", std::nullopt, test::makeFivePagePdf()}, EditorTool::rect});
    EditorScreen* screen = nullptr;
    if (!waitFor([&] { return (screen = editorOnTop()) && screen->isLoaded(); })) return nullptr;
    test::dragOnCanvas(*screen, {0.1, 0.1}, {0.4, 0.3});
    return screen->state().dirty ? screen : nullptr;
  }
  EditorScreen* editorOnTop() const {
    RoutePage* page = router_->topPage();
    return page ? qobject_cast<EditorScreen*>(page->screen()) : nullptr;
  }
  LeaveDialog* openLeaveDialog() const {
    LeaveDialog* open = nullptr;
    waitFor([&] {
      for (LeaveDialog* d : window_->findChildren<LeaveDialog*>())
        if (d->isOpen()) open = d;
      return open != nullptr;
    }, 5000);
    return open;
  }
  int openLeaveDialogs() const {
    int n = 0;
    for (LeaveDialog* d : window_->findChildren<LeaveDialog*>()) n += d->isOpen() ? 1 : 0;
    return n;
  }

  std::unique_ptr<Router> router_;
  std::unique_ptr<QWidget> window_;
};

TEST_F(EditorLeavingTest, EveryWayOutAsksFirstAndKeepsTheEditsWhenCancelled) {
  const struct {
    const char* how;
    std::function<void(EditorLeavingTest&, EditorScreen&)> leave;
    // Whether the editor is gone (or the window closed) once the user agreed.
    std::function<bool(EditorLeavingTest&)> left;
  } cases[] = {
      {"the back control", [](EditorLeavingTest&, EditorScreen& s) { QTest::mouseClick(s.backButton(), Qt::LeftButton); },
       [](EditorLeavingTest& t) { return t.router_->topLocation() == "/"; }},
      {"the back keys", [](EditorLeavingTest&, EditorScreen& s) { QTest::keyClick(&s, Qt::Key_Left, Qt::AltModifier); },
       [](EditorLeavingTest& t) { return t.router_->topLocation() == "/"; }},
      {"going to another place", [](EditorLeavingTest& t, EditorScreen&) { t.router_->go("/tools"); },
       [](EditorLeavingTest& t) { return t.router_->topLocation() == "/tools"; }},
      {"replacing the page", [](EditorLeavingTest& t, EditorScreen&) { t.router_->pushReplacement("/merge"); },
       [](EditorLeavingTest& t) { return t.router_->topLocation() == "/merge"; }},
      {"closing the window", [](EditorLeavingTest& t, EditorScreen&) { t.window_->close(); },
       [](EditorLeavingTest& t) { return !t.window_->isVisible(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TearDown();
    SetUp();
    QPointer<EditorScreen> screen = editWithUnsavedWork();
    ASSERT_TRUE(screen);

    c.leave(*this, *screen);
    LeaveDialog* dialog = openLeaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(editorOnTop(), screen.data());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(screen);
    EXPECT_EQ(editorOnTop(), screen.data());
    EXPECT_TRUE(screen->state().dirty);
    EXPECT_TRUE(window_->isVisible());

    c.leave(*this, *screen);
    dialog = openLeaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(openLeaveDialogs(), 1);
    QTest::mouseClick(dialog->leaveButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return c.left(*this); }));
  }
}

TEST_F(EditorLeavingTest, TheHostsCloseAndTheWindowsCloseAskTheSameQuestionsOnce) {
  // Other unsaved work (a filled-in form under the editor) answers after the editor.
  QObject form;
  int formAsked = 0;
  UnsavedWork::add(&form, [&formAsked] {
    ++formAsked;
    return QtFuture::makeReadyFuture(true);
  });
  QPointer<EditorScreen> screen = editWithUnsavedWork();
  ASSERT_TRUE(screen);

  // The host asks before its window closes: the editor's dialog answers, and keeping the
  // edits stops the round before the form is asked.
  QFuture<bool> host = UnsavedWork::mayDiscardAll();
  LeaveDialog* dialog = openLeaveDialog();
  ASSERT_NE(dialog, nullptr);
  // A back press meanwhile waits for the same answer instead of a second dialog.
  QTest::mouseClick(screen->backButton(), Qt::LeftButton);
  EXPECT_EQ(openLeaveDialogs(), 1);
  QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return host.isFinished(); }));
  EXPECT_FALSE(host.result());
  EXPECT_EQ(formAsked, 0);
  EXPECT_EQ(editorOnTop(), screen.data());

  // App's own window asks the same round: leaving the edits goes on to the form, once.
  EXPECT_FALSE(window_->close());
  dialog = openLeaveDialog();
  ASSERT_NE(dialog, nullptr);
  QTest::mouseClick(dialog->leaveButton(), Qt::LeftButton);
  EXPECT_TRUE(waitFor([&] { return !window_->isVisible(); }));
  EXPECT_EQ(formAsked, 1);
  EXPECT_EQ(openLeaveDialogs(), 0);
  UnsavedWork::remove(&form);
}

}  // namespace
}  // namespace zarn
