/*
 * Checks how a PDF gets from a path or a file picker to the viewer or editor route, and how the
 * password dialog answers. The openers return futures, so a test starts one, lets test::settle run
 * the event loop until it finishes, and then reads the outcome from shared places: the top page of
 * appRouter(), the recents notifier of the test's scope, the snack bar on the view and the calls
 * noted by the fake dialogs. The router and the support folder of the recent cache outlive a
 * single test, so the fixture sets both before each test and resets them after it.
 */
#include <gtest/gtest.h>

#include "core/platform/file_dialogs_fake.h"
#include "core/router/router.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_view.h"
#include "features/recents/recent_files_notifier.h"
#include "features/viewer/open/open_documents.h"
#include "features/viewer/open/password_dialog.h"
#include "features/viewer/open/pdf_openers.h"
#include "features/viewer/open/recent_cache.h"
#include "frame_fixtures.h"
#include "frame_test_util.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace zarn {
namespace {

using platform::FakeFileDialogs;

TEST(ViewerKey, PathOrNameAndLength) {
  // A path wins as the key even when bytes are given too. Without a path the key is built from the
  // name and the byte count, and missing bytes count as 0. The last name holds %1 and %2 because
  // chained QString::arg calls would fill those in with later arguments; the key has to keep them
  // as they are.
  const std::pair<ViewerArgs, const char*> cases[] = {
      {ViewerArgs{QStringLiteral("a.pdf"), QStringLiteral("/x/a.pdf"), std::nullopt}, "/x/a.pdf"},
      {ViewerArgs{QStringLiteral("a.pdf"), QStringLiteral("/x/a.pdf"), QByteArray("123")}, "/x/a.pdf"},
      {ViewerArgs{QStringLiteral("a.pdf"), std::nullopt, QByteArray("12345")}, "mem:a.pdf:5"},
      {ViewerArgs{QStringLiteral("a.pdf"), std::nullopt, std::nullopt}, "mem:a.pdf:0"},
      {ViewerArgs{QStringLiteral("50%1 %2.pdf"), std::nullopt, QByteArray("1")}, "mem:50%1 %2.pdf:1"},
  };
  for (const auto& [args, key] : cases) EXPECT_EQ(viewerKey(args), QString::fromUtf8(key));
}

TEST(OpenDocuments, KeepsOneEntryPerIdentity) {
  OpenDocumentsNotifier docs;
  QSignalSpy spy(&docs, &Notifier::changed);
  const ViewerArgs memA{QStringLiteral("a.pdf"), std::nullopt, QByteArray("12345")};
  const ViewerArgs memSameKey{QStringLiteral("a.pdf"), std::nullopt, QByteArray("abcde")};
  const ViewerArgs onDisk{QStringLiteral("b.pdf"), QStringLiteral("/b.pdf"), std::nullopt};
  docs.add(memA);
  docs.add(memSameKey);  // same name, same length: the same document
  docs.add(onDisk);
  // Has the path of onDisk under another name. The path alone decides the identity here, so this
  // is a duplicate and the entry already listed keeps its name.
  docs.add(ViewerArgs{QStringLiteral("other name.pdf"), QStringLiteral("/b.pdf"), std::nullopt});
  ASSERT_EQ(docs.state().size(), 2);
  EXPECT_EQ(docs.state()[0].bytes, QByteArray("12345"));  // the first one stays
  EXPECT_EQ(docs.state()[1], onDisk);
  // Four calls to add, but two of them were duplicates, and a rejected duplicate emits no change.
  EXPECT_EQ(spy.count(), 2);
  docs.remove(ViewerArgs{QStringLiteral("ignored"), QStringLiteral("/nowhere.pdf"), std::nullopt});
  EXPECT_EQ(docs.state().size(), 2);
  // Removal goes by identity and not by content: these bytes differ from the stored ones, yet both
  // documents have the key mem:a.pdf:5, so the entry of memA goes.
  docs.remove(memSameKey);
  ASSERT_EQ(docs.state().size(), 1);
  EXPECT_EQ(docs.state()[0], onDisk);
}

// A view on screen, the app router back at home, a scope and a cache of its own.
class OpenersTest : public ::testing::Test {
protected:
  void SetUp() override {
    view.resize(800, 600);
    // The view has to be on screen: with a hidden view the openers finish without navigating, as
    // CancellingOrLeavingOpensNothing shows.
    view.show();
    appRouter().go(QStringLiteral("/"));
    setRecentCacheSupportFolder(support.path());
  }
  void TearDown() override {
    // Lifts the override while the temporary folder still exists; the folder is deleted with the
    // fixture's members, after TearDown.
    setRecentCacheSupportFolder(std::nullopt);
    hideSnackBar(&view);
    appRouter().go(QStringLiteral("/"));
  }
  // Reads from the same scope that the tests hand to the openers, so whatever an opener records
  // shows up here.
  RecentFilesNotifier& recents() { return ts.scope.read(recentFilesProvider); }
  // Returns null when there is no page or when its argument holds another type, since any_cast on
  // a pointer does not throw. The result points into the page's state, so read it before
  // navigating again.
  const ViewerArgs* shownDocument() {
    RoutePage* page = appRouter().topPage();
    return page ? std::any_cast<ViewerArgs>(&page->state().argument) : nullptr;
  }
  // Builds the expected place with the cache's own naming function; the form of the name itself is
  // checked in recent_cache_test.cpp.
  QString cachedCopy(const QString& path) {
    return QDir(support.path()).filePath(QStringLiteral("recent_cache/") + recent_cache::cacheFileName(path));
  }

