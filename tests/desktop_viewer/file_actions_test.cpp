// The viewer's file actions on temporary folders: rename, move and delete change the file
// system and the recent files as shown; a taken name, a failing folder and a file removed
// meanwhile are told clearly and change nothing. Also the rules behind them.
#include "desktop_test_util.h"

#include "core/platform/file_dialogs_fake.h"
#include "core/widgets/modal_overlay.h"
#include "core/widgets/text_view.h"
#include "features/viewer/desktop/desk_bars.h"
#include "features/viewer/file_actions/file_rules.h"
#include "form_fixture.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace zarn {
namespace {

// Checks file handling at three levels. The first tests call the naming, counting and
// file-changing functions directly; the fixture's tests then drive the same changes through a
// viewer on the app router, answering its dialogs and looking at disk, recent files and snack bar;
// the last ones leave the viewer in different ways. The router, its window, the recent files and
// the open documents are shared by the whole run, so the viewer tests first go back to "/". Viewer
// work finishes later than the call that starts it, so results are waited for.
TEST(FileRules, NamesTargetsWordsAndSizes) {
  EXPECT_EQ(safeFileName(QStringLiteral("a/b:c")), QStringLiteral("a_b_c"));
  EXPECT_EQ(safeFileName(QStringLiteral("\\/:*?\"<>|")), QStringLiteral("_________"));
  EXPECT_EQ(safeFileName(QStringLiteral("Año 2024 (final)")), QStringLiteral("Año 2024 (final)"));
  // The typed name is cleaned before it is joined to the folder. With its slash kept, "a/b:c"
  // would point into a folder "a"; cleaned, it stays in /docs and gets the ".pdf" ending back.
  EXPECT_EQ(renameTarget(QStringLiteral("/docs/report.pdf"), QStringLiteral("a/b:c")), QStringLiteral("/docs/a_b_c.pdf"));
  EXPECT_EQ(moveTarget(QStringLiteral("/docs/report.pdf"), QStringLiteral("/archive")), QStringLiteral("/archive/report.pdf"));
  EXPECT_EQ(baseNameWithoutExtension(QStringLiteral("/docs/invoice.form.pdf")), QStringLiteral("invoice.form"));
  // A leading dot with nothing before it counts as part of the name, so the base name does not
  // come out empty.
  EXPECT_EQ(baseNameWithoutExtension(QStringLiteral("/docs/.pdf")), QStringLiteral(".pdf"));

  // Words are runs of non-blank characters, and blanks are not counted as characters: " two
  // words\n" gives 2 words and 3 + 5 = 8 characters. In "año · niño" the lone dot is a word too,
  // and ñ counts once although it takes two bytes in UTF-8.
  struct Words {
    const char* text;
    qint64 words;
    qint64 characters;
  };
  for (const Words& w : QList<Words>{{"", 0, 0},
                                     {"   \n\t ", 0, 0},
                                     {"one", 1, 3},
                                     {" two  words\n", 2, 8},
                                     {"tab\tand\nlines\r\nend", 4, 14},
                                     {"año · niño", 3, 8}}) {
    SCOPED_TRACE(w.text);
    EXPECT_EQ(countWords(QString::fromUtf8(w.text)), (WordCount{w.words, w.characters}));
  }
  WordCount sum{2, 10};
  sum += WordCount{3, 4};
  EXPECT_EQ(sum, (WordCount{5, 14}));

  // Points become millimetres by 25.4 / 72 and are rounded to whole numbers: 595 gives 209.9,
  // shown as 210, and 842 gives 297.04, shown as 297.
  EXPECT_EQ(pageSizeText(QSizeF(595, 842)), QStringLiteral("210 × 297 mm"));
  EXPECT_EQ(pageSizeText(QSizeF(612, 792)), QStringLiteral("216 × 279 mm"));
  EXPECT_EQ(pageSizeText(QSizeF(1.4174, 2.835)), QStringLiteral("1 × 1 mm"));  // 0.50004 and 1.0001 mm
  // Month, day, hour and minute are padded to two digits.
  EXPECT_EQ(modifiedStamp(QDateTime(QDate(2024, 3, 7), QTime(9, 5))), QStringLiteral("2024-03-07 09:05"));
  EXPECT_EQ(modifiedStamp(QDateTime(QDate(2024, 12, 31), QTime(23, 59))), QStringLiteral("2024-12-31 23:59"));
}

// The steps build on each other: a.pdf becomes c.pdf, which later refuses to move and is finally
// deleted, while b.pdf stays until it is moved. Each result is checked together with what is
// really on disk.
TEST(FileRules, ChangesOnTheFileSystem) {
  QTemporaryDir dir;
  QTemporaryDir other;
  const QString a = test::writeFile(dir, QStringLiteral("a.pdf"), "A");
  const QString b = test::writeFile(dir, QStringLiteral("b.pdf"), "B");

  // A file's own name exists on disk as well, so the same path has to be recognised before the
  // check for a taken name.
  EXPECT_EQ(renameFile(a, a), FileChange::unchanged);
  EXPECT_EQ(renameFile(a, b), FileChange::nameTaken);
  EXPECT_EQ(test::readFile(b), "B");  // nothing replaced
  // 304 characters are more than the 255 bytes that common Linux file systems allow for a name, so
  // the system itself refuses the rename and the source stays.
  const QString tooLong = dir.filePath(QString(300, QLatin1Char('x')) + QStringLiteral(".pdf"));
  EXPECT_EQ(renameFile(a, tooLong), FileChange::failed);
  EXPECT_TRUE(QFile::exists(a));
  const QString c = dir.filePath(QStringLiteral("c.pdf"));
  EXPECT_EQ(renameFile(a, c), FileChange::done);
  EXPECT_FALSE(QFile::exists(a));
  EXPECT_EQ(test::readFile(c), "A");
  // The file was renamed to c.pdf just above, so its old path is missing; that is reported as
  // gone, apart from a general failure.
  EXPECT_EQ(renameFile(a, dir.filePath(QStringLiteral("d.pdf"))), FileChange::gone);

  // Moving into the folder the file is already in yields its own path, which is no change rather
  // than a taken name.
  EXPECT_EQ(moveFile(c, moveTarget(c, dir.path())), FileChange::unchanged);
  test::writeFile(other, QStringLiteral("c.pdf"), "other");
  EXPECT_EQ(moveFile(c, moveTarget(c, other.path())), FileChange::nameTaken);
  EXPECT_EQ(test::readFile(other.filePath(QStringLiteral("c.pdf"))), "other");
  // A missing destination folder makes the move fail, and the source must survive it.
  EXPECT_EQ(moveFile(c, moveTarget(c, dir.filePath(QStringLiteral("missing folder")))), FileChange::failed);
  EXPECT_TRUE(QFile::exists(c));
  EXPECT_EQ(moveFile(b, moveTarget(b, other.path())), FileChange::done);
  EXPECT_FALSE(QFile::exists(b));
  EXPECT_EQ(test::readFile(other.filePath(QStringLiteral("b.pdf"))), "B");

  EXPECT_EQ(deleteFile(c), FileChange::done);
  EXPECT_FALSE(QFile::exists(c));
  EXPECT_EQ(deleteFile(c), FileChange::gone);
}

// A link another user planted in a shared folder takes its name, dangling or not, and no
// move or rename writes through it.
TEST(FileRules, PlantedLinksTakeTheirNamesAndAreNeverWrittenThrough) {
  QTemporaryDir dir, shared, elsewhere;
  const QString victim = elsewhere.filePath(QStringLiteral("victim.pdf"));
  const QString a = test::writeFile(dir, QStringLiteral("a.pdf"), "A");
  const QString planted = shared.filePath(QStringLiteral("a.pdf"));
  // The link's target is never created. An existence check that follows links answers "no" for
  // such a link, so the name counts as taken only if the link itself is looked at.
  ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(planted).constData()), 0);
  EXPECT_EQ(moveFile(a, moveTarget(a, shared.path())), FileChange::nameTaken);
  EXPECT_EQ(renameFile(a, planted), FileChange::nameTaken);
  // The target still missing shows that nothing was written through the link; the checks below
  // show that the source is whole and the link was not replaced.
  EXPECT_FALSE(QFileInfo::exists(victim));
  EXPECT_EQ(test::readFile(a), "A");
  EXPECT_TRUE(QFileInfo(planted).isSymLink());
}

