/*
 * Checks the list of recent files from its stored text to the filtered result: decoding and
 * encoding the JSON, the notifier that changes and saves the list, and the search. A notifier
 * takes its starting state from a preferences store when it is built. Recording publishes the new
 * state at once and then writes the encoded list under kRecentFilesKey, with a future for the
 * write, so tests may look at state() immediately but settle the future before they read the
 * store. A fake clock supplies the time, which lets openedAt be compared exactly.
 */
#include <gtest/gtest.h>

#include "core/platform/clock_fake.h"
#include "core/platform/preferences_memory.h"
#include "features/recents/recent_files_notifier.h"
#include "frame_test_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

namespace zarn {
namespace {

using platform::FakeClock;
using platform::MemoryPreferencesStore;

// Takes milliseconds since the epoch; a negative value is a time before 1970.
QDateTime at(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms); }

TEST(RecentFileJson, ReadsOnlyWellFormedEntries) {
  struct Case {
    const char* name;
    const char* json;
    qsizetype count;
  };
  // A bad element is dropped on its own and its neighbours stay: in "size as text" /a goes and /b
  // remains, which gives 1. Text that is not an array gives nothing, even when it is a single
  // valid entry. The upper edge of the time range is included: 8640000000000000 is kept and one
  // more is dropped.
  const Case cases[] = {
      {"not json", "{{nope", 0},
      {"object instead of array", R"({"path":"/a.pdf","name":"a.pdf","size":1,"openedAt":0})", 0},
      {"empty array", "[]", 0},
      {"one good", R"([{"path":"/a.pdf","name":"a.pdf","size":12,"openedAt":1700000000000}])", 1},
      {"size as text", R"([{"path":"/a","name":"a","size":"12","openedAt":0},
                          {"path":"/b","name":"b","size":12,"openedAt":0}])", 1},
      {"size with a fraction", R"([{"path":"/a","name":"a","size":1.5,"openedAt":0}])", 0},
      {"whole-valued float is an integer", R"([{"path":"/a","name":"a","size":2.0,"openedAt":0}])", 1},
      {"openedAt missing", R"([{"path":"/a","name":"a","size":1}])", 0},
      {"openedAt as text", R"([{"path":"/a","name":"a","size":1,"openedAt":"0"}])", 0},
      {"path not a string", R"([{"path":5,"name":"a","size":1,"openedAt":0}])", 0},
      {"name missing", R"([{"path":"/a","size":1,"openedAt":0}])", 0},
      {"element not an object", R"([1, "x", null, [], {"path":"/a","name":"a","size":1,"openedAt":0}])", 1},
      {"time at the edge of the range", R"([{"path":"/a","name":"a","size":1,"openedAt":8640000000000000}])", 1},
      {"time beyond the range", R"([{"path":"/a","name":"a","size":1,"openedAt":8640000000000001}])", 0},
      {"time before the range", R"([{"path":"/a","name":"a","size":1,"openedAt":-8640000000000001}])", 0},
      {"extra keys ignored", R"([{"path":"/a","name":"a","size":1,"openedAt":0,"colour":"red"}])", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeRecentFiles(QString::fromUtf8(c.json)).size(), c.count) << c.name;
  }
  // A store without the key gives no text at all, which also means an empty list.
  EXPECT_TRUE(decodeRecentFiles(std::nullopt).isEmpty());
}

TEST(RecentFileJson, FavouriteIsTrueOnlyForTheBooleanTrue) {
  const std::pair<const char*, bool> cases[] = {
      {"true", true}, {"false", false}, {"\"true\"", false}, {"1", false}, {"null", false},
  };
  for (const auto& [value, expected] : cases) {
    // The value is inserted without quotes, so the decoder really meets a boolean, a text, a
    // number and a null. A wrong type makes the mark false but does not cost the entry, unlike a
    // wrong type in size.
    const QString json = QStringLiteral(R"([{"path":"/a","name":"a","size":1,"openedAt":0,"favorite":%1}])")
                             .arg(QString::fromUtf8(value));
    const auto files = decodeRecentFiles(json);
    ASSERT_EQ(files.size(), 1) << value;
    EXPECT_EQ(files[0].favorite, expected) << value;
  }
  // A missing mark is accepted as false, while a missing name or openedAt drops the entry.
  const auto missing = decodeRecentFiles(QStringLiteral(R"([{"path":"/a","name":"a","size":1,"openedAt":0}])"));
  ASSERT_EQ(missing.size(), 1);
  EXPECT_FALSE(missing[0].favorite);
}

TEST(RecentFileJson, RoundTripsInOrder) {
  // The values are chosen to break a careless round trip: letters outside ASCII, a size too large
  // for 32 bits, milliseconds that are not whole seconds, an empty file and a time before 1970.
  const QList<RecentFile> files{
      {QStringLiteral("/docs/ñandú.pdf"), QStringLiteral("ñandú.pdf"), 123456789012LL, at(1700000000123), true},
      {QStringLiteral("/b.pdf"), QStringLiteral("b.pdf"), 0, at(-5000), false},
  };
  const QString text = encodeRecentFiles(files);
  EXPECT_EQ(decodeRecentFiles(text), files);
  const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
  ASSERT_EQ(array.size(), 2);
  const QJsonObject first = array[0].toObject();
  // Looks at the raw JSON because a round trip alone would not notice numbers written as text;
  // toInteger gives 0 for a value that is not a number.
  EXPECT_EQ(first.value("openedAt").toInteger(), 1700000000123LL);
  EXPECT_EQ(first.value("size").toInteger(), 123456789012LL);
  EXPECT_EQ(first.value("favorite"), QJsonValue(true));
}

