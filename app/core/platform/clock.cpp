/*
 * Hands out the clock in force through one static pointer; while it is null, a static SystemClock
 * answers.
 */
#include "core/platform/clock.h"

namespace zarn::platform {
namespace {

const Clock*& installed() {
  static const Clock* current = nullptr;
  return current;
}

}  // namespace

const Clock& clock() {
  static const SystemClock system;
  return installed() ? *installed() : system;
}

void setClock(const Clock* c) { installed() = c; }

}  // namespace zarn::platform
