#include "core/widgets/app_assets.h"

#include <QtGlobal>

// Outside any namespace, as the resource initialiser requires.
static void initAppAssetsResource() { Q_INIT_RESOURCE(assets); }

namespace zarn {

void ensureAppAssets() {
  static const bool done = [] {
    initAppAssetsResource();
    return true;
  }();
  (void)done;
}

}  // namespace zarn