TEST(FileRules, AFolderWithoutWriteAccessRefusesEveryChange) {
  // Permission bits do not hold the superuser back, so the refusals expected below would not
  // happen.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  QTemporaryDir dir;
  const QString a = test::writeFile(dir, QStringLiteral("a.pdf"), "A");
  // Renaming and deleting change the folder's entries, so it is the folder's write permission that
  // counts, not the file's.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(renameFile(a, dir.filePath(QStringLiteral("b.pdf"))), FileChange::failed);
  EXPECT_EQ(deleteFile(a), FileChange::failed);
  // Write access comes back before the test ends, as the temporary folder could not remove its
  // file without it.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(QFile::exists(a));
}

// A viewer on the app router, showing a file of a temporary folder that is in the recent files.
class ViewerFileActions : public testing::Test {
protected:
  // The memory preferences go first, because they are installed only while the scope has none yet.
  // The file is in the recent files before the viewer opens, and the viewer pointer is taken only
  // once both pages are loaded.
  void SetUp() override {
    test::useMemoryPreferences();
    test::routerWindow();
    appRouter().go(QStringLiteral("/"));
    path = test::writeFile(dir, QStringLiteral("report.pdf"), test::numberedPdf(2));
    read(recentFilesProvider).clear();
    read(recentFilesProvider).record(QStringLiteral("report.pdf"), path, QFileInfo(path).size());
    appRouter().push(QStringLiteral("/viewer"), ViewerArgs{QStringLiteral("report.pdf"), path, std::nullopt});
    ASSERT_TRUE(test::spinUntil([&] { return test::topViewer() && test::topViewer()->state().pageCount == 2; }));
    viewer = test::topViewer();
  }
  // The window outlives the test, so a snack bar left showing would be read by the next one.
  // Leaving the viewer and settling happen while the temporary folder still exists, since members
  // are destroyed after this method.
  void TearDown() override {
    hideSnackBar(test::routerWindow());
    appRouter().go(QStringLiteral("/"));
    read(recentFilesProvider).clear();
    test::settle(20);
  }
  // The whole list is compared in the tests, so an old path left behind or a duplicate fails them
  // as well as a missing one.
  QStringList recentPaths() {
    QStringList paths;
    for (const RecentFile& f : read(recentFilesProvider).state()) paths.append(f.path);
    return paths;
  }
  // An empty string means that no snack bar is showing.
  QString snack() {
    SnackBar* bar = currentSnackBar(test::routerWindow());
    return bar ? bar->text() : QString();
  }
  // Searches the whole router window and not just the viewer, as dialogs may lie over the window.
  // Closed overlays can still be in the widget tree, so only open ones count. Gives null if none
  // opens within the time limit.
  ModalOverlay* dialog(const char* name) {
    ModalOverlay* found = nullptr;
    test::spinUntil([&] {
      for (auto* d : test::routerWindow()->findChildren<ModalOverlay*>(QString::fromLatin1(name)))
        if (d->isOpen()) found = d;
      return found != nullptr;
    }, 3000);
    return found;
  }
  // Works only while the viewer shows report.pdf, since it expects the field to start with
  // "report", the name without its ending. A failed ASSERT leaves only this helper, and the
  // calling test runs on.
  void rename(const QString& to) {
    viewer->renameFile();
    ModalOverlay* d = dialog("rename-dialog");
    ASSERT_NE(d, nullptr);
    auto* field = d->findChild<QLineEdit*>(QStringLiteral("rename-field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("report"));
    field->setText(to);
    QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("dialog-confirm")), Qt::LeftButton);
  }

