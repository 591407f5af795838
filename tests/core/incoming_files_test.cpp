// The host's "zarn/incoming" channel as App answers it.
#include "core/platform/accessibility.h"
#include "core/platform/file_dialogs_fake.h"
#include "core/state/unsaved_work.h"
#include "core/router/router.h"
#include "core_test_util.h"
#include "engine/engine.h"
#include "engine/method_channel.h"
#include "features/viewer/incoming_files.h"
#include "features/viewer/viewer_screen.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QPromise>

#include <gtest/gtest.h>

namespace zarn {
namespace {

using engine::MessageValue;
using engine::MethodCall;
using engine::MethodResult;

// What the host side gives back when the app asks for its launch file: a path, an empty text, an
// empty success, an error, or no implementation.
enum class Answer { path, emptyText, nothing, error, notImplemented };

// Plays the host's side of the channel. host_ speaks through the engine's host messenger, while
// each test hands the app's messenger to IncomingFiles::start, so calls cross in both directions
// without a real host. IncomingFiles keeps static state, which is why it is reset before and after
// each test.
class IncomingFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::setReduceMotion(true);
    IncomingFiles::resetForTesting();
    router_ = std::make_unique<Router>(appRouteTable());
    router_->rootNavigator();
    host_ = std::make_unique<engine::MethodChannel>(IncomingFiles::kChannel,
                                                    engine_.hostMessenger());
  }
  void TearDown() override {
    // The reset comes before the router goes, because start was given the router as a raw pointer.
    IncomingFiles::resetForTesting();
    router_.reset();
  }
  // Installs the host's handler, replacing an earlier one. It counts the "initial" calls in
  // initialCalls_ and refuses other methods, so a test can change the answer by calling this again
  // before start.
  void answerInitialWith(Answer answer) {
    host_->setMethodCallHandler([this, answer](const MethodCall& call, const MethodResult& r) {
      if (call.method != QLatin1String("initial")) return r.notImplemented();
      ++initialCalls_;
      switch (answer) {
        case Answer::path: return r.success(MessageValue(QStringLiteral("/tmp/incoming/launch.pdf")));
        case Answer::emptyText: return r.success(MessageValue(QString()));
        case Answer::nothing: return r.success();
        case Answer::error: return r.error(QStringLiteral("failed"));
        case Answer::notImplemented: return r.notImplemented();
      }
    });
  }
  // Empty unless the top page is at /viewer and holds a ViewerScreen, so comparing the name also
  // checks that the viewer is on top.
  QString viewerName() const {
    if (router_->topLocation() != QLatin1String("/viewer")) return {};
    auto* viewer = qobject_cast<ViewerScreen*>(router_->topPage()->screen());
    return viewer ? viewer->routeArgs().name : QString();
  }

  // Declared first so that it is destroyed last: host_ uses its messenger.
  engine::Engine engine_;
  std::unique_ptr<engine::MethodChannel> host_;
  std::unique_ptr<Router> router_;
  int initialCalls_ = 0;
};

// The lower bound is 650 rather than 700 to leave room for timer inaccuracy; an opening without
// the delay would still fail it. The stack is listed from the bottom up, with the viewer over the
// shell.
TEST_F(IncomingFilesTest, LaunchFileOpensInTheViewerAfter700Ms) {
  answerInitialWith(Answer::path);
  QElapsedTimer clock;
  clock.start();
  IncomingFiles::start(engine_.messenger(), router_.get());
  ASSERT_TRUE(test::waitUntil([&] { return router_->topLocation() == "/viewer"; }, 3000));
  EXPECT_GE(clock.elapsed(), 650);
  EXPECT_EQ(viewerName(), "launch.pdf");
  EXPECT_EQ(router_->describeStack(), (QStringList{"shell[/]", "/viewer"}));
}

// Covers the four answers that carry no usable path. Each round resets IncomingFiles, since a
// second start without a reset does nothing, and goes back to the root.
TEST_F(IncomingFilesTest, NoLaunchFileOpensNothing) {
  for (Answer answer : {Answer::emptyText, Answer::nothing, Answer::error, Answer::notImplemented}) {
    SCOPED_TRACE(int(answer));
    IncomingFiles::resetForTesting();
    router_->go("/");
    answerInitialWith(answer);
    IncomingFiles::start(engine_.messenger(), router_.get());
    // Waits past the 700 ms delay, so a viewer opened late would still be caught.
    test::spin(750);
    EXPECT_EQ(router_->describeStack(), QStringList{"shell[/]"});
  }
}

