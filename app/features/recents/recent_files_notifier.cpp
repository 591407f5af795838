/*
 * Holds the recent-files state and writes it back to preferences after each change, and filters
 * such lists by name. Each change builds a new list from the current state and hands it to save(),
 * which publishes it before storing it. The path identifies an entry throughout, while searching
 * looks at the name.
 */
#include "features/recents/recent_files_notifier.h"

#include "core/platform/clock.h"
#include "core/storage/shared_prefs.h"

namespace zarn {

// The base is initialised before store_, so the list is read through the parameter, not the
// member.
RecentFilesNotifier::RecentFilesNotifier(platform::PreferencesStore& store)
    : StateNotifier<QList<RecentFile>>(decodeRecentFiles(store.getString(kRecentFilesKey))),
      store_(store) {}

QFuture<void> RecentFilesNotifier::record(const QString& name, const QString& path, qint64 size) {
  const QList<RecentFile>& current = state();
  bool favorite = false;
  for (const RecentFile& f : current) {
    if (f.path == path) {
      favorite = f.favorite;
      break;
    }
  }
  QList<RecentFile> next;
  next.append(RecentFile{path, name, size, platform::clock().now(), favorite});
  for (const RecentFile& f : current) {
    // The new entry counts towards the limit: a new path on a full list of 50 keeps the first 49
    // old entries and drops the last, even a favourite.
    if (next.size() >= kMaxRecentFiles) break;
    if (f.path != path) next.append(f);
  }
  return save(std::move(next));
}

QFuture<void> RecentFilesNotifier::remove(const QString& path) {
  QList<RecentFile> next;
  for (const RecentFile& f : state()) {
    if (f.path != path) next.append(f);
  }
  return save(std::move(next));
}

QFuture<void> RecentFilesNotifier::toggleFavorite(const QString& path) {
  QList<RecentFile> next = state();
  for (RecentFile& f : next) {
    if (f.path == path) f.favorite = !f.favorite;
  }
  return save(std::move(next));
}

QFuture<void> RecentFilesNotifier::clear() { return save({}); }

QFuture<void> RecentFilesNotifier::save(QList<RecentFile> files) {
  // Encoded first because the next line moves the list away.
  const QString encoded = encodeRecentFiles(files);
  setState(std::move(files));
  return store_.setString(kRecentFilesKey, encoded);
}

const Provider<RecentFilesNotifier> recentFilesProvider(
    QStringLiteral("recentFiles"), [](Scope& scope) {
      return std::make_shared<RecentFilesNotifier>(scope.read(sharedPrefsProvider));
    });

const Provider<SearchQueryNotifier> searchQueryProvider(
    QStringLiteral("searchQuery"), [](Scope&) { return std::make_shared<SearchQueryNotifier>(); });

QString normalizedSearch(const QString& text) { return text.trimmed().toLower(); }

bool matchesSearch(const QString& text, const QString& normalizedQuery) {
  return normalizedQuery.isEmpty() || text.toLower().contains(normalizedQuery);
}

QList<RecentFile> filterRecentFiles(const QList<RecentFile>& files, const QString& query,
                                    bool favoritesOnly) {
  // Normalised once for the whole loop: "  Tax " becomes "tax" and matches "TAX_2024.pdf".
  const QString q = normalizedSearch(query);
  QList<RecentFile> kept;
  for (const RecentFile& f : files) {
    if (favoritesOnly && !f.favorite) continue;
    if (matchesSearch(f.name, q)) kept.append(f);
  }
  return kept;
}

}  // namespace zarn
