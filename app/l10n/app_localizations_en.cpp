#include "l10n/app_localizations_en.h"

namespace zarn {

// --- App ---
QString AppLocalizationsEn::appTitle() const { return QStringLiteral("Zarn"); }

}  // namespace zarn
