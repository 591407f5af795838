// App's client of "zarn/ocr": what it sends, how answers become pages, and how the host's
// refusals become the two failures.
#include <gtest/gtest.h>

#include <QTest>

#include "engine/engine.h"
#include "engine/method_channel.h"
#include "features/ocr/ocr_service.h"

using namespace zarn;
using engine::MessageList;
using engine::MessageMap;
using engine::MessageValue;

namespace {

// Each request here crosses an in-process engine: OcrService sends on the engine's messenger, and
// a channel of the same name on the host side plays the host. hostAnswers swaps in the host's
// reply and records the calls, then a test starts recognize, waits for its future and looks at the
// page or the exception it carries. The service is attached through a static call, so SetUp and
// TearDown attach and detach it around each fixture test. The parse test needs no engine.
class OcrServiceTest : public ::testing::Test {
protected:
  void SetUp() override { OcrService::attach(&engine_.messenger()); }
  // Runs before the fixture's members are destroyed, so the service is detached while the
  // messenger still exists.
  void TearDown() override { OcrService::attach(nullptr); }

  // The host answers with `reply`; the call it got is kept.
  void hostAnswers(std::function<void(const engine::MethodResult&)> reply) {
    // `reply` is captured by value because the handler outlives this call. The call is stored
    // before the reply goes out, so a finished future means its call is already in calls_.
    host_.setMethodCallHandler([this, reply](const engine::MethodCall& call, const engine::MethodResult& r) {
      calls_ << call;
      reply(r);
    });
  }
  template <class T>
  static bool wait(const QFuture<T>& f) {
    // Keeps the event loop running while it waits, so queued replies can be delivered. Gives false
    // after five seconds.
    return QTest::qWaitFor([&] { return f.isFinished(); }, 5000);
  }

  engine::Engine engine_;
  // Must stay declared after engine_, whose host messenger its initializer uses.
  engine::MethodChannel host_{OcrService::kChannel, engine_.hostMessenger()};
  QList<engine::MethodCall> calls_;
};

}  // namespace

TEST(OcrServiceParse, CompleteLinesAreKeptAndTheTextFallsBackToThem) {
  // Only the first and last entries pass: the second has no "w", the third has a number as its
  // text and the fourth is not a map.
  const MessageMap answer{
      {"lines", MessageList{MessageMap{{"t", "First"}, {"x", 0.1}, {"y", 0.2}, {"w", 0.5}, {"h", 0.05}},
                            MessageMap{{"t", "No width"}, {"x", 0.1}, {"y", 0.3}, {"h", 0.05}},
                            MessageMap{{"t", 7}, {"x", 0.1}, {"y", 0.3}, {"w", 0.1}, {"h", 0.05}},
                            "not a map",
                            MessageMap{{"t", "Whole"}, {"x", 0}, {"y", 1}, {"w", 1}, {"h", 0}}}}};
  const OcrPage page = OcrService::parse(answer);
  ASSERT_EQ(page.lines.size(), 2);
  EXPECT_EQ(page.lines[0].text, "First");
  EXPECT_DOUBLE_EQ(page.lines[0].box.left(), 0.1);
  EXPECT_DOUBLE_EQ(page.lines[0].box.top(), 0.2);
  // The box is built from position and size: 0.1 + 0.5 gives the right edge, 0.2 + 0.05 the
  // bottom.
  EXPECT_DOUBLE_EQ(page.lines[0].box.right(), 0.6);
  EXPECT_DOUBLE_EQ(page.lines[0].box.bottom(), 0.25);
  EXPECT_EQ(page.lines[1].box, QRectF(0, 1, 1, 0));  // whole numbers are read as fractions
  EXPECT_EQ(page.text, "First\nWhole");

  MessageMap withText = answer;
  withText.set("text", "Given text");
  EXPECT_EQ(OcrService::parse(withText).text, "Given text");
  // A "lines" value of the wrong type counts as no lines and does not throw.
  EXPECT_EQ(OcrService::parse(MessageMap{{"lines", "oops"}}), OcrPage{});
  EXPECT_TRUE((OcrPage{" \n\t", {}}).isEmpty());
}

TEST_F(OcrServiceTest, LanguagesAreSentOnlyWhenChosen) {
  hostAnswers([](const engine::MethodResult& r) { r.success(MessageMap{{"text", "ok"}, {"lines", MessageList{}}}); });
  QFuture<OcrPage> automatic = OcrService::recognize(QByteArray("jpeg"), std::nullopt);
  QFuture<OcrPage> spanish = OcrService::recognize(QByteArray("jpeg"), QStringList{"es-ES", "en-US"});
  ASSERT_TRUE(wait(automatic) && wait(spanish));
  EXPECT_EQ(automatic.result().text, "ok");
  ASSERT_EQ(calls_.size(), 2);
  EXPECT_EQ(calls_[0].method, "recognize");
  // The whole map is compared, so a "languages" key holding null would fail here.
  EXPECT_EQ(calls_[0].arguments, MessageValue(MessageMap{{"bytes", QByteArray("jpeg")}}));
  EXPECT_EQ(calls_[1].arguments, MessageValue(MessageMap{{"bytes", QByteArray("jpeg")},
                                                         {"languages", MessageList{"es-ES", "en-US"}}}));
}

TEST_F(OcrServiceTest, AnswersAndRefusals) {
  // Nothing answered: the empty page.
  hostAnswers([](const engine::MethodResult& r) { r.success(); });
  QFuture<OcrPage> empty = OcrService::recognize("x", std::nullopt);
  ASSERT_TRUE(wait(empty));
  EXPECT_EQ(empty.result(), OcrPage{});

  // An error: OcrFailure with its message, or its code when there is none.
  hostAnswers([](const engine::MethodResult& r) { r.error("bad_image", QStringLiteral("Could not read the image")); });
  QFuture<OcrPage> bad = OcrService::recognize("x", std::nullopt);
  ASSERT_TRUE(wait(bad));
  // result() rethrows what the future holds. ADD_FAILURE does not end the test, so the later cases
  // still run.
  try {
    bad.result();
    ADD_FAILURE() << "no failure";
  } catch (const OcrFailure& f) {
    EXPECT_EQ(f.message(), "Could not read the image");
    EXPECT_EQ(f.toString(), "OcrFailure(Could not read the image)");
  }
  hostAnswers([](const engine::MethodResult& r) { r.error("ocr_failed"); });
  QFuture<OcrPage> failed = OcrService::recognize("x", std::nullopt);
  ASSERT_TRUE(wait(failed));
  try {
    failed.result();
    ADD_FAILURE() << "no failure";
  } catch (const OcrFailure& f) {
    EXPECT_EQ(f.message(), "ocr_failed");
  }

  // Not implemented, no handler at all, or no messenger: OcrUnavailable.
  hostAnswers([](const engine::MethodResult& r) { r.notImplemented(); });
  QFuture<OcrPage> missing = OcrService::recognize("x", std::nullopt);
  ASSERT_TRUE(wait(missing));
  EXPECT_THROW(missing.result(), OcrUnavailable);
  host_.setMethodCallHandler({});
  QFuture<OcrPage> nobody = OcrService::recognize("x", std::nullopt);
  ASSERT_TRUE(wait(nobody));
  EXPECT_THROW(nobody.result(), OcrUnavailable);
  // With no messenger the result is asked for directly, without running the event loop, so the
  // future has to finish by itself.
  OcrService::attach(nullptr);
  EXPECT_THROW(OcrService::recognize("x", std::nullopt).result(), OcrUnavailable);
}
