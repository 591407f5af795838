/*
 * Loads the icon font and a table of glyph names from system files, then draws single glyphs as
 * text. The first call that needs either one fills a function-local static, and later calls reuse
 * it, so files installed while the program runs are not noticed. Lookups by name go through the
 * table, whereas an icon that already holds its code point needs only the font. The pixmap and
 * QIcon builders end in paintMaterialIcon, which does the drawing.
 */
#include "core/widgets/material_icons.h"

#include "core/platform/missing_files.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>

namespace zarn {
namespace {

// Where Debian's fonts-material-design-icons-iconfont puts the font and its glyph names.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    "/usr/share/fonts/woff/material-design-icons-iconfont/MaterialIcons-Regular.woff",
};
const char* const kCodepointFiles[] = {
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss",
    "/usr/share/fonts-material-design-icons-iconfont/css/material-design-icons.css",
};

// Either half can be empty on its own: without a family, names still resolve to code points, and
// without names, icons given by code point still draw.
struct IconFont {
  QString family;
  QHash<QString, char32_t> codePoints;
};

QHash<QString, char32_t> readCodePoints() {
  QHash<QString, char32_t> map;
  // The scss map reads  "camera_alt": e3b0,  and the css  .mi-camera-alt::before { content: "\e3b0"; }
  static const QRegularExpression scssLine(QStringLiteral("\"([0-9a-z_]+)\"\\s*:\\s*([0-9a-f]{4,5})"));
  for (const char* file : kCodepointFiles) {
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(f.readAll());
    auto it = scssLine.globalMatch(text);
    while (it.hasNext()) {
      const auto m = it.next();
      bool ok = false;
      // For "camera_alt": e3b0 the first capture is the name and the second, read in base 16,
      // gives 0xe3b0. A name that occurs twice keeps its later value.
      const uint cp = m.captured(2).toUInt(&ok, 16);
      if (ok) map.insert(m.captured(1), char32_t(cp));
    }
    // The first file that yields a name wins; tables from several files are not merged.
    if (!map.isEmpty()) break;
  }
  return map;
}

const IconFont& iconFont() {
  // Initialised once, even with several threads calling, so a missing file is reported at most
  // once per run.
  static const IconFont font = [] {
    IconFont f;
    for (const char* file : kFontFiles) {
      const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
      // A negative id means that the font could not be loaded, so the next candidate is tried.
      if (id < 0) continue;
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (!families.isEmpty()) {
        f.family = families.first();
        break;
      }
    }
    f.codePoints = readCodePoints();
    if (f.family.isEmpty())
      platform::reportMissingFile(QStringLiteral("the Material Icons font (%1)").arg(QString::fromLatin1(kFontFiles[0])),
                                  QStringLiteral("fonts-material-design-icons-iconfont"),
                                  QStringLiteral("icons show as empty squares"));
    else if (f.codePoints.isEmpty())
      platform::reportMissingFile(QStringLiteral("the Material Icons glyph names (%1)").arg(QString::fromLatin1(kCodepointFiles[0])),
                                  QStringLiteral("fonts-material-design-icons-iconfont"),
                                  QStringLiteral("icons named in the tool lists are left out"));
    return f;
  }();
  return font;
}

}  // namespace

QString MaterialIcon::text() const {
  if (codePoint == 0) return {};
  const char32_t cp[1] = {codePoint};
  // A QChar holds 16 bits, so a code point above 0xffff becomes two of them here; a plain cast
  // would cut it off.
  return QString::fromUcs4(cp, 1);
}

MaterialIcon materialIconNamed(const QString& name) {
  const auto& map = iconFont().codePoints;
  const auto it = map.constFind(name);
  return it == map.constEnd() ? MaterialIcon{} : MaterialIcon{*it};
}

bool materialIconFontAvailable() { return !iconFont().family.isEmpty(); }

QFont materialIconFont(double pixelSize) {
  // Without a loaded file the family is still requested by name, which leaves Qt to match an
  // installed font or substitute another.
  QFont font(iconFont().family.isEmpty() ? QStringLiteral("Material Icons") : iconFont().family);
  // Qt requires a pixel size above zero: 0.4 rounds to 0 and is raised to 1.
  font.setPixelSize(qMax(1, qRound(pixelSize)));
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

void paintMaterialIcon(QPainter& painter, const QRectF& rect, MaterialIcon icon, double size,
                       const QColor& colour) {
  if (icon.isNull()) return;
  // The caller's font, pen and hints come back at restore().
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(materialIconFont(size));
  painter.setPen(colour);
  // The glyphs fill a size x size em square; centre that square in rect.
  const QRectF square(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
  painter.drawText(square, Qt::AlignCenter, icon.text());
  painter.restore();
}

QPixmap materialIcon(MaterialIcon icon, int size, const QColor& colour) {
  if (icon.isNull() || size <= 0) return {};
  const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  // Allocated in device pixels but painted in logical ones: size 24 at ratio 2 makes a 48 x 48
  // pixmap, still addressed as 24 x 24.
  QPixmap pm(QSize(size, size) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  paintMaterialIcon(p, QRectF(0, 0, size, size), icon, size, colour);
  return pm;
}

QPixmap materialIcon(const QString& name, int size, const QColor& colour) {
  return materialIcon(materialIconNamed(name), size, colour);
}

QIcon materialQIcon(MaterialIcon icon, int size, const QColor& colour) {
  return QIcon(materialIcon(icon, size, colour));
}

}  // namespace zarn
