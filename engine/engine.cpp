/*
 * Creates two messengers, links them as the app and host ends, and runs a given entry point at
 * most once, logging its exceptions rather than letting them escape.
 */
#include "engine/engine.h"

#include <QtDebug>

#include <exception>

namespace zarn::engine {

Engine::Engine()
    : appEnd_(std::make_unique<Messenger>()),
      hostEnd_(std::make_unique<Messenger>()) {
  appEnd_->setObjectName(QStringLiteral("zarn.messenger.app"));
  hostEnd_->setObjectName(QStringLiteral("zarn.messenger.host"));
  Messenger::link(*appEnd_, *hostEnd_);
}

// The registry goes first (it is the last member): services may use the messenger.
Engine::~Engine() = default;

void Engine::runEntryPoint(EntryPoint entry) {
  if (entryRun_) {
    qWarning("zarn engine: the entry point has already run");
    return;
  }
  // Set before the call, so a nested call is refused, and a null or throwing entry still uses up
  // the single run.
  entryRun_ = true;
  if (!entry) return;
  try {
    entry(this);
  } catch (const std::exception& e) {
    qCritical("zarn engine: the entry point failed: %s", e.what());
  } catch (...) {
    qCritical("zarn engine: the entry point failed");
  }
}

}  // namespace zarn::engine
