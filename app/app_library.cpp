// The exported symbol the host's engine calls to start App.
#include "main.h"

extern "C" void zarn_app_main(zarn::engine::Engine* engine) {
  if (engine) zarn::appMain(*engine);
}
