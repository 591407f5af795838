// Layout rules, text scale, the icon font and the icon-to-picture table.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "core/widgets/app_assets.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "widgets_fixture.h"

using namespace zarn;

// Checks layout thresholds, text scaling, icon lookup, the shipped pictures and line breaking,
// mostly as tables of inputs and expected results run in a loop, with the failing row's input
// streamed into the message. Tests that measure text first create a test::UiScope, whose
// destructor puts theme, language, reduced motion and text scale back, so a scale set in one test
// does not reach the next. The picture test chains two lookups: toolArtForIcon turns an icon into
// a key, and toolPicturePath turns that key into a path to load.
TEST(LayoutRules, WideLayoutStartsAt900) {
  // The rows at 899, 900 and 901 pin the switch to a single pixel: 900 itself already counts as
  // wide, and a width of 0 is narrow.
  const struct { int width; bool wide; } cases[] = {
      {0, false}, {420, false}, {899, false}, {900, true}, {901, true}, {1280, true}};
  for (const auto& c : cases) EXPECT_EQ(isWideLayoutWidth(c.width), c.wide) << c.width;

  QWidget window;
  window.resize(899, 600);
  // The window owns inner and deletes it. Since inner is never resized or put in a layout, the
  // answer can flip between the two checks only because its window grew from 899 to 900.
  auto* inner = new QWidget(&window);
  EXPECT_FALSE(isWideLayout(inner));
  window.resize(900, 600);
  EXPECT_TRUE(isWideLayout(inner));
}

TEST(LayoutRules, UploadBoxHeightFollowsWindowWithinBounds) {
  // The expected heights equal the window height minus 330, kept between 340 and 640. A window of
  // 671 gives 341, the first value above the lower bound, and 820 gives 490. 600 would give 270
  // and is raised to 340, while 2000 would give 1670 and is held at 640.
  const struct { int window; int min; } cases[] = {
      {0, 340}, {600, 340}, {670, 340}, {671, 341}, {820, 490}, {970, 640}, {2000, 640}};
  for (const auto& c : cases) EXPECT_EQ(uploadPromptMinHeight(c.window), c.min) << c.window;
}