// With the handler taken away nobody answers "initial", and the start must get over that just as
// it does over an error.
TEST_F(IncomingFilesTest, NoHostAtAllIsNotAFailure) {
  host_->setMethodCallHandler({});
  IncomingFiles::start(engine_.messenger(), router_.get());
  test::spin(750);
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/]"});
}

// The counter tells the two starts apart: a second start that took effect would ask the host again
// and make it 2.
TEST_F(IncomingFilesTest, StartsOnce) {
  answerInitialWith(Answer::nothing);
  IncomingFiles::start(engine_.messenger(), router_.get());
  IncomingFiles::start(engine_.messenger(), router_.get());
  test::spin(100);
  EXPECT_EQ(initialCalls_, 1);
}

// Sends five calls from the host, of which two carry a usable path. The others have a number, no
// argument or an unknown method, and must be answered without opening a page.
TEST_F(IncomingFilesTest, FilesFromTheHostEachGetAViewerPage) {
  answerInitialWith(Answer::nothing);
  IncomingFiles::start(engine_.messenger(), router_.get());
  test::spin(50);
  const struct {
    const char* method;
    MessageValue argument;
  } calls[] = {
      {"file", MessageValue(QStringLiteral("/tmp/incoming/one.pdf"))},
      {"file", MessageValue(std::int32_t(5))},  // not a text: ignored
      {"file", MessageValue()},
      {"bogus", MessageValue(QStringLiteral("/tmp/x.pdf"))},
      {"file", MessageValue(QStringLiteral("/tmp/incoming/two.pdf"))},
  };
  for (const auto& c : calls) {
    QFuture<MessageValue> answer = host_->invokeMethod(QString::fromLatin1(c.method), c.argument);
    ASSERT_TRUE(test::waitFor(answer));
    EXPECT_TRUE(answer.result().isNull()) << c.method;  // every call gets an empty answer
  }
  // Three entries are the shell plus one viewer for each good path.
  ASSERT_TRUE(test::waitUntil([&] { return router_->describeStack().size() == 3; }, 3000));
  // Runs on a little longer so that a page opened by one of the ignored calls would show in the
  // stack.
  test::spin(100);
  EXPECT_EQ(router_->describeStack(), (QStringList{"shell[/]", "/viewer", "/viewer"}));
  EXPECT_EQ(viewerName(), "two.pdf");
  // Taking off the top page uncovers the earlier file, which proves that the second one got its
  // own page instead of replacing the first.
  router_->pop();
  EXPECT_EQ(viewerName(), "one.pdf");
}


