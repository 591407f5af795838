// The desktop around the program: the default PDF viewer through xdg-mime in temporary
// XDG folders, the menus, and closing the window with App's say.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "Runner/default_viewer.h"
#include "Runner/host.h"
#include "Runner/incoming_channel.h"
#include "Runner/main_window.h"
#include "Runner/menus.h"
#include "engine/method_channel.h"
#include "support/test_support.h"

using namespace zarn;

namespace {

// Tests how the program meets the desktop: its desktop entry, becoming the default PDF viewer, the
// menu bar and the closing of the window. The viewer tests point the home and XDG folders at a
// temporary tree, so the user's real settings stay out of reach, and let xdg-mime itself confirm
// the result. The menu and closing tests start a real Host and put a MenuLog on the App end of the
// "zarn/incoming" channel to record what the host sends. Answers arrive through the event loop, so
// the tests wait on conditions before they compare.
struct XdgFolders {
  QTemporaryDir root;
  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root.filePath("home"));
    env.insert("XDG_DATA_HOME", root.filePath("data"));
    env.insert("XDG_CONFIG_HOME", root.filePath("config"));
    env.insert("XDG_DATA_DIRS", root.filePath("system-data"));
    env.insert("XDG_CONFIG_DIRS", root.filePath("system-config"));
    // The desktop variables are removed because xdg-mime picks its method by the desktop it
    // detects. Without them it takes the generic path, whichever session the tests run in.
    env.remove("XDG_CURRENT_DESKTOP");
    env.remove("DESKTOP_SESSION");
    env.remove("KDE_FULL_SESSION");
    env.remove("GNOME_DESKTOP_SESSION_ID");
    return env;
  }
};

// Runs the event loop until the future finishes, for at most 20 seconds. A timeout records a
// failure and gives a default value instead of blocking in result(). A future that finished
// without a result, such as a cancelled one, also gives the default.
template <class T>
T await(QFuture<T> f) {
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.isFinished(); }, 20000));
  return f.isFinished() && f.resultCount() > 0 ? f.result() : T{};
}

// Asks xdg-mime directly, so the answer does not depend on the code under test. The folders are
// exported inside the shell command itself, and each path is wrapped in single quotes, which holds
// only while no path contains a single quote.
test::ToolRun xdgMimeQuery(const XdgFolders& xdg) {
  QStringList args{"-c"};
  QString exports;
  const QProcessEnvironment env = xdg.environment();
  for (const char* key : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
    exports += QStringLiteral("export %1='%2'; ").arg(key, env.value(key));
  args << exports + "unset XDG_CURRENT_DESKTOP DESKTOP_SESSION; xdg-mime query default application/pdf";
  return test::runTool("sh", args);
}

// The commands App receives over "menu".
struct MenuLog {
  // The handler captures this, so a MenuLog has to stay where it was built for as long as messages
  // can arrive.
  explicit MenuLog(engine::Engine& e) : channel("zarn/incoming", e.messenger()) {
    channel.setMethodCallHandler([this](const engine::MethodCall& call, const engine::MethodResult& r) {
      // A menu command is recorded and then falls through to the plain success at the end, so the
      // sender still gets an answer. An argument that is not a string is logged as "?" and shows
      // up in the comparison.
      if (call.method == QLatin1String("menu")) commands << call.arguments.string().value_or("?");
      if (call.method == QLatin1String("mayClose")) {
        ++closeQuestions;
        // Returns here because the question needs the bool as its answer and a call should be
        // answered once.
        return r.success(engine::MessageValue(mayClose));
      }
      r.success();
    });
  }
  engine::MethodChannel channel;
  QStringList commands;
  bool mayClose = true;
  int closeQuestions = 0;
};

// Turns the menu bar into one line per menu so that a whole layout can be compared at once. Each
// entry reads as its text with its command in brackets and a separator as a bar, for example "&Go:
// Home[home] Files[files] Tools[tools]". An entry without a command shows empty brackets, as in
// "Quit[]".
QStringList describe(const QMenuBar& bar) {
  QStringList lines;
  for (QAction* top : bar.actions()) {
    QString line = top->text() + ":";
    if (top->menu()) {
      for (QAction* a : top->menu()->actions())
        line += a->isSeparator() ? QStringLiteral(" |") : " " + a->text() + "[" + runner::menuCommand(*a) + "]";
    }
    lines << line;
  }
  return lines;
}

}  // namespace

