#pragma once
// Work that closing the window would lose: the one place a close asks. A screen holding
// unsaved changes (an edited document, a filled-in form) registers a question here;
// before the window closes, the host asks App (or App's own window asks, see ZarnApp),
// and App asks each question in turn.
#include <QFuture>
#include <QObject>

#include <functional>

namespace zarn {

class UnsavedWork {
public:
  // Answers true when closing may go on (nothing unsaved, or the user chose to drop it)
  // and false to keep the window open. It may ask the user and answer later.
  using Question = std::function<QFuture<bool>()>;

  // Registers owner's question, replacing one it registered before; it goes with owner.
  static void add(QObject* owner, Question question);
  static void remove(const QObject* owner);
  static bool has(const QObject* owner);

  // Asks the questions, the latest registered first, one at a time; stops at the first
  // false. A question that throws, fails or is cancelled counts as false: nothing is dropped unasked.
  // Only one round runs at a time: asking again meanwhile answers the same round's future.
  static QFuture<bool> mayDiscardAll();

  static void clearForTesting();

private:
  UnsavedWork() = delete;
};

}  // namespace zarn
