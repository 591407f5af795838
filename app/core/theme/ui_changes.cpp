/*
 * Creates the shared UiChanges on first call and never deletes it.
 */
#include "core/theme/ui_changes.h"

namespace zarn {

UiChanges* uiChanges() {
  static UiChanges* instance = new UiChanges();
  return instance;
}

}  // namespace zarn
