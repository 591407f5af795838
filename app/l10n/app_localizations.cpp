/*
 * Keeps the one active localizations object and switches it together with the toolkit's own
 * language. setActiveLanguage() first replaces the object if the code differs, then sets the
 * default locale and swaps Qt's translator. The order matters: an unsupported code throws before
 * anything has changed.
 */
#include "l10n/app_localizations.h"

#include "core/errors.h"
#include "core/platform/missing_files.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_es.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zarn {
namespace {

// Made on first use and never null, since it is replaced only by a finished object.
std::unique_ptr<AppLocalizations>& active() {
  static std::unique_ptr<AppLocalizations> current = std::make_unique<AppLocalizationsEn>();
  return current;
}

// The toolkit's Spanish texts, installed while Spanish is active.
QTranslator*& toolkitTranslator() {
  static QTranslator* translator = nullptr;
  return translator;
}

void applyToolkitLanguage(const QString& language) {
  QLocale::setDefault(QLocale(language == QLatin1String("es") ? QLocale::Spanish
                                                               : QLocale::English));
  auto* app = QCoreApplication::instance();
  // Returning before applied is set lets a later call, made once the application exists, still
  // install the translator.
  if (!app) return;
  static QString applied;
  if (applied == language) return;
  // Recorded before loading, so a missing file is reported once per switch and not at each call.
  applied = language;
  // A reference, so the assignments below change the stored pointer and leave none to a deleted
  // translator.
  QTranslator*& translator = toolkitTranslator();
  if (translator) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
  }
  if (language != QLatin1String("es")) return;
  auto* spanish = new QTranslator(app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (spanish->load(QStringLiteral("qtbase_es"), folder) &&
      QCoreApplication::installTranslator(spanish)) {
    translator = spanish;
  } else {
    delete spanish;
    // The app's own texts are Spanish; only the toolkit's buttons stay English.
    platform::reportMissingFile(QStringLiteral("Qt's Spanish translations (%1/qtbase_es.qm)").arg(folder),
                                QStringLiteral("qt6-translations-l10n"),
                                QStringLiteral("the toolkit's own buttons stay in English"));
  }
}

}  // namespace

bool AppLocalizationsDelegate::isSupported(const QString& language) {
  return language == QLatin1String("en") || language == QLatin1String("es");
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& language) {
  if (language == QLatin1String("en")) return std::make_unique<AppLocalizationsEn>();
  if (language == QLatin1String("es")) return std::make_unique<AppLocalizationsEs>();
  throw ArgumentError(QStringLiteral("Unsupported language: %1").arg(language));
}

const AppLocalizations& l10n() { return *active(); }

void setActiveLanguage(const QString& language) {
  // Asking for the language already active keeps the object, and with it the references callers
  // hold.
  if (active()->localeName() != language) active() = lookupAppLocalizations(language);
  applyToolkitLanguage(language);
}

}  // namespace zarn
