#pragma once
// Which language the interface shows.
#include <QString>
#include <QStringList>

#include <optional>

namespace zarn {

// The languages the interface supports, in order: English, then Spanish.
const QStringList& supportedLanguages();

// The language code of a tag ("es-MX", "en_GB.UTF-8", "zh-Hant-TW" ...): the first subtag
// in lower case, deprecated codes mapped to their current form ("iw" becomes "he").
QString languageCodeOf(const QString& tag);

// The requested language is the override when there is one, else only the first of the
// system's preferred languages. The first supported language with the same code wins;
// without a match, or without any request, Spanish.
QString resolveAppLanguage(const std::optional<QString>& override,
                           const QStringList& systemPreferred);

// The system's preferred languages, most preferred first.
QStringList systemPreferredLanguages();

}  // namespace zarn
