/*
 * Shows a tool as a picture or, failing that, as its icon on a tinted square. toolArtForIcon()
 * maps an icon to a picture key, and toolPicture() loads the image for a key once and caches it.
 * The ToolIcon and ToolArt constructors settle on a key and hand it to resolve(), which picks the
 * look that paintEvent() follows. The cache is shared by all views, but each view keeps the image
 * it resolved, so a loader set later does not change existing views.
 */
#include "core/widgets/tool_art.h"

#include <QGraphicsDropShadowEffect>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/app_assets.h"
#include "core/widgets/paint_utils.h"

namespace zarn {
namespace {

using PictureLoader = std::function<QImage(const QString&)>;

// Tool icons of the catalogue and of the sidebar, each with the picture of its tool.
const QHash<char32_t, QString>& artByIcon() {
  // Built on the first call and kept for the rest of the run.
  static const QHash<char32_t, QString> table = [] {
    const std::pair<MaterialIcon, const char*> rows[] = {
        {icons::camera_alt, "scan"},
        {icons::call_merge, "merge"},
        {icons::call_split, "split"},
        {icons::view_module, "organize"},
        {icons::image, "convert"},
        {icons::photo_library, "pdf-to-images"},
        {icons::lock_open, "unlock"},
        {icons::edit, "edit"},
        {icons::draw, "sign"},
        {icons::hide_source, "redact"},
        {icons::swap_horiz, "convert-pdf"},
        {icons::compress, "compress"},
        {icons::lock, "protect"},
        {icons::delete_sweep, "delete-pages"},
        {icons::rotate_right, "rotate"},
        {icons::build_circle, "repair"},
        {icons::pin, "page-numbers"},
        {icons::branding_watermark, "watermark"},
        {icons::crop, "crop"},
        {icons::compare, "compare"},
        {icons::upload_file, "office-to-pdf"},
        {icons::public_, "html-to-pdf"},
        {icons::swap_vert, "reverse"},
        {icons::copy_all, "duplicate-pages"},
        {icons::cleaning_services, "clean-metadata"},
        {icons::vertical_split, "header-footer"},
        {icons::invert_colors_on, "grayscale"},
        {icons::layers_clear, "flatten"},
        {icons::note_add, "blank-pages"},
        {icons::text_snippet, "extract-text"},
        {icons::manage_search, "find-redact"},
        {icons::document_scanner, "ocr"},
        {icons::photo_size_select_small, "img-compress"},
        {icons::aspect_ratio, "img-resize"},
        {icons::crop_free, "img-crop"},
        {icons::screen_rotation_alt, "img-rotate"},
        {icons::water_drop, "img-watermark"},
        {icons::emoji_emotions, "img-meme"},
        {icons::grid_on, "img-pixelate"},
        {icons::auto_fix_high, "photo-editor"},
        // Sidebar glyphs that differ from the catalogue's.
        {icons::edit_note, "edit"},
        {icons::lock_outline, "protect"},
    };
    QHash<char32_t, QString> t;
    // Only the code point is the key, so if two rows shared one, the later row would replace the
    // earlier.
    for (const auto& [icon, key] : rows) t.insert(icon.codePoint, QString::fromLatin1(key));
    return t;
  }();
  return table;
}

struct PictureCache {
  // While this is empty, toolPicture() uses defaultLoad().
  PictureLoader loader;
  QHash<QString, QImage> images;  // null images stand for pictures that failed
};

PictureCache& cache() {
  static PictureCache c;
  return c;
}

QImage defaultLoad(const QString& path) {
  ensureAppAssets();
  // A file that cannot be read leaves the image null without throwing, and resolve() takes null as
  // having no picture.
  QImage img(path);
  return img;
}

}  // namespace

std::optional<QString> toolArtForIcon(MaterialIcon icon) {
  const auto& t = artByIcon();
  const auto it = t.constFind(icon.codePoint);
  if (it == t.constEnd()) return std::nullopt;
  return *it;
}

QString toolPicturePath(const QString& key) {
  return QStringLiteral(":/assets/images/tools/") + key + QStringLiteral(".png");
}

QImage toolPicture(const QString& key) {
  auto& c = cache();
  const auto it = c.images.constFind(key);
  // A null image counts as a hit too, so a failed picture is not tried again until
  // setToolPictureLoader() clears the cache.
  if (it != c.images.constEnd()) return *it;
  QImage img;
  try {
    img = c.loader ? c.loader(toolPicturePath(key)) : defaultLoad(toolPicturePath(key));
  } catch (...) {
    // A loader that throws is treated like a missing picture, and the null image is cached below.
    img = QImage();
  }
  c.images.insert(key, img);
  return img;
}

void setToolPictureLoader(std::function<QImage(const QString& path)> loader) {
  cache().loader = std::move(loader);
  // Drops the images and the failures of the previous loader; passing an empty function brings
  // back the default loading.
  cache().images.clear();
}

void paintToolIconSquare(QPainter& p, const QRectF& box, MaterialIcon icon, const QColor& colour,
                         bool dark) {
  const double size = qMin(box.width(), box.height());
  // The largest square that fits, centred: a box of 40 by 24 gives a side of 24, starting 8 in
  // from the left. The corner radius and the glyph size are shares of that side.
  const QRectF sq(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(colour, dark ? 0.22 : 0.12));
  p.drawRoundedRect(sq, 0.28 * size, 0.28 * size);
  const QColor glyph = dark ? mixColors(colour, Qt::white, 0.30) : colour;
  paintMaterialIcon(p, sq, icon, 0.52 * size, glyph);
  p.restore();
}

ToolGlyphView::ToolGlyphView(MaterialIcon icon, const QColor& colour, int size, QWidget* parent)
    : QWidget(parent), icon_(icon), colour_(colour), size_(qMax(1, size)) {
  setFixedSize(size_, size_);
  setAttribute(Qt::WA_TranslucentBackground);
  connect(uiChanges(), &UiChanges::changed, this, [this] { update(); });
}

// Called by the constructors of ToolIcon and ToolArt, as the base constructor picks no look. An
// empty key skips the lookup, and key_ is filled only when a picture was really found.
void ToolGlyphView::resolve(const QString& key) {
  picture_ = key.isEmpty() ? QImage() : toolPicture(key);
  if (picture_.isNull()) {
    look_ = ToolGlyphLook::tintedSquare;
    key_.clear();
    // Setting null also deletes an effect installed earlier, so the tinted square has no shadow.
    setGraphicsEffect(nullptr);
    return;
  }
  look_ = ToolGlyphLook::picture;
  key_ = key;
  // One shadow in the colour at 28 %, 0.1 x size down, blurred by 0.22 x size.
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setColor(withOpacity(colour_, 0.28));
  shadow->setOffset(0, 0.1 * size_);
  // The blur radius is twice the 0.22 share: at size 50 it is 22, with the shadow 5 pixels down.
  shadow->setBlurRadius(2 * 0.22 * size_);
  setGraphicsEffect(shadow);
  // The picture is decoration: the tool's name is read from the control around it.
  setAccessibleName(QString());
}

void ToolGlyphView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box(0, 0, size_, size_);
  if (look_ == ToolGlyphLook::tintedSquare) {
    // The theme is read at paint time, which is why a theme change needs no more than update().
    paintToolIconSquare(p, box, icon_, colour_, isDarkTheme(this));
    return;
  }
  QPainterPath clip;
  clip.addRoundedRect(box, 0.24 * size_, 0.24 * size_);
  // Rounds the picture's corners and also cuts off what the cover scaling below pushes outside the
  // box.
  p.setClipPath(clip);
  // Cover the box: scale to fill, centred, cutting what overflows.
  const QSizeF src = picture_.size();
  // The larger ratio fills both directions: a 200 by 100 picture in a box of 50 is scaled by 0.5
  // to 100 by 50, and 25 pixels are cut on each side. resolve() lets no null picture get here, so
  // neither divisor is zero.
  const double scale = qMax(box.width() / src.width(), box.height() / src.height());
  const QSizeF drawn = src * scale;
  const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2,
                      drawn.width(), drawn.height());
  p.drawImage(target, picture_);
}

ToolIcon::ToolIcon(MaterialIcon icon, const QColor& colour, int size, bool plain, QWidget* parent)
    : ToolGlyphView(icon, colour, size, parent) {
  // A plain icon skips the lookup and so always gets the tinted square.
  const auto key = plain ? std::nullopt : toolArtForIcon(icon);
  resolve(key.value_or(QString()));
}

// A key that is given wins even if it is empty or its picture fails to load: the view then shows
// the tinted square, not the picture the icon would have named.
ToolArt::ToolArt(MaterialIcon icon, const QColor& colour, std::optional<QString> pictureKey,
                 int size, QWidget* parent)
    : ToolGlyphView(icon, colour, size, parent) {
  // Without a key the icon may still name a picture, as for a tool icon that is not plain.
  const auto key = pictureKey ? pictureKey : toolArtForIcon(icon);
  resolve(key.value_or(QString()));
}

}  // namespace zarn
