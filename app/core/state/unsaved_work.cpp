/*
 * Keeps a process-wide list of owners and their questions and runs an asking round over a copy of
 * it. askFrom goes on to the next question from the continuation of an agreeing answer, and finish
 * settles the shared promise and ends the round. The registry has no lock, so its callers must
 * stay on one thread.
 */
#include "core/state/unsaved_work.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QPromise>

#include <memory>
#include <optional>

namespace zarn {
namespace {

struct Entry {
  QPointer<QObject> owner;
  UnsavedWork::Question question;
};

struct Registry {
  QList<Entry> entries;
  std::optional<QFuture<bool>> round;
};

Registry& registry() {
  static Registry r;
  return r;
}

void prune() {
  registry().entries.removeIf([](const Entry& e) { return e.owner.isNull(); });
}

// Asks entries[index] and, when it agrees, the ones after it.
void askFrom(QList<Entry> entries, qsizetype index, std::shared_ptr<QPromise<bool>> promise) {
  auto finish = [promise](bool value) {
    promise->addResult(value);
    promise->finish();
    registry().round.reset();
  };
  // An owner can be destroyed while an earlier question waits; its entry in the copy is then
  // skipped, which counts as agreement.
  while (index < entries.size() && (entries[index].owner.isNull() || !entries[index].question))
    ++index;
  if (index >= entries.size()) return finish(true);
  QFuture<bool> answer;
  try {
    answer = entries[index].question();
  } catch (...) {
    return finish(false);
  }
  QObject* context = QCoreApplication::instance();
  answer
      .then(context,
            [entries, index, promise, finish](bool agreed) {
              if (!agreed) return finish(false);
              askFrom(entries, index + 1, promise);
            })
      .onFailed(context, [finish] { finish(false); })
      .onCanceled(context, [finish] { finish(false); });
}

}  // namespace

void UnsavedWork::add(QObject* owner, Question question) {
  if (!owner) return;
  // Registering again moves the owner to the end, so its question comes first in the next round.
  remove(owner);
  registry().entries.append(Entry{owner, std::move(question)});
}

void UnsavedWork::remove(const QObject* owner) {
  registry().entries.removeIf([owner](const Entry& e) { return e.owner == owner || e.owner.isNull(); });
}

bool UnsavedWork::has(const QObject* owner) {
  prune();
  for (const Entry& e : registry().entries) {
    if (e.owner == owner) return true;
  }
  return false;
}

QFuture<bool> UnsavedWork::mayDiscardAll() {
  Registry& r = registry();
  if (r.round) return *r.round;
  prune();
  QList<Entry> entries(r.entries.crbegin(), r.entries.crend());
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QFuture<bool> future = promise->future();
  // Must be set before askFrom: with no questions finish runs inside that call and resets the
  // round, and setting it afterwards would leave a finished round to answer every later request.
  r.round = future;
  askFrom(std::move(entries), 0, promise);
  return future;
}

void UnsavedWork::clearForTesting() {
  registry().entries.clear();
  registry().round.reset();
}

}  // namespace zarn
