#include <gtest/gtest.h>

#include "core/files/save_files.h"
#include "core/platform/file_dialogs_fake.h"
#include "frame_test_util.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace zarn {
namespace {

using platform::FakeFileDialogs;
using test::readFile;
using test::settle;
using test::writeFile;

QStringList filesIn(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  return names;
}

TEST(UniqueFileName, NumbersFromTheBaseBeforeTheLastExtension) {
  struct Case {
    QStringList existing;
    const char* name;
    const char* expected;
  };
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
    QTemporaryDir dir;
    for (const QString& e : c.existing) writeFile(dir, e, "x");
    EXPECT_EQ(uniqueFileName(dir.path(), QString::fromUtf8(c.name)), QString::fromUtf8(c.expected))
        << c.name << " with " << c.existing.join(',').toStdString();
  }
}

TEST(SingleComponentName, KeepsNamesInsideTheFolder) {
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
  EXPECT_EQ(folderOfLocation(QStringLiteral("file:///home/u/Desktop/x.pdf")),
            QStringLiteral("Desktop"));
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
  EXPECT_EQ(describeSave(*en, SaveOutcome{1, QString()}, msg), msg);
  EXPECT_EQ(describeSave(*en, SaveOutcome{1, std::nullopt}, msg), msg);
}

TEST(SaveFiles, EmptyListOpensNoDialog) {
  FakeFileDialogs dialogs;
  auto f = saveFiles({});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(f.result(), kNothingSaved);
  EXPECT_EQ(dialogs.saveCalls + dialogs.folderCalls, 0);
}

TEST(SaveFiles, OneFileGoesWhereTheSaveDialogSays) {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
  dialogs.savePath = QDir(dir.path()).filePath(QStringLiteral("chosen.pdf"));
  auto f = saveFiles({NamedBytes{QStringLiteral("../report.pdf"), "%PDF-1"}});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(dialogs.lastSuggestedName, QStringLiteral("report.pdf"));
  EXPECT_EQ(f.result().count, 1);
  EXPECT_EQ(f.result().folder, QFileInfo(dir.path()).fileName());
  EXPECT_EQ(readFile(*dialogs.savePath), QByteArray("%PDF-1"));
  EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("chosen.pdf")});
}

TEST(SaveFiles, OneFileReplacesTheConfirmedFile) {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
  dialogs.savePath = writeFile(dir, QStringLiteral("a.pdf"), "old content that is longer");
  auto f = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "new"}});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(f.result().count, 1);
  EXPECT_EQ(readFile(*dialogs.savePath), QByteArray("new"));
  EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("a.pdf")});
}

TEST(SaveFiles, CancelledDialogsSaveNothing) {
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
  dialogs.fail = true;
  auto f = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "1"}, NamedBytes{QStringLiteral("b.pdf"), "2"}});
  ASSERT_TRUE(settle(f));
  EXPECT_EQ(f.result(), kNothingSaved);
}

TEST(SaveFiles, FailingSaveDialogReachesTheCaller) {
  FakeFileDialogs dialogs;
  dialogs.fail = true;
  auto f = saveFiles({NamedBytes{QStringLiteral("a.pdf"), "1"}});
  ASSERT_TRUE(settle(f));
  EXPECT_ANY_THROW(f.result());
}

TEST(SaveFiles, SeveralFilesTakeFreeNamesInTheFolder) {
  QTemporaryDir dir;
  writeFile(dir, QStringLiteral("a.pdf"), "kept-0");
  writeFile(dir, QStringLiteral("a (1).pdf"), "kept-1");
  FakeFileDialogs dialogs;
  dialogs.folder = dir.path();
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
  const QString inner = QDir(root.path()).filePath(QStringLiteral("inner"));
  ASSERT_TRUE(QDir().mkpath(inner));
  FakeFileDialogs dialogs;
  dialogs.folder = inner;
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
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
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
  const QByteArray old(2000, 'o');
  dialogs.savePath = writeFile(dir, QStringLiteral("keep.pdf"), old);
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
    f = saveFiles({NamedBytes{QStringLiteral("small.txt"), "ok"},
                   NamedBytes{QStringLiteral("big.bin"), QByteArray(64 * 1024, 'b')},
                   NamedBytes{QStringLiteral("after.txt"), "never"}});
    ASSERT_TRUE(settle(f));
  }
  try {
    f.result();
    FAIL() << "the save should have failed";
  } catch (const SaveFailure& e) {
    EXPECT_EQ(e.written, (SaveOutcome{1, QFileInfo(dir.path()).fileName()}));
    EXPECT_EQ(e.failedName, QStringLiteral("big.bin"));
  }
  EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("small.txt")});
}

TEST(SaveFiles, MissingFolderFailsWithNothingWritten) {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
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
