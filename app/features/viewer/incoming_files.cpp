/*
 * Links the app with its host over one method channel. start() sets up the channel and asks for a
 * file that is waiting; later calls arrive in handleCall(), which passes paths to openPath() and
 * menu commands to performMenuCommand(). From there they reach the router, the focused editor or
 * ViewerMenuActions. In the other direction, askHost() turns a question into a future boolean.
 * Both directions share the single ChannelState, and until start() has filled it each question is
 * answered with false.
 */
#include "features/viewer/incoming_files.h"

#include "core/platform/file_dialogs.h"
#include "core/router/router.h"
#include "core/state/unsaved_work.h"
#include "engine/messenger.h"
#include "engine/method_channel.h"
#include "features/viewer/viewer_args.h"
#include "features/viewer/viewer_menu_actions.h"
#include "features/viewer/viewer_screen.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPromise>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace zarn {
namespace {

// The context belongs to the application object once start() has made it. When it is destroyed the
// QPointer reads null, which is why the code that opens files falls back to the application
// object.
struct ChannelState {
  std::unique_ptr<engine::MethodChannel> channel;
  QPointer<QObject> context;  // handlers and timers die with it
  Router* router = nullptr;
  bool fitWindowUsed = false;
};

ChannelState& state() {
  static ChannelState s;
  return s;
}

// The application's router serves when start() was given none or has not run yet.
Router& router() { return state().router ? *state().router : appRouter(); }

// Calls the host and answers its boolean; no channel, no answer or a failure is false.
QFuture<bool> askHost(const QString& method, const engine::MessageValue& arguments = {}) {
  ChannelState& s = state();
  if (!s.channel) return QtFuture::makeReadyFuture(false);
  // A QPromise cannot be copied, but `settle` is copied into several callbacks, so they share one
  // promise through this pointer.
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  auto settle = [promise](bool value) {
    // The first answer wins. The context's destroyed signal also arrives after a normal reply, and
    // its false must then be dropped.
    if (promise->future().isFinished()) return;
    promise->addResult(value);
    promise->finish();
  };
  engine::MethodCallbacks callbacks;
  callbacks.success = [settle](const engine::MessageValue& value) {
    // An answer of another type, such as text, yields null here and counts as false.
    const bool* answer = value.getIf<bool>();
    settle(answer && *answer);
  };
  callbacks.error = [settle](const QString&, const std::optional<QString>&,
                             const engine::MessageValue&) { settle(false); };
  callbacks.notImplemented = [settle] { settle(false); };
  QFuture<bool> future = promise->future();
  try {
    s.channel->invokeMethod(method, arguments, std::move(callbacks), s.context);
  } catch (const std::exception&) {
    settle(false);
  }
  // A context that goes before the answer leaves the call unanswered: false.
  if (s.context) {
    QObject::connect(s.context, &QObject::destroyed, [settle] { settle(false); });
  }
  return future;
}

// The editable text that holds w, or w itself when it is one.
QWidget* editableTextAround(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
      return w;
    // The window itself has been tested by now. Going on to its parent would let a command given
    // in a dialog reach an editor around the dialog's owner.
    if (w->isWindow()) break;
  }
  return nullptr;
}

// A template because the three editor classes share these methods by name but have no common base
// that declares them. Copy and select all are tested before `writable`, so they also work in a
// read-only editor.
template <class Edit>
void edit(Edit* e, const QString& command) {
  const bool writable = !e->isReadOnly();
  if (command == QLatin1String("copy")) e->copy();
  else if (command == QLatin1String("selectAll")) e->selectAll();
  else if (!writable) return;
  else if (command == QLatin1String("undo")) e->undo();
  else if (command == QLatin1String("redo")) e->redo();
  else if (command == QLatin1String("cut")) e->cut();
  else if (command == QLatin1String("paste")) e->paste();
}

// The editing commands go to the focused text field; with none, copy and select all go to
// the viewer's page text and the others do nothing.
void performEdit(const QString& command) {
  QWidget* text = editableTextAround(QApplication::focusWidget());
  if (auto* line = qobject_cast<QLineEdit*>(text)) {
    // A line edit shown as a password never gives its text away.
    if (line->echoMode() != QLineEdit::Normal &&
        (command == QLatin1String("copy") || command == QLatin1String("cut")))
      return;
    // Each line edit ends here or at the return above, so a refused copy from a password field
    // does not fall through to the viewer's page text.
    return edit(line, command);
  }
  if (auto* rich = qobject_cast<QTextEdit*>(text)) return edit(rich, command);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(text)) return edit(plain, command);
  if (command == QLatin1String("copy") || command == QLatin1String("selectAll"))
    ViewerMenuActions::invoke(command);
}

void openPicked() {
  // The continuation is tied to the context, so a pick that completes after the context is gone
  // pushes no screen.
  platform::fileDialogs()
      .pickFiles(platform::FileType::custom, {QStringLiteral("pdf")}, false)
      .then(state().context ? state().context.data() : QCoreApplication::instance(),
            [](const QList<platform::PickedFile>& files) {
              if (files.isEmpty() || !files.first().path) return;
              const QString path = *files.first().path;
              ViewerArgs args;
              args.name = QFileInfo(path).fileName();
              args.path = path;
              router().push(QStringLiteral("/viewer"), args);
            })
      .onFailed([] {});
}

