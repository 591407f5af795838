/*
 * Drives the saving code from its pure name helpers up to saveFiles, with real temporary folders
 * and dialogs whose answers are scripted. A test sets up a FakeFileDialogs, calls saveFiles, and
 * waits with settle before it reads the future, because result() then either gives a SaveOutcome
 * or throws what went wrong. One file goes through the save dialog and may replace a file; several
 * go through the folder chooser and take free names. What reached the disk is checked by reading
 * files back and by listing the whole folder, so stray files fail a test too. Failed writes are
 * provoked with a file-size limit, either in this process or in a child.
 */
#include <gtest/gtest.h>

#include "core/files/save_files.h"
#include "core/platform/file_dialogs_fake.h"
#include "frame_test_util.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <sys/resource.h>

namespace zarn {
namespace {

using platform::FakeFileDialogs;
using test::readFile;
using test::settle;
using test::writeFile;

// Hidden files are listed as well, so a temporary file with a dot name left behind by a save would
// show up. Sorting by name lets callers compare against a fixed list.
QStringList filesIn(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  return names;
}

TEST(UniqueFileName, NumbersFromTheBaseBeforeTheLastExtension) {
  // The files in existing are created first; name is then asked for, and expected is the free name
  // that must come back.
  struct Case {
    QStringList existing;
    const char* name;
    const char* expected;
  };
  // The counter starts at 1 and stops at the first gap: with "a.pdf" and "a (2).pdf" present the
  // answer is "a (1).pdf", not "a (3).pdf". A numbered file alone does not matter while the plain
  // name is free. The number goes before the last dot only, and a leading dot does not start an
  // extension, so ".env" becomes ".env (1)".
  const Case cases[] = {
      {{}, "a.pdf", "a.pdf"},
      {{"a.pdf"}, "a.pdf", "a (1).pdf"},
      {{"a.pdf", "a (1).pdf"}, "a.pdf", "a (2).pdf"},
      {{"a.pdf", "a (2).pdf"}, "a.pdf", "a (1).pdf"},
      {{"a (1).pdf"}, "a.pdf", "a.pdf"},
      {{"scan.page.jpg"}, "scan.page.jpg", "scan.page (1).jpg"},
      {{"notes"}, "notes", "notes (1)"},
      {{"notes", "notes (1)"}, "notes", "notes (2)"},
      {{".env"}, ".env", ".env (1)"},
      {{"A.pdf"}, "a.pdf", "a.pdf"},  // names are compared as the file system does
      {{"100%2 %1.pdf"}, "100%2 %1.pdf", "100%2 %1 (1).pdf"},  // placeholders stay text
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps the files of one from taking names in the next.
    QTemporaryDir dir;
    for (const QString& e : c.existing) writeFile(dir, e, "x");
    EXPECT_EQ(uniqueFileName(dir.path(), QString::fromUtf8(c.name)), QString::fromUtf8(c.expected))
        << c.name << " with " << c.existing.join(',').toStdString();
  }
}

TEST(SingleComponentName, KeepsNamesInsideTheFolder) {
  // Slashes and backslashes both separate, and what follows the last one is kept. When that is
  // empty, "." or "..", as with "folder/" or "a/..", the fallback "file" is used. Dots alone do
  // not condemn a name: "...pdf" stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"report.pdf", "report.pdf"},
      {"../escape.pdf", "escape.pdf"},
      {"../../etc/passwd", "passwd"},
      {"sub/dir/name.txt", "name.txt"},
      {"..\\win.pdf", "win.pdf"},
      {"..", "file"},
      {".", "file"},
      {"", "file"},
      {"a/..", "file"},
      {"folder/", "file"},
      {"...pdf", "...pdf"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(singleComponentName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
  }
}

TEST(FolderOfLocation, NamesTheParentFolder) {
  EXPECT_EQ(folderOfLocation(QStringLiteral("/home/u/Documents/x.pdf")), QStringLiteral("Documents"));
  // A file URL is read as the local path it stands for, while the http address below gives nothing
  // because it names no local folder.
  EXPECT_EQ(folderOfLocation(QStringLiteral("file:///home/u/Desktop/x.pdf")),
            QStringLiteral("Desktop"));
  // A file directly under the root has a parent with no name to show, so there is no value rather
  // than an empty string.
  EXPECT_EQ(folderOfLocation(QStringLiteral("/x.pdf")), std::nullopt);
  EXPECT_EQ(folderOfLocation(QStringLiteral("")), std::nullopt);
  EXPECT_EQ(folderOfLocation(std::nullopt), std::nullopt);
  EXPECT_EQ(folderOfLocation(QStringLiteral("http://example.com/a/b.pdf")), std::nullopt);
}

TEST(DescribeSave, AddsTheFolderOnASecondLine) {
  const auto en = lookupAppLocalizations(QStringLiteral("en"));
  const auto es = lookupAppLocalizations(QStringLiteral("es"));
  const QString msg = QStringLiteral("Done. File saved.");
  EXPECT_EQ(describeSave(*en, SaveOutcome{1, QStringLiteral("Documents")}, msg),
            QStringLiteral("Done. File saved.\nSaved to Documents"));
  EXPECT_EQ(describeSave(*es, SaveOutcome{2, QStringLiteral("Escritorio")}, msg),
            QStringLiteral("Done. File saved.\nGuardado en Escritorio"));
  // An empty folder name and a missing one are treated alike: the message comes back unchanged,
  // with no trailing line break.
  EXPECT_EQ(describeSave(*en, SaveOutcome{1, QString()}, msg), msg);
  EXPECT_EQ(describeSave(*en, SaveOutcome{1, std::nullopt}, msg), msg);
}

TEST(SaveFiles, EmptyListOpensNoDialog) {
  FakeFileDialogs dialogs;
  // Even with nothing to do the future must finish, so callers can wait on it without a special
  // case.
  auto f = saveFiles({});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(f.result(), kNothingSaved);
  EXPECT_EQ(dialogs.saveCalls + dialogs.folderCalls, 0);
}

TEST(SaveFiles, OneFileGoesWhereTheSaveDialogSays) {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
  // The path differs from the suggested name on purpose, to show that the dialog's answer decides
  // where the bytes go.
  dialogs.savePath = QDir(dir.path()).filePath(QStringLiteral("chosen.pdf"));
  auto f = saveFiles({NamedBytes{QStringLiteral("../report.pdf"), "%PDF-1"}});
  ASSERT_TRUE(settle(f));
  // The suggestion has already been cut to a single component, so "../report.pdf" reaches the
  // dialog without its folder part.
  EXPECT_EQ(dialogs.lastSuggestedName, QStringLiteral("report.pdf"));
  EXPECT_EQ(f.result().count, 1);
  EXPECT_EQ(f.result().folder, QFileInfo(dir.path()).fileName());
  EXPECT_EQ(readFile(*dialogs.savePath), QByteArray("%PDF-1"));
  // One entry in the listing shows that neither a temporary file nor a second file under the
  // suggested name was left.
  EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("chosen.pdf")});
}

TEST(SaveFiles, OneFileReplacesTheConfirmedFile) {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
  // The old content is longer than the new, so overwriting in place without truncating would leave
  // a tail behind "new" and fail the comparison.
  dialogs.savePath = writeFile(dir, QStringLiteral("a.pdf"), "old content that is longer");
  auto f = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "new"}});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(f.result().count, 1);
  EXPECT_EQ(readFile(*dialogs.savePath), QByteArray("new"));
  EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("a.pdf")});
}