TEST(TextScale, CapKeepsLowScalesAndLimitsHighOnes) {
  // Only scales above 1.15 are lowered, so 0.9 passes through unchanged. Zero and negative scales
  // are not usable factors and come back as 1.0, not as the nearest bound.
  const struct { double system; double shown; } cases[] = {
      {1.3, 1.15}, {1.15, 1.15}, {1.0, 1.0}, {0.9, 0.9}, {0.0, 1.0}, {-2.0, 1.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(cappedTextScale(c.system), c.shown) << c.system;
}

TEST(TextScale, OnlyTheCappedSubtreeIsCapped) {
  // Declared before root so that it is destroyed after it: the widgets are gone by the time the
  // destructor resets the scale and sends its notification.
  test::UiScope ui(false);
  platform::setTextScaleFactor(1.3);
  QWidget root;
  // The cap is set on this widget alone. inside is never marked itself and has to pick the cap up
  // from its parent, while outside hangs directly under root and keeps the full 1.3.
  auto* capped = capTextScale(new QWidget(&root));
  auto* inside = new QWidget(capped);
  auto* outside = new QWidget(&root);
  EXPECT_DOUBLE_EQ(textScaleFor(inside), 1.15);
  EXPECT_DOUBLE_EQ(textScaleFor(outside), 1.3);
  // Fonts follow the scale: 20 px at 1.3 is 26 px outside and 23 px inside.
  EXPECT_EQ(zarnFont(outside, 20).pixelSize(), 26);
  EXPECT_EQ(zarnFont(inside, 20).pixelSize(), 23);
  EXPECT_EQ(zarnFont(14).family(), QStringLiteral("Inter"));
}

TEST(MaterialIcons, NamedConstantsMatchTheFontsGlyphNames) {
  // ASSERT ends the test here when the font is unavailable, so the rows below are not tried
  // without it.
  ASSERT_TRUE(materialIconFontAvailable());
  // Each row pairs a glyph's name in the font with the constant for it, and the two must lead to
  // the same code point. The names match except for public_, which needs the underscore because
  // public is a C++ keyword.
  const struct { const char* name; MaterialIcon icon; } cases[] = {
      {"camera_alt", icons::camera_alt}, {"call_merge", icons::call_merge},
      {"call_split", icons::call_split}, {"view_module", icons::view_module},
      {"image", icons::image}, {"photo_library", icons::photo_library},
      {"lock_open", icons::lock_open}, {"edit", icons::edit}, {"draw", icons::draw},
      {"hide_source", icons::hide_source}, {"swap_horiz", icons::swap_horiz},
      {"compress", icons::compress}, {"lock", icons::lock}, {"delete_sweep", icons::delete_sweep},
      {"rotate_right", icons::rotate_right}, {"build_circle", icons::build_circle},
      {"pin", icons::pin}, {"branding_watermark", icons::branding_watermark},
      {"crop", icons::crop}, {"compare", icons::compare}, {"upload_file", icons::upload_file},
      {"public", icons::public_}, {"swap_vert", icons::swap_vert}, {"copy_all", icons::copy_all},
      {"cleaning_services", icons::cleaning_services}, {"vertical_split", icons::vertical_split},
      {"invert_colors_on", icons::invert_colors_on}, {"layers_clear", icons::layers_clear},
      {"note_add", icons::note_add}, {"text_snippet", icons::text_snippet},
      {"manage_search", icons::manage_search}, {"document_scanner", icons::document_scanner},
      {"photo_size_select_small", icons::photo_size_select_small},
      {"aspect_ratio", icons::aspect_ratio}, {"crop_free", icons::crop_free},
      {"screen_rotation_alt", icons::screen_rotation_alt}, {"water_drop", icons::water_drop},
      {"emoji_emotions", icons::emoji_emotions}, {"grid_on", icons::grid_on},
      {"auto_fix_high", icons::auto_fix_high}, {"home", icons::home}, {"folder", icons::folder},
      {"folder_open", icons::folder_open}, {"picture_as_pdf", icons::picture_as_pdf},
      {"grid_view", icons::grid_view}, {"edit_note", icons::edit_note},
      {"lock_outline", icons::lock_outline}, {"settings", icons::settings},
      {"cloud_upload", icons::cloud_upload}, {"check", icons::check},
      {"check_circle", icons::check_circle}, {"add", icons::add}, {"close", icons::close},
      {"search", icons::search}, {"account_circle", icons::account_circle},
      {"arrow_back", icons::arrow_back}, {"chevron_left", icons::chevron_left},
      {"chevron_right", icons::chevron_right}, {"more_horiz", icons::more_horiz},
      {"star", icons::star}, {"star_border", icons::star_border},
      {"description", icons::description}, {"inbox", icons::inbox}};
  for (const auto& c : cases)
    EXPECT_EQ(materialIconNamed(QString::fromLatin1(c.name)).codePoint, c.icon.codePoint) << c.name;
  // An unknown name has to give a null icon, not some substitute glyph.
  EXPECT_TRUE(materialIconNamed(QStringLiteral("no_such_glyph")).isNull());
}

TEST(MaterialIcons, PixmapDrawsTheGlyphInTheColour) {
  const QImage img = materialIcon(QStringLiteral("home"), 24, QColor(255, 0, 0)).toImage();
  ASSERT_FALSE(img.isNull());
  int red = 0, other = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // Counts nearly opaque pixels only, because the antialiased edges of the glyph are partly
      // transparent and would blur the result. The conditional picks which of the two counters is
      // incremented.
      if (c.alpha() > 200) (c.red() > 200 && c.green() < 40 ? red : other)++;
    }
  // Needed beside the next check: a fully transparent image would also have no pixels of another
  // colour, so the glyph must be shown to have been drawn at all.
  EXPECT_GT(red, 40);
  EXPECT_EQ(other, 0);
  EXPECT_TRUE(materialIcon(QStringLiteral("no_such_glyph"), 24, Qt::red).isNull());
}

TEST(ToolArtTable, EveryToolIconNamesItsToolsPicture) {
  // Two keys appear twice: edit belongs to both edit and edit_note, and protect to both lock and
  // lock_outline. Several icons may share a picture, but an icon has one key.
  const struct { MaterialIcon icon; const char* key; } cases[] = {
      {icons::camera_alt, "scan"}, {icons::call_merge, "merge"}, {icons::call_split, "split"},
      {icons::view_module, "organize"}, {icons::image, "convert"},
      {icons::photo_library, "pdf-to-images"}, {icons::lock_open, "unlock"},
      {icons::edit, "edit"}, {icons::draw, "sign"}, {icons::hide_source, "redact"},
      {icons::swap_horiz, "convert-pdf"}, {icons::compress, "compress"},
      {icons::lock, "protect"}, {icons::delete_sweep, "delete-pages"},
      {icons::rotate_right, "rotate"}, {icons::build_circle, "repair"},
      {icons::pin, "page-numbers"}, {icons::branding_watermark, "watermark"},
      {icons::crop, "crop"}, {icons::compare, "compare"}, {icons::upload_file, "office-to-pdf"},
      {icons::public_, "html-to-pdf"}, {icons::swap_vert, "reverse"},
      {icons::copy_all, "duplicate-pages"}, {icons::cleaning_services, "clean-metadata"},
      {icons::vertical_split, "header-footer"}, {icons::invert_colors_on, "grayscale"},
      {icons::layers_clear, "flatten"}, {icons::note_add, "blank-pages"},
      {icons::text_snippet, "extract-text"}, {icons::manage_search, "find-redact"},
      {icons::document_scanner, "ocr"}, {icons::photo_size_select_small, "img-compress"},
      {icons::aspect_ratio, "img-resize"}, {icons::crop_free, "img-crop"},
      {icons::screen_rotation_alt, "img-rotate"}, {icons::water_drop, "img-watermark"},
      {icons::emoji_emotions, "img-meme"}, {icons::grid_on, "img-pixelate"},
      {icons::auto_fix_high, "photo-editor"},
      // The sidebar's own glyphs.
      {icons::edit_note, "edit"}, {icons::lock_outline, "protect"}};
  QSet<QString> keys;
  for (const auto& c : cases) {
    const auto key = toolArtForIcon(c.icon);
    // Must stay an ASSERT, since the next line dereferences the optional and that is undefined
    // when it is empty.
    ASSERT_TRUE(key.has_value()) << c.key;
    EXPECT_EQ(*key, QString::fromLatin1(c.key));
    keys.insert(*key);
  }
  // The 42 rows give 40 distinct keys because edit and protect each occur twice. A row with a new
  // key means raising this number too.
  EXPECT_EQ(keys.size(), 40);
  // Icons that stand for no tool, and a default-constructed icon, must give an empty result and
  // not a default picture.
  for (MaterialIcon other : {icons::home, icons::settings, icons::folder, icons::grid_view,
                             icons::picture_as_pdf, MaterialIcon{}})
    EXPECT_FALSE(toolArtForIcon(other).has_value()) << int(other.codePoint);
}

TEST(ShippedPictures, EveryPictureLoads) {
  // Runs before any of the paths is opened. They start with ":/", so QImage reads them from Qt's
  // resource system, where an unregistered path loads as a null image.
  ensureAppAssets();
  QStringList paths = {QStringLiteral(":/assets/images/logo.png"),
                       QStringLiteral(":/assets/images/wordmark.png"),
                       QStringLiteral(":/assets/images/home_studio.jpg")};
  // An icon listed here must have a key, because the lookup's result is dereferenced directly. The
  // two sidebar glyphs are absent, as their keys are already reached through edit and lock.
  for (MaterialIcon icon : {icons::camera_alt, icons::call_merge, icons::call_split,
                            icons::view_module, icons::image, icons::photo_library,
                            icons::lock_open, icons::edit, icons::draw, icons::hide_source,
                            icons::swap_horiz, icons::compress, icons::lock,
                            icons::delete_sweep, icons::rotate_right, icons::build_circle,
                            icons::pin, icons::branding_watermark, icons::crop, icons::compare,
                            icons::upload_file, icons::public_, icons::swap_vert,
                            icons::copy_all, icons::cleaning_services, icons::vertical_split,
                            icons::invert_colors_on, icons::layers_clear, icons::note_add,
                            icons::text_snippet, icons::manage_search, icons::document_scanner,
                            icons::photo_size_select_small, icons::aspect_ratio,
                            icons::crop_free, icons::screen_rotation_alt, icons::water_drop,
                            icons::emoji_emotions, icons::grid_on, icons::auto_fix_high})
    paths << toolPicturePath(*toolArtForIcon(icon));
  for (const QString& path : paths) {
    const QImage img(path);
    EXPECT_FALSE(img.isNull()) << path.toStdString();
    // A null image has height 0, so a picture that fails to load is reported by both checks.
    EXPECT_GE(img.height(), 64) << path.toStdString();
  }
}

TEST(TextView, CutsTextToItsLineLimitWithAnEllipsis) {
  test::UiScope ui(false);
  const QString longText = QStringLiteral(
      "Hide faces, plates or data by dragging over the image, and then some more words");
  // A maxLines of 0 means no limit, so that row wraps freely and is not cut. In the last row the
  // text fits on one line at width 2000, so a limit of 2 leaves it without an ellipsis.
  const struct { int maxLines; int width; int lines; bool cut; } cases[] = {
      {1, 120, 1, true}, {2, 120, 2, true}, {0, 120, 4, false}, {2, 2000, 1, false}};
  for (const auto& c : cases) {
    TextView view(longText, 12, 400, {});
    view.setWordWrap(true);
    view.setMaxLines(c.maxLines);
    const QStringList lines = view.linesForWidth(c.width);
    // The count is a lower bound, since exact break positions depend on font metrics. Together
    // with the upper limit below it becomes exact for the cut rows: with maxLines 2 at width 120,
    // at least 2 and at most 2 lines.
    EXPECT_EQ(lines.size() >= c.lines, true) << c.maxLines << " " << c.width;
    if (c.maxLines > 0) {
      EXPECT_LE(lines.size(), c.maxLines);
    }
    // Checked in both directions: cut text must end in the ellipsis character, and uncut text must
    // not.
    EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), c.cut) << lines.join('|').toStdString();
    EXPECT_EQ(view.heightForWidth(c.width) > 0, true);
  }
}

