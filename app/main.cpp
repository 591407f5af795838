#include "main.h"

namespace zarn {

void appMain(engine::Engine& engine) {
  (void)engine;
}

}  // namespace zarn
