#pragma once
// The bilingual texts. One virtual getter per text; AppLocalizationsEn and
// AppLocalizationsEs give the two forms. Views ask l10n() on every rebuild, so a language
// change needs no restart.
//
// Adding a text: declare a pure virtual getter here (grouped under the area's comment),
// and define it in app_localizations_en.cpp and app_localizations_es.cpp.
#include <QString>

#include <memory>

namespace zarn {

class AppLocalizations {
public:
  virtual ~AppLocalizations() = default;
  virtual QString localeName() const = 0;  // "en" or "es"
  bool isSpanish() const { return localeName() == QLatin1String("es"); }

  // --- App ---
  virtual QString appTitle() const = 0;
};

class AppLocalizationsEn;
class AppLocalizationsEs;

// "en" gives English, "es" Spanish; any other code is an ArgumentError.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& language);

// The active localizations object (English until the app view has resolved the language).
const AppLocalizations& l10n();

// Makes "en" or "es" the active language (the app view calls this).
void setActiveLanguage(const QString& language);

}  // namespace zarn
