// Draws App's pictures with simple vector shapes: the logo mark, the "Zarn" word mark, the
// home screen's studio illustration, one picture per tool picture key, and the account
// dialog's Google mark and panel picture.
//
//   make_assets <output folder>   writes logo.png, wordmark.png, home_studio.jpg, tools/*.png
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

const QColor kBrand(0xE6, 0x21, 0x29);
const QColor kBrandDeep(0xA9, 0x15, 0x1C);
const QColor kBrandTint(0xFF, 0xF0, 0xF1);
// Near-black that mix pulls other colours towards when a darker shade is wanted, such as the hills
// on a picture sheet or the dark end of a tool's background.
const QColor kInk(0x17, 0x17, 0x19);

// Catalogue accent colours.
const QColor kViolet(0x7A, 0x55, 0xE0), kCoral(0xE0, 0x60, 0x3F), kBlue(0x2F, 0x6F, 0xEB),
    kTeal(0x0F, 0x8E, 0x86), kGreen(0x16, 0x84, 0x5B), kAmber(0xC7, 0x7A, 0x0B),
    kRed(0xD9, 0x3A, 0x42), kPink(0xC9, 0x3F, 0x85);

// Family name of the icon font, shared by every call of glyph. It is empty until main has loaded
// the font, so main must set it before the first badge is drawn; with an empty name Qt would fall
// back to a default font.
QString gIconFamily;

// Linear blend of each channel, alpha included: t = 0 gives a, t = 1 gives b. Callers keep t
// between 0 and 1. Mixing kBrand (230, 33, 41) with white at 0.72 gives about (248, 193, 195), the
// pale pink of a folded corner.
QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t,
                          a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Replaces the colour's opacity rather than scaling it. The colour is taken by value, so the
// shared constants stay as they are.
QColor alpha(QColor c, double a) {
  c.setAlphaF(a);
  return c;
}

// Centres one character of the icon font in r, with the font's pixel size taken from the height of
// r and cut to a whole number. The painter keeps the new font and pen afterwards, so a caller that
// goes on drawing must set its own again.
void glyph(QPainter& p, const QRectF& r, char32_t cp, const QColor& c) {
  QFont f(gIconFamily);
  f.setPixelSize(int(r.height()));
  p.setFont(f);
  p.setPen(c);
  const char32_t one[1] = {cp};
  p.drawText(r, Qt::AlignCenter, QString::fromUcs4(one, 1));
}

// A soft shadow: a few widening translucent copies of a shape.
void softShadow(QPainter& p, const QPainterPath& shape, const QPointF& offset, double spread,
                const QColor& c) {
  // Callers draw the shape itself after this call, since the layers also cover its inside. Saving
  // here hands back their pen and brush unchanged.
  p.save();
  p.setPen(Qt::NoPen);
  const int steps = 8;
  // Runs from the widest layer to the narrowest. With spread 16 the layers reach 16, 14, 12 and so
  // on down to 2 units past the outline, so they pile up near the shape and thin out away from it.
  for (int i = steps; i >= 1; --i) {
    const double grow = spread * i / steps;
    QPainterPathStroker st;
    // A stroke is centred on the outline, so only half its width lies outside: twice grow is
    // needed to reach grow units outward. The union with the shape then fills the middle.
    st.setWidth(grow * 2);
    st.setJoinStyle(Qt::RoundJoin);
    QPainterPath wide = st.createStroke(shape).united(shape);
    // Each layer gets an eighth of the opacity. Where all eight overlap the result stays a little
    // below c's own: an alpha of 80 (0.31) builds up to about 0.27.
    p.setBrush(alpha(c, c.alphaF() / steps));
    p.drawPath(wide.translated(offset));
  }
  p.restore();
}

// A sheet of paper with a folded corner; lines or a small picture drawn on it.
enum class Sheet { text, picture, blank, grid };