  QTemporaryDir dir;
  QString path;
  // Belongs to the router's page, not to the fixture. After a rename or move a new viewer takes
  // its place, so from then on the pointer serves for comparison until it is set again.
  ViewerScreen* viewer = nullptr;
  // Its folder is the destination that moving a file gets, so no real folder dialog has to be
  // answered.
  platform::FakeFileDialogs dialogs;
};

TEST_F(ViewerFileActions, RenameChangesTheFileTheRecentFilesAndTheViewer) {
  rename(QStringLiteral("a/b:c"));
  const QString target = dir.filePath(QStringLiteral("a_b_c.pdf"));
  // A rename opens a new viewer on the new path instead of changing the old one, so a different
  // viewer on top is the sign that it has finished.
  ASSERT_TRUE(test::spinUntil([&] { return test::topViewer() && test::topViewer() != viewer; }));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_EQ(test::topViewer()->state().args.path, target);
  EXPECT_EQ(test::topViewer()->state().args.name, QStringLiteral("a_b_c.pdf"));
  EXPECT_TRUE(test::spinUntil([&] { return recentPaths() == QStringList{target}; })) << recentPaths().join(", ").toStdString();
}

TEST_F(ViewerFileActions, ATakenNameOrAFileGoneMeanwhileIsToldAndChangesNothing) {
  test::writeFile(dir, QStringLiteral("taken.pdf"), "x");
  rename(QStringLiteral("taken"));
  EXPECT_TRUE(test::spinUntil([&] { return snack() == QStringLiteral("A file named \"taken.pdf\" already exists."); }))
      << snack().toStdString();
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(test::readFile(dir.filePath(QStringLiteral("taken.pdf"))), "x");
  EXPECT_EQ(recentPaths(), QStringList{path});
  EXPECT_EQ(test::topViewer(), viewer);

  // The same name again: nothing happens and nothing is said.
  hideSnackBar(test::routerWindow());
  // The earlier snack bar was hidden first, so one found now could only come from this rename.
  // There is no event to wait for when nothing should happen, hence the fixed pause.
  rename(QStringLiteral("report"));
  test::settle(100);
  EXPECT_EQ(currentSnackBar(test::routerWindow()), nullptr);
  EXPECT_EQ(test::topViewer(), viewer);

  const QString stash = dir.filePath(QStringLiteral("stash.bin"));
  // The viewer still holds the old path, so the next rename starts from a file that is missing.
  ASSERT_TRUE(QFile::rename(path, stash));  // removed behind the viewer's back
  rename(QStringLiteral("new name"));
  EXPECT_TRUE(test::spinUntil([&] { return snack() == l10n().fileGoneMeanwhile(); })) << snack().toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new name.pdf"))));
  EXPECT_EQ(recentPaths(), QStringList{path});

  dialogs.folder = dir.filePath(QStringLiteral("no such folder"));
  // The file is put back so that the move can fail only because of its destination folder.
  ASSERT_TRUE(QFile::rename(stash, path));
  viewer->moveFile();
  EXPECT_TRUE(test::spinUntil([&] { return snack() == l10n().fileFolderPermissions(); })) << snack().toStdString();
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(recentPaths(), QStringList{path});
}