class RecentFilesNotifierTest : public ::testing::Test {
protected:
  FakeClock clock{QDateTime(QDate(2024, 6, 1), QTime(10, 0))};
  MemoryPreferencesStore store;

  // Decodes what is really in the store, so it can be compared with the notifier's state.
  QList<RecentFile> stored() const { return decodeRecentFiles(store.getString(kRecentFilesKey)); }
  // ASSERT_TRUE needs a function that returns void. A failure here ends this helper only and not
  // the calling test, though the test is still marked as failed.
  void settleAll(const QFuture<void>& f) { ASSERT_TRUE(test::settle(f)); }
};

TEST_F(RecentFilesNotifierTest, RecordPutsTheFileFirstAndStoresTheList) {
  RecentFilesNotifier recents(store);
  EXPECT_TRUE(recents.state().isEmpty());
  QSignalSpy spy(&recents, &Notifier::changed);
  auto f = recents.record(QStringLiteral("a.pdf"), QStringLiteral("/a.pdf"), 10);
  EXPECT_EQ(spy.count(), 1);  // published before the write finishes
  ASSERT_EQ(recents.state().size(), 1);
  settleAll(f);
  // Moves the clock on, so that the time of the second recording differs from that of the first.
  clock.advanceSecs(60);
  settleAll(recents.record(QStringLiteral("b.pdf"), QStringLiteral("/b.pdf"), 20));
  ASSERT_EQ(recents.state().size(), 2);
  EXPECT_EQ(recents.state()[0].path, QStringLiteral("/b.pdf"));
  EXPECT_EQ(recents.state()[0].openedAt, clock.now());
  EXPECT_EQ(recents.state()[1].path, QStringLiteral("/a.pdf"));
  EXPECT_EQ(stored(), recents.state());
}

TEST_F(RecentFilesNotifierTest, RecordingAgainMovesUpAndKeepsTheFavouriteMark) {
  RecentFilesNotifier recents(store);
  settleAll(recents.record(QStringLiteral("a.pdf"), QStringLiteral("/a.pdf"), 10));
  settleAll(recents.record(QStringLiteral("b.pdf"), QStringLiteral("/b.pdf"), 20));
  settleAll(recents.toggleFavorite(QStringLiteral("/a.pdf")));
  EXPECT_EQ(recents.state()[1].path, QStringLiteral("/a.pdf"));  // favouriting does not move
  clock.advanceSecs(3600);
  // The same path with a new name and size replaces the entry. Name, size and time come from this
  // call, and only the favourite mark is carried over from the old entry.
  settleAll(recents.record(QStringLiteral("renamed.pdf"), QStringLiteral("/a.pdf"), 99));
  ASSERT_EQ(recents.state().size(), 2);
  const RecentFile& top = recents.state()[0];
  EXPECT_EQ(top.path, QStringLiteral("/a.pdf"));
  EXPECT_EQ(top.name, QStringLiteral("renamed.pdf"));
  EXPECT_EQ(top.size, 99);
  EXPECT_EQ(top.openedAt, clock.now());
  EXPECT_TRUE(top.favorite);
}

TEST_F(RecentFilesNotifierTest, KeepsFiftyAfterARecordingButLoadsLongerListsWhole) {
  QList<RecentFile> many;
  for (int i = 0; i < 60; ++i) {
    many.append({QStringLiteral("/f%1.pdf").arg(i), QStringLiteral("f%1.pdf").arg(i), i, at(i), false});
  }
  MemoryPreferencesStore seeded(QJsonObject{{kRecentFilesKey, encodeRecentFiles(many)}});
  // The load has to finish before the notifier is built, because the notifier takes its list from
  // the store at that point.
  settleAll(seeded.load());
  RecentFilesNotifier recents(seeded);
  // The limit is applied when recording and not when loading, so a longer stored list is shown
  // whole.
  EXPECT_EQ(recents.state().size(), 60);
  settleAll(recents.record(QStringLiteral("new.pdf"), QStringLiteral("/new.pdf"), 1));
  ASSERT_EQ(recents.state().size(), kMaxRecentFiles);
  EXPECT_EQ(recents.state().first().path, QStringLiteral("/new.pdf"));
  // The new file and f0 to f48 make 50 entries; f49 to f59 fall off the end.
  EXPECT_EQ(recents.state().last().path, QStringLiteral("/f48.pdf"));
}

