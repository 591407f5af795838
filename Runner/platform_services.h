#pragma once
// The platform services the host gives App through the engine's plugin registry.
namespace zarn::engine {
class PluginRegistry;
}

namespace zarn::runner {

class MainWindow;

// Registers every service the host offers; new services are added here.
void registerPlatformServices(engine::PluginRegistry& registry, MainWindow& window);

}  // namespace zarn::runner