TEST_F(ViewerFileActions, MoveAndDelete) {
  QTemporaryDir archive;
  dialogs.folder = archive.path();
  viewer->moveFile();
  const QString moved = archive.filePath(QStringLiteral("report.pdf"));
  ASSERT_TRUE(test::spinUntil([&] { return test::topViewer() && test::topViewer() != viewer; }));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(QFile::exists(moved));
  EXPECT_TRUE(test::spinUntil([&] { return recentPaths() == QStringList{moved}; }));
  // The move replaced the viewer, so the pointer has to be renewed before it is used for deleting.
  viewer = test::topViewer();
  ASSERT_TRUE(test::spinUntil([&] { return viewer->state().pageCount == 2; }));

  // Deleting asks first; "Cancel" keeps the file.
  viewer->deleteFile();
  ModalOverlay* ask = dialog("confirm-dialog");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->findChild<TextView*>(QStringLiteral("dialog-text"))->text(),
            QStringLiteral("\"report.pdf\" will be deleted from your computer and cannot be recovered from the app."));
  QTest::mouseClick(ask->findChild<QAbstractButton*>(QStringLiteral("dialog-cancel")), Qt::LeftButton);
  // Gives a deletion that wrongly went ahead time to show before the file is looked for.
  test::settle(50);
  EXPECT_TRUE(QFile::exists(moved));

  viewer->deleteFile();
  ask = dialog("confirm-dialog");
  ASSERT_NE(ask, nullptr);
  QTest::mouseClick(ask->findChild<QAbstractButton*>(QStringLiteral("dialog-confirm")), Qt::LeftButton);
  // After the confirmation the file disappears, its recent entry goes, and the router returns to
  // "/", as there is no document left to show.
  ASSERT_TRUE(test::spinUntil([&] { return !QFile::exists(moved); }));
  EXPECT_TRUE(test::spinUntil([&] { return recentPaths().isEmpty(); }));
  EXPECT_TRUE(test::spinUntil([&] { return appRouter().topLocation() == QStringLiteral("/"); }));
}