// Sends menu commands as the host would and follows the router through one continuous session.
// Each part starts from where the previous one left the stack, so the order of the steps matters.
TEST_F(IncomingFilesTest, MenuCommandsNavigateAndOpen) {
  answerInitialWith(Answer::nothing);
  IncomingFiles::start(engine_.messenger(), router_.get());
  // Sends one command and checks its empty answer. The answer does not mean that the navigation is
  // done, so callers wait for the location themselves.
  auto menu = [&](const QString& command) {
    QFuture<MessageValue> answer = host_->invokeMethod(QStringLiteral("menu"), MessageValue(command));
    ASSERT_TRUE(test::waitFor(answer));
    EXPECT_TRUE(answer.result().isNull());
  };
  struct Step {
    const char* command;
    const char* top;
  };
  // The last two run at the root and must leave it there: zoomIn has no viewer to act on, and
  // nonsense is no command at all.
  const Step steps[] = {{"tools", "/tools"}, {"files", "/files"}, {"settings", "/settings"},
                        {"home", "/"},       {"zoomIn", "/"},     {"nonsense", "/"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    menu(QString::fromLatin1(step.command));
    EXPECT_TRUE(test::waitUntil([&] { return router_->topLocation() == step.top; }, 2000))
        << router_->topLocation().toStdString();
  }
  // "open": one PDF picked in the dialog opens in the viewer; cancelling opens nothing.
  platform::FakeFileDialogs dialogs;
  menu("open");
  // Nothing has been picked in the fake yet, which stands for a cancelled dialog. It still records
  // what it was asked for: one file, of type pdf.
  test::spin(50);
  EXPECT_EQ(dialogs.lastExtensions, QStringList{"pdf"});
  EXPECT_FALSE(dialogs.lastMultiple);
  EXPECT_EQ(router_->topLocation(), "/");
  dialogs.picked = {platform::pickedFileAt(QStringLiteral("/tmp/picked/menu.pdf"))};
  menu("open");
  ASSERT_TRUE(test::waitUntil([&] { return router_->topLocation() == "/viewer"; }, 2000));
  EXPECT_EQ(viewerName(), "menu.pdf");
  // Over the viewer, settings come over the whole window; once there, again does nothing.
  menu("settings");
  ASSERT_TRUE(test::waitUntil([&] { return router_->topLocation() == "/preferences"; }, 2000));
  // Kept to compare with after the second command; a page pushed twice would make the stack
  // longer.
  const QStringList stack = router_->describeStack();
  menu("settings");
  test::spin(50);
  EXPECT_EQ(router_->describeStack(), stack);
  // "home" leaves the viewer behind.
  menu("home");
  ASSERT_TRUE(test::waitUntil([&] { return router_->describeStack() == QStringList{"shell[/]"}; }, 2000));
  // A command that is not text is ignored.
  QFuture<MessageValue> odd = host_->invokeMethod(QStringLiteral("menu"), MessageValue(7));
  ASSERT_TRUE(test::waitFor(odd));
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/]"});
}

// performMenuCommand takes no target, so the field that has the focus decides where a command
// lands. The window therefore has to be exposed and active, and each focus change is waited for
// before a command is sent.
TEST_F(IncomingFilesTest, EditingCommandsGoToTheFocusedField) {
  answerInitialWith(Answer::nothing);
  IncomingFiles::start(engine_.messenger(), router_.get());
  QWidget window;
  auto* field = new QLineEdit(QStringLiteral("hello world"), &window);
  auto* locked = new QLineEdit(QStringLiteral("fixed"), &window);
  locked->setReadOnly(true);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  field->setFocus();
  ASSERT_TRUE(test::waitUntil([&] { return field->hasFocus(); }, 2000));
  IncomingFiles::performMenuCommand("selectAll");
  EXPECT_EQ(field->selectedText(), "hello world");
  // Works on the selection made by selectAll, so the whole text goes; undo then has exactly that
  // one change to bring back.
  IncomingFiles::performMenuCommand("cut");
  EXPECT_EQ(field->text(), "");
  IncomingFiles::performMenuCommand("undo");
  EXPECT_EQ(field->text(), "hello world");
  // A read-only field copies but is not changed.
  locked->setFocus();
  ASSERT_TRUE(test::waitUntil([&] { return locked->hasFocus(); }, 2000));
  // Selects the text so that cut has something it could remove.
  locked->selectAll();
  IncomingFiles::performMenuCommand("cut");
  IncomingFiles::performMenuCommand("paste");
  EXPECT_EQ(locked->text(), "fixed");
}

// Checks how answers from the host become plain booleans: true stays true, while a text or a
// missing implementation becomes false. Before start there is no channel, and the future must
// already hold its result, because nothing runs the event loop at that point.
TEST_F(IncomingFilesTest, HostServicesAnswerBooleansAndFitOnlyOnce) {
  QList<engine::MethodCall> calls;
  // The handler reads this by reference, so assigning to it changes what the host says next. When
  // it is null, isDefault is answered with "not implemented".
  MessageValue answer(true);
  host_->setMethodCallHandler([&](const MethodCall& call, const MethodResult& r) {
    calls << call;
    if (call.method == QLatin1String("initial")) return r.success();
    if (call.method == QLatin1String("isDefault") && answer.isNull()) return r.notImplemented();
    r.success(answer);
  });
  // No channel yet: false without asking.
  EXPECT_FALSE(IncomingFiles::isDefault().result());
  IncomingFiles::start(engine_.messenger(), router_.get());
  // Runs the event loop until the answer has crossed the channel, then unwraps it.
  auto value = [](QFuture<bool> f) {
    EXPECT_TRUE(test::waitFor(f));
    return f.result();
  };
  EXPECT_TRUE(value(IncomingFiles::isDefault()));
  EXPECT_TRUE(value(IncomingFiles::setDefault()));
  answer = MessageValue("yes");  // not a boolean
  EXPECT_FALSE(value(IncomingFiles::setDefault()));
  answer = MessageValue();
  EXPECT_FALSE(value(IncomingFiles::isDefault()));

  answer = MessageValue(true);
  EXPECT_TRUE(value(IncomingFiles::fitWindowToPage(612, 792)));
  // The host would say true again, so false shows that the second request was turned down on the
  // app's side; the count below confirms that it never reached the host.
  EXPECT_FALSE(value(IncomingFiles::fitWindowToPage(612, 792)));
  int fits = 0;
  for (const auto& c : calls) {
    if (c.method != QLatin1String("fitWindow")) continue;
    ++fits;
    // The page size travels as a map of doubles under the keys w and h.
    EXPECT_EQ(c.arguments, MessageValue(engine::MessageMap{{"w", 612.0}, {"h", 792.0}}));
  }
  EXPECT_EQ(fits, 1);
}