TEST(SaveFiles, CancelledDialogsSaveNothing) {
  // No savePath or folder is set, which the fake reports as the user cancelling. The counts at the
  // end show the split: the single file opened only the save dialog, the pair only the folder
  // chooser.
  FakeFileDialogs dialogs;
  auto one = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "1"}});
  auto two = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "1"}, NamedBytes{QStringLiteral("b.pdf"), "2"}});
  ASSERT_TRUE(settle(one));
  ASSERT_TRUE(settle(two));
  EXPECT_EQ(one.result(), kNothingSaved);
  EXPECT_EQ(two.result(), kNothingSaved);
  EXPECT_EQ(dialogs.saveCalls, 1);
  EXPECT_EQ(dialogs.folderCalls, 1);
}

TEST(SaveFiles, FailingFolderChooserCountsAsCancelled) {
  FakeFileDialogs dialogs;
  // With several files a chooser that breaks gives the same result as a cancelled one, unlike the
  // single-file case in the next test.
  dialogs.fail = true;
  auto f = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "1"}, NamedBytes{QStringLiteral("b.pdf"), "2"}});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(f.result(), kNothingSaved);
}

TEST(SaveFiles, FailingSaveDialogReachesTheCaller) {
  FakeFileDialogs dialogs;
  dialogs.fail = true;
  auto f = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "1"}});
  // A future that ends in an exception still counts as settled; the exception appears only when
  // result() is called.
  ASSERT_TRUE(settle(f));
  EXPECT_ANY_THROW(f.result());
}