// The angle is in degrees, clockwise when positive, and turns the sheet about the centre of r.
// Corner, margins and contents are fractions of the size of r, so the sheet scales as a whole.
// Painter state is saved and restored, so the caller's transform, pen and brush survive the call.
void paper(QPainter& p, const QRectF& r, Sheet kind, const QColor& accent, double angleDeg = 0,
           bool shadow = true) {
  p.save();
  p.translate(r.center());
  p.rotate(angleDeg);
  // The same size as r but centred on the origin, because the painter has just been moved to the
  // centre of r; all later coordinates are relative to that point.
  const QRectF s(-r.width() / 2, -r.height() / 2, r.width(), r.height());
  const double fold = r.width() * 0.26;
  const double rad = r.width() * 0.07;
  QPainterPath body;
  body.moveTo(s.left() + rad, s.top());
  // The top edge stops short by fold and the next line cuts diagonally to the right edge, leaving
  // out the corner that the ear is drawn against. The other three corners are rounded by rad.
  body.lineTo(s.right() - fold, s.top());
  body.lineTo(s.right(), s.top() + fold);
  body.lineTo(s.right(), s.bottom() - rad);
  body.quadTo(s.right(), s.bottom(), s.right() - rad, s.bottom());
  body.lineTo(s.left() + rad, s.bottom());
  body.quadTo(s.left(), s.bottom(), s.left(), s.bottom() - rad);
  body.lineTo(s.left(), s.top() + rad);
  body.quadTo(s.left(), s.top(), s.left() + rad, s.top());
  body.closeSubpath();
  // Drawn while the rotation is in force, so the shadow's offset tilts with the sheet.
  if (shadow) softShadow(p, body, QPointF(0, r.height() * 0.04), r.width() * 0.06, QColor(0, 0, 0, 70));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(body);
  QPainterPath ear;
  ear.moveTo(s.right() - fold, s.top());
  ear.lineTo(s.right() - fold, s.top() + fold - rad * 0.6);
  ear.quadTo(s.right() - fold, s.top() + fold, s.right() - fold + rad * 0.6, s.top() + fold);
  ear.lineTo(s.right(), s.top() + fold);
  ear.closeSubpath();
  p.setBrush(mix(accent, Qt::white, 0.72));
  p.drawPath(ear);

  const double m = r.width() * 0.16;
  const QRectF inner = s.adjusted(m, m * 1.1, -m, -m);
  switch (kind) {
    case Sheet::text: {
      // A brand-red title bar, then grey lines of text.
      p.setBrush(kBrand);
      p.drawRoundedRect(QRectF(inner.left(), inner.top(), inner.width() * 0.46, inner.height() * 0.1),
                        3, 3);
      p.setBrush(QColor(0xDD, 0xDD, 0xE3));
      const double lh = inner.height() * 0.075;
      for (int i = 0; i < 5; ++i) {
        // Widths run 1.0, 0.86, 1.0, 0.86 and 0.55, the short last one reading as the end of a
        // paragraph. The last line starts at 0.86 of the inner height and is 0.075 high, so it
        // ends at 0.935, inside the margin.
        const double w = inner.width() * (i == 4 ? 0.55 : (i % 2 ? 0.86 : 1.0));
        p.drawRoundedRect(QRectF(inner.left(), inner.top() + inner.height() * (0.26 + i * 0.15), w, lh),
                          lh / 2, lh / 2);
      }
      break;
    }
    case Sheet::picture: {
      const QRectF ph(inner.left(), inner.top() + inner.height() * 0.05, inner.width(), inner.height() * 0.8);
      QPainterPath clip;
      clip.addRoundedRect(ph, rad, rad);
      // A second save inside the sheet's own, so that the rounded clip ends with this picture. The
      // clip is what rounds the corners of the sky and hills, which are drawn square.
      p.save();
      p.setClipPath(clip);
      QLinearGradient sky(ph.topLeft(), ph.bottomLeft());
      sky.setColorAt(0, mix(accent, Qt::white, 0.8));
      sky.setColorAt(1, mix(accent, Qt::white, 0.55));
      p.fillRect(ph, sky);
      p.setBrush(QColor(0xFF, 0xC8, 0x4A));
      p.drawEllipse(QPointF(ph.left() + ph.width() * 0.72, ph.top() + ph.height() * 0.28), ph.width() * 0.11,
                    ph.width() * 0.11);
      QPainterPath hills;
      hills.moveTo(ph.left(), ph.bottom());
      hills.lineTo(ph.left(), ph.top() + ph.height() * 0.75);
      hills.lineTo(ph.left() + ph.width() * 0.35, ph.top() + ph.height() * 0.42);
      hills.lineTo(ph.left() + ph.width() * 0.6, ph.top() + ph.height() * 0.7);
      hills.lineTo(ph.left() + ph.width() * 0.75, ph.top() + ph.height() * 0.56);
      hills.lineTo(ph.right(), ph.top() + ph.height() * 0.8);
      hills.lineTo(ph.right(), ph.bottom());
      hills.closeSubpath();
      p.setBrush(mix(accent, kInk, 0.15));
      p.drawPath(hills);
      p.restore();
      break;
    }
    case Sheet::grid: {
      p.setBrush(QColor(0xDD, 0xDD, 0xE3));
      const double g = inner.width() * 0.08;
      // Two cells and one gap fill each direction exactly: 2 * cw + g equals the inner width.
      const double cw = (inner.width() - g) / 2, ch = (inner.height() - g) / 2;
      for (int i = 0; i < 4; ++i) {
        p.setBrush(i == 1 ? mix(accent, Qt::white, 0.45) : QColor(0xE4, 0xE4, 0xEA));
        // The remainder gives the column and the whole-number division the row, so i = 1 is the
        // top right cell, the one tinted with the accent.
        p.drawRoundedRect(QRectF(inner.left() + (i % 2) * (cw + g), inner.top() + (i / 2) * (ch + g), cw, ch),
                          4, 4);
      }
      break;
    }
    // Leaves just the paper and its folded corner; logo draws its own letter on top of this.
    case Sheet::blank:
      break;
  }
  p.restore();
}

