/*
 * Answers layout and filtering questions for the home and tools screens with functions that keep
 * no state of their own. Sizes and column counts come from widths alone. The list functions take
 * recent files, dropped paths or catalogue entries together with a search text or translations,
 * and return new lists in the order the screens show.
 */
#include "features/home/home_rules.h"

#include "core/platform/drops.h"
#include "features/recents/recent_files_notifier.h"
#include "l10n/app_localizations.h"

namespace zarn {

int quickToolColumns(bool wide, int availableWidth) {
  if (!wide) return 3;
  return availableWidth >= 1000 ? 5 : 4;
}

int quickToolTileHeight(bool wide) { return wide ? 148 : 108; }

double gridCellWidth(int availableWidth, int columns, int spacing) {
  if (columns <= 0) return 0;
  // Three columns in 360 px with 12 px spacing give (360 - 24) / 3 = 112. The floor of 0 covers
  // widths smaller than the gaps.
  return std::max(0.0, double(availableWidth - (columns - 1) * spacing) / columns);
}

QList<RecentFile> homeRecentFiles(const QList<RecentFile>& files, const QString& search) {
  // Filters before cutting, so a match further down the list still appears.
  return filterRecentFiles(files, search).mid(0, kHomeRecentCount);
}

bool showsContinueCard(const QString& search, const QList<RecentFile>& files) {
  return normalizedSearch(search).isEmpty() && !files.isEmpty();
}

std::optional<QString> firstDroppedPdf(const QStringList& paths) {
  return platform::firstWithExtension(paths, {QStringLiteral("pdf")});
}

QList<HomeTourStep> homeTourSteps(const AppLocalizations& t) {
  return {
      {tour_targets::openPdf, t.tourOpenPdfTitle(), t.tourOpenPdfText()},
      {tour_targets::tools, t.tourToolsTitle(), t.tourToolsText()},
      {tour_targets::images, t.tourImagesTitle(), t.tourImagesText()},
      {tour_targets::menu, t.tourMenuTitle(), t.tourMenuText()},
      {tour_targets::settings, t.tourSettingsTitle(), t.tourSettingsText()},
  };
}

int toolsGridColumns(int width) {
  if (width >= 760) return 3;
  if (width >= 520) return 2;
  return 1;
}

QList<ToolSection> toolSections(const QList<ToolEntry>& entries, const AppLocalizations& t) {
  // The fixed section table, in display order; all icons of the rounded style.
  const QList<ToolSection> table = {
      {ToolCategory::organize, 0, MaterialIcon{0xe53b} /* layers */, 0xFFD93A42,
       t.toolsOrganizeTitle(), t.toolsOrganizeSubtitle(), {}},
      {ToolCategory::convert, 1, icons::swap_horiz, 0xFF0F8E86, t.toolsConvertTitle(),
       t.toolsConvertSubtitle(), {}},
      {ToolCategory::edit, 2, icons::edit, 0xFF2F6FEB, t.toolsEditTitle(), t.toolsEditSubtitle(), {}},
      {ToolCategory::protect, 3, icons::lock, 0xFFC77A0B, t.toolsProtectTitle(),
       t.toolsProtectSubtitle(), {}},
  };
  QList<ToolSection> kept;
  // Each section is a copy that collects its entries; its position stays the table's even when an
  // earlier section is dropped for being empty.
  for (ToolSection section : table) {
    for (const ToolEntry& e : entries) {
      if (e.category == section.category) section.entries.append(e);
    }
    if (!section.entries.isEmpty()) kept.append(std::move(section));
  }
  return kept;
}

int toolSectionDelayMs(int position) { return 60 + 50 * position; }

}  // namespace zarn
