/*
 * Cuts a raw language tag down to a bare code and matches it against the short list of interface
 * languages. The tag loses everything from its first separator on, is lowered and goes through the
 * deprecation table before it is compared, so old and new spellings of a code meet in one form.
 */
#include "core/settings/language.h"

#include <QLocale>
#include <QRegularExpression>

#include <utility>

namespace zarn {
namespace {

// Codes that were replaced by others in the language registry.
constexpr std::pair<const char*, const char*> kDeprecated[] = {
    {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"},
    {"aam", "aas"}, {"adp", "dz"},
    {"aue", "ktz"}, {"ayx", "nun"}, {"bjd", "drl"}, {"ccq", "rki"}, {"cjr", "mom"},
    {"cka", "cmr"}, {"cmk", "xch"}, {"drh", "khk"}, {"drw", "prs"}, {"gav", "dev"},
    {"hrr", "jal"}, {"ibi", "opa"}, {"kgh", "kml"}, {"ppr", "lcq"}, {"mst", "mry"},
    {"myt", "mry"}, {"sca", "hle"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"},
    {"tnf", "prs"}, {"ybd", "rki"}, {"yma", "lrr"},
};

}  // namespace

const QStringList& supportedLanguages() {
  static const QStringList list = {QStringLiteral("en"), QStringLiteral("es")};
  return list;
}

QString languageCodeOf(const QString& tag) {
  QString code = tag.trimmed();
  // POSIX locale names carry a codeset and modifier: "es_ES.UTF-8@euro".
  const qsizetype cut = code.indexOf(QRegularExpression(QStringLiteral("[-_.@]")));
  // A tag without a separator gives -1 and is kept whole. A tag that starts with one, such as
  // "_ES", leaves an empty code, which matches no supported language.
  if (cut >= 0) code.truncate(cut);
  code = code.toLower();
  // The table is in lower case, so this follows toLower(): "IW" becomes "iw" and then "he".
  for (const auto& [old, current] : kDeprecated) {
    if (code == QLatin1String(old)) return QString::fromLatin1(current);
  }
  return code;
}

QString resolveAppLanguage(const std::optional<QString>& override,
                           const QStringList& systemPreferred) {
  std::optional<QString> requested = override;
  // An unsupported override such as "fr" still blocks the system list and ends at the default.
  if (!requested && !systemPreferred.isEmpty()) requested = systemPreferred.first();
  if (requested) {
    const QString code = languageCodeOf(*requested);
    for (const QString& supported : supportedLanguages()) {
      if (supported == code) return supported;
    }
  }
  return QStringLiteral("es");
}

QStringList systemPreferredLanguages() { return QLocale::system().uiLanguages(); }

}  // namespace zarn