TEST_F(ViewerFileActions, WordCountANewDocumentAndTheViewerBelowTakingCommandsAgain) {
  viewer->countWords();
  ModalOverlay* count = dialog("message-dialog");
  ASSERT_NE(count, nullptr);
  // Each page reads "Page k": two words of four and five characters.
  EXPECT_EQ(count->findChild<TextView*>(QStringLiteral("dialog-text"))->text(),
            QStringLiteral("4 words · 10 characters · 2 pages"));
  count->accept();

  viewer->newDocument();
  ASSERT_TRUE(test::spinUntil([&] { return test::topViewer() != viewer; }));
  ViewerScreen* blank = test::topViewer();
  EXPECT_EQ(blank->state().args.name, QStringLiteral("New document.pdf"));
  // A new document lives only in memory. Without a path there is nothing to rename, move or
  // delete, so those three actions are off.
  EXPECT_FALSE(blank->state().args.path.has_value());
  ASSERT_TRUE(test::spinUntil([&] { return blank->state().pageCount == 1; }));
  EXPECT_EQ(blank->documentInfo().pageSize, QStringLiteral("210 × 297 mm"));
  EXPECT_FALSE(blank->fileActions().rename || blank->fileActions().move || blank->fileActions().remove);
  blank->closeViewer();
  ASSERT_TRUE(test::spinUntil([&] { return test::topViewer() == viewer; }));

  // Stacked viewers: once the upper one has closed, the lower one takes the commands again.
  EXPECT_EQ(ViewerMenuActions::owner(), viewer);
  EXPECT_TRUE(ViewerMenuActions::hasCommand(QStringLiteral("save")));
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// Typed into the first text field of the form fixture, so the form has unsaved changes.
void dirtyTheForm(ViewerScreen& screen) {
  // The form session appears some time after the pages are counted, so it is waited for before a
  // field is sought.
  ASSERT_TRUE(test::spinUntil([&] { return screen.state().formSession != nullptr; }));
  QLineEdit* field = nullptr;
  ASSERT_TRUE(test::spinUntil([&] {
    // The viewer has line edits of its own, for search and for the page number; they are ruled out
    // by name, and hidden ones are passed over.
    for (auto* edit : screen.findChildren<QLineEdit*>())
      if (edit->objectName() != QLatin1String("viewer-search-field") && edit->isVisible() &&
          edit->objectName() != QLatin1String("desk-page-field"))
        field = edit;
    return field != nullptr;
  }));
  field->setFocus();
  QTest::keyClicks(field, "Ada");
  // Leaving asks its question only for unsaved changes, so callers may go on only once the session
  // reports them.
  ASSERT_TRUE(test::spinUntil([&] { return screen.state().formSession->dirty(); }));
}

TEST(LeavingTheViewer, CloseCloseAllAndExitAskBeforeDroppingUnsavedFields) {
  test::useMemoryPreferences();
  test::routerWindow();
  appRouter().go(QStringLiteral("/"));
  // -1 means the hook was not called; a confirmed exit passes 0, so the two cannot be confused.
  int exitCode = -1;
  // The hook receives the exit code in place of the process ending, so the test can go on after
  // exitApp. It refers to a local variable and is therefore removed before the test returns.
  ViewerScreen::setExitHook([&](int code) { exitCode = code; });
  appRouter().push(QStringLiteral("/viewer"), ViewerArgs{QStringLiteral("form.pdf"), std::nullopt, test::makeFormPdf()});
  ASSERT_TRUE(test::spinUntil([&] { return test::topViewer() && test::topViewer()->state().pageCount > 0; }));
  ViewerScreen* viewer = test::topViewer();
  dirtyTheForm(*viewer);

  auto askDialog = [] {
    ModalOverlay* found = nullptr;
    test::spinUntil([&] {
      for (auto* d : test::routerWindow()->findChildren<ModalOverlay*>(QStringLiteral("confirm-dialog")))
        if (d->isOpen()) found = d;
      return found != nullptr;
    }, 3000);
    return found;
  };
  auto press = [](ModalOverlay* d, const char* button) {
    QTest::mouseClick(d->findChild<QAbstractButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    test::settle(50);
  };

  // Cancelling leaves the viewer and its typed fields as they were, so the same viewer serves all
  // three ways of leaving.
  for (auto leave : {&ViewerScreen::closeViewer, &ViewerScreen::closeAll, &ViewerScreen::exitApp}) {
    (viewer->*leave)();
    ModalOverlay* ask = askDialog();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->findChild<TextView*>(QStringLiteral("dialog-title"))->text(), l10n().fileDiscardTitle());
    press(ask, "dialog-cancel");
    EXPECT_EQ(test::topViewer(), viewer);  // still there, with its fields
    EXPECT_EQ(exitCode, -1);
  }
  // With the hook in place a confirmed exit closes nothing, so the viewer is still there, still
  // unsaved, and closeAll has to ask again.
  viewer->exitApp();
  press(askDialog(), "dialog-confirm");
  EXPECT_EQ(exitCode, 0);
  viewer->closeAll();
  press(askDialog(), "dialog-confirm");
  EXPECT_TRUE(test::spinUntil([&] { return appRouter().topLocation() == QStringLiteral("/"); }));
  ViewerScreen::setExitHook({});
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

TEST(LeavingTheViewer, TheSearchDialogGoesWithItsViewer) {
  test::useMemoryPreferences();
  test::routerWindow();
  appRouter().go(QStringLiteral("/"));
  appRouter().push(QStringLiteral("/viewer"), test::bookmarkedArgs());
  ASSERT_TRUE(test::spinUntil([&] { return test::topViewer() && test::topViewer()->state().pageCount > 0; }));
  ViewerScreen* viewer = test::topViewer();
  viewer->openSearchDialog();
  // A QPointer turns null when its object is destroyed, so the dialog can still be checked after
  // its viewer has gone.
  QPointer<QWidget> dialog = viewer->searchDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(dialog->parentWidget(), viewer);  // it lies over the whole window
  appRouter().pop();
  ASSERT_TRUE(test::spinUntil([&] { return appRouter().topLocation() == QStringLiteral("/"); }));
  // Qt holds back objects marked with deleteLater until control returns to the right event loop;
  // sending these events by hand carries the deletions out here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(test::spinUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialog.isNull();
  }));
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

