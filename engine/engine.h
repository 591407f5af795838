#pragma once
// The UI engine as App and the host see it: the messenger that joins them, the registry of
// platform services, and the start of App's entry point.
#include <memory>

#include "engine/messenger.h"
#include "engine/plugin_registry.h"

namespace zarn::engine {

class Engine {
public:
  using EntryPoint = void (*)(Engine*);

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // App's end of the messenger: App's channels are opened on it.
  Messenger& messenger() { return *appEnd_; }
  // The host's end: what App sends on messenger() arrives at handlers set here, and back.
  Messenger& hostMessenger() { return *hostEnd_; }

  PluginRegistry& registry() { return registry_; }

  // Runs App's entry point once, on the calling thread. An exception from it is reported
  // and does not escape; a second call does nothing.
  void runEntryPoint(EntryPoint entry);
  bool entryPointRun() const { return entryRun_; }

private:
  std::unique_ptr<Messenger> appEnd_;
  std::unique_ptr<Messenger> hostEnd_;
  PluginRegistry registry_;
  bool entryRun_ = false;
};

}  // namespace zarn::engine
