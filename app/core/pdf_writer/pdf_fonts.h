#pragma once
// The Latin standard fonts that every PDF reader has built in, with their widths for
// measuring text, and the WinAnsiEncoding in which text is written for them.
#include <QByteArray>
#include <QString>

namespace zarn::writer {

enum class StandardFont {
  Helvetica,
  HelveticaBold,
  HelveticaOblique,
  HelveticaBoldOblique,
  TimesRoman,
  TimesBold,
  TimesItalic,
  TimesBoldItalic,
  Courier,
  CourierBold,
  CourierOblique,
  CourierBoldOblique,
};

// The font's PostScript name as written in /BaseFont ("Helvetica-Bold").
QByteArray baseFontName(StandardFont font);

// Ascender and descender in 1/1000 em (the descender is negative).
int fontAscent(StandardFont font);
int fontDescent(StandardFont font);

// The WinAnsiEncoding code for a character, or -1 when the encoding has none.
// Code 0xA0 (no-break space) is included; control characters are not.
int winAnsiCode(char32_t ch);

// Encodes text for a standard font: one byte per character. A character that the
// encoding cannot show becomes "?" (a surrogate pair counts as one character), and a
// tab becomes a space.
QByteArray encodeWinAnsi(const QString& text);

// The characters that WinAnsi-encoded bytes stand for (undefined codes become "?").
QString decodeWinAnsi(const QByteArray& encoded);

// Width of one encoded byte, in 1/1000 em; 0 for a code without a glyph.
int glyphWidth(StandardFont font, unsigned char code);

// Width in points of WinAnsi-encoded bytes at a font size.
double encodedWidth(StandardFont font, const QByteArray& encoded, double size);

// Width in points of text at a font size, as it will be written.
double textWidth(StandardFont font, const QString& text, double size);

}  // namespace zarn::writer
