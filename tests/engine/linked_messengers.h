#pragma once
// Two messengers wired to each other, as the app and the host are.
#include "engine/messenger.h"

namespace zarn::engine {

struct Link {
  Messenger app;
  Messenger host;
  Link() { Messenger::link(app, host); }
};

}  // namespace zarn::engine
