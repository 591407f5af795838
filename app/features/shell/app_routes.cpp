/*
 * Maps paths to screens and builds the one router that runs on the result. The shell entries are
 * compact path, kind and builder triples; appRouteTable widens them into route definitions,
 * appends the root routes and adds the frame, the fallback page and the start location. Screens
 * are made by stored functions, so building or listing the table creates no widgets. The editor
 * and viewer routes take a typed argument: their redirect has to reject a wrong one before their
 * builder runs, because the builder casts without testing.
 */
#include "features/shell/app_routes.h"

#include "features/editor/editor_screen.h"
#include "features/editor/editor_start_screen.h"
#include "features/ocr/ocr_screen.h"
#include "features/home/home_screen.h"
#include "features/home/tools_screen.h"
#include "features/pdf_tools/document_tools.h"
#include "features/pdf_tools/page_list_tools.h"
#include "features/converter/converter_screen.h"
#include "features/image_tools/image_tool_screen.h"
#include "features/pdf_tools/compare_screen.h"
#include "features/pdf_tools/compress_screen.h"
#include "features/pdf_tools/convert_pdf_screen.h"
#include "features/pdf_tools/merge_screen.h"
#include "features/pdf_tools/office_web_screens.h"
#include "features/pdf_tools/organize_screen.h"
#include "features/pdf_tools/pdf_to_images_screen.h"
#include "features/pdf_tools/protect_screens.h"
#include "features/pdf_tools/split_screen.h"
#include "features/pdf_tools/stamp_tools.h"
#include "features/scan/scan_screen.h"
#include "features/settings/settings_screen.h"
#include "features/shell/app_shell.h"
#include "features/shell/unknown_route_page.h"
#include "features/viewer/viewer_args.h"
#include "features/viewer/viewer_screen.h"

