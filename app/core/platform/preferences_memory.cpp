/*
 * Keeps each accepted snapshot in a list in place of a file and answers loads and writes with
 * futures that are already finished.
 */
#include "core/platform/preferences_memory.h"

namespace zarn::platform {

MemoryPreferencesStore::MemoryPreferencesStore(const QJsonObject& initial) {
  replaceValues(initial);
}

QFuture<void> MemoryPreferencesStore::load() { return QtFuture::makeReadyFuture(); }

QFuture<void> MemoryPreferencesStore::writeThrough(const QJsonObject& snapshot) {
  // A refused snapshot is not added to writes_.
  if (failWrites_) return failedPreferencesWrite(QStringLiteral("write refused"));
  writes_.append(snapshot);
  return QtFuture::makeReadyFuture();
}

}  // namespace zarn::platform
