#include "l10n/app_localizations.h"

#include "core/errors.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_es.h"

namespace zarn {
namespace {

std::unique_ptr<AppLocalizations>& active() {
  static std::unique_ptr<AppLocalizations> current = std::make_unique<AppLocalizationsEn>();
  return current;
}

}  // namespace

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& language) {
  if (language == QLatin1String("en")) return std::make_unique<AppLocalizationsEn>();
  if (language == QLatin1String("es")) return std::make_unique<AppLocalizationsEs>();
  throw ArgumentError(QStringLiteral("Unsupported language: %1").arg(language));
}

const AppLocalizations& l10n() { return *active(); }

void setActiveLanguage(const QString& language) {
  if (active()->localeName() != language) active() = lookupAppLocalizations(language);
}

}  // namespace zarn