void handleCall(const engine::MethodCall& call, const engine::MethodResult& result) {
  if (call.method == QLatin1String("mayClose")) {
    // Asked before the window closes: the screens with unsaved work may ask the user.
    UnsavedWork::mayDiscardAll()
        .then(state().context, [result](bool may) { result.success(engine::MessageValue(may)); })
        .onFailed([result] { result.success(engine::MessageValue(false)); });
    // The reply is sent later by the continuation; falling through would answer the same call a
    // second time, and too early.
    return;
  }
  const std::optional<QString> text = call.arguments.string();
  if (call.method == QLatin1String("file") && text) IncomingFiles::openPath(*text);
  if (call.method == QLatin1String("menu") && text) {
    // An exception is stopped here so that the host still gets the answer below.
    try {
      IncomingFiles::performMenuCommand(*text);
    } catch (const std::exception& e) {
      qWarning("The menu command %s failed: %s", qPrintable(*text), e.what());
    }
  }
  // Every call gets an empty answer, also one App does not know.
  result.success();
}

}  // namespace

void IncomingFiles::start(engine::Messenger& messenger, Router* target) {
  ChannelState& s = state();
  // A second start() changes nothing, not even the router, until resetForTesting() has cleared the
  // channel.
  if (s.channel) return;
  s.router = target;
  // Made before the channel is used, because the handler and the "initial" call are both bound to
  // it.
  s.context = new QObject(QCoreApplication::instance());
  s.channel = std::make_unique<engine::MethodChannel>(kChannel, messenger);
  s.channel->setMethodCallHandler(handleCall, s.context);
  ViewerScreen::setFitWindow(&IncomingFiles::fitWindowToPage);
  engine::MethodCallbacks callbacks;
  callbacks.success = [](const engine::MessageValue& value) {
    const std::optional<QString> path = value.string();
    if (path && !path->isEmpty()) openPath(*path);
  };
  // A failure or "not implemented" means no file is waiting.
  try {
    s.channel->invokeMethod(QStringLiteral("initial"), {}, std::move(callbacks), s.context);
  } catch (const std::exception&) {
  }
}

void IncomingFiles::openPath(const QString& path) {
  QObject* context = state().context ? state().context.data() : QCoreApplication::instance();
  // The path is captured by value since the timer fires after this call has returned. If the
  // context is destroyed first, nothing is opened.
  QTimer::singleShot(kOpenDelayMs, context, [path] {
    ViewerArgs args;
    args.name = QFileInfo(path).fileName();
    args.path = path;
    router().push(QStringLiteral("/viewer"), args);
  });
}

void IncomingFiles::performMenuCommand(const QString& command) {
  if (command == QLatin1String("open")) return openPicked();
  if (command == QLatin1String("settings")) {
    const QString top = router().topLocation();
    // Repeating the command does not stack screens: from "/viewer" the first one pushes
    // "/preferences", and the next finds it on top and stops.
    if (top == QLatin1String("/preferences")) return;
    router().push(top == QLatin1String("/viewer") || top == QLatin1String("/edit")
                      ? QStringLiteral("/preferences")
                      : QStringLiteral("/settings"));
    return;
  }
  if (command == QLatin1String("home")) return router().go(QStringLiteral("/"));
  if (command == QLatin1String("files")) return router().go(QStringLiteral("/files"));
  if (command == QLatin1String("tools")) return router().go(QStringLiteral("/tools"));
  static const QStringList editing{"undo", "redo", "cut", "copy", "paste", "selectAll"};
  if (editing.contains(command)) return performEdit(command);
  // Any command not matched above goes to the viewer's actions, unknown names included.
  ViewerMenuActions::invoke(command);
}

QFuture<bool> IncomingFiles::fitWindowToPage(double width, double height) {
  ChannelState& s = state();
  // The flag is set before the host is asked, so a second request gets false even while the first
  // is still waiting for its answer.
  if (s.fitWindowUsed) return QtFuture::makeReadyFuture(false);
  // A failed attempt also uses up the run's one attempt.
  s.fitWindowUsed = true;
  return askHost(QStringLiteral("fitWindow"), engine::MessageMap{{"w", width}, {"h", height}});
}

QFuture<bool> IncomingFiles::isDefault() { return askHost(QStringLiteral("isDefault")); }

QFuture<bool> IncomingFiles::setDefault() { return askHost(QStringLiteral("setDefault")); }

void IncomingFiles::resetForTesting() {
  ChannelState& s = state();
  // The handler and the channel go before the context. Deleting the context then emits destroyed,
  // which settles each askHost() future still open with false. With the channel null, start() can
  // run again.
  if (s.channel) s.channel->setMethodCallHandler({});
  s.channel.reset();
  delete s.context.data();
  s.context = nullptr;
  s.router = nullptr;
  s.fitWindowUsed = false;
  ViewerScreen::setFitWindow({});
}

}  // namespace zarn
