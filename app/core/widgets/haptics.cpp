/*
 * Passes impacts to one process-wide handler, empty until set; without one, they are dropped.
 */
#include "core/widgets/haptics.h"

namespace zarn {
namespace {
std::function<void(HapticKind)>& handler() {
  static std::function<void(HapticKind)> h;
  return h;
}
}  // namespace

void playHaptic(HapticKind kind) {
  if (handler()) handler()(kind);
}

void setHapticHandler(std::function<void(HapticKind)> h) { handler() = std::move(h); }

}  // namespace zarn
