/*
 * Turns localized texts, icons and tap closures into the list of tool entries, and filters that
 * list. Building an entry starts nothing: its closure either pushes a route or opens the PDF
 * picker when a view calls it. The texts are copied into the entries as strings, so a view that
 * changes language has to build the list again. The filters return a new list and leave the
 * caller's alone. The route-to-picture table is kept apart from the entries, so a new route with a
 * picture key has to be added in both places.
 */
#include "features/home/tool_catalogue.h"

#include "core/router/router.h"
#include "core/widgets/snack_bar.h"
#include "features/editor/domain/editor_args.h"
#include "features/recents/recent_files_notifier.h"
#include "features/viewer/open/pdf_openers.h"
#include "l10n/app_localizations.h"

#include <QHash>

namespace zarn {
namespace {

// Opaque ARGB values. The leading FF matters: the tools screen reads these with QColor::fromRgba,
// which takes the alpha from the top byte, so a colour written without it would be drawn fully
// transparent.
constexpr QRgb kViolet = 0xFF7A55E0;
constexpr QRgb kCoral = 0xFFE0603F;
constexpr QRgb kBlue = 0xFF2F6FEB;
constexpr QRgb kTeal = 0xFF0F8E86;
constexpr QRgb kGreen = 0xFF16845B;
constexpr QRgb kAmber = 0xFFC77A0B;
constexpr QRgb kRed = 0xFFD93A42;
constexpr QRgb kPink = 0xFFC93F85;

using Tap = std::function<void(QWidget*)>;

// Pushes the route on top of the current screen, so the tool's back button returns here.
Tap pushing(const QString& route) {
  // The route is captured by value because the closure is stored in a ToolEntry and runs long
  // after this function has returned. The view argument is unnamed because the router is given no
  // widget.
  return [route](QWidget*) {
    try {
      appRouter().push(route);
    } catch (...) {
      // A route that cannot open leaves the screen as it is.
    }
  };
}

// Lets the user pick a PDF, then opens the editor on it with the tool selected.
Tap editing(EditorTool tool) {
  // Here the view matters: it is handed on to the picker. The catch takes exceptions of every
  // type, so none of them travels up into the click handler that called the closure.
  return [tool](QWidget* context) {
    try {
      pickAndOpenEditor(context, tool);
    } catch (...) {
      // A dialog that cannot open changes nothing.
    }
  };
}

// Takes its strings and closure by value and moves them on. The braces fill ToolEntry in the order
// its fields are declared, so a field added or moved there has to be matched here.
ToolEntry entry(MaterialIcon icon, QRgb color, QString title, QString subtitle, Tap onTap,
                bool isNew, ToolCategory category, std::optional<QString> art) {
  return ToolEntry{icon, color, std::move(title), std::move(subtitle), std::move(onTap),
                   isNew, category, std::move(art)};
}

// Shared by both public filters. The query is normalized once, before the loop. An entry is
// appended at most once, even when both its title and its subtitle match, and the source order
// carries over because the loop appends as it goes.
QList<ToolEntry> filtered(const QList<ToolEntry>& entries, const QString& query, bool subtitles) {
  const QString q = normalizedSearch(query);
  // A query that normalizes to nothing, such as a few spaces, gives back the whole list; QList
  // shares its data, so no entry is copied here.
  if (q.isEmpty()) return entries;
  QList<ToolEntry> kept;
  for (const ToolEntry& e : entries) {
    // The subtitle is tried after the title has failed, and then only if the caller asked for it.
    // A word found in a subtitle alone keeps the entry in the full search and drops it from the
    // title search.
    if (matchesSearch(e.title, q) || (subtitles && matchesSearch(e.subtitle, q))) kept.append(e);
  }
  return kept;
}

}  // namespace

// Gives a fixed identifier, not a translated label. The switch has no default, so a new category
// ends at the null string below until it gets its own case.
QString name(ToolCategory category) {
  switch (category) {
    case ToolCategory::organize: return QStringLiteral("organize");
    case ToolCategory::convert: return QStringLiteral("convert");
    case ToolCategory::edit: return QStringLiteral("edit");
    case ToolCategory::protect: return QStringLiteral("protect");
  }
  return {};
}

// Reads the active language at the moment of the call; nothing is cached between calls.
QList<ToolEntry> buildToolCatalog() { return buildToolCatalog(l10n()); }

QList<ToolEntry> buildToolCatalog(const AppLocalizations& t) {
  // The order of the rows is the catalogue order that both filters preserve. Most rows push a
  // route; text editing, signing and covering open the editor with a tool selected instead. Rows
  // without a picture pass std::nullopt, and the route table below has no line for their routes
  // either.
  return {
      entry(icons::camera_alt, kViolet, t.toolScanTitle(), t.toolScanSubtitle(), pushing(QStringLiteral("/scan")), false, ToolCategory::convert, QStringLiteral("scan")),
      entry(icons::call_merge, kViolet, t.toolMergeTitle(), t.toolMergeSubtitle(), pushing(QStringLiteral("/merge")), false, ToolCategory::organize, QStringLiteral("merge")),
      entry(icons::call_split, kCoral, t.toolSplitTitle(), t.toolSplitSubtitle(), pushing(QStringLiteral("/split")), false, ToolCategory::organize, QStringLiteral("split")),
      entry(icons::view_module, kBlue, t.toolOrganizeTitle(), t.toolOrganizeSubtitle(), pushing(QStringLiteral("/organize")), false, ToolCategory::organize, QStringLiteral("organize")),
      entry(icons::image, kTeal, t.toolImageToPdfTitle(), t.toolImageToPdfSubtitle(), pushing(QStringLiteral("/convert")), false, ToolCategory::convert, QStringLiteral("convert")),
      entry(icons::photo_library, kGreen, t.toolPdfToImageTitle(), t.toolPdfToImageSubtitle(), pushing(QStringLiteral("/pdf-to-images")), false, ToolCategory::convert, QStringLiteral("pdf-to-images")),
      entry(icons::lock_open, kAmber, t.toolUnlockTitle(), t.toolUnlockSubtitle(), pushing(QStringLiteral("/unlock")), false, ToolCategory::protect, std::nullopt),
      entry(icons::edit, kRed, t.toolEditPdfTitle(), t.toolEditPdfSubtitle(), editing(EditorTool::editText), false, ToolCategory::edit, QStringLiteral("edit")),
      entry(icons::draw, kBlue, t.toolSignPdfTitle(), t.toolSignPdfSubtitle(), editing(EditorTool::signature), false, ToolCategory::edit, QStringLiteral("sign")),
      entry(icons::hide_source, kCoral, t.toolCoverTitle(), t.toolCoverSubtitle(), editing(EditorTool::redact), false, ToolCategory::edit, std::nullopt),
      entry(icons::swap_horiz, kBlue, t.toolConvertPdfTitle(), t.toolConvertPdfSubtitle(), pushing(QStringLiteral("/convert-pdf")), false, ToolCategory::convert, QStringLiteral("convert-pdf")),
      entry(icons::compress, kGreen, t.toolCompressTitle(), t.toolCompressSubtitle(), pushing(QStringLiteral("/compress")), false, ToolCategory::edit, QStringLiteral("compress")),
      entry(icons::lock, kAmber, t.toolProtectTitle(), t.toolProtectSubtitle(), pushing(QStringLiteral("/protect")), false, ToolCategory::protect, std::nullopt),
      entry(icons::delete_sweep, kCoral, t.toolDeletePagesTitle(), t.toolDeletePagesSubtitle(), pushing(QStringLiteral("/delete-pages")), false, ToolCategory::organize, QStringLiteral("delete-pages")),
      entry(icons::rotate_right, kAmber, t.toolRotateTitle(), t.toolRotateSubtitle(), pushing(QStringLiteral("/rotate")), false, ToolCategory::organize, QStringLiteral("rotate")),
      entry(icons::build_circle, kTeal, t.toolRepairTitle(), t.toolRepairSubtitle(), pushing(QStringLiteral("/repair")), false, ToolCategory::organize, QStringLiteral("repair")),
      entry(icons::pin, kBlue, t.toolPageNumbersTitle(), t.toolPageNumbersSubtitle(), pushing(QStringLiteral("/page-numbers")), false, ToolCategory::edit, QStringLiteral("page-numbers")),
      entry(icons::branding_watermark, kViolet, t.toolWatermarkTitle(), t.toolWatermarkSubtitle(), pushing(QStringLiteral("/watermark")), false, ToolCategory::edit, QStringLiteral("watermark")),
      entry(icons::crop, kGreen, t.toolCropTitle(), t.toolCropSubtitle(), pushing(QStringLiteral("/crop")), false, ToolCategory::edit, QStringLiteral("crop")),
      entry(icons::compare, kPink, t.toolCompareTitle(), t.toolCompareSubtitle(), pushing(QStringLiteral("/compare")), false, ToolCategory::edit, QStringLiteral("compare")),
      entry(icons::upload_file, kBlue, t.toolOfficeToPdfTitle(), t.toolOfficeToPdfSubtitle(), pushing(QStringLiteral("/office-to-pdf")), false, ToolCategory::convert, QStringLiteral("office-to-pdf")),
      entry(icons::public_, kBlue, t.toolWebToPdfTitle(), t.toolWebToPdfSubtitle(), pushing(QStringLiteral("/html-to-pdf")), false, ToolCategory::convert, QStringLiteral("html-to-pdf")),
      entry(icons::swap_vert, kBlue, t.toolReverseTitle(), t.toolReverseSubtitle(), pushing(QStringLiteral("/reverse")), false, ToolCategory::organize, std::nullopt),
      entry(icons::copy_all, kViolet, t.toolDuplicateTitle(), t.toolDuplicateSubtitle(), pushing(QStringLiteral("/duplicate-pages")), false, ToolCategory::organize, std::nullopt),
      entry(icons::cleaning_services, kAmber, t.toolCleanMetadataTitle(), t.toolCleanMetadataSubtitle(), pushing(QStringLiteral("/clean-metadata")), false, ToolCategory::organize, std::nullopt),
      entry(icons::vertical_split, kTeal, t.toolHeaderFooterTitle(), t.toolHeaderFooterSubtitle(), pushing(QStringLiteral("/header-footer")), false, ToolCategory::edit, std::nullopt),
      entry(icons::invert_colors_on, kGreen, t.toolGrayscaleTitle(), t.toolGrayscaleSubtitle(), pushing(QStringLiteral("/grayscale")), false, ToolCategory::convert, std::nullopt),
      entry(icons::layers_clear, kTeal, t.toolFlattenTitle(), t.toolFlattenSubtitle(), pushing(QStringLiteral("/flatten")), true, ToolCategory::protect, QStringLiteral("flatten")),
      entry(icons::note_add, kBlue, t.toolBlankPagesTitle(), t.toolBlankPagesSubtitle(), pushing(QStringLiteral("/blank-pages")), true, ToolCategory::organize, QStringLiteral("blank-pages")),
      entry(icons::text_snippet, kGreen, t.toolExtractTextTitle(), t.toolExtractTextSubtitle(), pushing(QStringLiteral("/extract-text")), true, ToolCategory::convert, QStringLiteral("extract-text")),
      entry(icons::manage_search, kCoral, t.toolFindRedactTitle(), t.toolFindRedactSubtitle(), pushing(QStringLiteral("/find-redact")), false, ToolCategory::protect, std::nullopt),
      entry(icons::document_scanner, kPink, t.toolOcrTitle(), t.toolOcrSubtitle(), pushing(QStringLiteral("/ocr")), false, ToolCategory::edit, QStringLiteral("ocr")),
      entry(icons::photo_size_select_small, kGreen, t.toolImageCompressTitle(), t.toolImageCompressSubtitle(), pushing(QStringLiteral("/image-compress")), false, ToolCategory::convert, QStringLiteral("img-compress")),
      entry(icons::aspect_ratio, kBlue, t.toolImageResizeTitle(), t.toolImageResizeSubtitle(), pushing(QStringLiteral("/image-resize")), false, ToolCategory::convert, QStringLiteral("img-resize")),
      entry(icons::crop_free, kTeal, t.toolImageCropTitle(), t.toolImageCropSubtitle(), pushing(QStringLiteral("/image-crop")), false, ToolCategory::edit, QStringLiteral("img-crop")),
      entry(icons::screen_rotation_alt, kAmber, t.toolImageRotateTitle(), t.toolImageRotateSubtitle(), pushing(QStringLiteral("/image-rotate")), false, ToolCategory::edit, QStringLiteral("img-rotate")),
      entry(icons::water_drop, kViolet, t.toolImageWatermarkTitle(), t.toolImageWatermarkSubtitle(), pushing(QStringLiteral("/image-watermark")), false, ToolCategory::edit, QStringLiteral("img-watermark")),
      entry(icons::emoji_emotions, kAmber, t.toolMemeTitle(), t.toolMemeSubtitle(), pushing(QStringLiteral("/image-meme")), false, ToolCategory::edit, QStringLiteral("img-meme")),
      entry(icons::grid_on, kPink, t.toolPixelateTitle(), t.toolPixelateSubtitle(), pushing(QStringLiteral("/image-pixelate")), false, ToolCategory::protect, QStringLiteral("img-pixelate")),
      entry(icons::auto_fix_high, kViolet, t.toolPhotoEditorTitle(), t.toolPhotoEditorSubtitle(), pushing(QStringLiteral("/photo-editor")), false, ToolCategory::edit, QStringLiteral("photo-editor")),

  };
}

std::optional<QString> artForRoute(const QString& route) {
  // Built once, on the first call. C++ makes that initialization thread-safe, and the table is
  // const afterwards.
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    // For these routes the key is the path without its leading slash, which path + 1 skips:
    // "/pdf-to-images" gives "pdf-to-images".
    for (const char* path : {"/merge", "/split", "/delete-pages", "/organize", "/rotate", "/repair",
                             "/compress", "/ocr", "/convert-pdf", "/office-to-pdf", "/convert",
                             "/pdf-to-images", "/scan", "/html-to-pdf", "/page-numbers",
                             "/watermark", "/crop", "/compare", "/flatten", "/blank-pages",
                             "/extract-text", "/photo-editor"}) {
      t.insert(QString::fromLatin1(path), QString::fromLatin1(path + 1));
    }
    // Image tools share words with PDF tools, so they get their own prefix: "/image-crop" gives
    // "img-crop", while "/crop" above gives "crop". Dropping the slash alone would give
    // "image-crop", which is not the key the catalogue uses.
    for (const char* tool : {"compress", "resize", "crop", "rotate", "watermark", "meme", "pixelate"}) {
      t.insert(QStringLiteral("/image-") + QString::fromLatin1(tool),
               QStringLiteral("img-") + QString::fromLatin1(tool));
    }
    return t;
  }();
  // The match is exact and case-sensitive: "/merge/" or "/Merge" finds nothing. Catalogue routes
  // with no picture, such as "/unlock", also end here with no value.
  const auto it = table.constFind(route);
  if (it == table.constEnd()) return std::nullopt;
  return *it;
}

void showComingSoon(QWidget* context, const QString& name) {
  if (!context) return;
  // The old bar goes first. In the opposite order the hide would be aimed at the message just
  // shown.
  hideSnackBar(context);
  showSnackBar(context, l10n().comingSoon(name));
}

QList<ToolEntry> filterToolCatalog(const QList<ToolEntry>& entries, const QString& query) {
  return filtered(entries, query, true);
}

QList<ToolEntry> filterToolCatalogByTitle(const QList<ToolEntry>& entries, const QString& query) {
  return filtered(entries, query, false);
}

}  // namespace zarn
