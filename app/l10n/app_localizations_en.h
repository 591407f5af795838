#pragma once
#include "l10n/app_localizations.h"

namespace zarn {

class AppLocalizationsEn : public AppLocalizations {
public:
  QString localeName() const override { return QStringLiteral("en"); }

  // --- App ---
  QString appTitle() const override;
};

}  // namespace zarn
