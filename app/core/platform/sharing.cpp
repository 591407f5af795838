/*
 * Offers a file to the desktop as an e-mail attachment. shareFile checks that the file exists,
 * looks for the portal on the session bus and asks it to compose a mail; xdg-email runs instead
 * when there is no portal or its call returns an error. Both routes carry the same promise, so
 * whichever one ends the attempt must finish it exactly once.
 */
#include "core/platform/sharing.h"

#include "core/errors.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>
#include <QTimer>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace zarn::platform {

namespace {

Sharing*& installed() {
  static Sharing* sharing = nullptr;
  return sharing;
}

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

bool portalPresent() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  // A portal that is not running still counts if the bus can start it on demand, since the method
  // call will then launch it.
  return bus.interface()->isServiceRegistered(kPortal).value() ||
         bus.interface()->activatableServiceNames().value().contains(kPortal);
}

void fail(const std::shared_ptr<QPromise<void>>& promise, const QString& why) {
  promise->setException(std::make_exception_ptr(StateError(why)));
  promise->finish();
}

void done(const std::shared_ptr<QPromise<void>>& promise) { promise->finish(); }

// xdg-email opens the user's mail program with the file attached. The mail program may
// keep running: once xdg-email has not failed within a few seconds it counts as taken.
void shareWithXdgEmail(const QString& path, const std::shared_ptr<QPromise<void>>& promise) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (program.isEmpty()) return fail(promise, QStringLiteral("xdg-email is not installed"));
  auto* process = new QProcess;
  // Shared by the three callbacks below, because more than one can fire: a crash raises both
  // errorOccurred and finished, and the program may exit after the timer. Only the first may
  // finish the promise.
  auto settled = std::make_shared<bool>(false);
  QObject::connect(process, &QProcess::finished, process, [process, promise, settled](int code, QProcess::ExitStatus status) {
    // Comes before the settled test so that the process object is also released when the timer has
    // already answered.
    process->deleteLater();
    if (*settled) return;
    *settled = true;
    if (status == QProcess::NormalExit && code == 0)
      done(promise);
    else
      fail(promise, QStringLiteral("xdg-email failed with code ") + QString::number(code));
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, promise, settled](QProcess::ProcessError) {
    if (*settled) return;
    *settled = true;
    fail(promise, QStringLiteral("xdg-email could not run: ") + process->errorString());
  });
  // The process is the timer's context, so the callback is dropped if the process object is
  // deleted first.
  QTimer::singleShot(4000, process, [promise, settled] {
    if (*settled) return;
    *settled = true;
    done(promise);
  });
  // Started only after the handlers are connected, so that an immediate failure to start is also
  // reported.
  process->start(program, {QStringLiteral("--attach"), path});
}

}  // namespace

Sharing& sharing() {
  static DesktopSharing desktop;
  return installed() ? *installed() : desktop;
}

// Stores a borrowed pointer: the object must stay alive until null or another object is installed.
void setSharing(Sharing* sharing) { installed() = sharing; }

QFuture<void> DesktopSharing::shareFile(const QString& path, const QString& mimeType, const QString& title,
                                        const QRect& anchor) {
  Q_UNUSED(mimeType);
  Q_UNUSED(title);
  Q_UNUSED(anchor);
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> result = promise->future();
  if (!QFile::exists(path)) {
    fail(promise, QStringLiteral("Nothing to share at ") + path);
    return result;
  }
  if (!portalPresent()) {
    shareWithXdgEmail(path, promise);
    return result;
  }
  // The portal takes the attachment as an open file descriptor.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    fail(promise, QStringLiteral("Cannot open ") + path);
    return result;
  }
  // QDBusUnixFileDescriptor makes its own duplicate, so the descriptor opened above can be closed
  // right after this without affecting the message.
  QDBusUnixFileDescriptor descriptor(fd);
  ::close(fd);
  QDBusMessage call = QDBusMessage::createMethodCall(kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Email"),
                                                     QStringLiteral("ComposeEmail"));
  // Qt can put a list of descriptors into a message only once this type is registered, so this
  // must come before the call is sent.
  qDBusRegisterMetaType<QList<QDBusUnixFileDescriptor>>();
  QVariantMap options;
  options.insert(QStringLiteral("attachment_fds"),
                 QVariant::fromValue(QList<QDBusUnixFileDescriptor>{descriptor}));
  call << QString() << options;
  // The reply comes through the event loop. One without an error means that the portal accepted
  // the call, not that a mail was sent.
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, promise, path] {
    watcher->deleteLater();
    if (watcher->isError())
      shareWithXdgEmail(path, promise);  // a portal without the e-mail interface
    else
      done(promise);
  });
  return result;
}

}  // namespace zarn::platform
