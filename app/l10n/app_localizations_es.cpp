#include "l10n/app_localizations_es.h"

namespace zarn {

// --- App ---
QString AppLocalizationsEs::appTitle() const { return QStringLiteral("Zarn"); }

}  // namespace zarn
