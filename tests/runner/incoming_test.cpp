// Files named on the command line, the private incoming folder, and the host's channels.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLayout>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "Runner/host.h"
#include "Runner/incoming_channel.h"
#include "Runner/incoming_folder.h"
#include "Runner/main_window.h"
#include "core/platform/host_view.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/snack_bar.h"
#include "l10n/app_localizations.h"
#include "engine/engine_errors.h"
#include "engine/method_channel.h"
#include "support/test_support.h"

using namespace zarn;
using runner::firstRegularFile;
using runner::IncomingFolder;

namespace {

// Tests how files named on the command line reach App: the choice of a regular file, the copy into
// a private per-user folder, and the handover over the "zarn/incoming" channel. The folder tests
// use IncomingFolder on its own under a temporary root, while the host tests start a whole Host
// and call it from App's end. The first file answers "initial", and files taken in before that
// call wait until it has been made. Later tests cover the removal of copies and the message shown
// when a file cannot be taken in. Copies are compared by content and permissions, and originals
// must stay untouched.
mode_t modeOf(const QString& path) {
  struct stat st {};
  ::lstat(QFile::encodeName(path).constData(), &st);
  // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so
  // the result compares directly with 0700. If lstat fails, the zeroed struct gives 0, which
  // matches no expected mode.
  return st.st_mode & 07777;
}

// A named pipe is a good trap for code that opens before it looks: a plain open for reading blocks
// until a writer comes, so a mistake here would hang the test.
QString makeFifo(const QTemporaryDir& dir, const char* name) {
  const QString path = dir.filePath(name);
  ::mkfifo(QFile::encodeName(path).constData(), 0600);
  return path;
}

// Calls a method on App's end of the engine and waits for the answer.
engine::MethodResponse call(engine::Engine& e, const QString& channel, const QString& method,
                            const engine::MessageValue& args = {}) {
  engine::MethodChannel ch(channel, e.messenger());
  QFuture<engine::MessageValue> f = ch.invokeMethod(method, args);
  // The wait keeps the event loop running, which the answer needs in order to arrive. After three
  // seconds the failure names the method, and the caller gets a default response.
  if (!QTest::qWaitFor([&] { return f.isFinished(); }, 3000)) {
    ADD_FAILURE() << "no answer to " << method.toStdString();
    return {};
  }
  // result() throws the exception stored in the future. Turning each kind back into a
  // MethodResponse lets a test compare the kind and value without catching anything itself.
  try {
    return engine::MethodResponse::success(f.result());
  } catch (const engine::MethodCallError& err) {
    return engine::MethodResponse::error(err.code(), err.errorMessage(), err.details());
  } catch (const engine::MethodNotImplementedError&) {
    return engine::MethodResponse::notImplemented();
  }
}

// A global, because the host takes its entry point as a plain function, which cannot capture a
// local of the test.
bool g_hostViewSeen = false;
void entryLookingForHostView(engine::Engine* e) {
  auto view = e->registry().get<platform::HostView>(platform::kHostViewService);
  // True only if the service is registered and already has a content area when the entry point
  // runs.
  g_hostViewSeen = view && view->contentArea();
}

}  // namespace