TEST(SaveFiles, SeveralFilesTakeFreeNamesInTheFolder) {
  QTemporaryDir dir;
  writeFile(dir, QStringLiteral("a.pdf"), "kept-0");
  writeFile(dir, QStringLiteral("a (1).pdf"), "kept-1");
  FakeFileDialogs dialogs;
  dialogs.folder = dir.path();
  // "a.pdf" and "a (1).pdf" are taken, so the first file becomes "a (2).pdf". The second asks for
  // the same name and must see that one as taken too, which gives "a (3).pdf". "notes" is free and
  // keeps its name. Two old files and three new ones make the five counted at the end.
  auto f = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "first"},
                      NamedBytes{QStringLiteral("a.pdf"), "second"},
                      NamedBytes{QStringLiteral("notes"), "n"}});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(f.result(), (SaveOutcome{3, QFileInfo(dir.path()).fileName()}));
  const QDir d(dir.path());
  EXPECT_EQ(readFile(d.filePath(QStringLiteral("a.pdf"))), QByteArray("kept-0"));
  EXPECT_EQ(readFile(d.filePath(QStringLiteral("a (1).pdf"))), QByteArray("kept-1"));
  EXPECT_EQ(readFile(d.filePath(QStringLiteral("a (2).pdf"))), QByteArray("first"));
  EXPECT_EQ(readFile(d.filePath(QStringLiteral("a (3).pdf"))), QByteArray("second"));
  EXPECT_EQ(readFile(d.filePath(QStringLiteral("notes"))), QByteArray("n"));
  EXPECT_EQ(filesIn(dir.path()).size(), 5);
}

TEST(SaveFiles, NamesCannotEscapeTheChosenFolder) {
  QTemporaryDir root;
  // The chosen folder sits inside another temporary folder, so a name that climbed out with "../"
  // would land in root, where the test can see it.
  const QString inner = QDir(root.path()).filePath(QStringLiteral("inner"));
  ASSERT_TRUE(QDir().mkpath(inner));
  FakeFileDialogs dialogs;
  dialogs.folder = inner;
  // These are reduced to "outside.pdf", "deeper.pdf" and "file". All three are still saved: a name
  // with a path in it is cut down, not refused.
  auto f = saveFiles({NamedBytes{QStringLiteral("../outside.pdf"), "1"},
                      NamedBytes{QStringLiteral("sub/deeper.pdf"), "2"},
                      NamedBytes{QStringLiteral(".."), "3"}});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(f.result().count, 3);
  EXPECT_EQ(filesIn(root.path()), QStringList());
  EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"inner"});
  EXPECT_EQ(filesIn(inner), (QStringList{"deeper.pdf", "file", "outside.pdf"}));
}

