#pragma once
// The pictures shipped inside App (resource paths ":/assets/images/...").

namespace zarn {

// Registers App's picture resources; safe to call any number of times.
void ensureAppAssets();

}  // namespace zarn
