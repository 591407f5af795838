/*
 * Supplies a fixed name for this domain as a string literal.
 */
namespace zarn::pdf {
const char* domainName() { return "zarn-pdf-domain"; }
}
