#pragma once
// Glyphs of the Material icon font, the app's one icon set. An icon is identified by its
// code point; names are the font's glyph names ("camera_alt", "lock_open", ...).
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <cstdint>

class QPainter;
class QRectF;

namespace zarn {

struct MaterialIcon {
  char32_t codePoint = 0;

  constexpr bool isNull() const { return codePoint == 0; }
  constexpr bool operator==(const MaterialIcon&) const = default;
  // The glyph as text in the icon font.
  QString text() const;
};

// The icons that the app's screens name. The font carries one style per glyph, so the
// rounded and outlined forms of a glyph share its code point.
namespace icons {
inline constexpr MaterialIcon camera_alt{0xe3b0};
inline constexpr MaterialIcon call_merge{0xe0b3};
inline constexpr MaterialIcon call_split{0xe0b6};
inline constexpr MaterialIcon view_module{0xe8f0};
inline constexpr MaterialIcon image{0xe3f4};
inline constexpr MaterialIcon photo_library{0xe413};
inline constexpr MaterialIcon lock_open{0xe898};
inline constexpr MaterialIcon edit{0xe3c9};
inline constexpr MaterialIcon draw{0xe746};
inline constexpr MaterialIcon hide_source{0xf023};
inline constexpr MaterialIcon swap_horiz{0xe8d4};
inline constexpr MaterialIcon compress{0xe94d};
inline constexpr MaterialIcon lock{0xe897};
inline constexpr MaterialIcon delete_sweep{0xe16c};
inline constexpr MaterialIcon rotate_right{0xe41a};
inline constexpr MaterialIcon build_circle{0xef48};
inline constexpr MaterialIcon pin{0xf045};
inline constexpr MaterialIcon branding_watermark{0xe06b};
inline constexpr MaterialIcon crop{0xe3be};
inline constexpr MaterialIcon compare{0xe3b9};
inline constexpr MaterialIcon upload_file{0xe9fc};
inline constexpr MaterialIcon public_{0xe80b};  // "public"
inline constexpr MaterialIcon swap_vert{0xe8d5};
inline constexpr MaterialIcon copy_all{0xe2ec};
inline constexpr MaterialIcon content_copy{0xe14d};
inline constexpr MaterialIcon notes{0xe26c};
inline constexpr MaterialIcon cleaning_services{0xf0ff};
inline constexpr MaterialIcon vertical_split{0xe949};
inline constexpr MaterialIcon invert_colors_on{0xe891};
inline constexpr MaterialIcon layers_clear{0xe53c};
inline constexpr MaterialIcon note_add{0xe89c};
inline constexpr MaterialIcon text_snippet{0xf1c6};
inline constexpr MaterialIcon manage_search{0xf02f};
inline constexpr MaterialIcon document_scanner{0xe5fa};
inline constexpr MaterialIcon photo_size_select_small{0xe434};
inline constexpr MaterialIcon aspect_ratio{0xe85b};
inline constexpr MaterialIcon crop_free{0xe3c2};
inline constexpr MaterialIcon screen_rotation_alt{0xebee};
inline constexpr MaterialIcon water_drop{0xe798};
inline constexpr MaterialIcon emoji_emotions{0xea22};
inline constexpr MaterialIcon grid_on{0xe3ec};
inline constexpr MaterialIcon auto_fix_high{0xe663};
// Frame and shared controls.
inline constexpr MaterialIcon home{0xe88a};
inline constexpr MaterialIcon folder{0xe2c7};
inline constexpr MaterialIcon folder_open{0xe2c8};
inline constexpr MaterialIcon picture_as_pdf{0xe415};
inline constexpr MaterialIcon grid_view{0xe9b0};
inline constexpr MaterialIcon edit_note{0xe745};
inline constexpr MaterialIcon lock_outline{0xe899};
inline constexpr MaterialIcon settings{0xe8b8};
inline constexpr MaterialIcon cloud_upload{0xe2c3};
inline constexpr MaterialIcon check{0xe5ca};
inline constexpr MaterialIcon check_circle{0xe86c};
inline constexpr MaterialIcon add{0xe145};
inline constexpr MaterialIcon close{0xe5cd};
inline constexpr MaterialIcon search{0xe8b6};
inline constexpr MaterialIcon account_circle{0xe853};
inline constexpr MaterialIcon arrow_back{0xe5c4};
inline constexpr MaterialIcon chevron_left{0xe5cb};
inline constexpr MaterialIcon chevron_right{0xe5cc};
inline constexpr MaterialIcon more_horiz{0xe5d3};
inline constexpr MaterialIcon star{0xe838};
inline constexpr MaterialIcon star_border{0xe83a};
inline constexpr MaterialIcon description{0xe873};
inline constexpr MaterialIcon inbox{0xe156};
}  // namespace icons

// The glyph of the given name, or a null icon when the font has no such glyph.
MaterialIcon materialIconNamed(const QString& name);

// The icon font at a pixel size (the font file is loaded on first use).
QFont materialIconFont(double pixelSize);

// True when the icon font could be loaded.
bool materialIconFontAvailable();

// Draws the glyph centred in rect, size pixels high, in the colour.
void paintMaterialIcon(QPainter& painter, const QRectF& rect, MaterialIcon icon, double size,
                       const QColor& colour);

// A size x size picture of the glyph (at the screen's pixel ratio); empty for an unknown name.
QPixmap materialIcon(const QString& name, int size, const QColor& colour);
QPixmap materialIcon(MaterialIcon icon, int size, const QColor& colour);
QIcon materialQIcon(MaterialIcon icon, int size, const QColor& colour);

}  // namespace zarn
