// Method channels over a linked pair of messenger ends.
#include <gtest/gtest.h>

#include <QFuture>
#include <QTest>

#include <optional>
#include <stdexcept>

#include "engine/messenger.h"
#include "linked_messengers.h"
#include "engine/engine_errors.h"
#include "engine/method_channel.h"
#include "engine/message_codec.h"

using namespace zarn::engine;

namespace {

// The event loop must run while waiting, since the answers are queued. Blocking in the future's
// own waitForFinished() on this thread would keep them from arriving.
template <class T>
bool waitFinished(const QFuture<T>& f) {
  return QTest::qWaitFor([&] { return f.isFinished(); }, 3000);
}

// What a callback-style call received.
struct Outcome {
  // Starts as none, which means that no callback has run yet; wait() and the checks made right
  // after a call rely on that.
  enum Kind { none, success, error, notImplemented } kind = none;
  // Holds the result after a success and the error details after an error.
  MessageValue value;
  QString code;
  std::optional<QString> message;
  // The callbacks write into this object through its pointer, so it must outlive the call.
  MethodCallbacks callbacks() {
    return {[this](const MessageValue& v) {
              kind = success;
              value = v;
            },
            [this](const QString& c, const std::optional<QString>& m, const MessageValue& d) {
              kind = error;
              code = c;
              message = m;
              value = d;
            },
            [this] { kind = notImplemented; }};
  }
  bool wait() { return QTest::qWaitFor([this] { return kind != none; }, 3000); }
};

}  // namespace

// One handler gives all three kinds of answer, and the future maps them: a success becomes the
// result, an error rethrows as MethodCallError with code, message and details, and notImplemented
// rethrows as MethodNotImplementedError.
TEST(MethodChannelCalls, FutureCarriesEachKindOfAnswer) {
  Link link;
  MethodChannel host("zarn/test", link.host);
  MethodChannel app("zarn/test", link.app);
  MethodCall received;
  host.setMethodCallHandler([&](const MethodCall& call, const MethodResult& result) {
    received = call;
    if (call.method == "echo") {
      result.success(call.arguments);
    } else if (call.method == "fail") {
      result.error("bad_image", QStringLiteral("cannot read"), MessageList{1});
    } else {
      result.notImplemented();
    }
  });

  const MessageValue args = MessageMap{{"w", 612.0}, {"h", 792.0}};
  QFuture<MessageValue> echo = app.invokeMethod("echo", args);
  // Even an immediate answer takes a trip through the event loop, so the future can't be finished
  // yet.
  EXPECT_FALSE(echo.isFinished());
  ASSERT_TRUE(waitFinished(echo));
  EXPECT_EQ(received.method, QStringLiteral("echo"));
  EXPECT_EQ(received.arguments, args);
  EXPECT_EQ(echo.result(), args);

  QFuture<MessageValue> fail = app.invokeMethod("fail");
  ASSERT_TRUE(waitFinished(fail));
  // Written as try and catch instead of EXPECT_THROW because the fields of the exception are
  // checked too.
  try {
    fail.result();
    ADD_FAILURE() << "an error envelope must fail the future";
  } catch (const MethodCallError& e) {
    EXPECT_EQ(e.code(), QStringLiteral("bad_image"));
    EXPECT_EQ(e.errorMessage(), QStringLiteral("cannot read"));
    EXPECT_EQ(e.details(), MessageValue(MessageList{1}));
  }

  QFuture<MessageValue> unknown = app.invokeMethod("isDefault");
  ASSERT_TRUE(waitFinished(unknown));
  EXPECT_THROW(unknown.result(), MethodNotImplementedError);

  // A channel without a handler on the other end looks to the caller just like a method that its
  // handler doesn't know.
  MethodChannel nobody("zarn/nobody", link.app);
  QFuture<MessageValue> none = nobody.invokeMethod("initial");
  ASSERT_TRUE(waitFinished(none));
  EXPECT_THROW(none.result(), MethodNotImplementedError);
}

TEST(MethodChannelCalls, CallbacksCarryEachKindOfAnswer) {
  Link link;
  MethodChannel host("zarn/test", link.host);
  MethodChannel app("zarn/test", link.app);
  host.setMethodCallHandler([](const MethodCall& call, const MethodResult& result) {
    if (call.method == "ok") result.success("yes");
    else if (call.method == "err") result.error("ocr_failed");
    else result.notImplemented();
  });
  struct Case {
    const char* method;
    Outcome::Kind kind;
  };
  for (const Case& c : {Case{"ok", Outcome::success}, Case{"err", Outcome::error},
                        Case{"other", Outcome::notImplemented}}) {
    SCOPED_TRACE(c.method);
    Outcome out;
    // Declared after out, so it is destroyed before the object that the callbacks write to.
    QObject context;
    app.invokeMethod(c.method, {}, out.callbacks(), &context);
    EXPECT_EQ(out.kind, Outcome::none);
    ASSERT_TRUE(out.wait());
    EXPECT_EQ(out.kind, c.kind);
    if (c.kind == Outcome::success) {
      EXPECT_EQ(out.value, MessageValue("yes"));
    }
    if (c.kind == Outcome::error) {
      EXPECT_EQ(out.code, QStringLiteral("ocr_failed"));
      // An error sent without a message arrives with none, not with an empty string.
      EXPECT_FALSE(out.message.has_value());
    }
  }
}

