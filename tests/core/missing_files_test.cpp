// The one report of a system file the app runs without.
#include "core/platform/missing_files.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace zarn {
namespace {

// The sink catches each report as a line of text. Repeating the first report returns false and
// adds nothing, so three calls leave two lines.
TEST(MissingFiles, EachFileIsReportedOnceWithItsPackageAndWhatTheUserSees) {
  QStringList lines;
  platform::setMissingFileSink([&](const QString& line) { lines << line; });
  EXPECT_TRUE(platform::reportMissingFile("the Test font", "fonts-test", "texts fall back"));
  EXPECT_FALSE(platform::reportMissingFile("the Test font", "fonts-test", "texts fall back"));
  EXPECT_TRUE(platform::reportMissingFile("the Other font", "fonts-other", "icons show as squares"));
  // The sink refers to the local list, so it is taken out before that list goes away.
  platform::setMissingFileSink({});
  EXPECT_EQ(lines, (QStringList{"zarn: the Test font is missing (Debian package fonts-test); texts fall back",
                                "zarn: the Other font is missing (Debian package fonts-other); icons show as squares"}));
}

}  // namespace
}  // namespace zarn
