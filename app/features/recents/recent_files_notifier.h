#pragma once
// The app-wide recent-files list, newest first, kept in the preferences store, and the
// search text that the home and files screens filter by.
#include "core/platform/preferences.h"
#include "core/state/notifier.h"
#include "core/state/scope.h"
#include "features/recents/recent_file.h"

#include <QFuture>
#include <QList>
#include <QString>

namespace zarn {

class RecentFilesNotifier : public StateNotifier<QList<RecentFile>> {
  Q_OBJECT
public:
  // Reads the stored list once, now.
  explicit RecentFilesNotifier(platform::PreferencesStore& store);

  // Puts the file first (keeping its favourite mark), stamped with the clock's time;
  // the list keeps at most kMaxRecentFiles entries.
  QFuture<void> record(const QString& name, const QString& path, qint64 size);
  // Drops the entry with that path.
  QFuture<void> remove(const QString& path);
  // Flips the favourite mark of that path without moving it.
  QFuture<void> toggleFavorite(const QString& path);
  // Empties the list.
  QFuture<void> clear();

private:
  // Shows the list at once, then stores it; the future fails when the store does.
  QFuture<void> save(QList<RecentFile> files);

  platform::PreferencesStore& store_;
};

extern const Provider<RecentFilesNotifier> recentFilesProvider;

class SearchQueryNotifier : public StateNotifier<QString> {
  Q_OBJECT
public:
  SearchQueryNotifier() : StateNotifier<QString>(QString()) {}
  void set(const QString& text) { setState(text); }
};

extern const Provider<SearchQueryNotifier> searchQueryProvider;

// The search text as the lists compare it: trimmed and lower-cased.
QString normalizedSearch(const QString& text);

// True when the lower-cased text contains the normalised query (an empty query matches).
bool matchesSearch(const QString& text, const QString& normalizedQuery);

// The entries whose name matches the query, in list order; only favourites when asked.
QList<RecentFile> filterRecentFiles(const QList<RecentFile>& files, const QString& query,
                                    bool favoritesOnly = false);

}  // namespace zarn
