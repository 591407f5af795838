/*
 * Builds short size and age texts by testing units from the smallest up, so each branch can rely
 * on the value having outgrown the units before it.
 */
#include "core/files/formatting.h"

#include "core/platform/clock.h"
#include "l10n/app_localizations.h"

namespace zarn {

QString formatBytes(qint64 size) {
  constexpr double kKb = 1024.0;
  constexpr double kMb = kKb * 1024.0;
  constexpr double kGb = kMb * 1024.0;
  if (size < 1024) return QString::number(size) + QStringLiteral(" B");
  const double v = static_cast<double>(size);
  // The unit is chosen before rounding: 1,048,575 bytes is still below the MB limit and prints as
  // "1024 KB".
  if (v < kMb) {
    const double kb = v / kKb;
    // The decimal depends on the value before rounding: 10,239 bytes is "10.0 KB".
    return QString::number(kb, 'f', kb < 10 ? 1 : 0) + QStringLiteral(" KB");
  }
  if (v < kGb) return QString::number(v / kMb, 'f', 1) + QStringLiteral(" MB");
  return QString::number(v / kGb, 'f', 2) + QStringLiteral(" GB");
}

QString formatRelative(const AppLocalizations& texts, const QDateTime& time,
                       const QDateTime& now) {
  const qint64 secs = time.secsTo(now);
  if (secs < 60) return texts.relativeJustNow();
  // Integer division drops the remainder at each step: 7,199 seconds is 119 minutes, which is then
  // 1 hour.
  const qint64 minutes = secs / 60;
  if (minutes < 60) return texts.relativeMinutes(static_cast<int>(minutes));
  const qint64 hours = minutes / 60;
  if (hours < 24) return texts.relativeHours(static_cast<int>(hours));
  return texts.relativeDays(hours / 24);
}

QString formatRelative(const AppLocalizations& texts, const QDateTime& time) {
  return formatRelative(texts, time, platform::clock().now());
}

}  // namespace zarn