// Caps the size of any file this process writes, so a write fails part way as on a full
// disk. The cap goes when the guard does.
class FileSizeCap {
public:
  // The old limit is read first so that it can be put back. Only the soft limit is lowered; the
  // hard one stays, since a process without privileges could not raise that again.
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error instead, so this has to be in place before the cap is.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  // The limit is lifted before the signal handler comes back; the other way round, a write in
  // between could still kill the process.
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(SaveFiles, FailedReplaceKeepsTheOldFile) {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
  // The old file's 2000 bytes fit under the 4096-byte cap and the new 65536 do not, so the
  // replacement is sure to fail part way.
  const QByteArray old(2000, 'o');
  dialogs.savePath = writeFile(dir, QStringLiteral("keep.pdf"), old);
  // Declared outside the block so that it outlives the cap. The wait stays inside, because the
  // writing must happen while the cap holds, and the checks afterwards run without it.
  QFuture<SaveOutcome> f;
  {
    FileSizeCap cap(4096);
    f = saveFiles({NamedBytes{QStringLiteral("keep.pdf"), QByteArray(64 * 1024, 'n')}});
    ASSERT_TRUE(settle(f));
  }
  EXPECT_THROW(f.result(), SaveFailure);
  EXPECT_EQ(readFile(*dialogs.savePath), old);
  EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("keep.pdf")});  // no leftovers
}

TEST(SaveFiles, PartialFailureReportsWhatWasWritten) {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
  dialogs.folder = dir.path();
  QFuture<SaveOutcome> f;
  {
    FileSizeCap cap(4096);
    // The first file's 2 bytes fit, the second's 65536 exceed the cap, and the third would fit but
    // is never tried: saving stops at the first failure.
    f = saveFiles({NamedBytes{QStringLiteral("small.txt"), "ok"},
                   NamedBytes{QStringLiteral("big.bin"), QByteArray(64 * 1024, 'b')},
                   NamedBytes{QStringLiteral("after.txt"), "never"}});
    ASSERT_TRUE(settle(f));
  }
  try {
    f.result();
    FAIL() << "the save should have failed";
  } catch (const SaveFailure& e) {
    // The exception carries the files finished before the failure, here one, along with the name
    // that failed.
    EXPECT_EQ(e.written, (SaveOutcome{1, QFileInfo(dir.path()).fileName()}));
    EXPECT_EQ(e.failedName, QStringLiteral("big.bin"));
  }
  // The part of "big.bin" that did fit must be removed again, and "after.txt" must not appear.
  EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("small.txt")});
}

// The save the next test runs in a child under a file-size limit: one file through the
// save dialog over an existing file. It prints how the save ended.
TEST(SaveUnderFileSizeLimit, Child) {
  // The target path comes from the parent's environment settings. In an ordinary run it is empty
  // and the test skips.
  const QString target = test::childArgument("ZARN_SAVE_TARGET");
  if (target.isEmpty()) GTEST_SKIP() << "runs only as the child of the file-size-limit test";
  FakeFileDialogs dialogs;
  dialogs.savePath = target;
  auto f = saveFiles({NamedBytes{QStringLiteral("keep.pdf"),
                                 QByteArray(test::childArgument("ZARN_SAVE_BYTES").toInt(), 'n')}});
  ASSERT_TRUE(settle(f, 20000));
  // Either ending is printed, not asserted, so the child exits normally in both cases and the
  // parent judges by the text.
  try {
    f.result();
    std::printf("outcome: saved\n");
  } catch (const SaveFailure&) {
    std::printf("outcome: failed\n");
  }
  // The parent reads this line from captured output, where stdout is usually buffered in full, so
  // it is pushed out here.
  std::fflush(stdout);
}

// Whatever the size, and small saves that fit in a write buffer above all, a save the disk
// cannot hold reports the failure and leaves the file it was to replace as it was.
TEST(SaveFiles, SaveThatTheDiskCannotHoldFailsAndKeepsTheOriginal) {
  // 6000 and 16383 bytes can sit whole in a 16 KiB buffer, so the error may come only when it is
  // flushed or the file is closed; 65536 cannot.
  for (const int size : {6000, 16 * 1024 - 1, 64 * 1024}) {
    SCOPED_TRACE(size);
    QTemporaryDir dir;
    const QByteArray original(3000, 'o');
    const QString path = writeFile(dir, QStringLiteral("keep.pdf"), original);
    const test::ToolRun run = test::runSelfUnderFileSizeLimit(
        QStringLiteral("SaveUnderFileSizeLimit.Child"), 4,
        {QStringLiteral("ZARN_SAVE_TARGET=") + path,
         QStringLiteral("ZARN_SAVE_BYTES=") + QString::number(size)});
    // An exit code of 0 is not enough, since a skipped child also exits with 0. The printed
    // outcome checked next proves that the save was really tried.
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("outcome: failed")) << run.out.toStdString();
    EXPECT_EQ(readFile(path), original);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("keep.pdf")});  // no leftovers
  }
}

