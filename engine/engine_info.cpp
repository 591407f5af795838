// Placeholder translation unit until the engine's own sources land.
namespace zarn::engine {
const char* engineName() { return "zarn-engine"; }
}
