/*
 * Supplies a fixed name as a string literal, valid for the program's lifetime.
 */
namespace zarn {
const char* coreName() { return "zarn-core"; }
}
