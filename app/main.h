#pragma once
// App's entry point, run by the engine once the host has registered its services.
namespace zarn::engine { class Engine; }

namespace zarn {
void appMain(engine::Engine& engine);
}

extern "C" __attribute__((visibility("default"))) void zarn_app_main(zarn::engine::Engine* engine);