TEST(DesktopEntry, ValidatesForAnyProgramPath) {
  if (!test::hasTool("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate missing";
  QTemporaryDir dir;
  // The second path holds a space, double quotes, a dollar sign, a backslash and a percent sign,
  // characters that need quoting or escaping in the Exec line of a desktop entry.
  for (const QString program :
       {QStringLiteral("/usr/bin/zarn"), QStringLiteral("/opt/My Apps/zarn \"beta\"/zarn$1\\%x")}) {
    SCOPED_TRACE(program.toStdString());
    const QString entry = test::writeFile(dir, "zarn.desktop", runner::desktopEntry(program).toUtf8());
    const test::ToolRun run = test::runTool("desktop-file-validate", {entry});
    EXPECT_EQ(run.exitCode, 0);
    // The output must be empty too, since the validator can print warnings or hints and still exit
    // with 0.
    EXPECT_EQ(run.out + run.err, QByteArray()) << (run.out + run.err).toStdString();
    EXPECT_TRUE(runner::desktopEntry(program).contains("MimeType=application/pdf;\n"));
  }
}

TEST(DefaultViewer, SetDefaultInstallsTheEntryAndXdgMimeNamesIt) {
  if (!test::hasTool("xdg-mime")) GTEST_SKIP() << "xdg-mime missing";
  XdgFolders xdg;
  runner::DefaultViewer viewer(xdg.environment(), QStringLiteral("/opt/zarn/bin/zarn"));
  // In the empty tree no application is registered for PDF yet, so the answer starts as false.
  EXPECT_FALSE(await(viewer.isDefault()));

  // Another application is the default first.
  test::writeFile(xdg.root, "data/applications/other.desktop",
                  "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\nMimeType=application/pdf;\n");
  test::writeFile(xdg.root, "config/mimeapps.list", "[Default Applications]\napplication/pdf=other.desktop\n");
  // Still false with a default present: the answer depends on which entry is named, not on whether
  // there is one.
  EXPECT_FALSE(await(viewer.isDefault()));

  EXPECT_TRUE(await(viewer.setDefault()));
  // Checked through xdg-mime as well as through isDefault, so the two cannot merely agree with
  // each other.
  EXPECT_EQ(xdgMimeQuery(xdg).out.trimmed(), QByteArray("zarn.desktop"));
  EXPECT_TRUE(await(viewer.isDefault()));
  const QString entry = xdg.root.filePath("data/applications/zarn.desktop");
  EXPECT_TRUE(test::readFile(entry).contains("Exec=\"/opt/zarn/bin/zarn\" %f"));
  EXPECT_TRUE(QFileInfo(xdg.root.filePath("data/icons/hicolor/512x512/apps/zarn.png")).isFile());
  if (test::hasTool("desktop-file-validate")) {
    const test::ToolRun run = test::runTool("desktop-file-validate", {entry});
    EXPECT_EQ(run.exitCode, 0) << (run.out + run.err).toStdString();
  }

  // Without xdg-mime on the path both answers are false, not a hang or a crash.
  QProcessEnvironment bare = xdg.environment();
  // The folder named here was never created, so no program can be found through PATH.
  bare.insert("PATH", xdg.root.filePath("nothing"));
  runner::DefaultViewer lost(bare, QStringLiteral("/opt/zarn/bin/zarn"));
  EXPECT_FALSE(await(lost.isDefault()));
  EXPECT_FALSE(await(lost.setDefault()));
}

TEST(DefaultViewer, AnsweredOverTheChannel) {
  if (!test::hasTool("xdg-mime")) GTEST_SKIP() << "xdg-mime missing";
  XdgFolders xdg;
  runner::HostOptions options;
  options.environment = xdg.environment();
  // The program path is only written into the entry. Nothing has to exist there for these tests.
  options.program = QStringLiteral("/opt/zarn/bin/zarn");
  QTemporaryDir incoming;
  runner::Host host({}, runner::IncomingFolder(incoming.path()), options);
  host.start(nullptr);
  engine::MethodChannel app("zarn/incoming", host.engine().messenger());
  // Calls the host from App's end and gives nullopt for a reply that is not a bool. Such a reply
  // then differs from both true and false and fails the comparison.
  auto ask = [&](const char* method) {
    const engine::MessageValue v = await(app.invokeMethod(method, engine::MessageValue("ignored")));
    return v.is<bool>() ? std::optional<bool>(*v.getIf<bool>()) : std::nullopt;
  };
  // The order matters: the first answer shows the starting state, and the third shows that the
  // second call really changed it.
  EXPECT_EQ(ask("isDefault"), false);
  EXPECT_EQ(ask("setDefault"), true);
  EXPECT_EQ(ask("isDefault"), true);
  EXPECT_EQ(xdgMimeQuery(xdg).out.trimmed(), QByteArray("zarn.desktop"));
}

TEST(Menus, LanguageByTheFirstUiLanguage) {
  struct Case {
    QStringList languages;
    bool spanish;
  };
  const Case cases[] = {
      {{"es-MX", "en-US"}, true}, {{"es"}, true},          {{"en-GB", "es-ES"}, false},
      {{}, false},                {{"ES-es"}, false},      {{"fr-FR", "es-ES"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languages.join(",").toStdString());
    // Only the first language decides, and its case counts: "es" and "es-MX" give Spanish, while
    // "ES-es", an empty list and {"en-GB", "es-ES"} do not.
    EXPECT_EQ(runner::menusInSpanish(c.languages), c.spanish);
  }
}

TEST(Menus, InstalledOnceInEitherLanguage) {
  for (const bool spanish : {false, true}) {
    QMenuBar bar;
    runner::installMenus(bar, spanish, {});
    const QStringList once = describe(bar);
    // The second call asks for the other language on purpose. If it added or retranslated
    // anything, the description would no longer equal the first one.
    runner::installMenus(bar, !spanish, {});
    EXPECT_EQ(describe(bar), once);
    if (!spanish) {
      EXPECT_EQ(once, (QStringList{
                          "&File: Open PDF…[open] Save a Copy As…[save] | Print…[print] | Close Window[] Quit[]",
                          "&Edit: Undo[undo] Redo[redo] | Cut[cut] Copy[copy] Paste[paste] Select All[selectAll] | Settings…[settings]",
                          "&View: Zoom In[zoomIn] Zoom Out[zoomOut] Fit to Width[zoomWidth] Fit Page[zoomFit] | Find Next[findNext] Find Previous[findPrev]",
                          "&Go: Home[home] Files[files] Tools[tools]"}));
    } else {
      EXPECT_EQ(once, (QStringList{
                          "&Archivo: Abrir PDF…[open] Guardar copia como…[save] | Imprimir…[print] | Cerrar ventana[] Salir[]",
                          "&Edición: Deshacer[undo] Rehacer[redo] | Cortar[cut] Copiar[copy] Pegar[paste] Seleccionar todo[selectAll] | Ajustes…[settings]",
                          "&Ver: Acercar[zoomIn] Alejar[zoomOut] Ajustar al ancho[zoomWidth] Ajustar a la página[zoomFit] | Buscar siguiente[findNext] Buscar anterior[findPrev]",
                          "&Ir: Inicio[home] Archivos[files] Herramientas[tools]"}));
    }
  }
}

TEST(Menus, CommandsAndKeysReachApp) {
  QTemporaryDir incoming;
  runner::HostOptions options;
  // Fixes the menu language, so the result does not hang on the machine's locale.
  options.uiLanguages = {"en-US"};
  runner::Host host({}, runner::IncomingFolder(incoming.path()), options);
  // Listens before the host starts, so that a command has a handler from the beginning.
  MenuLog app(host.engine());
  host.start(nullptr);
  host.installMenus();  // again: nothing is added
  runner::MainWindow& window = host.window();
  window.show();  // without App's view it would wait for its fallback
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QMenuBar* bar = window.menuBar();
  ASSERT_EQ(bar->actions().size(), 4);

  // Close Window and Quit carry no command, so they are skipped here and the window stays open for
  // the key presses below.
  for (QAction* top : bar->actions())
    for (QAction* a : top->menu()->actions())
      if (!runner::menuCommand(*a).isEmpty()) a->trigger();
  const QStringList all{"open", "save", "print", "undo", "redo", "cut", "copy", "paste", "selectAll",
                        "settings", "zoomIn", "zoomOut", "zoomWidth", "zoomFit", "findNext", "findPrev",
                        "home", "files", "tools"};
  // Commands travel over the channel and arrive later. The wait is for all 19, and the comparison
  // after it also checks their order.
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.commands.size() == all.size(); }, 3000));
  EXPECT_EQ(app.commands, all);

  // Keys that nothing on the screen handles go to the menus.
  app.commands.clear();
  window.contentArea()->setFocus();
  QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_G);  // no modifier: typing, not a command
  // Five keys are pressed but four commands are expected: Ctrl+Shift+G, the two zoom keys and
  // Ctrl+2. The bare G must add nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.commands.size() == 4; }, 3000));
  EXPECT_EQ(app.commands, (QStringList{"findPrev", "zoomIn", "zoomIn", "files"}));

  // A focused text field keeps its own copy and select-all keys.
  app.commands.clear();
  auto* field = new QLineEdit(QStringLiteral("hello"), window.contentArea());
  field->show();
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_1, Qt::ControlModifier);  // not a text key: goes on
  // If the field let Ctrl+A or Ctrl+C through, selectAll or copy would arrive ahead of home and
  // the list would differ.
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.commands.size() == 1; }, 3000));
  EXPECT_EQ(app.commands, QStringList{"home"});
}