TEST(TextView, LineBreaksStartNewLinesWhenWrapping) {
  test::UiScope ui(false);
  const QString e = QString(QChar(0x2026));
  // Empty paragraphs count as lines, also after a trailing break. With a limit of 2, dropping
  // "Third" puts an ellipsis on "Second", but dropping only empty lines adds none. With a limit of
  // 1 the break turns into a space and nothing is lost, so "Only broken" has no ellipsis.
  const struct {
    const char* text;
    int maxLines;
    QStringList lines;
  } cases[] = {
      {"Saved to\nDownloads", 0, {"Saved to", "Downloads"}},
      {"One\n\nThree", 0, {"One", "", "Three"}},
      {"Ends with a break\n", 0, {"Ends with a break", ""}},
      {"First line\nSecond\nThird", 3, {"First line", "Second", "Third"}},
      {"First line\nSecond\nThird", 2, {"First line", "Second" + e}},
      {"First line\nSecond\n\n", 2, {"First line", "Second"}},
      {"Only\nbroken", 1, {"Only broken"}},
  };
  for (const auto& c : cases) {
    TextView view(QString::fromUtf8(c.text), 12, 400, {});
    view.setWordWrap(true);
    view.setMaxLines(c.maxLines);
    // At 2000 these short texts never reach the width, so only the breaks in them can start a new
    // line.
    const QStringList lines = view.linesForWidth(2000);
    EXPECT_EQ(lines, c.lines) << c.text << " -> " << lines.join('|').toStdString();
  }

  // Each paragraph still wraps at the width, and the height counts every line.
  TextView wrapped(QStringLiteral("Hide faces, plates or data by dragging over the image\nEnd"), 12, 400, {});
  wrapped.setWordWrap(true);
  const QStringList lines = wrapped.linesForWidth(120);
  // Three is two or more lines for the long first paragraph plus one for "End", which must not be
  // joined to the paragraph before it.
  EXPECT_GE(lines.size(), 3) << lines.join('|').toStdString();
  EXPECT_EQ(lines.last(), QStringLiteral("End"));
  TextView one(QStringLiteral("End"), 12, 400, {});
  one.setWordWrap(true);
  // Allows one pixel of slack per line, so 4 px for four lines, because the height of a single
  // line is already rounded to whole pixels before it is multiplied.
  EXPECT_NEAR(wrapped.heightForWidth(120), lines.size() * one.heightForWidth(120), lines.size());
}