// The round badge that carries the tool's glyph.
void badge(QPainter& p, const QPointF& c, double radius, char32_t cp, const QColor& accent) {
  QPainterPath circle;
  circle.addEllipse(c, radius, radius);
  softShadow(p, circle, QPointF(0, radius * 0.12), radius * 0.18, QColor(0, 0, 0, 80));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(circle);
  // The square's half side is 0.62 of the radius, which puts its corners at about 0.88 of the
  // radius, so the glyph's box stays inside the white circle.
  glyph(p, QRectF(c.x() - radius * 0.62, c.y() - radius * 0.62, radius * 1.24, radius * 1.24), cp,
        accent);
}

// One row describes one picture. The key becomes the file name under tools, so it must be unique,
// or a later row overwrites an earlier picture. The glyph is a code point of the icon font.
struct Tool {
  const char* key;
  QColor colour;
  char32_t glyph;
  int scene;  // 0 one sheet, 1 two sheets stacked, 2 two sheets apart, 3 pages grid,
              // 4 picture, 5 two pictures, 6 blank sheet
};

// Has to stay below the colour constants: the rows copy their values, and objects in one source
// file are initialised from top to bottom.
const Tool kTools[] = {
    {"scan", kViolet, 0xe3b0, 0},          {"merge", kViolet, 0xe0b3, 1},
    {"split", kCoral, 0xe0b6, 2},          {"organize", kBlue, 0xe8f0, 3},
    {"convert", kTeal, 0xe3f4, 4},         {"pdf-to-images", kGreen, 0xe413, 5},
    {"unlock", kAmber, 0xe898, 0},         {"edit", kRed, 0xe3c9, 0},
    {"sign", kBlue, 0xe746, 0},            {"redact", kCoral, 0xf023, 0},
    {"convert-pdf", kBlue, 0xe8d4, 2},     {"compress", kGreen, 0xe94d, 1},
    {"protect", kAmber, 0xe897, 0},        {"delete-pages", kCoral, 0xe16c, 1},
    {"rotate", kAmber, 0xe41a, 0},         {"repair", kTeal, 0xef48, 0},
    {"page-numbers", kBlue, 0xf045, 1},    {"watermark", kViolet, 0xe06b, 0},
    {"crop", kGreen, 0xe3be, 0},           {"compare", kPink, 0xe3b9, 2},
    {"office-to-pdf", kBlue, 0xe9fc, 1},   {"html-to-pdf", kBlue, 0xe80b, 0},
    {"reverse", kBlue, 0xe8d5, 1},         {"duplicate-pages", kViolet, 0xe2ec, 1},
    {"clean-metadata", kAmber, 0xf0ff, 0}, {"header-footer", kTeal, 0xe949, 0},
    {"grayscale", kGreen, 0xe891, 4},      {"flatten", kTeal, 0xe53c, 1},
    {"blank-pages", kBlue, 0xe89c, 6},     {"extract-text", kGreen, 0xf1c6, 0},
    {"find-redact", kCoral, 0xf02f, 0},    {"ocr", kPink, 0xe5fa, 0},
    {"img-compress", kGreen, 0xe434, 4},   {"img-resize", kBlue, 0xe85b, 4},
    {"img-crop", kTeal, 0xe3c2, 4},        {"img-rotate", kAmber, 0xebee, 4},
    {"img-watermark", kViolet, 0xe798, 4}, {"img-meme", kAmber, 0xea22, 4},
    {"img-pixelate", kPink, 0xe3ec, 4},    {"photo-editor", kViolet, 0xe663, 5},
};