TEST(LeavingTheViewer, HomeKeepsTheDocumentListedAndCloseRemovesIt) {
  test::useMemoryPreferences();
  QWidget* window = test::routerWindow();
  appRouter().go(QStringLiteral("/"));
  test::clearOpenDocuments();
  const ViewerArgs args = test::bookmarkedArgs();
  // Home runs first and leaves its entry in the list. The second round opens the same document and
  // must still find one entry, not two, before Close takes it to zero.
  for (bool close : {false, true}) {
    appRouter().push(QStringLiteral("/viewer"), args);
    ASSERT_TRUE(test::spinUntil([&] { return test::topViewer() && test::topViewer()->state().pageCount > 0; }));
    ViewerScreen* viewer = test::topViewer();
    ASSERT_TRUE(test::spinUntil([&] { return read(openDocumentsProvider).state().size() == 1; }));
    // Applies a pending redraw at once, so the top bar is laid out before it is checked and
    // clicked.
    viewer->redrawNow();
    ASSERT_TRUE(viewer->deskTopBar()->isVisible()) << window->width();
    QTest::mouseClick(close ? static_cast<QAbstractButton*>(viewer->deskTopBar()->closeButton())
                            : viewer->deskTopBar()->homeButton(),
                      Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return appRouter().topLocation() == QStringLiteral("/"); }));
    EXPECT_EQ(read(openDocumentsProvider).state().size(), close ? 0 : 1) << (close ? "close" : "home");
  }
}

}  // namespace
}  // namespace zarn
