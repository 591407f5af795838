#pragma once
// Haptic feedback of the controls. The desktop has no haptic engine, so the default does
// nothing; the host or a test installs a handler to receive the impacts.
#include <functional>

namespace zarn {

enum class HapticKind { lightImpact, mediumImpact, selectionClick };

void playHaptic(HapticKind kind);

// Replaces the receiver of haptic impacts (an empty function restores the silent default).
void setHapticHandler(std::function<void(HapticKind)> handler);

}  // namespace zarn
