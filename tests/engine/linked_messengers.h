#pragma once
// Two messengers wired to each other, as the app and the host are.
#include "engine/binary_messenger.h"

namespace zarn::engine {

struct Link {
  BinaryMessenger app;
  BinaryMessenger host;
  Link() { BinaryMessenger::link(app, host); }
};

}  // namespace zarn::engine
