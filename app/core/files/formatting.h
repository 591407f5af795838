#pragma once
// Short texts for file sizes and ages, shared by the file cards, the recent list and the
// viewer.
#include <QDateTime>
#include <QString>

namespace zarn {

class AppLocalizations;

// A byte count as "512 B", "1.5 KB", "734 KB", "12.3 MB" or "1.25 GB" (steps of 1024,
// a point as decimal separator in both languages).
QString formatBytes(qint64 size);

// The age of a local time relative to now in whole units: "Just now", "5 minutes ago",
// "1 hour ago", "3 days ago" (or the Spanish forms). Times in the future are "Just now".
QString formatRelative(const AppLocalizations& texts, const QDateTime& time,
                       const QDateTime& now);

// The same, measured against the platform clock.
QString formatRelative(const AppLocalizations& texts, const QDateTime& time);

}  // namespace zarn
