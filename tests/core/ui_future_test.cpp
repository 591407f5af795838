// Futures handed over to the UI thread before they are continued.
#include "core/errors.h"
#include "core/state/ui_future.h"
#include "core_test_util.h"

#include <QPromise>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace zarn {
namespace {

// Drives onUi() with futures that finish before, during or after the attaching of steps, and
// checks that results, failures and cancellations arrive through the event loop of the context's
// thread. The test thread plays the UI thread: nothing is delivered until a wait helper lets
// events run, which is why assertions about "not yet" come before the wait. Worker threads or
// hand-driven promises supply the other side, and the last test destroys the context before the
// answer exists.
enum class Source { ready, finishedByAThread, finishedLater };

// A future of `value` finished the way `source` says.
QFuture<int> produce(Source source, int value) {
  switch (source) {
    case Source::ready:
      return QtFuture::makeReadyFuture(value);
    case Source::finishedByAThread:
      // Finished by a pool thread, often while the caller attaches its steps.
      return QtConcurrent::run([value] { return value; });
    case Source::finishedLater:
      return QtConcurrent::run([value] {
        // The pause makes it likely that the whole chain is attached before the value arrives, the
        // opposite of the ready case.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return value;
      });
  }
  return {};
}

TEST(UiFutureTest, AChainOfStepsRunsEachStepOnceLaterAndOnTheUiThread) {
  QObject context;
  const QThread* ui = QThread::currentThread();
  for (Source source : {Source::ready, Source::finishedByAThread, Source::finishedLater}) {
    SCOPED_TRACE(int(source));
    // The outcome depends on how the pool thread and this one interleave, so a single pass would
    // prove little; repetition gives the orderings a chance to occur.
    for (int round = 0; round < 200; ++round) {
      // The steps hold these counters by shared pointer, so a late step never touches a dead
      // local. They are atomic because a step on the wrong thread is exactly what is being looked
      // for.
      auto steps = std::make_shared<std::atomic<int>>(0);
      auto offThread = std::make_shared<std::atomic<bool>>(false);
      // The lambdas capture by value and a QObject cannot be copied, so they take this pointer
      // instead.
      QObject* ctx = &context;
      QFuture<int> chain = onUi(ctx, produce(source, round))
                               .then(ctx,
                                     [=](int value) {
                                       ++*steps;
                                       if (QThread::currentThread() != ui) *offThread = true;
                                       // The step returns another future that has been handed over
                                       // as well; unwrap() flattens it so the second step receives
                                       // a plain int.
                                       return onUi(ctx, produce(source, value + 1));
                                     })
                               .unwrap()
                               .then(ctx, [=](int value) {
                                 ++*steps;
                                 if (QThread::currentThread() != ui) *offThread = true;
                                 return value * 2;
                               });
      // Nothing runs within the call that builds the chain, however fast the source.
      ASSERT_EQ(steps->load(), 0);
      ASSERT_TRUE(test::waitFor(chain));
      // With round 5 the source gives 5, the first step asks for 6 and the second doubles it to
      // 12.
      ASSERT_EQ(chain.result(), (round + 1) * 2);
      // One more turn of the event loop gives a step queued twice the chance to run before the
      // count is checked.
      test::spin(0);
      ASSERT_EQ(steps->load(), 2);
      ASSERT_FALSE(offThread->load());
    }
  }
}

TEST(UiFutureTest, FailuresAndCancellationsCarryOver) {
  QObject context;
  // QPromise can only be moved, so a shared pointer lets the thread and this function use the same
  // one.
  auto failing = std::make_shared<QPromise<int>>();
  failing->start();
  QFuture<int> failed = onUi(&context, failing->future());
  std::thread([failing] {
    failing->setException(std::make_exception_ptr(StateError(QStringLiteral("no room"))));
    failing->finish();
  }).join();
  ASSERT_TRUE(test::waitFor(failed));
  try {
    // Waiting on a failed future rethrows the stored exception, and catching StateError shows that
    // its type survived the hand-over. The line after it is reached only if nothing was thrown.
    failed.waitForFinished();
    ADD_FAILURE() << "the failure was lost";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "no room");
  }

  QPromise<void> promise;
  promise.start();
  QFuture<void> relayed = onUi(&context, promise.future());
  promise.future().cancel();
  promise.finish();
  ASSERT_TRUE(test::waitFor(relayed));
  EXPECT_TRUE(relayed.isCanceled());

  // A future that finishes without a result (a promise dropped unkept) is not a result.
  QFuture<int> empty;
  {
    // Destroying a started but unfinished QPromise cancels its future, so leaving this block is
    // what ends the source.
    QPromise<int> dropped;
    dropped.start();
    empty = onUi(&context, dropped.future());
  }
  ASSERT_TRUE(test::waitFor(empty));
  EXPECT_TRUE(empty.isCanceled());
  EXPECT_EQ(empty.resultCount(), 0);
}

TEST(UiFutureTest, AContextThatEndsFirstCancelsTheAnswerAndSkipsItsSteps) {
  QPromise<int> promise;
  promise.start();
  bool ran = false;
  QFuture<void> after;
  {
    auto context = std::make_unique<QObject>();
    // The step captures ran by reference, which is sound because ran is declared outside the block
    // and outlives the context. The context dies at the closing brace, before any value has been
    // supplied.
    after = onUi(context.get(), promise.future()).then(context.get(), [&ran](int) { ran = true; });
  }
  // The answer arrives when nobody is left to receive it; it must neither run the step nor turn
  // the cancelled future into a success.
  promise.addResult(7);
  promise.finish();
  ASSERT_TRUE(test::waitFor(after));  // ends rather than waiting for ever
  EXPECT_TRUE(after.isCanceled());
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace zarn
