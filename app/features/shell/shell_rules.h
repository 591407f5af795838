#pragma once
// The app shell's rules: which sidebar entry and which bar item a location selects,
// whether the top bar shows its search field, and the tables of the sidebar and the bar.
// Free functions over the location (a path without query), so they can be tested alone.
#include "core/widgets/material_icons.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarn {

class AppLocalizations;

// The 29 tool locations (the image tool routes are not among them).
const QStringList& shellToolRoutes();
// The locations whose top bar has no search field.
const QStringList& routesWithoutSearch();

// True when the location is one of the tool routes.
bool isToolRoute(const QString& location);
// True when the top bar shows its search field at the location.
bool showsSearchField(const QString& location);

// An entry owns a location when the location equals its route or starts with its route
// followed by "/".
bool routeOwnsLocation(const QString& route, const QString& location);

// Whether a sidebar entry with this route (none for an entry with an action) is selected.
bool isSidebarEntrySelected(const std::optional<QString>& route, const QString& location);

// Whether a bar item with this route is selected: the location equals it, or, for
// "/tools" only, the location is a tool route. No prefix rule.
bool isBarItemSelected(const QString& route, const QString& location);

// What a sidebar entry does when tapped.
enum class NavAction { none, pickAndOpenPdf, editText, editSignature };

// One sidebar entry: exactly one of route and action.
struct NavItem {
  MaterialIcon icon;
  QString label;
  std::optional<QString> route;
  NavAction action = NavAction::none;
};

// The sidebar: the main entries (1 to 5), the PDF tools (6 to 12) and the settings entry.
struct SidebarTable {
  std::vector<NavItem> main;
  std::vector<NavItem> pdfTools;
  NavItem settings;
};
SidebarTable sidebarTable(const AppLocalizations& texts);

// One item of the floating bar.
struct BarItem {
  MaterialIcon icon;
  MaterialIcon selectedIcon;
  QString label;
  QString route;
};
// The four items of the floating bar in slot order (the empty third slot holds the add
// button): Home, Files, Tools, Images.
std::vector<BarItem> floatingBarItems(const AppLocalizations& texts);

}  // namespace zarn
