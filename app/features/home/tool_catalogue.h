#pragma once
// The tool catalogue: the one list of the 40 entries that the tools screen, the home
// screen's quick tools and the shell's add sheet offer, built on demand in the active
// language, with the search rules those views filter it by.
#include "core/widgets/material_icons.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zarn {

class AppLocalizations;

// The groups of the tools screen, in its order.
enum class ToolCategory { organize, convert, edit, protect };

QString name(ToolCategory category);

struct ToolEntry {
  MaterialIcon icon;
  QRgb color = 0;  // fixed ARGB, the same in both themes
  QString title;
  QString subtitle;
  // What the entry does, given the view that offers it (which stays on screen after the
  // tap). Route entries push their route; editor entries let the user pick a PDF and open
  // the editor. Callers do not wait for it.
  std::function<void(QWidget* context)> onTap;
  bool isNew = false;
  ToolCategory category = ToolCategory::organize;
  std::optional<QString> art;  // picture key for ToolArt
};

// The 40 entries in catalogue order, in the active language (or in the given texts).
QList<ToolEntry> buildToolCatalog();
QList<ToolEntry> buildToolCatalog(const AppLocalizations& texts);

// The picture key of a tool route ("/merge" gives "merge", "/image-meme" gives
// "img-meme"), or none for any route outside the fixed table.
std::optional<QString> artForRoute(const QString& route);

// Replaces the snack bar on screen with "<name> is coming soon." (it goes by itself).
void showComingSoon(QWidget* context, const QString& name);

// The tools screen's search: the query is trimmed and lower-cased; an entry matches when
// its lower-cased title, or else its lower-cased subtitle, contains it (a plain substring
// test: no accent folding). An empty query keeps everything. Catalogue order is kept.
QList<ToolEntry> filterToolCatalog(const QList<ToolEntry>& entries, const QString& query);

// The home screen's search of its quick tools: the same, on the title alone.
QList<ToolEntry> filterToolCatalogByTitle(const QList<ToolEntry>& entries, const QString& query);

}  // namespace zarn
