/*
 * Pins down the texts for file sizes and for the time since a moment, with table rows placed on
 * both sides of the points where the unit or the decimals change.
 */
#include <gtest/gtest.h>

#include "core/files/formatting.h"
#include "core/platform/clock_fake.h"
#include "l10n/app_localizations.h"

namespace zarn {
namespace {

struct BytesCase {
  qint64 size;
  const char* text;
};

TEST(FormatBytes, StepsAndDecimals) {
  // The unit is chosen before rounding: 1048575 is one byte short of a megabyte, so it stays in KB
  // and rounds up to "1024 KB". KB lose their decimal from 10 on, MB keep one and GB have two.
  const BytesCase cases[] = {
      {0, "0 B"},
      {512, "512 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {10239, "10.0 KB"},  // below 10 before rounding keeps its decimal
      {10240, "10 KB"},
      {751616, "734 KB"},
      {1048575, "1024 KB"},
      {1048576, "1.0 MB"},
      {12897485, "12.3 MB"},
      {1073741823, "1024.0 MB"},
      {1073741824, "1.00 GB"},
      {1342177280, "1.25 GB"},
      {5497558138880, "5120.00 GB"},  // no unit above GB
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatBytes(c.size), QString::fromUtf8(c.text)) << c.size;
  }
}

struct AgeCase {
  qint64 secondsAgo;
  const char* en;
  const char* es;
};

TEST(FormatRelative, WholeUnitsInBothLanguages) {
  // Units are cut down, not rounded: 119 seconds are still 1 minute and 47 hours still 1 day. A
  // moment in the future gives a negative age and reads as "Just now".
  const AgeCase cases[] = {
      {-3600, "Just now", "Ahora mismo"},  // the future
      {0, "Just now", "Ahora mismo"},
      {59, "Just now", "Ahora mismo"},
      {60, "1 minute ago", "Hace 1 minuto"},
      {119, "1 minute ago", "Hace 1 minuto"},
      {120, "2 minutes ago", "Hace 2 minutos"},
      {59 * 60 + 59, "59 minutes ago", "Hace 59 minutos"},
      {3600, "1 hour ago", "Hace 1 hora"},
      {2 * 3600, "2 hours ago", "Hace 2 horas"},
      {23 * 3600 + 3599, "23 hours ago", "Hace 23 horas"},
      {24 * 3600, "1 day ago", "Hace 1 día"},
      {47 * 3600, "1 day ago", "Hace 1 día"},
      {48 * 3600, "2 days ago", "Hace 2 días"},
      {365LL * 24 * 3600, "365 days ago", "Hace 365 días"},
  };
  const auto en = lookupAppLocalizations(QStringLiteral("en"));
  const auto es = lookupAppLocalizations(QStringLiteral("es"));
  // A fixed moment is passed in, so the results do not depend on when the test runs.
  const QDateTime now(QDate(2024, 3, 10), QTime(9, 30));
  for (const auto& c : cases) {
    const QDateTime then = now.addSecs(-c.secondsAgo);
    EXPECT_EQ(formatRelative(*en, then, now), QString::fromUtf8(c.en)) << c.secondsAgo;
    EXPECT_EQ(formatRelative(*es, then, now), QString::fromUtf8(c.es)) << c.secondsAgo;
  }
}

TEST(FormatRelative, MeasuresAgainstThePlatformClock) {
  platform::FakeClock clock(QDateTime(QDate(2024, 1, 2), QTime(8, 0)));
  const auto en = lookupAppLocalizations(QStringLiteral("en"));
  const QDateTime opened(QDate(2024, 1, 2), QTime(7, 55));
  EXPECT_EQ(formatRelative(*en, opened), QStringLiteral("5 minutes ago"));
  // From 7:55 to 8:00 made 5 minutes; an hour more makes 65, which is cut down to 1 hour.
  clock.advanceSecs(3600);
  EXPECT_EQ(formatRelative(*en, opened), QStringLiteral("1 hour ago"));
}

}  // namespace
}  // namespace zarn