TEST(CommandLineFile, OnlyRegularFilesAreTaken) {
  QTemporaryDir dir;
  const QString pdf = test::writeFile(dir, "a.pdf", "%PDF-1.7\n");
  const QString other = test::writeFile(dir, "b.pdf", "%PDF-1.7\n");
  const QString fifo = makeFifo(dir, "pipe.pdf");
  const QString link = dir.filePath("link.pdf");
  ASSERT_EQ(::symlink(QFile::encodeName(pdf).constData(), QFile::encodeName(link).constData()), 0);
  const QString dangling = dir.filePath("dangling.pdf");
  ::symlink("/nonexistent/zarn", QFile::encodeName(dangling).constData());

  struct Case {
    const char* name;
    QStringList args;
    QString expected;
  };
  // Most rows put a path that must be passed over ahead of a good one, so they check both that it
  // is refused and that the search goes on. Rows with an empty expected value check that nothing
  // is returned when no argument qualifies.
  const Case cases[] = {
      {"no arguments", {}, {}},
      {"a regular file", {pdf}, pdf},
      {"the first of two files", {other, pdf}, other},
      {"a directory is passed over", {dir.path(), pdf}, pdf},
      {"a fifo is passed over", {fifo, pdf}, pdf},
      {"a device is passed over", {"/dev/null", pdf}, pdf},
      {"a missing path is passed over", {dir.filePath("missing.pdf"), pdf}, pdf},
      {"a dangling link is passed over", {dangling}, {}},
      {"an empty argument is passed over", {"", pdf}, pdf},
      {"a link to a regular file is taken", {link}, link},
      {"only refused paths", {dir.path(), fifo, "/dev/zero"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A link is returned under its own path and not that of its target, so the user's name for the
    // file is kept.
    EXPECT_EQ(firstRegularFile(c.args), c.expected);
  }

  // A relative path is made absolute against the working directory.
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(dir.path());
  EXPECT_EQ(firstRegularFile({"a.pdf"}), pdf);
  // The working directory belongs to the whole process and the temporary folder is about to be
  // deleted, so it is put back for the tests that follow. The check above is an EXPECT, so a
  // failure there still reaches this line.
  QDir::setCurrent(cwd);
}

TEST(IncomingFolderCopies, PrivateFolderUniqueCopiesOriginalName) {
  QTemporaryDir root;
  IncomingFolder folder(root.path());
  const QString incoming = folder.ensure();
  ASSERT_FALSE(incoming.isEmpty());
  // The layout is root/zarn-UID/incoming, with a separate folder below it for each copy. This
  // steps up from incoming to the user's folder.
  const QString user = QFileInfo(incoming).path();
  EXPECT_EQ(QFileInfo(user).fileName(), QStringLiteral("zarn-%1").arg(::geteuid()));
  EXPECT_EQ(modeOf(user), 0700u);
  // Both levels must be closed to other users, whatever umask the tests run under.
  EXPECT_EQ(modeOf(incoming), 0700u);

  QTemporaryDir docs;
  static const char raw[] = "%PDF-1.4\n\x00\x01\xff binary";
  // The length is given explicitly because the content has a NUL in the middle. Subtracting 1
  // leaves out the terminator the compiler adds to the literal.
  const QByteArray bytes(raw, sizeof raw - 1);
  const QString source = test::writeFile(docs, "Informe final.pdf", bytes);
  const std::optional<QString> first = folder.copyIn(source);
  const std::optional<QString> second = folder.copyIn(source);
  ASSERT_TRUE(first && second);
  // The same source copied twice gives two paths with the same file name, so what differs has to
  // be the folder each copy lies in.
  EXPECT_NE(*first, *second);
  for (const QString& copy : {*first, *second}) {
    EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("Informe final.pdf"));
    EXPECT_TRUE(copy.startsWith(incoming + u'/'));
    EXPECT_EQ(test::readFile(copy), bytes);
    EXPECT_EQ(modeOf(QFileInfo(copy).path()), 0700u);
  }
  // The original is left as it was.
  EXPECT_EQ(test::readFile(source), bytes);

  const QString fifo = makeFifo(docs, "pipe.pdf");
  // copyIn makes its own check of the file type and does not rely on firstRegularFile having been
  // called before it. Reading /dev/zero would never come to an end.
  EXPECT_FALSE(folder.copyIn(fifo).has_value());
  EXPECT_FALSE(folder.copyIn(docs.path()).has_value());
  EXPECT_FALSE(folder.copyIn("/dev/zero").has_value());
  EXPECT_FALSE(folder.copyIn(docs.filePath("missing.pdf")).has_value());
}

TEST(IncomingFolderCopies, UnsafeExistingFoldersAreRefusedOrNarrowed) {
  // The folder name is built from the effective user ID, as the folder itself does, so that each
  // case can put something in its place beforehand.
  const QString uidName = QStringLiteral("zarn-%1").arg(::geteuid());
  QTemporaryDir docs;
  const QString source = test::writeFile(docs, "a.pdf", "%PDF");
  {
    // A symbolic link planted where the folder belongs is not followed.
    QTemporaryDir root, elsewhere;
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                        QFile::encodeName(root.filePath(uidName)).constData()),
              0);
    IncomingFolder folder(root.path());
    EXPECT_TRUE(folder.ensure().isEmpty());
    EXPECT_FALSE(folder.copyIn(source).has_value());
    // A refusal alone is not enough: the target of the link must still be empty, which shows that
    // nothing was created through it.
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  }
  {
    // A plain file in its place.
    QTemporaryDir root;
    test::writeFile(root, uidName, "x");
    EXPECT_TRUE(IncomingFolder(root.path()).ensure().isEmpty());
  }
  {
    // Our own folder left open to others is narrowed to 0700.
    QTemporaryDir root;
    const QString user = root.filePath(uidName);
    // The mode given to mkdir is cut down by the umask, so the chmod below is what makes the
    // folder open to everyone.
    ASSERT_TRUE(QDir().mkdir(user));
    ::chmod(QFile::encodeName(user).constData(), 0777);
    IncomingFolder folder(root.path());
    EXPECT_FALSE(folder.ensure().isEmpty());
    // Narrowed and not refused, because the folder is a real one that belongs to this user.
    EXPECT_EQ(modeOf(user), 0700u);
  }
  {
    // The incoming folder itself planted as a link.
    QTemporaryDir root, elsewhere;
    const QString user = root.filePath(uidName);
    ASSERT_TRUE(QDir().mkdir(user));
    ::symlink(QFile::encodeName(elsewhere.path()).constData(),
              QFile::encodeName(user + "/incoming").constData());
    // The user's folder is genuine here and only the level below is a link, so the check has to be
    // made at each level.
    EXPECT_TRUE(IncomingFolder(root.path()).ensure().isEmpty());
  }
  {
    // Without a folder to copy into, nothing is copied.
    EXPECT_FALSE(IncomingFolder(QString()).copyIn(source).has_value());
  }
}