// The host asks "mayClose" and the registered screens decide. The test goes through an empty list,
// a refusal, a full round of consent, a question that throws and owners that are gone.
TEST_F(IncomingFilesTest, ClosingAsksTheScreensWithUnsavedWork) {
  answerInitialWith(Answer::nothing);
  IncomingFiles::start(engine_.messenger(), router_.get());
  // The list is static, so entries from elsewhere must not be asked here.
  UnsavedWork::clearForTesting();
  // Gives true only for an answer that is a boolean and true; another type counts as a refusal.
  auto mayClose = [&] {
    QFuture<MessageValue> f = host_->invokeMethod(QStringLiteral("mayClose"));
    EXPECT_TRUE(test::waitFor(f));
    const MessageValue answer = f.result();
    const bool* b = answer.getIf<bool>();
    return b && *b;
  };
  EXPECT_TRUE(mayClose());  // nothing registered

  QStringList asked;
  auto clean = std::make_unique<QObject>();
  auto dirty = std::make_unique<QObject>();
  UnsavedWork::add(clean.get(), [&] {
    asked << "clean";
    return QtFuture::makeReadyFuture(true);
  });
  // The user answers later, as a dialog would.
  auto pending = std::make_shared<QPromise<bool>>();
  UnsavedWork::add(dirty.get(), [&] {
    asked << "dirty";
    // A promise can be finished only once, so each question gets a fresh one. The test reaches the
    // newest through the shared variable.
    pending = std::make_shared<QPromise<bool>>();
    pending->start();
    return pending->future();
  });
  QFuture<MessageValue> first = host_->invokeMethod(QStringLiteral("mayClose"));
  test::spin(50);
  // The host's call has to stay open for as long as the question does.
  EXPECT_FALSE(first.isFinished());
  EXPECT_EQ(asked, QStringList{"dirty"});  // the latest registered is asked first
  pending->addResult(false);  // "keep editing"
  pending->finish();
  ASSERT_TRUE(test::waitFor(first));
  EXPECT_EQ(first.result(), MessageValue(false));
  EXPECT_EQ(asked, QStringList{"dirty"});  // a refusal ends the round

  asked.clear();
  QFuture<MessageValue> second = host_->invokeMethod(QStringLiteral("mayClose"));
  test::spin(50);
  // Consent passes the round on to the next screen, which agrees at once, so the host gets true
  // after both were asked.
  pending->addResult(true);  // "discard"
  pending->finish();
  ASSERT_TRUE(test::waitFor(second));
  EXPECT_EQ(second.result(), MessageValue(true));
  EXPECT_EQ(asked, (QStringList{"dirty", "clean"}));

  // A screen that went away is not asked; one whose question throws keeps the window.
  dirty.reset();
  UnsavedWork::add(clean.get(), []() -> QFuture<bool> { throw std::runtime_error("broken"); });
  EXPECT_FALSE(mayClose());
  // Its throwing question goes with it, which leaves nobody to object.
  clean.reset();
  EXPECT_TRUE(mayClose());
  // The questions refer to locals of this test, so none may stay registered after it returns.
  UnsavedWork::clearForTesting();
}

}  // namespace
}  // namespace zarn