  // Members are destroyed in reverse order, so the scope outlives the view and the folders
  // declared after it.
  test::TestScope ts;
  QTemporaryDir support;
  QTemporaryDir docs;
  QWidget view;
  // Not passed to any opener, yet it answers their requests to pick a file, so it has to exist for
  // as long as a test runs.
  FakeFileDialogs dialogs;
};

TEST_F(OpenersTest, OpeningByPathRecordsCachesAndShowsTheFile) {
  const QString path = test::writeFile(docs, QStringLiteral("report.pdf"), test::tinyPdf());
  auto f = openPdfPath(&view, ts.scope, path);
  ASSERT_TRUE(test::settle(f));
  // The future is already finished, so this does not block. It is called because it rethrows an
  // exception stored in the future, which makes a failed opening fail the test.
  f.waitForFinished();
  ASSERT_EQ(recents().state().size(), 1);
  EXPECT_EQ(recents().state()[0].name, QStringLiteral("report.pdf"));
  EXPECT_EQ(recents().state()[0].size, test::tinyPdf().size());
  EXPECT_EQ(appRouter().topLocation(), QStringLiteral("/viewer"));
  ASSERT_NE(shownDocument(), nullptr);
  // A readable file is handed on by its path alone; the viewer argument carries no bytes.
  EXPECT_EQ(*shownDocument(), (ViewerArgs{QStringLiteral("report.pdf"), path, std::nullopt}));
  // The copy is made beside the opening.
  for (int i = 0; i < 200 && !QFileInfo::exists(cachedCopy(path)); ++i) test::pumpEvents(5);
  // The loop above waits at least a second in all (200 rounds of 5 ms) before the content is
  // compared.
  EXPECT_EQ(test::readFile(cachedCopy(path)), test::tinyPdf());
}

TEST_F(OpenersTest, AnUnreadablePathOpensItsCachedCopy) {
  // A folder stands in for a file the system no longer lets us read.
  const QString path = QDir(docs.path()).filePath(QStringLiteral("locked.pdf"));
  ASSERT_TRUE(QDir().mkpath(path));
  // The copy is planted by hand, and opening a QFile for writing does not create missing parent
  // folders.
  ASSERT_TRUE(QDir().mkpath(QDir(support.path()).filePath(QStringLiteral("recent_cache"))));
  QFile copy(cachedCopy(path));
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  copy.write("cached bytes");
  copy.close();
  // Puts the path in the middle of the list with a wrong size. Afterwards the move to the front
  // and the change from 999 to 12, the length of "cached bytes", can both be seen.
  recents().record(QStringLiteral("other.pdf"), QStringLiteral("/other.pdf"), 1);
  recents().record(QStringLiteral("locked.pdf"), path, 999);
  recents().record(QStringLiteral("newest.pdf"), QStringLiteral("/newest.pdf"), 1);

  auto f = openPdfPath(&view, ts.scope, path);
  ASSERT_TRUE(test::settle(f));
  f.waitForFinished();
  ASSERT_NE(shownDocument(), nullptr);
  // The viewer gets the bytes without a path, while the recents entry keeps the original path, so
  // a later opening can try the file itself again.
  EXPECT_EQ(*shownDocument(), (ViewerArgs{QStringLiteral("locked.pdf"), std::nullopt, QByteArray("cached bytes")}));
  EXPECT_EQ(recents().state()[0].path, path);
  EXPECT_EQ(recents().state()[0].size, 12);  // the copy's size
}

TEST_F(OpenersTest, AnUnreadablePathWithoutCopyExplainsWhy) {
  struct Case {
    bool exists;
    bool keepsEntry;
    bool hasAction;
  };
  // A path that still exists but cannot be read keeps its entry and offers to choose the file
  // again. A path that is gone loses its entry, and its message has no action.
  for (const Case c : {Case{true, true, true}, Case{false, false, false}}) {
    const QString path = QDir(docs.path()).filePath(c.exists ? QStringLiteral("still-there.pdf")
                                                             : QStringLiteral("gone.pdf"));
    if (c.exists) ASSERT_TRUE(QDir().mkpath(path));
    recents().record(QStringLiteral("x.pdf"), path, 5);
    auto f = openPdfPath(&view, ts.scope, path);
    ASSERT_TRUE(test::settle(f));
    f.waitForFinished();
    EXPECT_EQ(appRouter().topLocation(), QStringLiteral("/"));
    // Looking at the front is enough because the path was recorded just before. In the second
    // round the entry of still-there.pdf moves back to the front once gone.pdf is dropped, so the
    // paths must be compared.
    const bool listed = !recents().state().isEmpty() && recents().state()[0].path == path;
    EXPECT_EQ(listed, c.keepsEntry) << c.exists;
    SnackBar* bar = currentSnackBar(&view);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), c.exists ? l10n().openNotPermitted() : l10n().openFileGone());
    EXPECT_EQ(bar->hasAction(), c.hasAction);
    if (c.hasAction) {
      EXPECT_EQ(bar->actionLabel(), l10n().openChoose());
      const int before = dialogs.pickCalls;
      bar->triggerAction();  // "Choose" lets the user pick the file again
      test::pumpEvents(10);
      EXPECT_EQ(dialogs.pickCalls, before + 1);
    }
  }
}