TEST(Closing, AppIsAskedFirst) {
  QTemporaryDir incoming;
  runner::Host host({}, runner::IncomingFolder(incoming.path()));
  MenuLog app(host.engine());
  host.start(nullptr);
  runner::MainWindow& window = host.window();
  window.show();  // without App's view it would wait for its fallback
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // Before App listens there is nothing of App's to lose: no question.
  {
    runner::Host early({}, runner::IncomingFolder(incoming.path()));
    early.start(nullptr);
    early.window().show();
    // No events are processed between close and the check, so the window has to go at once,
    // without waiting for an answer.
    early.window().close();
    EXPECT_FALSE(early.window().isVisible());
  }

  engine::MethodChannel channel("zarn/incoming", host.engine().messenger());
  // The call to "initial" is what marks App as listening. Without it the window would close
  // unasked, as the early host's did.
  await(channel.invokeMethod("initial"));  // App is listening now
  ASSERT_TRUE(host.incoming().appListens());

  // App says no: the window stays, whichever way closing was asked for.
  app.mayClose = false;
  QAction* quit = nullptr;
  // Found by its text in either language, because this host is given no UI languages and its menus
  // may come out in English or Spanish.
  for (QAction* a : window.menuBar()->actions().first()->menu()->actions())
    if (a->text() == QLatin1String("Quit") || a->text() == QLatin1String("Salir")) quit = a;
  ASSERT_NE(quit, nullptr);
  window.close();
  // Waits for the end of the question as well as for the count, so that the next attempt starts a
  // new question and is not taken for part of this one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.closeQuestions == 1 && !window.isAskingToClose(); }, 3000));
  quit->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.closeQuestions == 2 && !window.isAskingToClose(); }, 3000));
  QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.closeQuestions == 3 && !window.isAskingToClose(); }, 3000));
  EXPECT_TRUE(window.isVisible());

  // App says yes: it closes.
  app.mayClose = true;
  window.close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 3000));
  // Three refused attempts and this one: each request to close asked exactly once.
  EXPECT_EQ(app.closeQuestions, 4);
}