namespace zarn {
namespace {

// One row of the shell table. It holds no placement and no redirect, since appRouteTable gives the
// same values to every row. The path is a Latin-1 literal and becomes a QString when the row is
// used.
struct Entry {
  const char* path;
  PageKind kind;
  PageFactory build;
};

// The screens of the shell routes, in route order. A screen that joins the app replaces
// its placeholder here.
std::vector<Entry> shellScreens() {
  // The first five rows, from "/" to "/convert", use fade and the rest use stacked. "/files" and
  // "/favorites" build the same class and differ by the flag passed to it.
  const PageKind fade = PageKind::fade;
  const PageKind stacked = PageKind::stacked;
  // The vector is made anew on each call, so a caller may move parts out of its own copy. Where a
  // builder reads the query item "to", a missing item yields an empty string and a repeated one
  // yields its first value.
  return {
      {"/", fade, [](const RouteState&) { return new HomeScreen(); }},
      {"/files", fade, [](const RouteState&) { return new FilesScreen(false); }},
      {"/favorites", fade, [](const RouteState&) { return new FilesScreen(true); }},
      {"/tools", fade, [](const RouteState&) { return new ToolsScreen(); }},
      {"/convert", fade, [](const RouteState& s) { return new ConverterScreen(s.query.queryItemValue(QStringLiteral("to"))); }},
      {"/merge", stacked, [](const RouteState&) { return new MergeScreen(); }},
      {"/split", stacked, [](const RouteState&) { return new SplitScreen(); }},
      {"/organize", stacked, [](const RouteState&) { return new OrganizeScreen(); }},
      {"/pdf-to-images", stacked,
       [](const RouteState& s) { return new PdfToImagesScreen(s.query.queryItemValue(QStringLiteral("to"))); }},
      {"/unlock", stacked, [](const RouteState&) { return new UnlockScreen(); }},
      {"/compress", stacked, [](const RouteState&) { return new CompressScreen(); }},
      {"/protect", stacked, [](const RouteState&) { return new ProtectScreen(); }},
      {"/convert-pdf", stacked,
       [](const RouteState& s) { return new ConvertPdfScreen(s.query.queryItemValue(QStringLiteral("to"))); }},
      {"/ocr", stacked, [](const RouteState&) { return new OcrScreen(); }},
      {"/scan", stacked, [](const RouteState&) { return new ScanScreen(); }},
      {"/page-numbers", stacked, [](const RouteState&) { return new PageNumbersScreen(); }},
      {"/watermark", stacked, [](const RouteState&) { return new WatermarkScreen(); }},
      {"/crop", stacked, [](const RouteState&) { return new CropPdfScreen(); }},
      {"/rotate", stacked, [](const RouteState&) { return new RotatePdfScreen(); }},
      {"/delete-pages", stacked, [](const RouteState&) { return new DeletePagesScreen(); }},
      {"/repair", stacked, [](const RouteState&) { return new RepairPdfScreen(); }},
      {"/compare", stacked, [](const RouteState&) { return new CompareScreen(); }},
      {"/html-to-pdf", stacked, [](const RouteState&) { return new HtmlToPdfScreen(); }},
      {"/office-to-pdf", stacked, [](const RouteState&) { return new OfficeToPdfScreen(); }},
      {"/reverse", stacked, [](const RouteState&) { return new ReversePagesScreen(); }},
      {"/duplicate-pages", stacked, [](const RouteState&) { return new DuplicatePagesScreen(); }},
      {"/header-footer", stacked, [](const RouteState&) { return new HeaderFooterScreen(); }},
      {"/grayscale", stacked, [](const RouteState&) { return new GrayscalePdfScreen(); }},
      {"/flatten", stacked, [](const RouteState&) { return new FlattenPdfScreen(); }},
      {"/blank-pages", stacked, [](const RouteState&) { return new BlankPagesScreen(); }},
      {"/extract-text", stacked, [](const RouteState&) { return new ExtractTextScreen(); }},
      {"/clean-metadata", stacked, [](const RouteState&) { return new CleanMetadataScreen(); }},
      {"/find-redact", stacked, [](const RouteState&) { return new FindRedactScreen(); }},
      {"/image-compress", stacked, [](const RouteState&) { return new ImageToolScreen(ImageToolMode::compress); }},
      {"/image-resize", stacked, [](const RouteState&) { return new ImageToolScreen(ImageToolMode::resize); }},
      {"/image-crop", stacked, [](const RouteState&) { return new ImageToolScreen(ImageToolMode::crop); }},
      {"/image-rotate", stacked, [](const RouteState&) { return new ImageToolScreen(ImageToolMode::rotate); }},
      {"/image-watermark", stacked, [](const RouteState&) { return new ImageToolScreen(ImageToolMode::watermark); }},
      {"/image-meme", stacked, [](const RouteState&) { return new ImageToolScreen(ImageToolMode::meme); }},
      {"/image-pixelate", stacked, [](const RouteState&) { return new ImageToolScreen(ImageToolMode::pixelate); }},
      {"/photo-editor", stacked, [](const RouteState&) { return new ImageToolScreen(ImageToolMode::edit); }},
      {"/open-editor", stacked,
       [](const RouteState& s) { return new EditorStartScreen(editorToolFromQuery(s.query)); }},
      {"/settings", stacked, [](const RouteState&) { return new SettingsScreen(); }},
  };
}

// The routes outside the shell frame.
std::vector<RouteDef> rootRoutes() {
  // "/preferences" builds the same screen class as the shell's "/settings", but with root
  // placement. The other two rows carry a redirect, which the shell rows leave empty.
  return {
      {QStringLiteral("/preferences"), PageKind::stacked, RoutePlacement::root,
       [](const RouteState&) { return new SettingsScreen(); }, {}},
      {QStringLiteral("/edit"), PageKind::stacked, RoutePlacement::root,
       [](const RouteState& s) -> QWidget* {
         // The reference form of any_cast throws std::bad_any_cast when the argument holds another
         // type or nothing. The redirect in this row tests for exactly EditorArgs, so the two
         // types must be changed together.
         return new EditorScreen(std::any_cast<const EditorArgs&>(s.argument));
       },
       redirectWithoutEditorArgs},
      {QStringLiteral("/viewer"), PageKind::stacked, RoutePlacement::root,
       [](const RouteState& s) -> QWidget* {
         // The same pairing holds here between ViewerArgs and redirectWithoutViewerArgs.
         return new ViewerScreen(std::any_cast<const ViewerArgs&>(s.argument));
       },
       redirectWithoutViewerArgs},
  };
}

}  // namespace

// Used by the "/open-editor" row to choose the tool its start screen is given.
EditorTool editorToolFromQuery(const QUrlQuery& query) {
  // Full decoding turns percent escapes into characters before the name is parsed, so
  // "tool=%74ext" is parsed as "text".
  const QString wanted = query.queryItemValue(QStringLiteral("tool"), QUrl::FullyDecoded);
  return parseEditorTool(wanted).value_or(EditorTool::text);
}

// Returns nullopt to let the navigation go on, or the path to go to in its place.
std::optional<QString> redirectWithoutViewerArgs(const RouteState& state) {
  // The pointer form of any_cast gives null for a wrong type or an empty argument, where the
  // reference form would throw.
  if (std::any_cast<ViewerArgs>(&state.argument)) return std::nullopt;
  return QStringLiteral("/");
}

std::optional<QString> redirectWithoutEditorArgs(const RouteState& state) {
  if (std::any_cast<EditorArgs>(&state.argument)) return std::nullopt;
  return QStringLiteral("/");
}

// Builds the whole table and keeps just the paths. The builders are dropped uncalled, so no screen
// is created by listing them.
QStringList shellRoutePaths() {
  QStringList paths;
  for (const Entry& e : shellScreens()) paths << QString::fromLatin1(e.path);
  return paths;
}

RouteTable appRouteTable() {
  RouteTable table;
  // The temporary vector lives until the loop ends, and it belongs to this call alone. That is why
  // the entries can be taken by non-const reference and their builders moved out.
  for (Entry& e : shellScreens()) {
    // The empty braces at the end leave the redirect unset.
    table.routes.push_back(RouteDef{QString::fromLatin1(e.path), e.kind, RoutePlacement::shell,
                                    std::move(e.build), {}});
  }
  // Root routes follow the shell routes, in the order rootRoutes lists them.
  for (RouteDef& r : rootRoutes()) table.routes.push_back(std::move(r));
  table.shellFrame = [] { return new AppShell(); };
  table.unknown = [](const RouteState&) { return new UnknownRoutePage(); };
  // "/" is the first shell row and also the target of both redirects, so that row must stay in the
  // table.
  table.initialLocation = QStringLiteral("/");
  return table;
}

// The local static is initialised once, on the first call, and later calls return the same object.
// It is held by pointer and not deleted, so no router destructor runs during program exit.
Router& appRouter() {
  // Built when the app view first asks for it and kept for the whole run.
  static Router* router = new Router(appRouteTable());
  return *router;
}

}  // namespace zarn