QImage toolPicture(const Tool& t) {
  const int S = 256;
  QImage img(S, S, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared before anything is painted.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Full-bleed background in the tool's colour; the app clips it to its rounded box.
  QLinearGradient bg(0, 0, S, S);
  bg.setColorAt(0, mix(t.colour, Qt::white, 0.28));
  bg.setColorAt(1, mix(t.colour, kInk, 0.12));
  p.fillRect(QRect(0, 0, S, S), bg);
  QRadialGradient glow(QPointF(S * 0.2, S * 0.1), S * 0.8);
  glow.setColorAt(0, QColor(255, 255, 255, 70));
  glow.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRect(0, 0, S, S), glow);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 26));
  p.drawEllipse(QPointF(S * 0.92, S * 0.95), S * 0.42, S * 0.42);

  const QRectF sheet(S * 0.22, S * 0.16, S * 0.46, S * 0.6);
  switch (t.scene) {
    // Later sheets cover earlier ones, so the back sheet, moved right and up, comes first and the
    // front one, moved left and down, follows with the opposite tilt.
    case 1:
      paper(p, sheet.translated(S * 0.1, -S * 0.03), Sheet::text, t.colour, 8);
      paper(p, sheet.translated(-S * 0.04, S * 0.03), Sheet::text, t.colour, -6);
      break;
    case 2:
      paper(p, QRectF(S * 0.1, S * 0.2, S * 0.36, S * 0.48), Sheet::text, t.colour, -8);
      paper(p, QRectF(S * 0.5, S * 0.14, S * 0.36, S * 0.48), Sheet::text, t.colour, 7);
      break;
    case 3:
      paper(p, sheet.translated(0, 0), Sheet::grid, t.colour, -5);
      break;
    case 4:
      paper(p, sheet, Sheet::picture, t.colour, -6);
      break;
    case 5:
      paper(p, sheet.translated(S * 0.1, -S * 0.03), Sheet::picture, t.colour, 9);
      paper(p, sheet.translated(-S * 0.05, S * 0.03), Sheet::picture, t.colour, -7);
      break;
    case 6:
      paper(p, sheet, Sheet::blank, t.colour, -6);
      break;
    // Scene 0 lands here, as would any number without a case of its own.
    default:
      paper(p, sheet, Sheet::text, t.colour, -6);
      break;
  }
  // Painted last so that it lies over the sheet. Centre 179.2 plus radius 51.2 reaches 230.4 of
  // 256, which leaves room for the badge's shadow.
  badge(p, QPointF(S * 0.7, S * 0.7), S * 0.2, t.glyph, t.colour);
  p.end();
  return img;
}

