// Layout and filtering rules of the home and tools screens.
#include "features/home/home_rules.h"
#include "features/recents/recent_files_notifier.h"
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

TEST(HomeRules, QuickToolColumnsAndCells) {
  // A cell is the width less the gaps, divided by the columns, with one gap fewer than columns:
  // 1000 gives (1000 - 48) / 5 = 190.4. The fifth column appears at exactly 1000, and the narrow
  // layout keeps three columns even at 1200.
  const struct {
    bool wide;
    int width;
    int columns;
    double cell;
  } cases[] = {
      {true, 1000, 5, (1000 - 4 * 12) / 5.0},
      {true, 999, 4, (999 - 3 * 12) / 4.0},
      {true, 1400, 5, (1400 - 4 * 12) / 5.0},
      {false, 1200, 3, (1200 - 2 * 12) / 3.0},
      {false, 300, 3, (300 - 2 * 12) / 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(quickToolColumns(c.wide, c.width), c.columns);
    EXPECT_DOUBLE_EQ(gridCellWidth(c.width, c.columns, 12), c.cell);
  }
  EXPECT_EQ(quickToolTileHeight(true), 148);
  EXPECT_EQ(quickToolTileHeight(false), 108);
}

TEST(HomeRules, ToolsGridColumns) {
  // The widths come in pairs on either side of a limit: 519 and 520, then 759 and 760. Width 0
  // still gives one column, so a grid not yet laid out does not end up with none.
  const struct {
    int width;
    int columns;
  } cases[] = {{0, 1}, {519, 1}, {520, 2}, {759, 2}, {760, 3}, {1100, 3}};
  for (const auto& c : cases) EXPECT_EQ(toolsGridColumns(c.width), c.columns) << c.width;
}

TEST(HomeRules, FirstDroppedPdf) {
  // The first PDF in list order wins, its extension is compared without regard to case, and the
  // path comes back as it was spelled. The name has to end in .pdf: neither a file called just pdf
  // nor x.pdf.png counts.
  const struct {
    QStringList paths;
    std::optional<QString> opened;
  } cases[] = {
      {{"/a/photo.png", "/a/Report.PDF", "/a/b.pdf"}, QStringLiteral("/a/Report.PDF")},
      {{"/a/b.pdf"}, QStringLiteral("/a/b.pdf")},
      {{"/a/photo.png", "/a/scan.jpg"}, std::nullopt},
      {{"/a/pdf", "/a/x.pdf.png"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paths.join(QLatin1Char(',')).toStdString());
    EXPECT_EQ(firstDroppedPdf(c.paths), c.opened);
  }
}

// Builds entries in the given order that differ by name and path alone, so a result can be traced
// back to the name.
QList<RecentFile> files(const QStringList& names) {
  QList<RecentFile> out;
  for (const QString& n : names) out.append(RecentFile{QStringLiteral("/d/") + n, n, 10, {}, false});
  return out;
}

TEST(HomeRules, RecentFilesAndContinueCardFollowTheSearch) {
  const QList<RecentFile> list =
      files({"Budget.pdf", "budget-2.pdf", "Notes.pdf", "BUDGET 3.pdf", "budget4.pdf", "Budget5.pdf", "budget6.pdf"});
  // The search is trimmed and ignores case, and blanks count as no search. Filtering comes before
  // the cut to five: " bUdGeT " still yields five names, the last being the sixth in the list,
  // whereas cutting first would leave four.
  const struct {
    const char* search;
    QStringList names;
    bool continueCard;
  } cases[] = {
      {"", {"Budget.pdf", "budget-2.pdf", "Notes.pdf", "BUDGET 3.pdf", "budget4.pdf"}, true},
      {"   ", {"Budget.pdf", "budget-2.pdf", "Notes.pdf", "BUDGET 3.pdf", "budget4.pdf"}, true},
      {" bUdGeT ", {"Budget.pdf", "budget-2.pdf", "BUDGET 3.pdf", "budget4.pdf", "Budget5.pdf"}, false},
      {"notes", {"Notes.pdf"}, false},
      {"zzz", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    QStringList names;
    for (const RecentFile& f : homeRecentFiles(list, QString::fromLatin1(c.search))) names << f.name;
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(showsContinueCard(QString::fromLatin1(c.search), list), c.continueCard);
  }
  // With no files the card stays away even though the search is empty, so it needs both a blank
  // search and something to continue.
  EXPECT_FALSE(showsContinueCard(QString(), {}));
}

TEST(HomeRules, TourStepsPointAtTheFiveTargetsInOrder) {
  for (const char* language : {"en", "es"}) {
    const auto texts = lookupAppLocalizations(QString::fromLatin1(language));
    const QList<HomeTourStep> steps = homeTourSteps(*texts);
    QStringList targets;
    for (const HomeTourStep& s : steps) {
      targets << s.target;
      EXPECT_FALSE(s.title.isEmpty());
      EXPECT_FALSE(s.body.isEmpty());
    }
    // The target names are identifiers and have to be the same in both languages; the titles and
    // bodies are translated, so they are just checked for being filled in.
    EXPECT_EQ(targets, (QStringList{"tour-open-pdf", "tour-tools", "tour-images", "tour-menu", "tour-settings"}));
  }
}

TEST(ToolSections, GroupEntriesInTableOrderAndDropEmptyOnes) {
  const auto en = lookupAppLocalizations(QStringLiteral("en"));
  const QList<ToolEntry> all = buildToolCatalog(*en);
  const QList<ToolSection> sections = toolSections(all, *en);
  ASSERT_EQ(sections.size(), 4);
  // The counts add up to 40, the size of the whole catalogue, so no entry is lost or listed twice.
  const int counts[] = {10, 10, 15, 5};
  const ToolCategory order[] = {ToolCategory::organize, ToolCategory::convert, ToolCategory::edit,
                                ToolCategory::protect};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sections[i].category, order[i]);
    EXPECT_EQ(sections[i].position, i);
    EXPECT_EQ(sections[i].entries.size(), counts[i]);
  }
  EXPECT_EQ(sections[0].title, "Organize documents");
  EXPECT_EQ(sections[3].colour, 0xFFC77A0Bu);
  // Entries keep catalogue order inside a section.
  EXPECT_EQ(sections[0].entries[0].title, "Merge PDF");
  EXPECT_EQ(sections[1].entries[0].title, "Scan document");

  const QList<ToolSection> protectOnly = toolSections(filterToolCatalog(all, QStringLiteral("password")), *en);
  ASSERT_EQ(protectOnly.size(), 1);
  // The position is the section's place in the full table, not in the filtered result, so the one
  // section left is still at 3 and not at 0.
  EXPECT_EQ(protectOnly[0].position, 3);
  // The delay depends on that position: with 60 for the first section and 50 more for each one
  // after it, position 3 gives 60 + 3 * 50 = 210.
  EXPECT_EQ(toolSectionDelayMs(protectOnly[0].position), 210);
  EXPECT_EQ(toolSectionDelayMs(0), 60);
  EXPECT_TRUE(toolSections({}, *en).isEmpty());
}

}  // namespace
}  // namespace zarn
