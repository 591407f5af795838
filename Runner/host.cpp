#include "Runner/host.h"

#include <QtDebug>

#include "Runner/incoming_channel.h"
#include "Runner/main_window.h"
#include "Runner/ocr_channel.h"
#include "Runner/platform_services.h"
#include "core/platform/host_view.h"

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
}

void Host::start(engine::Engine::EntryPoint entry) {
  registerPlatformServices(engine_->registry(), *window_);
  const QString file = firstRegularFile(arguments_);
  if (!file.isEmpty()) {
    if (const std::optional<QString> copy = folder_.copyIn(file)) {
      incoming_->setInitialFile(*copy);
    } else {
      qWarning("zarn: could not take in %s", qPrintable(file));
    }
  }
  engine_->runEntryPoint(entry);
  // App builds its root view once its preferences are read; the window waits for it.
  window_->showWhenFilled();
}

}  // namespace zarn::runner