QImage logo() {
  const int S = 512;
  QImage img(S, S, QImage::Format_ARGB32_Premultiplied);
  // The area outside the rounded box is never painted, so this clearing is what makes the logo's
  // corners transparent.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(S * 0.04, S * 0.04, S * 0.92, S * 0.92);
  QLinearGradient bg(box.topLeft(), box.bottomRight());
  bg.setColorAt(0, QColor(0xF2, 0x45, 0x4C));
  bg.setColorAt(1, kBrandDeep);
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  p.drawRoundedRect(box, S * 0.24, S * 0.24);
  // A white page with a folded corner, and a red Z stroked across it.
  const QRectF page(S * 0.27, S * 0.2, S * 0.46, S * 0.6);
  // Drawn without rotation, so the page's coordinates can be used directly for the letter below.
  // The shadow is switched off.
  paper(p, page, Sheet::blank, kBrand, 0, false);
  QPen z(kBrand, S * 0.075, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(z);
  // The box's gradient brush is still set, since paper restores it; without this, drawPath would
  // also fill the area enclosed by the open Z.
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  // The points are fractions of the page. The upper bar lies at y = 213 with a pen 38.4 wide, so
  // its top edge is near 194, clear of the fold, which ends near 164.
  path.moveTo(page.left() + page.width() * 0.22, page.top() + page.height() * 0.36);
  path.lineTo(page.left() + page.width() * 0.7, page.top() + page.height() * 0.36);
  path.lineTo(page.left() + page.width() * 0.24, page.top() + page.height() * 0.74);
  path.lineTo(page.left() + page.width() * 0.78, page.top() + page.height() * 0.74);
  p.drawPath(path);
  p.end();
  return img;
}

// The image size follows from the measured letters, so it depends on the font in use. Inter is
// looked up by name among the fonts Qt knows, and Qt substitutes another family if it finds none.
QImage wordmark() {
  QFont f(QStringLiteral("Inter"));
  f.setPixelSize(150);
  f.setWeight(QFont::ExtraBold);
  f.setLetterSpacing(QFont::AbsoluteSpacing, -4);
  const QFontMetricsF fm(f);
  const QString text = QStringLiteral("Zarn");
  const QRectF tight = fm.tightBoundingRect(text);
  const int pad = 6;
  // Gives 15 percent of the ink height as space above and below. With ink 100 high and its top at
  // -99, H is 130 and the baseline 15 + 99 = 114, so the ink runs from 15 to 115.
  const int H = int(std::ceil(tight.height() * 1.3));
  const int W = int(std::ceil(tight.width())) + 2 * pad;
  QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(f);
  p.setPen(kBrand);
  // Baseline placed so the letters' ink is centred vertically.
  const double baseline = (H - tight.height()) / 2 - tight.top();
  // Subtracting the ink's left bearing makes the visible edge of the first letter, not its origin,
  // start at pad.
  p.drawText(QPointF(pad - tight.left(), baseline), text);
  p.end();
  return img;
}

QImage studio() {
  const int W = 1200, H = 720;
  // No alpha channel, as the picture is saved as JPEG. The gradient below covers every pixel, so
  // no separate clearing is needed. After that, things are painted from back to front.
  QImage img(W, H, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient bg(0, 0, W, H);
  bg.setColorAt(0, kBrandTint);
  bg.setColorAt(1, QColor(0xFF, 0xFA, 0xF7));
  p.fillRect(img.rect(), bg);
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(kBrand, 0.08));
  p.drawEllipse(QPointF(W * 0.78, H * 0.2), 300, 300);
  p.setBrush(alpha(kBrand, 0.06));
  p.drawEllipse(QPointF(W * 0.12, H * 0.92), 260, 260);
  // The desk.
  p.setBrush(QColor(0xF1, 0xD9, 0xD2));
  p.drawRoundedRect(QRectF(W * 0.06, H * 0.78, W * 0.88, 28), 14, 14);
  // A screen on a stand.
  const QRectF screen(W * 0.28, H * 0.14, W * 0.44, H * 0.5);
  QPainterPath scr;
  scr.addRoundedRect(screen, 22, 22);
  softShadow(p, scr, QPointF(0, 14), 26, QColor(120, 20, 30, 60));
  p.setBrush(QColor(0x26, 0x26, 0x2B));
  p.drawPath(scr);
  p.setBrush(QColor(0x3A, 0x3A, 0x42));
  p.drawRoundedRect(QRectF(W * 0.47, screen.bottom(), W * 0.06, H * 0.12), 6, 6);
  p.drawRoundedRect(QRectF(W * 0.41, H * 0.75, W * 0.18, 14), 7, 7);
  // The inset of 18 leaves the dark frame of the screen visible on all sides; the sidebar and
  // pages are placed relative to this inner area.
  const QRectF view = screen.adjusted(18, 18, -18, -18);
  p.setBrush(QColor(0xF5, 0xF5, 0xF7));
  p.drawRoundedRect(view, 10, 10);
  // The app's sidebar and two pages on the screen.
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(view.left() + 10, view.top() + 10, view.width() * 0.2, view.height() - 20), 8, 8);
  p.setBrush(kBrand);
  p.drawRoundedRect(QRectF(view.left() + 20, view.top() + 22, view.width() * 0.2 - 20, 14), 7, 7);
  p.setBrush(QColor(0xE4, 0xE4, 0xEA));
  for (int i = 0; i < 5; ++i)
    p.drawRoundedRect(QRectF(view.left() + 20, view.top() + 50 + i * 24, view.width() * 0.2 - 30, 10), 5, 5);
  paper(p, QRectF(view.left() + view.width() * 0.3, view.top() + 24, view.width() * 0.28, view.height() * 0.8),
        Sheet::text, kBrand, 0, false);
  paper(p, QRectF(view.left() + view.width() * 0.64, view.top() + 24, view.width() * 0.28, view.height() * 0.8),
        Sheet::picture, kBrand, 0, false);
  // A stack of papers on the desk, left.
  paper(p, QRectF(W * 0.09, H * 0.46, 150, 190), Sheet::text, kBrand, -10);
  // Overlaps the sheet before it and tilts the other way, so it reads as the top of the stack.
  paper(p, QRectF(W * 0.12, H * 0.44, 150, 190), Sheet::text, kBrand, 4);
  // A plant, right.
  p.setBrush(QColor(0xE8, 0xA8, 0x8F));
  QPainterPath pot;
  pot.moveTo(W * 0.8, H * 0.64);
  pot.lineTo(W * 0.88, H * 0.64);
  pot.lineTo(W * 0.87, H * 0.78);
  pot.lineTo(W * 0.81, H * 0.78);
  pot.closeSubpath();
  p.drawPath(pot);
  p.setBrush(QColor(0x2E, 0x9E, 0x6E));
  for (int i = 0; i < 5; ++i) {
    p.save();
    p.translate(W * 0.84, H * 0.64);
    // Turns the leaves to -60, -30, 0, 30 and 60 degrees about the middle of the pot's rim. Each
    // ellipse ends 10 units above that pivot, so the leaves spread like a fan. The save and
    // restore around it keep the turns from adding up.
    p.rotate(-60 + i * 30);
    p.drawEllipse(QRectF(-14, -110, 28, 100));
    p.restore();
  }
  // Floating marks: a PDF badge and a check.
  QPainterPath b;
  const QRectF br(W * 0.7, H * 0.34, 96, 96);
  b.addRoundedRect(br, 24, 24);
  softShadow(p, b, QPointF(0, 8), 16, QColor(150, 20, 30, 70));
  p.setBrush(kBrand);
  p.drawPath(b);
  QFont f(QStringLiteral("Inter"));
  f.setPixelSize(27);
  f.setWeight(QFont::ExtraBold);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(br, Qt::AlignCenter, QStringLiteral("PDF"));
  p.setPen(Qt::NoPen);
  badge(p, QPointF(W * 0.3, H * 0.18), 40, 0xe5ca, QColor(0x16, 0x84, 0x5B));
  p.end();
  return img;
}

