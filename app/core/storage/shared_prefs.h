#pragma once
// The app-wide preferences store. main loads the store once and supplies it to the root
// scope; every reader then gets that one object.
#include "core/platform/preferences.h"
#include "core/state/scope.h"

namespace zarn {

// Without a supplied store, reading fails with StateError
// "sharedPrefsProvider must be overridden".
extern const Provider<platform::PreferencesStore> sharedPrefsProvider;

}  // namespace zarn
