#pragma once
// A preferences store held in memory only, for tests and tools. It can be told to fail
// its writes, and it counts them.
#include "core/platform/preferences_cached.h"

namespace zarn::platform {

class MemoryPreferencesStore : public CachedPreferencesStore {
public:
  MemoryPreferencesStore() = default;
  // Starts with these values (texts and booleans); load() keeps them.
  explicit MemoryPreferencesStore(const QJsonObject& initial);

  QFuture<void> load() override;

  // While set, every write-through fails (the in-memory change still happens).
  void setFailWrites(bool fail) { failWrites_ = fail; }
  // Snapshots written through so far, oldest first.
  const QList<QJsonObject>& writes() const { return writes_; }

protected:
  QFuture<void> writeThrough(const QJsonObject& snapshot) override;

private:
  bool failWrites_ = false;
  QList<QJsonObject> writes_;
};

}  // namespace zarn::platform
