// The in-process messenger: queued delivery and replies, handler lifetime, threads.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/messenger.h"
#include "linked_messengers.h"

using namespace zarn::engine;

namespace {

// The reply of one send, once it has come.
struct Reply {
  // Optional, because an empty byte array is a real reply here, the one an unanswered message
  // gets, and must be told apart from no reply yet.
  std::optional<QByteArray> bytes;
  // Counts the calls, so a second reply can be noticed even if it carries the same bytes.
  int count = 0;
  // The callback holds a pointer to this object, so the Reply must stay at its address and outlive
  // any delivery still under way.
  MessageReply sink() {
    return [this](const QByteArray& b) {
      bytes = b;
      ++count;
    };
  }
  bool wait() { return QTest::qWaitFor([this] { return bytes.has_value(); }, 3000); }
};

// Runs several rounds because handling one event may queue another. Tests call it after the
// expected reply, to give an unwanted extra one the chance to arrive.
void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

TEST(Messenger, DeliversAndRepliesOnlyThroughTheEventLoop) {
  Link link;
  bool handled = false;
  bool replySeenInsideHandler = false;
  Reply reply;
  link.host.setMessageHandler("c", [&](const QByteArray& m, MessageReply r) {
    handled = true;
    EXPECT_EQ(m, QByteArray("ping"));
    r("pong");
    // Read straight after answering: the reply must still be queued at this point, so a sender is
    // not re-entered from inside the handler.
    replySeenInsideHandler = reply.bytes.has_value();
  });
  link.app.send("c", "ping", reply.sink());
  EXPECT_FALSE(handled);
  EXPECT_FALSE(reply.bytes.has_value());
  ASSERT_TRUE(reply.wait());
  EXPECT_TRUE(handled);
  EXPECT_FALSE(replySeenInsideHandler);
  EXPECT_EQ(*reply.bytes, QByteArray("pong"));
}

// A sender gets exactly one reply whatever goes wrong at the other end, so it can't be left
// waiting. In each case the reply is empty and comes after send() has returned.
TEST(Messenger, UnansweredMessagesGetAnEmptyReplyLater) {
  struct Case {
    const char* name;
    std::function<void(Link&)> setUp;
  };
  const Case cases[] = {
      {"no handler on the channel", [](Link&) {}},
      {"a handler on another channel",
       [](Link& l) { l.host.setMessageHandler("other", [](auto, MessageReply r) { r("x"); }); }},
      {"handler removed again",
       [](Link& l) {
         l.host.setMessageHandler("c", [](auto, MessageReply r) { r("x"); });
         // Setting a null handler removes the one that was there.
         l.host.setMessageHandler("c", nullptr);
       }},
      {"handler drops the reply", [](Link& l) { l.host.setMessageHandler("c", [](auto, auto) {}); }},
      {"handler throws",
       [](Link& l) {
         l.host.setMessageHandler("c", [](auto, auto) { throw std::runtime_error("boom"); });
       }},
      {"handler only on the sending end",
       [](Link& l) { l.app.setMessageHandler("c", [](auto, MessageReply r) { r("x"); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Link link;
    c.setUp(link);
    Reply reply;
    link.app.send("c", "m", reply.sink());
    EXPECT_FALSE(reply.bytes.has_value());
    ASSERT_TRUE(reply.wait());
    EXPECT_TRUE(reply.bytes->isEmpty());
    // Needed before the count is checked, since a second reply could still be queued when the
    // first arrives.
    settle();
    EXPECT_EQ(reply.count, 1);
  }
}

// Covers an end that was never linked and one whose peer is destroyed while a message is in the
// queue. In the second case the handler goes with its messenger, yet the sender is still answered.
TEST(Messenger, UnlinkedOrOrphanedEndRepliesEmpty) {
  Messenger alone;
  Reply r1;
  alone.send("c", "m", r1.sink());
  ASSERT_TRUE(r1.wait());
  EXPECT_TRUE(r1.bytes->isEmpty());

  Messenger app;
  auto host = std::make_unique<Messenger>();
  Messenger::link(app, *host);
  bool handled = false;
  host->setMessageHandler("c", [&](auto, MessageReply r) {
    handled = true;
    r("x");
  });
  Reply r2;
  app.send("c", "m", r2.sink());
  host.reset();  // gone before the message was delivered
  ASSERT_TRUE(r2.wait());
  EXPECT_FALSE(handled);
  EXPECT_TRUE(r2.bytes->isEmpty());
}

// The channel name is the same in both directions, so a message delivered to its own sender's
// handler would show up as wrong text.
TEST(Messenger, EachEndReceivesWhatTheOtherSends) {
  Link link;
  QByteArray atApp, atHost;
  link.app.setMessageHandler("c", [&](const QByteArray& m, MessageReply r) {
    atApp = m;
    r("from app");
  });
  link.host.setMessageHandler("c", [&](const QByteArray& m, MessageReply r) {
    atHost = m;
    r("from host");
  });
  Reply toHost, toApp;
  link.app.send("c", "to host", toHost.sink());
  link.host.send("c", "to app", toApp.sink());
  ASSERT_TRUE(toHost.wait());
  ASSERT_TRUE(toApp.wait());
  EXPECT_EQ(atHost, QByteArray("to host"));
  EXPECT_EQ(atApp, QByteArray("to app"));
  EXPECT_EQ(*toHost.bytes, QByteArray("from host"));
  EXPECT_EQ(*toApp.bytes, QByteArray("from app"));
}

// The handler is looked up when the message is delivered, not when it is sent. The first message
// was sent while "first" was installed, yet it reaches "second", because the event loop has not
// run between the two.
TEST(Messenger, TheHandlerInstalledAtDeliveryGetsTheMessage) {
  Link link;
  QStringList seen;
  link.host.setMessageHandler("c", [&](auto, MessageReply r) {
    seen << "first";
    r("1");
  });
  Reply beforeSwap;
  link.app.send("c", "m", beforeSwap.sink());
  link.host.setMessageHandler("c", [&](auto, MessageReply r) {
    seen << "second";
    r("2");
  });
  Reply afterSwap;
  link.app.send("c", "m", afterSwap.sink());
  ASSERT_TRUE(beforeSwap.wait());
  ASSERT_TRUE(afterSwap.wait());
  EXPECT_EQ(seen, QStringList({"second", "second"}));
  EXPECT_EQ(*beforeSwap.bytes, QByteArray("2"));
}

TEST(Messenger, KeepsTheOrderOfMessagesAndAnswersAtMostOnce) {
  Link link;
  QList<QByteArray> order;
  link.host.setMessageHandler("c", [&](const QByteArray& m, MessageReply r) {
    order << m;
    r(m);
    r("again");  // ignored
  });
  // Sized once and not grown afterwards, because each sink points at its element and a
  // reallocation would leave those pointers dangling.
  std::vector<Reply> replies(30);
  for (int i = 0; i < 30; ++i) link.app.send("c", QByteArray::number(i), replies[i].sink());
  // Waiting for the last reply is enough when order is kept; the loop below then checks all 30.
  ASSERT_TRUE(QTest::qWaitFor([&] { return replies.back().bytes.has_value(); }, 3000));
  settle();
  ASSERT_EQ(order.size(), 30);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(order[i], QByteArray::number(i));
    EXPECT_EQ(replies[i].count, 1);
    EXPECT_EQ(*replies[i].bytes, QByteArray::number(i));
  }
}

TEST(Messenger, LateAnswerArrivesAndGoneContextsAreSkipped) {
  Link link;
  // A handler may keep the reply and answer from a timer.
  link.host.setMessageHandler("late", [](auto, MessageReply r) {
    // The timer's lambda keeps its own copy of the reply, which holds off the empty answer that a
    // dropped reply would cause.
    QTimer::singleShot(20, [r] { r("late"); });
  });
  Reply late;
  link.app.send("late", "m", late.sink());
  ASSERT_TRUE(late.wait());
  EXPECT_EQ(*late.bytes, QByteArray("late"));

  // A handler whose context object is destroyed is removed.
  auto owner = std::make_unique<QObject>();
  link.host.setMessageHandler("owned", [](auto, MessageReply r) { r("x"); }, owner.get());
  EXPECT_TRUE(link.host.hasMessageHandler("owned"));
  // The handler must be gone as soon as its context is destroyed; no event is processed before the
  // next check.
  owner.reset();
  EXPECT_FALSE(link.host.hasMessageHandler("owned"));
  Reply orphan;
  link.app.send("owned", "m", orphan.sink());
  ASSERT_TRUE(orphan.wait());
  EXPECT_TRUE(orphan.bytes->isEmpty());

  // A reply whose context is gone is dropped without harm.
  link.host.setMessageHandler("c", [](auto, MessageReply r) { r("x"); });
  bool called = false;
  auto listener = std::make_unique<QObject>();
  link.app.send("c", "m", [&](const QByteArray&) { called = true; }, listener.get());
  // The listener goes before the event loop runs, so its reply can't have been delivered yet.
  listener.reset();
  Reply after;
  // Sent after the first message on the same channel, so once this reply is in, the first has had
  // its turn as well.
  link.app.send("c", "m", after.sink());
  ASSERT_TRUE(after.wait());
  settle();
  EXPECT_FALSE(called);
}

// The context object's thread decides where the handler runs, while the reply comes back on the
// thread that called send().
TEST(Messenger, HandlerRunsOnItsContextsThreadAndReplyOnTheSenders) {
  Link link;
  QThread worker;
  worker.start();
  QObject onWorker;
  onWorker.moveToThread(&worker);
  // Atomic because the worker writes it and the test thread reads it. The two reply variables are
  // plain, since that callback runs on the test thread.
  std::atomic<QThread*> handlerThread{nullptr};
  link.host.setMessageHandler(
      "c",
      [&](auto, MessageReply r) {
        handlerThread = QThread::currentThread();
        r("done");
      },
      &onWorker);
  QThread* replyThread = nullptr;
  bool got = false;
  link.app.send("c", "m", [&](const QByteArray&) {
    replyThread = QThread::currentThread();
    got = true;
  });
  // EXPECT rather than ASSERT: an early return would skip the shutdown below and destroy a QThread
  // that is still running, which Qt treats as fatal.
  EXPECT_TRUE(QTest::qWaitFor([&] { return got; }, 3000));
  EXPECT_EQ(handlerThread.load(), &worker);
  EXPECT_EQ(replyThread, QThread::currentThread());
  // Removed before the thread stops, because the handler refers to locals of this test and depends
  // on the worker's event loop.
  link.host.setMessageHandler("c", nullptr);
  worker.quit();
  worker.wait();
}