// A handler that throws or stays silent must not leave the caller waiting. A MethodCallError keeps
// its own code, MethodNotImplementedError becomes the notImplemented answer, and anything else,
// even a thrown int, gets the general code "error".
TEST(MethodChannelHandlers, ThrowingOrSilentHandlersStillAnswer) {
  Link link;
  MethodChannel host("zarn/test", link.host);
  MethodChannel app("zarn/test", link.app);
  host.setMethodCallHandler([](const MethodCall& call, const MethodResult& result) {
    if (call.method == "throwStd") throw std::runtime_error("broken");
    if (call.method == "throwError") throw MethodCallError("busy", QStringLiteral("later"));
    if (call.method == "throwMissing") throw MethodNotImplementedError("zarn/test", call.method);
    if (call.method == "throwOther") throw 42;
    // The first answer wins: the exception thrown afterwards doesn't turn the success into an
    // error.
    if (call.method == "answerThenThrow") {
      result.success(1);
      throw std::runtime_error("after the answer");
    }
    // Likewise the second answer is dropped, so the caller sees 1.
    if (call.method == "twice") {
      result.success(1);
      result.success(2);
    }
    // "silent": returns without answering
  });
  struct Case {
    const char* method;
    Outcome::Kind kind;
    QString code;
    MessageValue value;
  };
  const Case cases[] = {
      {"throwStd", Outcome::error, "error", {}},
      {"throwError", Outcome::error, "busy", {}},
      {"throwMissing", Outcome::notImplemented, {}, {}},
      {"throwOther", Outcome::error, "error", {}},
      {"answerThenThrow", Outcome::success, {}, 1},
      {"twice", Outcome::success, {}, 1},
      {"silent", Outcome::notImplemented, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Outcome out;
    // No context object is passed here, unlike in the callback test above, so this form of the
    // call is covered as well.
    app.invokeMethod(c.method, {}, out.callbacks());
    ASSERT_TRUE(out.wait());
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.code, c.code);
    if (c.kind == Outcome::success) {
      EXPECT_EQ(out.value, c.value);
    }
  }
  // For a standard exception, the text of what() travels to the caller as the error message.
  Outcome withText;
  app.invokeMethod("throwStd", {}, withText.callbacks());
  ASSERT_TRUE(withText.wait());
  EXPECT_EQ(withText.message, QStringLiteral("broken"));
}

TEST(MethodChannelHandlers, MalformedTrafficIsAnsweredNotFatal) {
  Link link;
  // A handler that answers with bytes that are no envelope.
  link.host.setMessageHandler("zarn/raw", [](auto, MessageReply r) { r(QByteArray("\x07\x05", 2)); });
  MethodChannel raw("zarn/raw", link.app);
  // The same bad reply is tried through both styles of call. The future rethrows the CodecError,
  // while the callback form, which has no caller left to throw to, reports an error with
  // kBadReplyCode.
  QFuture<MessageValue> f = raw.invokeMethod("x");
  ASSERT_TRUE(waitFinished(f));
  EXPECT_THROW(f.result(), CodecError);
  Outcome out;
  raw.invokeMethod("x", {}, out.callbacks());
  ASSERT_TRUE(out.wait());
  EXPECT_EQ(out.kind, Outcome::error);
  EXPECT_EQ(out.code, MethodChannel::kBadReplyCode);

  // A method handler that receives bytes that are no method call answers with an error.
  MethodChannel host("zarn/calls", link.host);
  bool handlerRan = false;
  host.setMethodCallHandler([&](const MethodCall&, const MethodResult& r) {
    handlerRan = true;
    r.success();
  });
  std::optional<QByteArray> reply;
  // Sent through the messenger itself, since a MethodChannel would encode a proper call. 03
  // announces an int32 and only one of its four bytes follows. The length 2 is passed explicitly,
  // so the array doesn't depend on a terminator.
  link.app.send("zarn/calls", QByteArray("\x03\x01", 2), [&](const QByteArray& b) { reply = b; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 3000));
  EXPECT_FALSE(handlerRan);
  // The reply came in as raw bytes, so the envelope is decoded by hand to show that it is a
  // well-formed error.
  const MethodResponse decoded = MethodCodec::instance().decodeEnvelope(*reply);
  EXPECT_EQ(decoded.kind, MethodResponse::Kind::error);
}

TEST(MethodChannelCalls, ArgumentsThatCannotBeEncodedFailAtOnce) {
  Link link;
  MethodChannel app("zarn/test", link.app);
  MessageValue deep;
  // Wraps the null in kMaxDepth + 2 lists, which is past what the codec accepts.
  for (int i = 0; i <= MessageCodec::kMaxDepth + 1; ++i) deep = MessageList{deep};
  QFuture<MessageValue> f = app.invokeMethod("x", deep);
  // Checked without running the event loop: nothing was sent, so the future has failed by the time
  // invokeMethod returns.
  ASSERT_TRUE(f.isFinished());
  EXPECT_THROW(f.result(), CodecError);
  // The callback form throws at the call itself instead of using the error callback.
  EXPECT_THROW(app.invokeMethod("x", deep, MethodCallbacks{}), CodecError);
}

TEST(MethodChannelCalls, GoneMessengerAnswersNotImplemented) {
  auto messenger = std::make_unique<Messenger>();
  MethodChannel app("zarn/test", *messenger);
  // The channel outlives its messenger here and has to notice that rather than use the destroyed
  // object.
  messenger.reset();
  QFuture<MessageValue> f = app.invokeMethod("initial");
  ASSERT_TRUE(waitFinished(f));
  EXPECT_THROW(f.result(), MethodNotImplementedError);
  Outcome out;
  QObject context;
  app.invokeMethod("initial", {}, out.callbacks(), &context);
  // Unlike a failed encoding, a missing messenger is reported later through the event loop, so
  // callbacks don't run inside invokeMethod.
  EXPECT_EQ(out.kind, Outcome::none);
  ASSERT_TRUE(out.wait());
  EXPECT_EQ(out.kind, Outcome::notImplemented);
}
