#include "Runner/platform_services.h"

#include <memory>

#include "Runner/main_window.h"
#include "core/platform/host_view.h"
#include "engine/plugin_registry.h"

namespace zarn::runner {

void registerPlatformServices(engine::PluginRegistry& registry, MainWindow& window) {
  // The window belongs to the host, which outlives App's use of it: no ownership passes.
  registry.add<platform::HostView>(
      platform::kHostViewService,
      std::shared_ptr<platform::HostView>(static_cast<platform::HostView*>(&window),
                                          [](platform::HostView*) {}));
}

}  // namespace zarn::runner
