#include "Runner/host.h"

#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

#include "Runner/incoming_channel.h"
#include "Runner/main_window.h"
#include "Runner/ocr_channel.h"
#include "Runner/platform_services.h"
#include "core/platform/host_view.h"
#include "core/widgets/snack_bar.h"
#include "l10n/app_localizations.h"

namespace zarn::runner {

Host::Host(QStringList arguments, IncomingFolder folder)
    : arguments_(std::move(arguments)),
      folder_(std::move(folder)),
      engine_(std::make_unique<engine::Engine>()),
      window_(std::make_unique<MainWindow>()),
      incoming_(std::make_unique<IncomingChannel>(engine_->hostMessenger())),
      ocr_(std::make_unique<OcrChannel>(engine_->hostMessenger())) {}

Host::~Host() {
  // App's views live in the window; they go while the engine is still there.
  engine_->registry().remove(platform::kHostViewService);
  window_.reset();
  ocr_.reset();
  incoming_.reset();
  engine_.reset();
  // The copies are of files that may be private; they go with the program.
  for (const QString& copy : copies_) folder_.removeCopy(copy);
}

void Host::start(engine::Engine::EntryPoint entry) {
  registerPlatformServices(engine_->registry(), *window_);
  takeInArguments();
  engine_->runEntryPoint(entry);
  // App builds its root view once its preferences are read; the window waits for it.
  window_->showWhenFilled();
}

void Host::takeInArguments() {
  // Copies left behind by a run that did not end cleanly.
  folder_.removeStaleCopies();
  for (const QString& argument : arguments_) {
    if (!isUndecodableName(argument)) continue;
    qWarning("zarn: the name %s is not valid in the system's encoding", qPrintable(argument));
    tellUser([] { return l10n().incomingNameInvalid(); });
    break;
  }
  const QString file = firstRegularFile(arguments_);
  if (file.isEmpty()) return;
  if (const std::optional<QString> copy = folder_.copyIn(file)) {
    copies_.append(*copy);
    incoming_->setInitialFile(*copy);
    return;
  }
  qWarning("zarn: could not take in %s", qPrintable(file));
  const QString name = QFileInfo(file).fileName();
  if (folder_.ensure().isEmpty()) {
    const QString folder = folder_.userFolder();
    tellUser([name, folder] { return l10n().incomingFolderUnsafe(name, folder); });
  } else {
    tellUser([name] { return l10n().incomingCopyFailed(name); });
  }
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
