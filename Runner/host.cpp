/*
 * Creates the engine, window and channels, connects them with callbacks, and takes them down in a
 * set order. Files from the command line and from later starts share one path: the first regular
 * file is copied into the private folder, remembered for removal, and delivered to the incoming
 * channel, which holds it until App listens. The callbacks hold raw pointers to objects owned
 * here, so the order of destruction matters. Messages for the user are held back until the window
 * is visible.
 */
#include "Runner/host.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMenuBar>
#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

#include "Runner/default_viewer.h"
#include "Runner/incoming_channel.h"
#include "Runner/main_window.h"
#include "Runner/menus.h"
#include "Runner/ocr_channel.h"
#include "Runner/platform_services.h"
#include "Runner/single_instance.h"
#include "core/platform/host_view.h"
#include "core/widgets/snack_bar.h"
#include "l10n/app_localizations.h"

namespace zarn::runner {

QStringList HostOptions::defaultUiLanguages() { return QLocale::system().uiLanguages(); }

Host::Host(QStringList arguments, IncomingFolder folder, HostOptions options)
    : arguments_(std::move(arguments)),
      folder_(std::move(folder)),
      options_(std::move(options)),
      engine_(std::make_unique<engine::Engine>()),
      window_(std::make_unique<MainWindow>()) {
  // An empty option means the running executable, so the desktop entry starts this same program.
  const QString program =
      options_.program.isEmpty() ? QCoreApplication::applicationFilePath() : options_.program;
  defaultViewer_ = std::make_unique<DefaultViewer>(options_.environment, program);
  // The services capture plain pointers to members of this host, not shared ownership. They must
  // be filled in before the channel is made, since it takes them over by move.
  IncomingChannel::Services services;
  services.isDefault = [viewer = defaultViewer_.get()] { return viewer->isDefault(); };
  services.setDefault = [viewer = defaultViewer_.get()] { return viewer->setDefault(); };
  services.fitWindow = [window = window_.get()](QSizeF page) { return window->fitToPage(page); };
  incoming_ = std::make_unique<IncomingChannel>(engine_->hostMessenger(), std::move(services));
  ocr_ = std::make_unique<OcrChannel>(engine_->hostMessenger(), options_.tessdataFolder);
  // Closing the window asks App through the incoming channel, so the window must not outlive that
  // channel.
  window_->setCloseGuard([incoming = incoming_.get()] { return incoming->askMayClose(); });
}

Host::~Host() {
  // The server goes first, so no later start can call takeIn on a host that is partly gone.
  instances_.reset();
  // App's views live in the window; they go while the engine is still there.
  engine_->registry().remove(platform::kHostViewService);
  // Default member destruction would remove incoming_ before window_, leaving the close guard with
  // a dangling pointer; the explicit resets avoid that.
  window_.reset();
  ocr_.reset();
  incoming_.reset();
  defaultViewer_.reset();
  engine_.reset();
  // The copies are of files that may be private; they go with the program.
  for (const QString& copy : copies_) folder_.removeCopy(copy);
}

void Host::installMenus() {
  MenuHandlers handlers;
  handlers.command = [incoming = incoming_.get()](const QString& command) {
    incoming->sendMenuCommand(command);
  };
  handlers.closeWindow = [window = window_.get()] { window->close(); };
  // Quit closes the window instead of ending the event loop directly, so the close guard still
  // gets to ask about unsaved work.
  handlers.quit = [window = window_.get()] { window->close(); };
  runner::installMenus(*window_->menuBar(), menusInSpanish(options_.uiLanguages), handlers);
}

bool Host::takeIn(const QStringList& arguments) {
  // One bad name is enough for a message, hence the break. The search for a file still runs
  // afterwards: with a bad name followed by a.pdf, the user is told of the first and a.pdf is
  // taken in.
  for (const QString& argument : arguments) {
    if (!isUndecodableName(argument)) continue;
    qWarning("zarn: the name %s is not valid in the system's encoding", qPrintable(argument));
    tellUser([] { return l10n().incomingNameInvalid(); });
    break;
  }
  const QString file = firstRegularFile(arguments);
  if (file.isEmpty()) return false;
  if (const std::optional<QString> copy = folder_.copyIn(file)) {
    // Recorded before delivery, so the destructor removes the copy whatever App does with it.
    copies_.append(*copy);
    incoming_->deliver(*copy);
    return true;
  }
  qWarning("zarn: could not take in %s", qPrintable(file));
  const QString name = QFileInfo(file).fileName();
  // copyIn gives no reason for failing, so the folder is tried again: an empty answer means the
  // private folder itself is the trouble, anything else points to the copy.
  if (folder_.ensure().isEmpty()) {
    const QString folder = folder_.userFolder();
    tellUser([name, folder] { return l10n().incomingFolderUnsafe(name, folder); });
  } else {
    tellUser([name] { return l10n().incomingCopyFailed(name); });
  }
  return false;
}

bool Host::listenForOtherStarts(const QString& socketPath) {
  if (!instances_) {
    instances_ = std::make_unique<InstanceServer>();
    // With the window as context, the connection ends when the window is destroyed.
    QObject::connect(instances_.get(), &InstanceServer::requested, window_.get(),
                     [this](const QStringList& arguments) {
                       takeIn(arguments);
                       // showNormal would also undo a maximized state, so it is called just for a
                       // minimized window. The window comes forward even when no file could be
                       // taken in.
                       if (window_->isMinimized()) window_->showNormal();
                       window_->raise();
                       window_->activateWindow();
                     });
  }
  return instances_->listen(socketPath);
}

void Host::start(engine::Engine::EntryPoint entry) {
  registerPlatformServices(engine_->registry(), *window_);
  installMenus();
  // Copies left behind by a run that did not end cleanly.
  folder_.removeStaleCopies();
  // App is not running yet, so a file taken in here waits in the channel until App asks for it.
  takeIn(arguments_);
  engine_->runEntryPoint(entry);
  // App builds its root view once its preferences are read; the window waits for it.
  window_->showWhenFilled();
}

void Host::tellUser(std::function<QString()> text) {
  // The window shows once App's view is in it; the message waits for that.
  auto* wait = new QTimer(window_.get());
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, window_.get(), [this, wait, text] {
    if (!window_->isVisible()) return;
    wait->deleteLater();
    SnackBarOptions options;
    options.durationMs = 12000;
    showSnackBar(window_->contentArea(), text(), options);
  });
  wait->start();
}

}  // namespace zarn::runner
