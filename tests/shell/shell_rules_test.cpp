// The shell's selection rules, the search-field rule and the tables of its bars.
#include "features/shell/app_routes.h"
#include "features/shell/shell_rules.h"
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <QSet>

namespace zarn {
namespace {

// Checks the rules that map a location string to the lit navigation entry and to the search field,
// and the tables the sidebar and the floating bar are built from. The tests run over rows of cases
// under a trace, so a failure names its row and the later rows still run. Sidebar and bar are
// tested apart because their rules differ: at "/compress" the sidebar's "/tools" entry stays dark,
// while the bar's "/tools" item lights. The tool routes are also compared with the route table,
// and the labels with both languages. No widget is built and no test depends on another.
TEST(ShellRules, SidebarEntrySelection) {
  // An empty optional stands for an entry that has no route. It is typed here so that the rows can
  // mix it with strings.
  const std::optional<QString> none;
  const struct {
    std::optional<QString> route;
    const char* location;
    bool selected;
  } cases[] = {
      {QStringLiteral("/"), "/", true},
      {QStringLiteral("/"), "/files", false},
      {QStringLiteral("/"), "/tools", false},
      {QStringLiteral("/tools"), "/tools", true},
      {QStringLiteral("/tools"), "/merge", true},
      {QStringLiteral("/tools"), "/open-editor", true},
      {QStringLiteral("/tools"), "/find-redact", true},
      // Tool routes that a sidebar entry of their own owns.
      {QStringLiteral("/tools"), "/compress", false},
      {QStringLiteral("/tools"), "/organize", false},
      {QStringLiteral("/tools"), "/convert-pdf", false},
      {QStringLiteral("/tools"), "/protect", false},
      {QStringLiteral("/tools"), "/ocr", false},
      // Not tool routes.
      {QStringLiteral("/tools"), "/image-resize", false},
      {QStringLiteral("/tools"), "/favorites", false},
      {QStringLiteral("/tools"), "/settings", false},
      {QStringLiteral("/compress"), "/compress", true},
      {QStringLiteral("/settings"), "/settings", true},
      {QStringLiteral("/files"), "/files", true},
      {QStringLiteral("/files"), "/favorites", false},
      // Owning: the route, or the route followed by "/".
      {QStringLiteral("/files"), "/files/recent", true},
      {QStringLiteral("/convert"), "/convert-pdf", false},
      {QStringLiteral("/convert"), "/image-resize", false},
      {QStringLiteral("/convert"), "/convert", true},
      // An entry with an action is never selected.
      {none, "/", false},
      {none, "/viewer", false},
  };
  for (const auto& c : cases) {
    // An entry without a route has nothing to print, so the trace shows "<action>" in its place.
    SCOPED_TRACE(QStringLiteral("%1 at %2").arg(c.route.value_or("<action>"), c.location).toStdString());
    EXPECT_EQ(isSidebarEntrySelected(c.route, QString::fromLatin1(c.location)), c.selected);
  }
}

// Which entries of the whole sidebar light up at a location.
TEST(ShellRules, SidebarSelectsAtMostOneEntry) {
  // The texts are looked up by language code, so the result does not depend on the active
  // language.
  const auto texts = lookupAppLocalizations(QStringLiteral("en"));
  const SidebarTable table = sidebarTable(*texts);
  // A copy, so the table itself stays as built. The order of main entries, PDF tools and settings
  // is also the order in which lit labels are collected.
  std::vector<NavItem> all = table.main;
  all.insert(all.end(), table.pdfTools.begin(), table.pdfTools.end());
  all.push_back(table.settings);
  const struct {
    const char* location;
    // A list rather than one label, so that a second lit entry fails the comparison: if "/tools"
    // also claimed "/compress", the result would be "Tools", "Compress" instead of "Compress". An
    // empty list means that nothing lights.
    QStringList selected;
  } cases[] = {
      {"/", {"Home"}},
      {"/files", {"Files"}},
      {"/favorites", {}},
      {"/convert", {"Images"}},
      {"/tools", {"Tools"}},
      {"/merge", {"Tools"}},
      {"/compress", {"Compress"}},
      {"/ocr", {"OCR"}},
      {"/organize", {"Organize"}},
      {"/image-resize", {}},
      {"/photo-editor", {}},
      {"/settings", {"Settings"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    QStringList lit;
    for (const NavItem& item : all) {
      if (isSidebarEntrySelected(item.route, QString::fromLatin1(c.location))) lit << item.label;
    }
    EXPECT_EQ(lit, c.selected);
  }
}

TEST(ShellRules, BarItemSelection) {
  const struct {
    const char* route;
    // Bar items have a plain string as route, so no row here needs the empty optional of the
    // sidebar cases.
    const char* location;
    bool selected;
  } cases[] = {
      {"/", "/", true},           {"/", "/files", false},
      {"/files", "/files", true}, {"/files", "/favorites", false},
      {"/files", "/files/x", false},  // no prefix rule in the bar
      {"/tools", "/tools", true}, {"/tools", "/merge", true},
      {"/tools", "/compress", true},  // every tool route, owned or not
      {"/tools", "/image-meme", false},
      {"/convert", "/convert", true}, {"/convert", "/image-resize", false},
      {"/convert", "/merge", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 at %2").arg(c.route, c.location).toStdString());
    EXPECT_EQ(isBarItemSelected(QString::fromLatin1(c.route), QString::fromLatin1(c.location)), c.selected);
  }
}

TEST(ShellRules, SearchFieldShowsOutsideTheRoutesWithoutSearch) {
  const struct {
    const char* location;
    // Being a tool route does not decide this: "/compress" and "/merge" both light the bar's tools
    // item, yet only "/compress" shows the field.
    bool shown;
  } cases[] = {
      {"/", true},          {"/files", true},       {"/tools", true},  {"/compress", true},
      {"/image-resize", true}, {"/convert", false}, {"/merge", false}, {"/split", false},
      {"/organize", false}, {"/pdf-to-images", false}, {"/unlock", false}, {"/settings", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    EXPECT_EQ(showsSearchField(QString::fromLatin1(c.location)), c.shown);
  }
}

// The tool routes are shell routes of the route table, none of them an image tool.
TEST(ShellRules, ToolRoutesAreShellRoutes) {
  const QStringList shell = shellRoutePaths();
  // The count is written out, so adding or removing a tool route means changing it here and in the
  // next line.
  EXPECT_EQ(shellToolRoutes().size(), 29);
  // A set drops duplicates, so 29 here as well as above proves that no route is listed twice. The
  // two iterators come from separate calls, so this relies on shellToolRoutes() handing out the
  // same list each time, not a fresh copy.
  EXPECT_EQ(QSet<QString>(shellToolRoutes().begin(), shellToolRoutes().end()).size(), 29);
  for (const QString& route : shellToolRoutes()) {
    SCOPED_TRACE(route.toStdString());
    EXPECT_TRUE(shell.contains(route));
    // Two checks are needed, since "/photo-editor" lacks the "/image-" prefix.
    EXPECT_FALSE(route.startsWith(QStringLiteral("/image-")));
    EXPECT_NE(route, QStringLiteral("/photo-editor"));
  }
  for (const QString& route : routesWithoutSearch()) EXPECT_TRUE(shell.contains(route)) << route.toStdString();
}

TEST(ShellRules, SidebarAndBarTablesInBothLanguages) {
  const struct {
    const char* language;
    QStringList sidebar;
    QStringList bar;
  } cases[] = {
      {"en",
       {"Home", "Files", "PDF viewer", "Images", "Tools", "Edit PDF", "Signatures", "Convert PDF",
        "Compress", "Protect", "OCR", "Organize", "Settings"},
       {"Home", "Files", "Tools", "Images"}},
      {"es",
       {"Inicio", "Archivos", "Visor de PDF", "Imágenes", "Herramientas", "Editar PDF", "Firmas",
        "Convertir PDF", "Comprimir", "Proteger", "OCR", "Organizar", "Ajustes"},
       {"Inicio", "Archivos", "Herramientas", "Imágenes"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const auto texts = lookupAppLocalizations(QString::fromLatin1(c.language));
    const SidebarTable table = sidebarTable(*texts);
    // Asserted rather than expected, because the checks below index into both lists, and an index
    // past the end of a vector is undefined.
    ASSERT_EQ(table.main.size(), 5u);
    ASSERT_EQ(table.pdfTools.size(), 7u);
    std::vector<NavItem> all = table.main;
    all.insert(all.end(), table.pdfTools.begin(), table.pdfTools.end());
    all.push_back(table.settings);
    QStringList labels;
    // Comparing the two booleans for inequality is an exclusive or. "Files" has a route and no
    // action, true against false; "PDF viewer" has an action and no route, false against true.
    // Having both or neither fails.
    for (const NavItem& item : all) {
      labels << item.label;
      // Exactly one of a route and an action.
      EXPECT_NE(item.route.has_value(), item.action != NavAction::none) << item.label.toStdString();
    }
    EXPECT_EQ(labels, c.sidebar);
    // The positions follow the label rows above: the third main entry is "PDF viewer", and the
    // first two PDF tools are "Edit PDF" and "Signatures". Reordering a table breaks these lines
    // too.
    EXPECT_EQ(table.main[2].action, NavAction::pickAndOpenPdf);
    EXPECT_EQ(table.pdfTools[0].action, NavAction::editText);
    EXPECT_EQ(table.pdfTools[1].action, NavAction::editSignature);
    QStringList bar, routes;
    for (const BarItem& item : floatingBarItems(*texts)) {
      bar << item.label;
      routes << item.route;
    }
    EXPECT_EQ(bar, c.bar);
    // The routes are the same in both languages, and "Images" leads to "/convert". The outer
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(routes, (QStringList{"/", "/files", "/tools", "/convert"}));
  }
}

}  // namespace
}  // namespace zarn
