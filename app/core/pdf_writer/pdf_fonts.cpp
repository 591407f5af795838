/*
 * Maps text to the one-byte WinAnsi codes that the standard PDF fonts are written in, and measures
 * those bytes with a table of glyph widths. textWidth encodes first and hands the bytes to
 * encodedWidth, so a character that turns into "?" is measured as "?". encodeWinAnsi and
 * decodeWinAnsi share kHighCodes for codes 0x80 to 0x9F; the other printable codes equal their
 * Unicode values. The functions keep no state between calls.
 */
#include "core/pdf_writer/pdf_fonts.h"

namespace zarn::writer {

namespace detail {
// One row per font and one column per code from 32 to 255. The row is the enumerator's integer
// value, so reordering StandardFont means reordering this table.
extern const unsigned short kStandardFontWidths[12][224];
}

QByteArray baseFontName(StandardFont font) {
  switch (font) {
    case StandardFont::Helvetica: return "Helvetica";
    case StandardFont::HelveticaBold: return "Helvetica-Bold";
    case StandardFont::HelveticaOblique: return "Helvetica-Oblique";
    case StandardFont::HelveticaBoldOblique: return "Helvetica-BoldOblique";
    case StandardFont::TimesRoman: return "Times-Roman";
    case StandardFont::TimesBold: return "Times-Bold";
    case StandardFont::TimesItalic: return "Times-Italic";
    case StandardFont::TimesBoldItalic: return "Times-BoldItalic";
    case StandardFont::Courier: return "Courier";
    case StandardFont::CourierBold: return "Courier-Bold";
    case StandardFont::CourierOblique: return "Courier-Oblique";
    case StandardFont::CourierBoldOblique: return "Courier-BoldOblique";
  }
  return "Helvetica";
}

int fontAscent(StandardFont font) {
  switch (font) {
    case StandardFont::Helvetica:
    case StandardFont::HelveticaBold:
    case StandardFont::HelveticaOblique:
    case StandardFont::HelveticaBoldOblique:
      return 718;
    case StandardFont::TimesRoman:
    case StandardFont::TimesBold:
    case StandardFont::TimesItalic:
    case StandardFont::TimesBoldItalic:
      return 683;
    default:
      return 629;
  }
}

int fontDescent(StandardFont font) {
  switch (font) {
    case StandardFont::Helvetica:
    case StandardFont::HelveticaBold:
    case StandardFont::HelveticaOblique:
    case StandardFont::HelveticaBoldOblique:
      return -207;
    case StandardFont::TimesRoman:
    case StandardFont::TimesBold:
    case StandardFont::TimesItalic:
    case StandardFont::TimesBoldItalic:
      return -217;
    default:
      return -157;
  }
}

namespace {

// Unicode values of WinAnsiEncoding codes 0x80..0x9F (0 where undefined).
constexpr char16_t kHighCodes[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

int winAnsiCode(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return int(ch);
  if (ch >= 0xA0 && ch <= 0xFF) return int(ch);
  // Zero must be refused before the search, because kHighCodes holds 0 for undefined codes and
  // would match it at 0x81.
  if (ch == 0 || ch > 0xFFFF) return -1;
  for (int i = 0; i < 32; ++i)
    if (kHighCodes[i] == ch) return 0x80 + i;
  return -1;
}

QByteArray encodeWinAnsi(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t ch = text.at(i).unicode();
    // Only a complete pair is joined. A lone surrogate stays as it is, finds no code and becomes
    // one "?".
    if (QChar::isHighSurrogate(ch) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
      ch = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      ++i;
    }
    if (ch == '\t') {
      out += ' ';
      continue;
    }
    const int code = winAnsiCode(ch);
    out += code < 0 ? '?' : char(code);
  }
  return out;
}

QString decodeWinAnsi(const QByteArray& encoded) {
  QString out;
  out.reserve(encoded.size());
  for (char c : encoded) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 0x20 && u < 0x7F) || u >= 0xA0) out += QChar(u);
    else if (u >= 0x80 && u < 0xA0 && kHighCodes[u - 0x80]) out += QChar(kHighCodes[u - 0x80]);
    else out += QLatin1Char('?');
  }
  return out;
}

int glyphWidth(StandardFont font, unsigned char code) {
  // Keeps the column index from going negative; code 255 gives column 223, the last one.
  if (code < 32) return 0;
  return detail::kStandardFontWidths[int(font)][code - 32];
}

double encodedWidth(StandardFont font, const QByteArray& encoded, double size) {
  long units = 0;
  for (char c : encoded) units += glyphWidth(font, static_cast<unsigned char>(c));
  // Two glyphs of 500 units at size 12 give 1000 * 12 / 1000 = 12 points.
  return double(units) * size / 1000.0;
}

double textWidth(StandardFont font, const QString& text, double size) {
  return encodedWidth(font, encodeWinAnsi(text), size);
}

}  // namespace zarn::writer
