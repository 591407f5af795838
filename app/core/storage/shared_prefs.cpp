/*
 * Gives the store's provider a creator that only throws, so a read before the override leaves no
 * entry in the scope.
 */
#include "core/storage/shared_prefs.h"

#include "core/errors.h"

namespace zarn {

const Provider<platform::PreferencesStore> sharedPrefsProvider(
    QStringLiteral("sharedPrefsProvider"),
    [](Scope&) -> std::shared_ptr<platform::PreferencesStore> {
      throw StateError(QStringLiteral("sharedPrefsProvider must be overridden"));
    });

}  // namespace zarn
