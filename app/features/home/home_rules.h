#pragma once
// The layout and filtering rules of the home, files and tools screens, as free functions.
#include "features/home/tool_catalogue.h"
#include "features/recents/recent_file.h"
#include "features/shell/tour_targets.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zarn {

class AppLocalizations;

// --- Home screen ---

// Quick-tool columns: 3 when narrow; when wide, 5 from an available width of 1000, else 4.
int quickToolColumns(bool wide, int availableWidth);
// Quick-tool tiles are 148 high when wide, 108 when narrow.
int quickToolTileHeight(bool wide);
// The width of one cell of a grid: (width - (columns - 1) x spacing) / columns.
double gridCellWidth(int availableWidth, int columns, int spacing);

// The home screen shows at most this many recent files.
inline constexpr int kHomeRecentCount = 5;
// The first recent files whose name matches the search text.
QList<RecentFile> homeRecentFiles(const QList<RecentFile>& files, const QString& search);
// The continue card shows while the search text is empty (after trimming) and the list
// is not.
bool showsContinueCard(const QString& search, const QList<RecentFile>& files);

// The first dropped path whose extension, lower-cased, is "pdf".
std::optional<QString> firstDroppedPdf(const QStringList& paths);

// The five stops of the guided tour that the home screen starts.
QList<HomeTourStep> homeTourSteps(const AppLocalizations& texts);
// How long after it is shown the home screen waits before starting the tour.
inline constexpr int kTourDelayMs = 900;

// --- Tools screen ---

// Columns of a section's grid for its inner width: 3 from 760, 2 from 520, else 1.
int toolsGridColumns(int width);
inline constexpr int kToolsGridSpacing = 10;

struct ToolSection {
  ToolCategory category;
  int position = 0;  // in the section table, 0 to 3
  MaterialIcon icon;
  QRgb colour = 0;
  QString title;
  QString subtitle;
  QList<ToolEntry> entries;  // in catalogue order
};

// The sections that have entries, in table order, each with its entries of that category.
QList<ToolSection> toolSections(const QList<ToolEntry>& entries, const AppLocalizations& texts);
// A section card enters 60 ms + 50 ms x its table position after the screen.
int toolSectionDelayMs(int position);

}  // namespace zarn