// The Google "G" of the sign-in button: four coloured arcs and the bar, on transparency.
QImage googleMark() {
  const int n = 80;
  QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = 15;
  // Arcs are drawn with the pen centred on this rectangle, so it is inset by half the pen width
  // plus a margin of 4: it runs from 11.5 to 68.5, and the painted ring from 4 to 76.
  const QRectF ring(w / 2 + 4, w / 2 + 4, n - w - 8, n - w - 8);
  const struct {
    QColor colour;
    double start, span;
  } arcs[] = {
      {QColor(0xEA, 0x43, 0x35), 40, 105},   // red, top
      {QColor(0xFB, 0xBC, 0x05), 145, 70},   // yellow, left
      {QColor(0x34, 0xA8, 0x53), 215, 100},  // green, bottom
      {QColor(0x42, 0x85, 0xF4), 315, 45},   // blue, lower right
  };
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The four
  // arcs join end to end from 40 to 360 degrees, and the part from 0 to 40 stays open as the gap
  // of the letter.
  for (const auto& a : arcs) {
    QPen pen(a.colour, w);
    // Flat ends stop exactly at the given angle; other caps would run into the next colour and
    // into the gap.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawArc(ring, int(a.start * 16), int(a.span * 16));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x42, 0x85, 0xF4));
  // Runs from the centre at 40 to 76, the ring's outer edge, and is as thick as the ring and
  // centred on its middle line.
  p.drawRect(QRectF(n / 2.0, n / 2.0 - w / 2, ring.right() - n / 2.0 + w / 2, w));
  return img;
}

// The account panel's picture: a window with document cards, in light shapes for a dark
// background, on transparency.
QImage accountHero() {
  const int W = 760, H = 500;
  QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The bottom edge is 70 + 430 = 500, the image height, so the window stands on the lower border
  // of the picture.
  const QRectF win(90, 70, 580, 430);
  QPainterPath frame;
  frame.addRoundedRect(win, 28, 28);
  softShadow(p, frame, QPointF(0, 14), 30, QColor(0, 0, 0, 120));
  p.fillPath(frame, QColor(0x26, 0x26, 0x2E));
  p.setPen(QPen(QColor(255, 255, 255, 40), 2));
  // Only the outline is drawn: the painter still has its default empty brush, and fillPath did not
  // change it.
  p.drawPath(frame);
  // Title bar dots and a sidebar.
  const QColor dots[] = {QColor(0xFF, 0x5F, 0x57), QColor(0xFE, 0xBC, 0x2E), QColor(0x28, 0xC8, 0x40)};
  for (int i = 0; i < 3; ++i) {
    p.setPen(Qt::NoPen);
    p.setBrush(dots[i]);
    p.drawEllipse(QPointF(win.left() + 30 + 22 * i, win.top() + 28), 7, 7);
  }
  p.setBrush(QColor(255, 255, 255, 18));
  p.drawRoundedRect(QRectF(win.left() + 18, win.top() + 56, 120, win.height() - 56), 16, 16);
  for (int i = 0; i < 5; ++i) {
    p.setBrush(i == 1 ? alpha(kBrand, 0.85) : QColor(255, 255, 255, 36));
    p.drawRoundedRect(QRectF(win.left() + 32, win.top() + 76 + 42 * i, 92, 26), 9, 9);
  }
  // Three document cards fanned out.
  const struct {
    double x, y, angle;
    QColor accent;
  } cards[] = {{250, 140, -8, kBlue}, {370, 120, 0, kBrand}, {490, 140, 8, kGreen}};
  for (const auto& c : cards) {
    p.save();
    // Moves the origin to the card's centre, half of 120 by 160 from its top left corner, so the
    // card turns about its middle. The first card, at (250, 140), is centred on (310, 220).
    p.translate(c.x + 60, c.y + 80);
    p.rotate(c.angle);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(-60, -80, 120, 160), 12, 12);
    softShadow(p, sheet, QPointF(0, 8), 16, QColor(0, 0, 0, 110));
    p.fillPath(sheet, QColor(0xF7, 0xF4, 0xF4));
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(-46, -64, 44, 20), 6, 6);
    p.setBrush(QColor(0xD9, 0xD6, 0xDA));
    // Lines start at -32, -14, 4, 22 and 40, and the fifth is shortened to 52.
    for (int l = 0; l < 5; ++l) p.drawRoundedRect(QRectF(-46, -32 + 18 * l, l == 4 ? 52 : 92, 7), 3.5, 3.5);
    p.restore();
  }
  // A check badge.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3D, 0xDC, 0x97));
  // Comes after the cards because it covers the lower right corner of the third one.
  p.drawEllipse(QPointF(600, 330), 34, 34);
  QPen tick(QColor(0x0D, 0x3B, 0x27), 8);
  tick.setCapStyle(Qt::RoundCap);
  tick.setJoinStyle(Qt::RoundJoin);
  p.setPen(tick);
  p.drawPolyline(QPolygonF({QPointF(584, 331), QPointF(596, 343), QPointF(617, 320)}));
  return img;
}

