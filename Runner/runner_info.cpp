/*
 * Gives the host's fixed name as a string literal.
 */
namespace zarn::runner {
const char* runnerName() { return "zarn-runner"; }
}
