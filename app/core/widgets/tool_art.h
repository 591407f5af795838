#pragma once
// The tool icon (a tinted square with the glyph) and the tool picture, with the table
// that finds a tool's picture from its icon.
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/widgets/material_icons.h"

namespace zarn {

// The picture key of a tool icon, or none for any other icon.
std::optional<QString> toolArtForIcon(MaterialIcon icon);

// The resource path of a tool picture: ":/assets/images/tools/<key>.png".
QString toolPicturePath(const QString& key);

// Loads the tool picture of a key once per run (a picture that is missing or unreadable
// gives a null image, also remembered). setToolPictureLoader replaces the reader (tests
// count or fail loads) and forgets what was loaded.
QImage toolPicture(const QString& key);
void setToolPictureLoader(std::function<QImage(const QString& path)> loader);

// Paints the tinted square of a tool icon: corners 0.28 x size, the colour at 12 % (22 %
// in the dark theme) with the glyph at 0.52 x size (in the dark theme mixed 30 % toward
// white).
void paintToolIconSquare(QPainter& painter, const QRectF& box, MaterialIcon icon,
                         const QColor& colour, bool dark);

// What a tool icon or tool picture ends up drawing.
enum class ToolGlyphLook { tintedSquare, picture };

// The common drawing of ToolIcon and ToolArt.
class ToolGlyphView : public QWidget {
  Q_OBJECT
public:
  ToolGlyphLook look() const { return look_; }
  bool showsPicture() const { return look_ == ToolGlyphLook::picture; }
  MaterialIcon icon() const { return icon_; }
  QColor colour() const { return colour_; }
  int glyphSize() const { return size_; }
  // The picture key drawn (empty for the tinted square).
  QString pictureKey() const { return key_; }
  QSize sizeHint() const override { return QSize(size_, size_); }

protected:
  ToolGlyphView(MaterialIcon icon, const QColor& colour, int size, QWidget* parent);
  // Picks the picture of key, or the tinted square when the key is empty or its picture
  // cannot be loaded.
  void resolve(const QString& key);
  void paintEvent(QPaintEvent*) override;

private:
  MaterialIcon icon_;
  QColor colour_;
  int size_;
  ToolGlyphLook look_ = ToolGlyphLook::tintedSquare;
  QString key_;
  QImage picture_;
};

// A tool icon: unless plain, the tool's picture when its icon has one; otherwise the
// tinted square.
class ToolIcon : public ToolGlyphView {
  Q_OBJECT
public:
  ToolIcon(MaterialIcon icon, const QColor& colour, int size, bool plain = false,
           QWidget* parent = nullptr);
};

// A tool picture: the picture of the key in a box with corners 0.24 x size and a shadow in
// the colour; without a key, a tool icon (not plain); a picture that cannot be loaded
// gives the plain tool icon.
class ToolArt : public ToolGlyphView {
  Q_OBJECT
public:
  ToolArt(MaterialIcon icon, const QColor& colour, std::optional<QString> pictureKey, int size,
          QWidget* parent = nullptr);
};

}  // namespace zarn