TEST(HostChannels, InitialAnswersTheCopyOnceThenNull) {
  QTemporaryDir root, docs;
  const QByteArray bytes("%PDF-1.7\nhello\n");
  const QString source = test::writeFile(docs, "start.pdf", bytes);
  // The directory comes first, so the host has to pass over it to find the file.
  runner::Host host({docs.path(), source}, IncomingFolder(root.path()));
  host.start(nullptr);

  const engine::MethodResponse first = call(host.engine(), "zarn/incoming", "initial");
  ASSERT_EQ(first.kind, engine::MethodResponse::Kind::success);
  ASSERT_TRUE(first.value.is<QString>());
  const QString copy = *first.value.string();
  // App is given the copy and not the path the user named.
  EXPECT_NE(copy, source);
  EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("start.pdf"));
  EXPECT_TRUE(copy.startsWith(root.path() + u'/'));
  EXPECT_EQ(test::readFile(copy), bytes);

  const engine::MethodResponse second = call(host.engine(), "zarn/incoming", "initial");
  EXPECT_EQ(second.kind, engine::MethodResponse::Kind::success);
  // The first call used up the waiting file. Asking again is still a success, with null as the
  // value, and does not hand out the same file twice.
  EXPECT_TRUE(second.value.isNull());
}

TEST(HostChannels, NonRegularArgumentsLeaveNothingWaiting) {
  QTemporaryDir root, docs;
  const QString fifo = makeFifo(docs, "pipe.pdf");
  runner::Host host({fifo, docs.path(), "/dev/null", docs.filePath("gone.pdf")},
                    IncomingFolder(root.path()));
  host.start(nullptr);
  const engine::MethodResponse r = call(host.engine(), "zarn/incoming", "initial");
  EXPECT_EQ(r.kind, engine::MethodResponse::Kind::success);
  // Null with success is the normal answer for having no file. It is not an error.
  EXPECT_TRUE(r.value.isNull());
  // Nothing was copied anywhere.
  const QDir incoming(root.filePath(QStringLiteral("zarn-%1/incoming").arg(::geteuid())));
  // A folder that does not exist also lists as empty, so this holds whether or not the host
  // created it.
  EXPECT_TRUE(incoming.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(HostChannels, UnknownMethodsAreNotImplemented) {
  QTemporaryDir root;
  runner::Host host({}, IncomingFolder(root.path()));
  host.start(nullptr);
  struct Case {
    const char* channel;
    const char* method;
    engine::MessageValue args;
  };
  // "file" and "menu" are sent by the host to App, so calling them in the other direction finds no
  // method. The last row uses a name that exists on another channel, which shows that names are
  // looked up per channel.
  const Case cases[] = {
      {"zarn/incoming", "file", "/tmp/x.pdf"},
      {"zarn/incoming", "menu", "home"},
      {"zarn/incoming", "FitWindow", engine::MessageMap{{"w", 612.0}, {"h", 792.0}}},
      {"zarn/incoming", "somethingElse", {}},
      {"zarn/ocr", "Recognize", engine::MessageMap{{"bytes", QByteArray("\x89PNG")}}},
      {"zarn/ocr", "initial", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + c.method);
    EXPECT_EQ(call(host.engine(), c.channel, c.method, c.args).kind,
              engine::MethodResponse::Kind::notImplemented);
  }
  // "initial" with nothing on the command line, and with an argument, answers null.
  for (const engine::MessageValue& args : {engine::MessageValue(), engine::MessageValue("x")}) {
    const engine::MethodResponse initial = call(host.engine(), "zarn/incoming", "initial", args);
    EXPECT_EQ(initial.kind, engine::MethodResponse::Kind::success);
    EXPECT_TRUE(initial.value.isNull());
  }
}

TEST(HostStart, EntryPointFindsTheHostViewRegistered) {
  QTemporaryDir root;
  runner::Host host({}, IncomingFolder(root.path()));
  // Reset first, so that a value left by an earlier run in the same process cannot pass the test.
  g_hostViewSeen = false;
  host.start(&entryLookingForHostView);
  EXPECT_TRUE(g_hostViewSeen);
  auto view = host.engine().registry().get<platform::HostView>(platform::kHostViewService);
  ASSERT_NE(view, nullptr);
  // The service must lead to the host's own window and not to some other widget.
  EXPECT_EQ(view->contentArea(), host.window().contentArea());
  // An entry point that never fills the window still gets it shown.
  EXPECT_TRUE(QTest::qWaitFor([&] { return host.window().isVisible(); }, 5000));
}

// Fills the content area a while after it returns, as App does once its preferences are read.
void entryFillingLater(engine::Engine* e) {
  auto view = e->registry().get<platform::HostView>(platform::kHostViewService);
  QWidget* area = view ? view->contentArea() : nullptr;
  // The content area is the timer's context object, so the call is dropped if the window goes
  // before the 200 ms are over.
  QTimer::singleShot(200, area, [area] {
    auto* page = new QWidget;
    // The test looks the page up by this name.
    page->setObjectName("root-view");
    // Adding the page to the layout makes the content area its parent, which then deletes it.
    area->layout()->addWidget(page);
  });
}

TEST(HostStart, TheWindowAppearsWithAppsViewInItNotEmptyBeforeIt) {
  QTemporaryDir root;
  runner::Host host({}, IncomingFolder(root.path()));
  host.start(&entryFillingLater);
  QWidget* area = host.window().contentArea();
  bool emptyWhenShown = false;
  // The condition also records what it sees: each time it runs it notes whether the window is
  // visible while the page is still missing. A later success does not clear that note, so a window
  // shown empty during a poll fails the check below.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    if (host.window().isVisible() && !area->findChild<QWidget*>("root-view")) emptyWhenShown = true;
    return host.window().isVisible() && area->findChild<QWidget*>("root-view") != nullptr;
  }, 5000));
  EXPECT_FALSE(emptyWhenShown);
  EXPECT_TRUE(area->findChild<QWidget*>("root-view")->isVisible());
}

