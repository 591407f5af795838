#pragma once
// The preferences store kept as one JSON file, "preferences.json", in the user's config
// folder. Writes replace the file atomically with owner-only permissions, one after the
// other on a writer thread of the store's own.
#include "core/platform/preferences_cached.h"

#include <QObject>
#include <QThreadPool>

namespace zarn::platform {

class JsonFilePreferencesStore : public CachedPreferencesStore {
public:
  // folder empty: defaultFolder().
  explicit JsonFilePreferencesStore(const QString& folder = {});
  // Waits for the writes still queued.
  ~JsonFilePreferencesStore() override;

  // ZARN_CONFIG_DIR when set, else the application's config folder.
  static QString defaultFolder();

  QString filePath() const;

  // Completes once the file's values are in memory. A missing, unreadable or malformed
  // file gives an empty store; the file itself is left as it is until a value changes.
  QFuture<void> load() override;

  // Blocks until every queued write has finished (for shutdown and tests).
  void waitForWrites();

protected:
  QFuture<void> writeThrough(const QJsonObject& snapshot) override;

private:
  QString folder_;
  QThreadPool writer_;
  QObject context_;  // continuations of load() run on the thread that made the store
  bool loadStarted_ = false;
  QFuture<void> loaded_;
};

}  // namespace zarn::platform
