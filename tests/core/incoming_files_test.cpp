// The host's "zarn/incoming" channel as App answers it.
#include "core/platform/accessibility.h"
#include "core/router/router.h"
#include "core_test_util.h"
#include "engine/engine.h"
#include "engine/method_channel.h"
#include "features/viewer/incoming_files.h"
#include "features/viewer/viewer_screen.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace zarn {
namespace {

using engine::MessageValue;
using engine::MethodCall;
using engine::MethodResult;

enum class Answer { path, emptyText, nothing, error, notImplemented };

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
    IncomingFiles::resetForTesting();
    router_.reset();
  }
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
  QString viewerName() const {
    if (router_->topLocation() != QLatin1String("/viewer")) return {};
    auto* viewer = qobject_cast<ViewerScreen*>(router_->topPage()->screen());
    return viewer ? viewer->routeArgs().name : QString();
  }

  engine::Engine engine_;
  std::unique_ptr<engine::MethodChannel> host_;
  std::unique_ptr<Router> router_;
  int initialCalls_ = 0;
};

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

TEST_F(IncomingFilesTest, NoLaunchFileOpensNothing) {
  for (Answer answer : {Answer::emptyText, Answer::nothing, Answer::error, Answer::notImplemented}) {
    SCOPED_TRACE(int(answer));
    IncomingFiles::resetForTesting();
    router_->go("/");
    answerInitialWith(answer);
    IncomingFiles::start(engine_.messenger(), router_.get());
    test::spin(750);
    EXPECT_EQ(router_->describeStack(), QStringList{"shell[/]"});
  }
}

TEST_F(IncomingFilesTest, NoHostAtAllIsNotAFailure) {
  host_->setMethodCallHandler({});
  IncomingFiles::start(engine_.messenger(), router_.get());
  test::spin(750);
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/]"});
}

TEST_F(IncomingFilesTest, StartsOnce) {
  answerInitialWith(Answer::nothing);
  IncomingFiles::start(engine_.messenger(), router_.get());
  IncomingFiles::start(engine_.messenger(), router_.get());
  test::spin(100);
  EXPECT_EQ(initialCalls_, 1);
}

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
  ASSERT_TRUE(test::waitUntil([&] { return router_->describeStack().size() == 3; }, 3000));
  test::spin(100);
  EXPECT_EQ(router_->describeStack(), (QStringList{"shell[/]", "/viewer", "/viewer"}));
  EXPECT_EQ(viewerName(), "two.pdf");
  router_->pop();
  EXPECT_EQ(viewerName(), "one.pdf");
}

}  // namespace
}  // namespace zarn