TEST_F(OpenersTest, APickedFileWithoutPathOpensFromItsBytesUnrecorded) {
  dialogs.picked = {FakeFileDialogs::inMemory(QStringLiteral("mem.pdf"), QByteArray("PDFBYTES"))};
  auto f = pickAndOpenPdf(&view, ts.scope);
  ASSERT_TRUE(test::settle(f));
  f.waitForFinished();
  EXPECT_EQ(dialogs.lastType, platform::FileType::custom);
  EXPECT_EQ(dialogs.lastExtensions, QStringList{"pdf"});
  EXPECT_FALSE(dialogs.lastMultiple);
  ASSERT_NE(shownDocument(), nullptr);
  EXPECT_EQ(*shownDocument(), (ViewerArgs{QStringLiteral("mem.pdf"), std::nullopt, QByteArray("PDFBYTES")}));
  // Entries in the recents are identified by path, so a file that has none cannot be listed.
  EXPECT_TRUE(recents().state().isEmpty());
}

TEST_F(OpenersTest, APickedFileWithPathIsOpenedByPath) {
  const QString path = test::writeFile(docs, QStringLiteral("picked.pdf"), test::tinyPdf());
  dialogs.picked = {platform::pickedFileAt(path)};
  auto f = pickAndOpenPdf(&view, ts.scope);
  ASSERT_TRUE(test::settle(f));
  f.waitForFinished();
  // Unlike a pick from memory, a pick with a path is recorded like an opening by path.
  ASSERT_EQ(recents().state().size(), 1);
  EXPECT_EQ(recents().state()[0].path, path);
  ASSERT_NE(shownDocument(), nullptr);
  EXPECT_EQ(shownDocument()->path, path);
}

TEST_F(OpenersTest, CancellingOrLeavingOpensNothing) {
  // No file was put into dialogs.picked, which the openers see as a cancelled dialog. The future
  // still finishes; only the navigation is left out.
  auto cancelled = pickAndOpenPdf(&view, ts.scope);
  ASSERT_TRUE(test::settle(cancelled));
  EXPECT_EQ(appRouter().topLocation(), QStringLiteral("/"));

  dialogs.picked = {FakeFileDialogs::inMemory(QStringLiteral("mem.pdf"), QByteArray("x"))};
  view.hide();  // the calling view has gone by the time the file is chosen
  auto gone = pickAndOpenPdf(&view, ts.scope);
  ASSERT_TRUE(test::settle(gone));
  // The fake still offers the same file, so it is the hidden view that keeps the editor from
  // opening as well.
  auto editor = pickAndOpenEditor(&view, EditorTool::signature);
  ASSERT_TRUE(test::settle(editor));
  EXPECT_EQ(appRouter().topLocation(), QStringLiteral("/"));
}