// Names another user may have planted in a shared folder: a link, dangling or not, takes
// its name, and nothing is ever written through it.
TEST(SaveFiles, PlantedLinksAreNeitherReusedNorFollowed) {
  QTemporaryDir dir;
  QTemporaryDir elsewhere;
  const QString victim = elsewhere.filePath(QStringLiteral("victim"));
  const QString existingTarget = writeFile(elsewhere, QStringLiteral("existing"), "precious");
  const QDir d(dir.path());
  // The link's target does not exist. A check that follows links would call "a.pdf" free, and
  // writing there would create the victim file.
  ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(),
                      QFile::encodeName(d.filePath(QStringLiteral("a.pdf"))).constData()),
            0);
  ASSERT_EQ(::symlink(QFile::encodeName(existingTarget).constData(),
                      QFile::encodeName(d.filePath(QStringLiteral("a (1).pdf"))).constData()),
            0);
  // Both links count as taken names, the dangling one included, so the first free number is 2.
  EXPECT_EQ(uniqueFileName(dir.path(), QStringLiteral("a.pdf")), QStringLiteral("a (2).pdf"));

  FakeFileDialogs dialogs;
  dialogs.folder = dir.path();
  auto f = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "one"},
                      NamedBytes{QStringLiteral("a.pdf"), "two"}});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(f.result().count, 2);
  // The victim file would exist by now if anything had been written through the dangling link.
  EXPECT_FALSE(QFileInfo::exists(victim));
  EXPECT_EQ(readFile(existingTarget), QByteArray("precious"));
  EXPECT_EQ(readFile(d.filePath(QStringLiteral("a (2).pdf"))), QByteArray("one"));
  EXPECT_EQ(readFile(d.filePath(QStringLiteral("a (3).pdf"))), QByteArray("two"));

  // A single save onto a link replaces the link itself, never the file it points to.
  dialogs.savePath = d.filePath(QStringLiteral("a (1).pdf"));
  auto g = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "three"}});
  ASSERT_TRUE(settle(g));
  EXPECT_EQ(g.result().count, 1);
  EXPECT_EQ(readFile(existingTarget), QByteArray("precious"));
  // Asked of the path itself: it must now be a regular file holding the new bytes, with the link
  // gone.
  EXPECT_FALSE(QFileInfo(*dialogs.savePath).isSymLink());
  EXPECT_EQ(readFile(*dialogs.savePath), QByteArray("three"));
}

TEST(SaveFiles, ReplacingKeepsTheFilesPermissions) {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
  dialogs.savePath = writeFile(dir, QStringLiteral("private.pdf"), "old");
  // Access for the owner only. A replacement written as a new file would otherwise get default
  // permissions and could open a private document to others.
  QFile::setPermissions(*dialogs.savePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  auto f = saveFiles({NamedBytes{QStringLiteral("private.pdf"), "new"}});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(readFile(*dialogs.savePath), QByteArray("new"));
  // Qt reports the owner's rights a second time as the current user's when the process owns the
  // file, hence the two User flags that were not set above.
  EXPECT_EQ(QFile::permissions(*dialogs.savePath),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                QFileDevice::WriteUser);
}

TEST(SaveFiles, MissingFolderFailsWithNothingWritten) {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
  // This folder is never created. The save must fail on the first file, and the failure reports
  // kNothingSaved as what was written.
  dialogs.folder = QDir(dir.path()).filePath(QStringLiteral("gone"));
  auto f = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "1"}, NamedBytes{QStringLiteral("b.pdf"), "2"}});
  ASSERT_TRUE(settle(f));
  try {
    f.result();
    FAIL() << "the save should have failed";
  } catch (const SaveFailure& e) {
    EXPECT_EQ(e.written, kNothingSaved);
  }
}

}  // namespace
}  // namespace zarn
