#pragma once
#include "l10n/app_localizations.h"

namespace zarn {

class AppLocalizationsEs : public AppLocalizations {
public:
  QString localeName() const override { return QStringLiteral("es"); }

  // --- App ---
  QString appTitle() const override;
};

}  // namespace zarn