TEST_F(OpenersTest, TheEditorOpensWithThePickedFileAndTool) {
  const QString path = test::writeFile(docs, QStringLiteral("sign me.pdf"), test::tinyPdf());
  struct Case {
    platform::PickedFile picked;
    EditorTool tool;
    ViewerArgs expected;
  };
  const Case cases[] = {
      {platform::pickedFileAt(path), EditorTool::signature,
       ViewerArgs{QStringLiteral("sign me.pdf"), path, std::nullopt}},
      {FakeFileDialogs::inMemory(QStringLiteral("m.pdf"), QByteArray("abc")), EditorTool::redact,
       ViewerArgs{QStringLiteral("m.pdf"), std::nullopt, QByteArray("abc")}},
  };
  for (const auto& c : cases) {
    // Goes home between the rounds, so that the /edit seen below comes from this round and not
    // from the one before.
    appRouter().go(QStringLiteral("/"));
    dialogs.picked = {c.picked};
    auto f = pickAndOpenEditor(&view, c.tool);
    ASSERT_TRUE(test::settle(f));
    f.waitForFinished();
    EXPECT_EQ(appRouter().topLocation(), QStringLiteral("/edit"));
    const auto* args = std::any_cast<EditorArgs>(&appRouter().topPage()->state().argument);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(*args, (EditorArgs{c.expected, c.tool}));
  }
  // The first case had a path and still left no entry: opening in the editor does not touch the
  // recents.
  EXPECT_TRUE(recents().state().isEmpty());
}

TEST_F(OpenersTest, PasswordDialogAnswers) {
  struct Case {
    const char* typed;
    const char* action;  // "open", "enter", "cancel", "escape"
    // Compared only when closed is true; std::nullopt then means that the user gave up.
    std::optional<QString> answer;
    bool closed;
  };
  // An empty password is not accepted by the button or by Enter, and the dialog stays open. A
  // space inside a password is kept.
  const Case cases[] = {
      {"", "open", std::nullopt, false},
      {"", "enter", std::nullopt, false},
      {"secret", "open", QStringLiteral("secret"), true},
      {"s3cr et", "enter", QStringLiteral("s3cr et"), true},
      {"typed", "cancel", std::nullopt, true},
      {"typed", "escape", std::nullopt, true},
  };
  for (const auto& c : cases) {
    auto future = askPdfPassword(&view, QStringLiteral("plan.pdf"), false);
    // Found without running the event loop, so the dialog has to be a child of the view by the
    // time askPdfPassword returns.
    auto* dialog = view.findChild<PdfPasswordDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Asks the view for its focus child instead of asking for the active focus, so the check does
    // not depend on the window being active.
    EXPECT_EQ(view.focusWidget(), dialog->field());
    QTest::keyClicks(dialog->field(), QString::fromUtf8(c.typed));
    const QString action = QString::fromLatin1(c.action);
    if (action == QLatin1String("open")) dialog->openButton()->click();
    if (action == QLatin1String("enter")) QTest::keyClick(dialog->field(), Qt::Key_Return);
    if (action == QLatin1String("cancel")) dialog->cancelButton()->click();
    if (action == QLatin1String("escape")) QTest::keyClick(dialog, Qt::Key_Escape);
    test::pumpEvents(5);
    EXPECT_EQ(future.isFinished(), c.closed) << c.typed << " " << c.action;
    if (c.closed) {
      // result() blocks on an unfinished future, so the cases that leave the dialog open skip it
      // and cancel instead.
      EXPECT_EQ(future.result(), c.answer) << c.typed << " " << c.action;
    } else {
      dialog->cancelButton()->click();
      test::pumpEvents(5);
    }
    // pumpEvents also delivers deferred deletions. The old dialog has to be gone before the next
    // round, or findChild could return it again.
    test::pumpEvents(5);
    EXPECT_EQ(view.findChild<PdfPasswordDialog*>(), nullptr);
  }
}

TEST_F(OpenersTest, PasswordDialogShowsTheRetryErrorAndTheEye) {
  for (const bool retry : {false, true}) {
    // The returned future is not needed: the dialog belongs to the view and stays up without it.
    askPdfPassword(&view, QStringLiteral("plan.pdf"), retry);
    auto* dialog = view.findChild<PdfPasswordDialog*>();
    ASSERT_NE(dialog, nullptr);
    // isVisibleTo asks whether the error would show along with the dialog, whatever the state of
    // the windows above it.
    EXPECT_EQ(dialog->errorView()->isVisibleTo(dialog), retry);
    EXPECT_EQ(dialog->field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->eyeButton()->toolTip(), l10n().passwordShow());
    dialog->eyeButton()->click();
    EXPECT_EQ(dialog->field()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dialog->eyeButton()->toolTip(), l10n().passwordHide());
    // A tap outside the dialog does not close it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(dialog->isOpen());
    dialog->cancelButton()->click();
    test::pumpEvents(5);
  }
}

}  // namespace
}  // namespace zarn
