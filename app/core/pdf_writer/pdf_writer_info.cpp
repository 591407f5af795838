/*
 * Supplies a fixed writer name as a literal that callers must not free.
 */
namespace zarn::pdf {
const char* writerName() { return "zarn-pdf-writer"; }
}