// A failure is reported and returned, not fatal, so main can go on with the remaining pictures.
// Quality -1 leaves the choice to Qt.
bool save(const QImage& img, const QString& path, const char* format, int quality = -1) {
  if (img.save(path, format, quality)) return true;
  std::fprintf(stderr, "could not write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before fonts are loaded or text is painted.
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_assets <output folder>\n");
    return 2;
  }
  const int id = QFontDatabase::addApplicationFont(QStringLiteral(
      "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
  // Qt returns -1 when the font cannot be loaded. Stopping here avoids writing badges with the
  // wrong characters.
  if (id < 0) {
    std::fprintf(stderr, "the Material icon font is missing\n");
    return 1;
  }
  gIconFamily = QFontDatabase::applicationFontFamilies(id).value(0);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // Creates the output folder along with tools; saving an image does not create missing folders.
  QDir().mkpath(out.filePath(QStringLiteral("tools")));
  bool ok = save(logo(), out.filePath(QStringLiteral("logo.png")), "PNG");
  // The &= operator always evaluates its right side, so one failed picture does not keep the later
  // ones from being written, yet ok stays false.
  ok &= save(wordmark(), out.filePath(QStringLiteral("wordmark.png")), "PNG");
  ok &= save(studio(), out.filePath(QStringLiteral("home_studio.jpg")), "JPG", 88);
  ok &= save(googleMark(), out.filePath(QStringLiteral("google_g.png")), "PNG");
  ok &= save(accountHero(), out.filePath(QStringLiteral("account_hero.png")), "PNG");
  for (const Tool& t : kTools)
    ok &= save(toolPicture(t), out.filePath(QStringLiteral("tools/%1.png").arg(QLatin1String(t.key))),
               "PNG");
  // Exit codes: 0 when everything was written, 1 for a missing font or a failed picture, 2 for a
  // missing argument.
  return ok ? 0 : 1;
}
