// The standard fonts' encoding and widths.
#include "core/pdf_writer/pdf_fonts.h"

#include <gtest/gtest.h>

using namespace zarn::writer;

TEST(PdfFonts, WinAnsiEncodingOfCharacters) {
  // Each character outside the encoding gives exactly one "?", while a tab becomes a space. The
  // no-break space keeps its own code, A0, and does not turn into a plain space.
  const struct {
    QString text;
    QByteArray expected;
  } cases[] = {
      {"Abc 123", "Abc 123"},
      {QString::fromUtf8("Café ñ ÿ"), "Caf\xE9 \xF1 \xFF"},
      {QString::fromUtf8("€ – — • … ‘’ “”"), "\x80 \x96 \x97 \x95 \x85 \x91\x92 \x93\x94"},
      {QString::fromUtf8("Œœ Šš Žž Ÿ ƒ ™"), "\x8C\x9C \x8A\x9A \x8E\x9E \x9F \x83 \x99"},
      {QString::fromUtf8("\u00A0"), "\xA0"},
      {QString::fromUtf8("日本"), "??"},
      // A surrogate pair is one character.
      {QString::fromUtf8("a😀b"), "a?b"},
      {QString(QChar(0xD800)) + "x", "?x"},
      {"a\tb", "a b"},
      {QString(QChar(0x01)) + QChar(0x7F) + QChar(0x81), "???"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeWinAnsi(c.text), c.expected) << c.text.toStdString();
}

TEST(PdfFonts, WidthsMatchTheFontMetrics) {
  // Glyph widths are in thousandths of the font size: "Hello" in Helvetica adds up to 2278, and
  // 2278 / 1000 * 10 = 22.78. Every Courier glyph is 600 wide, so six of them at size 10 make 36.
  const struct {
    StandardFont font;
    QString text;
    double size;
    double expected;
  } cases[] = {
      // H 722, e 556, l 222, l 222, o 556
      {StandardFont::Helvetica, "Hello", 10, 22.78},
      // H 722, e 556, l 278, l 278, o 611
      {StandardFont::HelveticaBold, "Hello", 10, 24.45},
      {StandardFont::HelveticaOblique, "Hello", 10, 22.78},
      {StandardFont::Helvetica, " ", 1000, 278},
      {StandardFont::Helvetica, QString::fromUtf8("é€"), 1, 1.112},
      {StandardFont::Helvetica, QString::fromUtf8("日"), 1, 0.556},  // shown as "?"
      {StandardFont::TimesRoman, "Wa", 1, 0.944 + 0.444},
      {StandardFont::Courier, "iiiWWW", 10, 36},
      {StandardFont::CourierBold, "x", 10, 6},
      {StandardFont::Helvetica, "", 12, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(textWidth(c.font, c.text, c.size), c.expected, 1e-9) << c.text.toStdString();
}

TEST(PdfFonts, EveryShownCodeHasAGlyphInEveryFont) {
  // The loop relies on CourierBoldOblique being the last enumerator and on the values running from
  // 0 without holes. A font added after it would not be tested until this bound is moved.
  for (int f = 0; f <= int(StandardFont::CourierBoldOblique); ++f) {
    for (int code = 32; code < 256; ++code) {
      // These codes have no character in the Windows-1252 table that WinAnsi follows, so their
      // width must be 0. A zero for another code from 32 up would make shown text overlap.
      const bool undefined = code == 0x7F || code == 0x81 || code == 0x8D || code == 0x8F ||
                             code == 0x90 || code == 0x9D;
      const int w = glyphWidth(StandardFont(f), uchar(code));
      if (undefined) EXPECT_EQ(w, 0) << f << " " << code;
      else EXPECT_GT(w, 0) << f << " " << code;
    }
  }
}

// Helvetica and Courier call their slanted faces Oblique, while Times says Italic. PDF viewers
// recognise the standard fonts by these exact names.
TEST(PdfFonts, BaseFontNames) {
  EXPECT_EQ(baseFontName(StandardFont::Helvetica), QByteArray("Helvetica"));
  EXPECT_EQ(baseFontName(StandardFont::HelveticaBold), QByteArray("Helvetica-Bold"));
  EXPECT_EQ(baseFontName(StandardFont::TimesBoldItalic), QByteArray("Times-BoldItalic"));
  EXPECT_EQ(baseFontName(StandardFont::CourierOblique), QByteArray("Courier-Oblique"));
}