TEST(HostChannels, FilesBeforeAppListensAreKeptAndHandedOverInOrder) {
  QTemporaryDir root, docs, other;
  runner::Host host({}, IncomingFolder(root.path()));
  host.start(nullptr);
  QStringList received;
  // This channel is the App end, so its handler gets what the host sends. The calls to "initial"
  // go through a second channel object of the same name.
  engine::MethodChannel app("zarn/incoming", host.engine().messenger());
  app.setMethodCallHandler([&](const engine::MethodCall& c, const engine::MethodResult& r) {
    // The content is stored instead of the path, because paths of copies are unique and cannot be
    // predicted.
    if (c.method == QLatin1String("file")) received << test::readFile(*c.arguments.string());
    r.success();
  });
  // Three files, two of them named alike, arrive before App asks for "initial".
  EXPECT_TRUE(host.takeIn({test::writeFile(docs, "report.pdf", "one")}));
  EXPECT_TRUE(host.takeIn({test::writeFile(docs, "b.pdf", "two")}));
  EXPECT_TRUE(host.takeIn({test::writeFile(other, "report.pdf", "three")}));
  // A path that is not a regular file is reported as not taken and must not join the queue, so
  // three files are waiting below and not four.
  EXPECT_FALSE(host.takeIn({docs.path()}));
  // Gives a file sent too early the time to arrive. Without the pause the list would be empty
  // simply because no events had run.
  QTest::qWait(100);
  EXPECT_TRUE(received.isEmpty());
  EXPECT_EQ(host.incoming().waitingFiles().size(), 3);

  // This call does two things: it returns the first waiting file as its answer, and it releases
  // the other two, which follow as "file" messages in the order they came.
  const engine::MethodResponse initial = call(host.engine(), "zarn/incoming", "initial");
  ASSERT_TRUE(initial.value.is<QString>());
  EXPECT_EQ(test::readFile(*initial.value.string()), QByteArray("one"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 3000));
  EXPECT_EQ(received, (QStringList{"two", "three"}));

  // Once App listens, a file goes to it at once.
  EXPECT_TRUE(host.takeIn({test::writeFile(docs, "c.pdf", "four")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 3000));
  EXPECT_EQ(received.last(), "four");
  // A file sent straight on must not stay in the queue as well, or it could be handed over twice.
  EXPECT_TRUE(host.incoming().waitingFiles().isEmpty());
}

namespace {

QString incomingOf(const QTemporaryDir& root) {
  return root.filePath(QStringLiteral("zarn-%1/incoming").arg(::geteuid()));
}

// The text of the snack bar shown in the host's window, once there is one.
QString shownProblem(runner::Host& host) {
  SnackBar* bar = nullptr;
  // No bar within the wait reads as no problem shown.
  (void)QTest::qWaitFor([&] { return (bar = host.window().findChild<SnackBar*>()) != nullptr; }, 8000);
  // An empty text therefore means that no bar appeared within eight seconds.
  return bar ? bar->text() : QString();
}

}  // namespace

TEST(IncomingCopiesLifetime, CopiesGoWithTheProgramAndStaleOnesAtTheNextStart) {
  QTemporaryDir root, docs;
  const QString source = test::writeFile(docs, "private.pdf", "%PDF-1.7\n");
  // Left by a program that is no longer running, and by one that still is (this one).
  IncomingFolder folder(root.path());
  // Creates the private folder first, so that the leftovers below can be placed inside it.
  ASSERT_FALSE(folder.ensure().isEmpty());
  // The number before the dash stands for the process that made the folder. This one is far above
  // the highest process ID Linux gives out, so it cannot belong to a running program.
  const QString stale = incomingOf(root) + QStringLiteral("/999999999-abcdef");
  // This name has no process number at all, and such a folder is cleared away like a stale one.
  const QString oldStyle = incomingOf(root) + QStringLiteral("/Xy12Zq");
  // The test's own process ID, which is certainly running, so this folder has to survive the
  // cleaning.
  const QString live = incomingOf(root) + QStringLiteral("/%1-keepme").arg(::getpid());
  for (const QString& dir : {stale, oldStyle, live}) {
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile f(dir + QStringLiteral("/left.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QString copy;
  {
    // The host lives in an inner scope so that its destructor has run before the checks that
    // follow the block.
    runner::Host host({source}, folder);
    host.start(nullptr);
    const engine::MethodResponse r = call(host.engine(), "zarn/incoming", "initial");
    ASSERT_TRUE(r.value.is<QString>());
    copy = *r.value.string();
    EXPECT_TRUE(QFileInfo::exists(copy));
    // The two stale folders went while the host was starting and the live one kept its file.
    // Cleaning must not take files from another running instance.
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(oldStyle));
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/left.pdf")));
  }
  EXPECT_FALSE(QFileInfo::exists(copy));
  // The folder made for the copy has to go too, not just the file in it.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).path()));
  EXPECT_EQ(test::readFile(source), QByteArray("%PDF-1.7\n"));  // the original stays
}

TEST(IncomingProblems, AFileThatCannotBeTakenInIsToldInTheWindow) {
  // The messages are compared as text, so the language is fixed first.
  setActiveLanguage(QStringLiteral("en"));
  QTemporaryDir docs;
  const QString source = test::writeFile(docs, "report.pdf", "%PDF-1.7\n");
  {
    // Another user made the private folder first: here, a link planted in its place.
    QTemporaryDir root, elsewhere;
    const QString user = root.filePath(QStringLiteral("zarn-%1").arg(::geteuid()));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(user).constData()), 0);
    runner::Host host({source}, IncomingFolder(root.path()));
    host.start(nullptr);
    // The message names both the file and the folder that was refused, so the user can tell what
    // to look at.
    EXPECT_EQ(shownProblem(host), l10n().incomingFolderUnsafe(QStringLiteral("report.pdf"), user));
    // The file that failed is not left waiting for App either.
    EXPECT_TRUE(call(host.engine(), "zarn/incoming", "initial").value.isNull());
  }
  {
    // A name with bytes the system's encoding cannot hold arrives with replacement characters.
    QTemporaryDir root;
    // The byte E9 followed by a dot is not valid UTF-8, so the decoded name holds U+FFFD in its
    // place. No file is created under that name, so the host meets a missing path.
    const QString garbled = docs.filePath(QString::fromUtf8("caf\xE9.pdf"));
    ASSERT_TRUE(garbled.contains(QChar(QChar::ReplacementCharacter)));
    runner::Host host({garbled}, IncomingFolder(root.path()));
    host.start(nullptr);
    EXPECT_EQ(shownProblem(host), l10n().incomingNameInvalid());
  }
  {
    // A file whose name holds the replacement character itself opens as any other.
    QTemporaryDir root;
    // Here the three bytes are the valid UTF-8 form of U+FFFD and the file does exist. The
    // character alone must therefore not cause the message.
    const QString odd = test::writeFile(docs, QString::fromUtf8("odd \xEF\xBF\xBD.pdf"), "%PDF-1.7\n");
    runner::Host host({odd}, IncomingFolder(root.path()));
    host.start(nullptr);
    EXPECT_TRUE(call(host.engine(), "zarn/incoming", "initial").value.is<QString>());
    // The window is awaited first, because a bar looked for before it is shown could be absent
    // merely for being early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.window().isVisible(); }, 5000));
    EXPECT_EQ(host.window().findChild<SnackBar*>(), nullptr);
  }
  EXPECT_EQ(l10n().incomingNameInvalid(),
            "A file could not be opened: its name is not valid in this system's language settings. "
            "Rename it and open it again.");
}

// Pictures of the message over the window, when ZARN_SHOT_DIR names a folder.
TEST(IncomingProblems, Screenshots) {
  const QString shots = qEnvironmentVariable("ZARN_SHOT_DIR");
  // Makes pictures for people to look at, so an ordinary run skips it.
  if (shots.isEmpty()) GTEST_SKIP() << "ZARN_SHOT_DIR is not set";
  QDir().mkpath(shots);
  // Two themes and two languages give four pictures, for example incoming_problem_dark_es.png.
  for (const bool dark : {false, true}) {
    for (const char* language : {"en", "es"}) {
      // Colours and language are set before the host is built, so that its window and message are
      // made with them.
      setCurrentColors(dark ? ZarnColors::dark() : ZarnColors::light());
      setActiveLanguage(QString::fromLatin1(language));
      QTemporaryDir root, elsewhere;
      const QString user = root.filePath(QStringLiteral("zarn-%1").arg(::geteuid()));
      ::symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(user).constData());
      QTemporaryDir docs;
      runner::Host host({test::writeFile(docs, "report.pdf", "%PDF-1.7\n")}, IncomingFolder(root.path()));
      host.start(nullptr);
      // Waits for the message and stops here if there is none, since a picture without it would be
      // of no use.
      ASSERT_FALSE(shownProblem(host).isEmpty());
      host.window().resize(900, 600);
      QTest::qWait(400);  // the snack bar's entrance, for the picture only
      host.window().grab().save(QDir(shots).filePath(
          QStringLiteral("incoming_problem_%1_%2.png").arg(dark ? "dark" : "light", language)));
    }
  }
  // Colours and language are global, so they are put back for tests that run later in the same
  // process.
  setCurrentColors(ZarnColors::light());
  setActiveLanguage(QStringLiteral("en"));
}
