/*
 * Decides from a location alone which sidebar entry and bar item are highlighted and whether the
 * search field shows, and builds the entries themselves. The checks compare strings with fixed
 * route lists, so a location must arrive without its query. The sidebar and the bar follow
 * different rules: a sidebar entry other than Home and Tools also claims the paths below its
 * route, while a bar item matches exactly, with an extra rule for Tools. Labels are taken from the
 * given translations when a table is built, so a language change needs new tables.
 */
#include "features/shell/shell_rules.h"

#include "l10n/app_localizations.h"

namespace zarn {
namespace {

// The sidebar entries whose routes keep a tool location from selecting Tools.
const QStringList& toolsOwners() {
  // Of these, /organize, /convert-pdf, /compress, /protect and /ocr are also tool routes; without
  // them here, their own sidebar entry and Tools would both be selected.
  static const QStringList owners = {
      QStringLiteral("/files"),    QStringLiteral("/convert"),     QStringLiteral("/organize"),
      QStringLiteral("/convert-pdf"), QStringLiteral("/compress"), QStringLiteral("/protect"),
      QStringLiteral("/ocr"),      QStringLiteral("/settings"),
  };
  return owners;
}

}  // namespace

const QStringList& shellToolRoutes() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Lookups are exact: /merge/x is not a tool route.
  static const QStringList routes = {
      QStringLiteral("/merge"),         QStringLiteral("/split"),
      QStringLiteral("/organize"),      QStringLiteral("/pdf-to-images"),
      QStringLiteral("/unlock"),        QStringLiteral("/compress"),
      QStringLiteral("/protect"),       QStringLiteral("/convert-pdf"),
      QStringLiteral("/ocr"),           QStringLiteral("/scan"),
      QStringLiteral("/page-numbers"),  QStringLiteral("/watermark"),
      QStringLiteral("/crop"),          QStringLiteral("/rotate"),
      QStringLiteral("/delete-pages"),  QStringLiteral("/repair"),
      QStringLiteral("/compare"),       QStringLiteral("/html-to-pdf"),
      QStringLiteral("/office-to-pdf"), QStringLiteral("/open-editor"),
      QStringLiteral("/reverse"),       QStringLiteral("/duplicate-pages"),
      QStringLiteral("/header-footer"), QStringLiteral("/grayscale"),
      QStringLiteral("/clean-metadata"), QStringLiteral("/flatten"),
      QStringLiteral("/blank-pages"),   QStringLiteral("/extract-text"),
      QStringLiteral("/find-redact"),
  };
  return routes;
}

const QStringList& routesWithoutSearch() {
  static const QStringList routes = {
      QStringLiteral("/convert"), QStringLiteral("/merge"),         QStringLiteral("/split"),
      QStringLiteral("/organize"), QStringLiteral("/pdf-to-images"), QStringLiteral("/unlock"),
      QStringLiteral("/settings"),
  };
  return routes;
}

bool isToolRoute(const QString& location) { return shellToolRoutes().contains(location); }

bool showsSearchField(const QString& location) { return !routesWithoutSearch().contains(location); }

bool routeOwnsLocation(const QString& route, const QString& location) {
  // The added slash keeps routes with a common beginning apart: /convert owns /convert/x but not
  // /convert-pdf.
  return location == route || location.startsWith(route + QLatin1Char('/'));
}

bool isSidebarEntrySelected(const std::optional<QString>& route, const QString& location) {
  // An entry that runs an action has no route, so it is never selected.
  if (!route) return false;
  if (*route == QLatin1String("/")) return location == QLatin1String("/");
  if (*route == QLatin1String("/tools")) {
    if (location == QLatin1String("/tools")) return true;
    if (!isToolRoute(location)) return false;
    // /merge gets here, meets no owner and selects Tools; /ocr gets here too, but its own entry
    // claims it.
    for (const QString& owner : toolsOwners()) {
      if (routeOwnsLocation(owner, location)) return false;
    }
    return true;
  }
  return routeOwnsLocation(*route, location);
}

bool isBarItemSelected(const QString& route, const QString& location) {
  if (location == route) return true;
  // At /compress the bar selects Tools while the sidebar selects Compress, because the bar has no
  // item for that route.
  return route == QLatin1String("/tools") && isToolRoute(location);
}

SidebarTable sidebarTable(const AppLocalizations& t) {
  // The two helpers keep route and action exclusive: routeItem leaves the action at none,
  // actionItem leaves the route empty.
  auto routeItem = [](MaterialIcon icon, QString label, const char* route) {
    return NavItem{icon, std::move(label), QString::fromLatin1(route), NavAction::none};
  };
  auto actionItem = [](MaterialIcon icon, QString label, NavAction action) {
    return NavItem{icon, std::move(label), std::nullopt, action};
  };
  SidebarTable table;
  table.main = {
      routeItem(icons::home, t.navHome(), "/"),
      routeItem(icons::folder, t.navFiles(), "/files"),
      actionItem(icons::picture_as_pdf, t.navPdfViewer(), NavAction::pickAndOpenPdf),
      routeItem(icons::image, t.navImages(), "/convert"),
      routeItem(icons::grid_view, t.navTools(), "/tools"),
  };
  table.pdfTools = {
      actionItem(icons::edit_note, t.navEditPdf(), NavAction::editText),
      actionItem(icons::draw, t.navSignatures(), NavAction::editSignature),
      routeItem(icons::swap_horiz, t.navConvertPdf(), "/convert-pdf"),
      routeItem(icons::compress, t.navCompress(), "/compress"),
      routeItem(icons::lock_outline, t.navProtect(), "/protect"),
      routeItem(icons::document_scanner, t.navOcr(), "/ocr"),
      routeItem(icons::view_module, t.navOrganize(), "/organize"),
  };
  table.settings = routeItem(icons::settings, t.navSettings(), "/settings");
  return table;
}

std::vector<BarItem> floatingBarItems(const AppLocalizations& t) {
  // The icon font has one style per glyph, so the selected glyph is the same code point.
  return {
      {icons::home, icons::home, t.navHome(), QStringLiteral("/")},
      {icons::folder, icons::folder, t.navFiles(), QStringLiteral("/files")},
      {icons::grid_view, icons::grid_view, t.navTools(), QStringLiteral("/tools")},
      {icons::image, icons::image, t.navImages(), QStringLiteral("/convert")},
  };
}

}  // namespace zarn