TEST_F(RecentFilesNotifierTest, AFiftyFirstPathDropsTheOldest) {
  RecentFilesNotifier recents(store);
  for (int i = 0; i < 51; ++i) {
    // The futures are not awaited: the state changes within the call, and this test does not look
    // at the store.
    recents.record(QStringLiteral("f%1.pdf").arg(i), QStringLiteral("/f%1.pdf").arg(i), i);
  }
  ASSERT_EQ(recents.state().size(), 50);
  EXPECT_EQ(recents.state().first().path, QStringLiteral("/f50.pdf"));
  // Fifty-one recordings leave f50 down to f1; f0, the first one recorded, is dropped.
  EXPECT_EQ(recents.state().last().path, QStringLiteral("/f1.pdf"));
}

TEST_F(RecentFilesNotifierTest, PathsAreComparedExactly) {
  RecentFilesNotifier recents(store);
  recents.record(QStringLiteral("a.pdf"), QStringLiteral("/Docs/a.pdf"), 1);
  recents.record(QStringLiteral("a.pdf"), QStringLiteral("/docs/a.pdf"), 1);
  EXPECT_EQ(recents.state().size(), 2);
  // This spelling matches neither entry, so nothing may be removed; a comparison that ignores case
  // would find both.
  recents.remove(QStringLiteral("/DOCS/a.pdf"));
  EXPECT_EQ(recents.state().size(), 2);
  recents.remove(QStringLiteral("/docs/a.pdf"));
  ASSERT_EQ(recents.state().size(), 1);
  EXPECT_EQ(recents.state()[0].path, QStringLiteral("/Docs/a.pdf"));
}

TEST_F(RecentFilesNotifierTest, UnknownPathsAndClearStoreTheResult) {
  RecentFilesNotifier recents(store);
  settleAll(recents.record(QStringLiteral("a.pdf"), QStringLiteral("/a.pdf"), 1));
  // The value can be dereferenced because the recording above has been written.
  const QString before = *store.getString(kRecentFilesKey);
  settleAll(recents.toggleFavorite(QStringLiteral("/missing.pdf")));
  EXPECT_EQ(*store.getString(kRecentFilesKey), before);
  settleAll(recents.remove(QStringLiteral("/missing.pdf")));
  EXPECT_EQ(*store.getString(kRecentFilesKey), before);
  settleAll(recents.clear());
  EXPECT_TRUE(recents.state().isEmpty());
  // Clearing writes an empty array and does not remove the key.
  EXPECT_EQ(store.getString(kRecentFilesKey), QStringLiteral("[]"));
}

TEST_F(RecentFilesNotifierTest, BrokenStoredTextGivesAnEmptyList) {
  // Text that is no JSON and JSON of the wrong shape end the same way, with an empty list and no
  // exception.
  for (const char* text : {"not json", "{\"a\":1}", "42", ""}) {
    MemoryPreferencesStore broken(QJsonObject{{kRecentFilesKey, QString::fromUtf8(text)}});
    settleAll(broken.load());
    RecentFilesNotifier recents(broken);
    EXPECT_TRUE(recents.state().isEmpty()) << text;
  }
}

TEST_F(RecentFilesNotifierTest, AFailedWriteKeepsTheNewListShown) {
  RecentFilesNotifier recents(store);
  store.setFailWrites(true);
  auto f = recents.record(QStringLiteral("a.pdf"), QStringLiteral("/a.pdf"), 1);
  // A future that holds an exception also counts as finished, so settle succeeds here and
  // waitForFinished is what brings the failure out.
  ASSERT_TRUE(test::settle(f));
  EXPECT_ANY_THROW(f.waitForFinished());
  // The list is not rolled back: what the user sees keeps the new entry although it was not saved.
  EXPECT_EQ(recents.state().size(), 1);
}

TEST(RecentFilesFilter, TrimsAndLowerCasesTheQuery) {
  const QList<RecentFile> files{
      {QStringLiteral("/1"), QStringLiteral("Invoice March.pdf"), 1, at(0), true},
      {QStringLiteral("/2"), QStringLiteral("notes.pdf"), 1, at(0), false},
      {QStringLiteral("/3"), QStringLiteral("ÁRBOL.pdf"), 1, at(0), false},
  };
  struct Case {
    const char* query;
    bool favoritesOnly;
    QStringList paths;
  };
  // Spaces around the query are ignored, and a blank query matches everything. Lower-casing covers
  // accented letters, so "árbol" finds ÁRBOL.pdf, but accents are not removed, so "arbol" finds
  // nothing. With favoritesOnly both conditions must hold: "notes" matches /2, which is not a
  // favourite, and the result is empty.
  const Case cases[] = {
      {"", false, {"/1", "/2", "/3"}},
      {"   ", false, {"/1", "/2", "/3"}},
      {"  INVOICE ", false, {"/1"}},
      {"pdf", true, {"/1"}},
      {"notes", true, {}},
      {"árbol", false, {"/3"}},
      {"arbol", false, {}},
  };
  for (const auto& c : cases) {
    QStringList got;
    for (const RecentFile& f : filterRecentFiles(files, QString::fromUtf8(c.query), c.favoritesOnly)) {
      got.append(f.path);
    }
    EXPECT_EQ(got, c.paths) << c.query;
  }
}

}  // namespace
}  // namespace zarn
