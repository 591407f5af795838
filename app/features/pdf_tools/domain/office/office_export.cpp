/*
 * Turns the text of pages into plain text, Markdown, a spreadsheet or a word-processing file, and
 * pictures of pages into a slide deck, all built in memory. Page text is first stripped of
 * characters XML forbids and split into lines; `paragraphsOf` joins those lines again for the
 * text, Markdown and DOCX output, while `tableRowsFrom` cuts them into the cells that `buildXlsx`
 * takes. The three Office builders write each XML part as a string, collect the parts as ZIP
 * entries and hand the list to `office::writeZip` last. Within a package, the `rId` names used in
 * a part must match those in its `.rels` entry, and each part needs a content type. No mutable
 * state is kept between calls, so the functions can be called in any order.
 */
#include "features/pdf_tools/domain/office/office_export.h"

#include "core/errors.h"
#include "features/pdf_tools/domain/office/zip_archive.h"

#include <QRegularExpression>

#include <algorithm>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zarn::pdf {

namespace office {

// XML 1.0 has no way to write these characters, not even escaped, so one of them would make the
// whole part unreadable. Tab, line feed and carriage return are legal and stay, which keeps line
// splitting possible afterwards.
QString cleanForXml(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    const bool control = u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D;
    if (control || u == 0xFFFE || u == 0xFFFF) continue;
    out.append(ch);
  }
  return out;
}

QString xmlEscape(const QString& text) {
  QString out = text;
  // The ampersand goes first: done later, it would turn the "&lt;" just made from "<" into
  // "&amp;lt;".
  out.replace(u'&', QStringLiteral("&amp;"));
  out.replace(u'<', QStringLiteral("&lt;"));
  out.replace(u'>', QStringLiteral("&gt;"));
  // Quotes are escaped too, so the result also fits inside a double-quoted attribute.
  out.replace(u'"', QStringLiteral("&quot;"));
  return out;
}

// Takes a 0-based column. Letters come out from the right, in a base 26 that has no zero digit: 0
// is "A", 25 is "Z", 26 is "AA", 701 is "ZZ" and 702 is "AAA".
QString columnLetters(int column) {
  QString letters;
  long long n = column;
  do {
    letters.prepend(QChar(u'A' + char16_t(n % 26)));
    // The extra minus one makes up for the missing zero. For 26, the remainder 0 gives "A", then
    // 26 / 26 - 1 = 0 gives a second "A", and 0 / 26 - 1 = -1 ends the loop.
    n = n / 26 - 1;
  } while (n >= 0);
  return letters;
}

// Writes a double so that it reads back as the same value, with ".0" after whole numbers and an
// exponent only for very small or very large ones. It relies on `to_chars`, which ignores the
// locale, so the decimal mark is a point everywhere.
QString shortestDouble(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  // Zero leaves early, and `signbit` is needed because -0.0 compares equal to 0.
  if (value == 0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

  // Shortest round-trip digits from the scientific form: d.ddde[+-]x
  char buf[64];
  // Without a precision argument `to_chars` gives the fewest digits that still round-trip. 1234.5
  // becomes "1.2345e+03".
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  std::string sign;
  if (sci[0] == '-') {
    sign = "-";
    sci.erase(0, 1);
  }
  const size_t e = sci.find('e');
  std::string digits = sci.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int exponent = std::stoi(sci.substr(e + 1));
  const int k = int(digits.size());
  // For 1234.5 the digits are "12345", so k = 5, and exponent 3 gives n = 4: the point goes after
  // the fourth digit.
  const int n = exponent + 1;  // position of the decimal point after the first n digits

  std::string out;
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e-6 && magnitude < 1e21) {
    // All digits lie before the point, so zeros fill the gap: 100 has the digit "1" and n = 3,
    // which gives "1" + "00" + ".0".
    if (n >= k) {
      out = digits + std::string(size_t(n - k), '0') + ".0";
    } else if (n > 0) {
      out = digits.substr(0, size_t(n)) + "." + digits.substr(size_t(n));
    } else {
      // The value is below 1, and -n zeros follow the point: 0.05 has the digit "5" and n = -1,
      // which gives "0.05".
      out = "0." + std::string(size_t(-n), '0') + digits;
    }
  } else {
    // Scientific form with one digit before the point and no padding in the exponent: 1.5e-7 has n
    // = -6, so n - 1 = -7 gives "1.5e-7", and 1e21 gives "1e+21".
    out = digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += "e";
    out += (n - 1 >= 0) ? "+" : "-";
    out += std::to_string(std::abs(n - 1));
  }
  return QString::fromStdString(sign + out);
}

// Returns the cell as a normalised number, or a null string when it must stay text. A comma counts
// as a decimal point, so "3,50" gives "3.5"; "1.234,50" ends up with two points and stays text.
QString sheetNumber(const QString& cell) {
  static const QRegularExpression shape(QStringLiteral("^-?[0-9.,]+$"));
  static const QRegularExpression decimal(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
  if (!shape.match(cell).hasMatch()) return {};
  QString dotted = cell;
  dotted.replace(u',', u'.');
  if (!decimal.match(dotted).hasMatch()) return {};
  const std::string text = dotted.toStdString();
  errno = 0;
  char* end = nullptr;
  // The whole string has to be consumed. `$` in the patterns also matches before a final line
  // feed, so "12\n" gets this far and is turned away by the end check.
  const double value = std::strtod(text.c_str(), &end);
  // A number too large for a double would be written as "Infinity", which no sheet reads.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return {};
  return shortestDouble(value);
}

// Rounds halves away from zero. NaN and infinity become 0 because `llround` has no defined result
// for them.
long long roundEmu(double value) {
  if (!std::isfinite(value)) return 0;
  return (long long)std::llround(value);
}

// Fits a page into the slide without distortion and centres it. The slide is in EMU and the page
// in points, at 12700 EMU to a point. For a slide of 400 × 300 points and a page of 100 × 150, the
// scales are 4 and 2; the smaller one wins, giving a picture of 200 × 300 points with x at 100
// points (1270000 EMU) and y at 0.
SlideBox slidePictureBox(long long slideW, long long slideH, double pageWidth, double pageHeight) {
  const double c = double(roundEmu(pageWidth * 12700));
  const double d = double(roundEmu(pageHeight * 12700));
  const double byWidth = double(slideW) / c;
  const double byHeight = double(slideH) / d;
  // The larger scale would push the other side of the picture past the slide's edge.
  const double s = byWidth < byHeight ? byWidth : byHeight;
  SlideBox box;
  box.cx = roundEmu(c * s);
  box.cy = roundEmu(d * s);
  box.x = roundEmu(double(slideW - box.cx) / 2);
  box.y = roundEmu(double(slideH - box.cy) / 2);
  return box;
}

}  // namespace office

namespace {

using office::xmlEscape;

const QString kDecl = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)");
// Readers compare namespace names character by character, so these strings are identifiers and
// must stay exactly as they are.
const QString kNsContentTypes = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
const QString kNsPackageRels = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kNsWord = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kNsSheet = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kNsPresentation = QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main");
const QString kNsDrawing = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kNsOfficeRels = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Relationship types share the prefix of the `r:` namespace, so only the last word differs between
// uses.
QString relType(const char* name) { return kNsOfficeRels + u'/' + QLatin1String(name); }

// One ZIP entry from a part name and its XML text.
office::ZipEntry file(const QString& name, const QString& xml) {
  return {name, xml.toUtf8()};
}

// The value goes in unescaped, so a caller with free text must escape it first. The two-argument
// `arg` fills both places in one pass, so a "%1" inside the value is left alone. The leading space
// lets calls be chained right after a tag name.
QString attr(const char* name, const QString& value) {
  return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value);
}

// A part's type comes from its override if it has one, otherwise from its file extension. Override
// names start with a slash, while the ZIP entry names of the same parts do not. `extraDefaults` is
// inserted as ready-made XML.
QString contentTypes(const QString& extraDefaults, const QList<QPair<QString, QString>>& overrides) {
  QString x = kDecl + "<Types xmlns=\"" + kNsContentTypes + "\">" +
              R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)" +
              R"(<Default Extension="xml" ContentType="application/xml"/>)" + extraDefaults;
  for (const auto& [part, type] : overrides) {
    x += "<Override" + attr("PartName", part) + attr("ContentType", type) + "/>";
  }
  return x + "</Types>";
}

// `id` is what the owning part quotes in `r:id` or `r:embed`. `target` is resolved from the folder
// of that part, not from the folder of its `.rels` entry.
struct Rel {
  QString id, type, target;
};

QString relationships(const QList<Rel>& rels) {
  QString x = kDecl + "<Relationships xmlns=\"" + kNsPackageRels + "\">";
  for (const Rel& r : rels) {
    x += "<Relationship" + attr("Id", r.id) + attr("Type", r.type) + attr("Target", r.target) + "/>";
  }
  return x + "</Relationships>";
}

// Closing quotes and a closing parenthesis count as well, since a sentence's full stop often
// stands just inside them.
bool endsParagraph(QChar ch) {
  switch (ch.unicode()) {
    case u'.': case u'!': case u'?': case u':': case u';':
    case u'\u2026': case u'\u00BB': case u'\u201D': case u'"': case u')':
      return true;
    default:
      return false;
  }
}

// Only the lower-case letters listed here let a line join the one before; a digit, a capital, a
// dash or any other letter starts a new paragraph.
bool continuesParagraph(QChar ch) {
  const char16_t u = ch.unicode();
  if (u >= u'a' && u <= u'z') return true;
  switch (u) {
    case u'á': case u'é': case u'í': case u'ó': case u'ú': case u'ñ': case u'ü':
      return true;
    default:
      return false;
  }
}

// Splits at every line feed, dropping a carriage return right before it.
QStringList splitLines(const QString& text) {
  // An empty text gives one empty line, which both callers treat as blank.
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
  }
  return lines;
}

// The marker alone proves nothing: `buildMarkdown` also wants a space after it, so "-5" is not
// taken for a list item.
bool isBulletMarker(QChar ch) {
  switch (ch.unicode()) {
    case u'\u2022': case u'\u00B7': case u'\u25AA': case u'\u2023': case u'\u25E6':
    case u'*': case u'-':
      return true;
    default:
      return false;
  }
}

// The root group takes shape id 1, so shapes passed in `inner` must start at 2. `inner` is raw
// XML.
QString emptyShapeTree(const QString& inner = {}) {
  return QStringLiteral(
             "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
             "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
             "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>") +
         inner + QStringLiteral("</p:spTree>");
}

// Starts with a space because it is placed straight after the element name. The `r` prefix has to
// be declared wherever `r:id` or `r:embed` is used.
QString presentationNs() {
  return " xmlns:a=\"" + kNsDrawing + "\" xmlns:r=\"" + kNsOfficeRels + "\" xmlns:p=\"" +
         kNsPresentation + "\"";
}

// The format's schema fixes the order of the twelve colour slots and asks for at least three
// entries in each of the four style lists, which is why the same fill and the empty effect are
// repeated.
QString themeXml() {
  QString x = kDecl + "<a:theme xmlns:a=\"" + kNsDrawing + "\" name=\"Zarn\"><a:themeElements>";
  x += "<a:clrScheme name=\"Zarn\">";
  const QList<QPair<const char*, const char*>> schemeSlots = {
      {"dk1", "171719"},     {"lt1", "FFFFFF"},     {"dk2", "44546A"},  {"lt2", "F5F5F7"},
      {"accent1", "E62129"}, {"accent2", "2F6FEB"}, {"accent3", "16845B"}, {"accent4", "F59E0B"},
      {"accent5", "7A55E0"}, {"accent6", "0F8E86"}, {"hlink", "2F6FEB"},  {"folHlink", "7A55E0"}};
  for (const auto& [slot, rgb] : schemeSlots) {
    x += QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>").arg(QLatin1String(slot), QLatin1String(rgb));
  }
  x += "</a:clrScheme>";
  const QString font = QStringLiteral("<a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>");
  x += "<a:fontScheme name=\"Zarn\"><a:majorFont>" + font + "</a:majorFont><a:minorFont>" + font +
       "</a:minorFont></a:fontScheme>";
  // `phClr` stands for the colour given by whatever refers to the style, so one fill serves every
  // colour.
  const QString fill = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
  x += "<a:fmtScheme name=\"Zarn\"><a:fillStyleLst>" + fill + fill + fill + "</a:fillStyleLst><a:lnStyleLst>";
  // Line widths are in EMU: half a point, one point and one and a half.
  for (const char* w : {"6350", "12700", "19050"}) {
    x += QStringLiteral("<a:ln w=\"%1\">").arg(QLatin1String(w)) + fill + "</a:ln>";
  }
  x += "</a:lnStyleLst><a:effectStyleLst>";
  for (int i = 0; i < 3; ++i) x += "<a:effectStyle><a:effectLst/></a:effectStyle>";
  x += "</a:effectStyleLst><a:bgFillStyleLst>" + fill + fill + fill + "</a:bgFillStyleLst></a:fmtScheme>";
  return x + "</a:themeElements></a:theme>";
}

}  // namespace

// Rebuilds paragraphs from lines broken by the page layout. "The total", "is due.", "Pay now"
// gives "The total is due." and "Pay now": the second line starts in lower case after an open line
// and is joined, the third follows a full stop and is not. A blank line always ends a paragraph,
// and none of the results is empty.
QStringList paragraphsOf(const QString& pageText) {
  QStringList paragraphs;
  QString current;
  auto finish = [&] {
    const QString done = current.trimmed();
    if (!done.isEmpty()) paragraphs.append(done);
    current.clear();
  };
  // Cleaning comes before the blank test, so a line holding nothing but control characters counts
  // as blank.
  for (const QString& raw : splitLines(office::cleanForXml(pageText))) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) {
      finish();
      continue;
    }
    if (current.isEmpty()) {
      current = line;
      continue;
    }
    const QString sofar = current.trimmed();
    const bool ended = !sofar.isEmpty() && endsParagraph(sofar.back());
    // Either sign is enough to break, so "see fig." followed by "two" makes two paragraphs despite
    // the lower-case letter.
    if (ended || !continuesParagraph(line.front())) {
      finish();
      current = line;
    } else {
      current += u' ';
      current += line;
    }
  }
  // The last paragraph usually has no blank line after it and would be lost without this call.
  finish();
  return paragraphs;
}

// The separator is added for empty pages too: "A", "", "B" gives "A" and "B" with four line feeds
// between them.
QString buildPlainText(const QStringList& pageTexts) {
  QString out;
  for (qsizetype i = 0; i < pageTexts.size(); ++i) {
    if (i > 0) out += QStringLiteral("\n\n");
    out += paragraphsOf(pageTexts[i]).join(QStringLiteral("\n\n"));
  }
  return out;
}

// Each paragraph becomes a list item, a heading or body text, judged by its first characters,
// length and ending. Pages are divided by a rule, and the result ends in exactly one line feed,
// even with no pages.
QString buildMarkdown(const QStringList& pageTexts) {
  QString out;
  for (qsizetype i = 0; i < pageTexts.size(); ++i) {
    // The blank line before the dashes matters: directly under a line of text, Markdown would read
    // them as marking that text as a heading.
    if (i > 0) out += QStringLiteral("\n\n---\n\n");
    for (const QString& p : paragraphsOf(pageTexts[i])) {
      const QString para = p.trimmed();
      if (para.isEmpty()) continue;
      QString block;
      // The length test protects `para[1]`. "•  Milk" becomes "- Milk", whatever the marker and
      // however many spaces follow it.
      if (para.size() >= 2 && isBulletMarker(para[0]) && para[1].isSpace()) {
        qsizetype k = 1;
        while (k < para.size() && para[k].isSpace()) ++k;
        block = QStringLiteral("- ") + para.mid(k);
      } else if (para.size() <= 70 && !para.endsWith(u'.') && !para.endsWith(u',') &&
                 !para.contains(u'\n')) {
        // A short paragraph without a closing full stop or comma is taken for a title: "Annual
        // report" becomes "## Annual report", while anything over 70 UTF-16 units stays body text.
        block = QStringLiteral("## ") + para;
      } else {
        block = para;
      }
      out += block;
      out += QStringLiteral("\n\n");
    }
  }
  // Removes the blank lines left by the last block or page separator before the single final line
  // feed is added.
  qsizetype end = out.size();
  while (end > 0 && out[end - 1].isSpace()) --end;
  out.truncate(end);
  return out + u'\n';
}

// Makes one row of each non-blank line, with no trace of where a page ended. A tab or a run of two
// or more spaces divides cells and a single space does not: "Red paint  2\t3,50" gives "Red
// paint", "2" and "3,50". Rows can differ in length.
QList<TableRow> tableRowsFrom(const QStringList& pageTexts) {
  // The Unicode option makes `\s` match characters such as the no-break space as well.
  static const QRegularExpression separator(QStringLiteral("\\t+|\\s{2,}"),
                                            QRegularExpression::UseUnicodePropertiesOption);
  QList<TableRow> rows;
  for (const QString& page : pageTexts) {
    for (const QString& raw : splitLines(office::cleanForXml(page))) {
      const QString line = raw.trimmed();
      if (line.isEmpty()) continue;
      TableRow row;
      for (const QString& cell : line.split(separator)) {
        const QString trimmed = cell.trimmed();
        // A tab followed by two spaces matches the separator twice and leaves an empty piece
        // between, which is dropped here so that it does not become a cell.
        if (!trimmed.isEmpty()) row.append(trimmed);
      }
      if (!row.isEmpty()) rows.append(row);
    }
  }
  return rows;
}

// Writes a workbook with one sheet. Text is stored inside its own cell, so no shared string table
// is needed. An empty list gives a sheet without rows.
QByteArray buildXlsx(const QList<TableRow>& rows) {
  QList<office::ZipEntry> entries;
  entries << file(QStringLiteral("[Content_Types].xml"),
                  contentTypes({}, {{"/xl/workbook.xml",
                                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
                                    {"/xl/worksheets/sheet1.xml",
                                     "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"}}));
  entries << file(QStringLiteral("_rels/.rels"),
                  relationships({{"rId1", relType("officeDocument"), "xl/workbook.xml"}}));
  entries << file(QStringLiteral("xl/workbook.xml"),
                  kDecl + "<workbook xmlns=\"" + kNsSheet + "\" xmlns:r=\"" + kNsOfficeRels +
                      "\"><sheets><sheet name=\"" + xmlEscape(QStringLiteral("PDF")) +
                      "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  entries << file(QStringLiteral("xl/_rels/workbook.xml.rels"),
                  relationships({{"rId1", relType("worksheet"), "worksheets/sheet1.xml"}}));

  QString sheet = kDecl + "<worksheet xmlns=\"" + kNsSheet + "\"><sheetData>";
  // Row numbers in the sheet start at 1, hence `rows[n - 1]`; the second cell of the third row
  // gets the reference "B3".
  for (qsizetype n = 1; n <= rows.size(); ++n) {
    const TableRow& row = rows[n - 1];
    sheet += QStringLiteral("<row r=\"%1\">").arg(n);
    for (qsizetype j = 0; j < row.size(); ++j) {
      const QString ref = office::columnLetters(int(j)) + QString::number(n);
      const QString text = office::cleanForXml(row[j]);
      const QString number = office::sheetNumber(text);
      // Null is the answer for "not a number". A number goes in unescaped, since it holds nothing
      // but digits, a sign, a point and perhaps an exponent.
      if (!number.isNull()) {
        sheet += "<c r=\"" + ref + "\"><v>" + number + "</v></c>";
      } else {
        // Without `xml:space` a reader may drop spaces at the ends of the text.
        sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                 xmlEscape(text) + "</t></is></c>";
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  entries << file(QStringLiteral("xl/worksheets/sheet1.xml"), sheet);
  return office::writeZip(entries);
}

// Writes one plain paragraph for each rebuilt paragraph, with no styles part.
QByteArray buildDocx(const QStringList& pageTexts) {
  QList<office::ZipEntry> entries;
  entries << file(QStringLiteral("[Content_Types].xml"),
                  contentTypes({}, {{"/word/document.xml",
                                     "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"}}));
  entries << file(QStringLiteral("_rels/.rels"),
                  relationships({{"rId1", relType("officeDocument"), "word/document.xml"}}));

  QString doc = kDecl + "<w:document xmlns:w=\"" + kNsWord + "\"><w:body>";
  for (qsizetype i = 0; i < pageTexts.size(); ++i) {
    // The break stands before each page but the first, so an empty page still takes up its place.
    if (i > 0) doc += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    for (const QString& para : paragraphsOf(pageTexts[i])) {
      doc += "<w:p><w:r><w:t xml:space=\"preserve\">" + xmlEscape(para) + "</w:t></w:r></w:p>";
    }
  }
  // The section properties must be the last child of the body. Sizes are in twentieths of a point:
  // the page is A4 and 1440 is a margin of one inch.
  doc += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
         "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
         "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  entries << file(QStringLiteral("word/document.xml"), doc);
  return office::writeZip(entries);
}

// Makes one slide per picture. The deck has a single slide size, taken from the first picture, and
// later ones are fitted into it. An empty list throws, because there would be no first picture to
// measure.
QByteArray buildPptx(const QList<SlideImage>& slides) {
  if (slides.isEmpty()) throw ArgumentError(QStringLiteral("no slides"));
  const long long W = office::roundEmu(slides.front().width * 12700);
  const long long H = office::roundEmu(slides.front().height * 12700);
  const qsizetype count = slides.size();

  QList<QPair<QString, QString>> overrides = {
      {"/ppt/presentation.xml", "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"},
      {"/ppt/slideMasters/slideMaster1.xml", "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"},
      {"/ppt/slideLayouts/slideLayout1.xml", "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"},
      {"/ppt/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml"}};
  // Without its own override a slide would fall back to the plain XML type of its extension. The
  // pictures need none, as the `jpeg` default covers them.
  for (qsizetype n = 1; n <= count; ++n) {
    overrides.append({QStringLiteral("/ppt/slides/slide%1.xml").arg(n),
                      "application/vnd.openxmlformats-officedocument.presentationml.slide+xml"});
  }

  QList<office::ZipEntry> entries;
  entries << file(QStringLiteral("[Content_Types].xml"),
                  contentTypes(R"(<Default Extension="jpeg" ContentType="image/jpeg"/>)", overrides));
  entries << file(QStringLiteral("_rels/.rels"),
                  relationships({{"rId1", relType("officeDocument"), "ppt/presentation.xml"}}));

  // Master ids start at 2147483648 in this format, and the layout's id in the master below must
  // differ from it, so it takes the next number.
  QString pres = kDecl + "<p:presentation" + presentationNs() + ">" +
                 "<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst><p:sldIdLst>";
  for (qsizetype n = 1; n <= count; ++n) {
    // Slide ids may not be below 256, and `rId1` and `rId2` belong to the master and the theme.
    // Slide 1 therefore gets id 256 and `rId3`.
    pres += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(n + 255).arg(n + 2);
  }
  pres += QStringLiteral("</p:sldIdLst><p:sldSz cx=\"%1\" cy=\"%2\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/>")
              .arg(W).arg(H) + "</p:presentation>";
  entries << file(QStringLiteral("ppt/presentation.xml"), pres);

  QList<Rel> presRels = {{"rId1", relType("slideMaster"), "slideMasters/slideMaster1.xml"},
                         {"rId2", relType("theme"), "theme/theme1.xml"}};
  // Must use the same n + 2 as the slide list above, or the slides would point at the wrong parts.
  for (qsizetype n = 1; n <= count; ++n) {
    presRels.append({QStringLiteral("rId%1").arg(n + 2), relType("slide"), QStringLiteral("slides/slide%1.xml").arg(n)});
  }
  entries << file(QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(presRels));

  // The master holds no shapes. Its background index 1001 picks the first entry of the theme's
  // background fills, and the colour map ties names such as `bg1` to theme slots such as `lt1`.
  entries << file(QStringLiteral("ppt/slideMasters/slideMaster1.xml"),
                  kDecl + "<p:sldMaster" + presentationNs() + ">" +
                      "<p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg>" +
                      emptyShapeTree() + "</p:cSld>" +
                      "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
                      "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" "
                      "accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>" +
                      "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst>" +
                      "</p:sldMaster>");
  // Master and layout refer to each other, and a slide names only its layout: it reaches the theme
  // through the layout and then the master.
  entries << file(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
                  relationships({{"rId1", relType("slideLayout"), "../slideLayouts/slideLayout1.xml"},
                                 {"rId2", relType("theme"), "../theme/theme1.xml"}}));
  entries << file(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"),
                  kDecl + "<p:sldLayout" + presentationNs() + " type=\"blank\" preserve=\"1\">" +
                      "<p:cSld name=\"Blank\">" + emptyShapeTree() + "</p:cSld>" +
                      "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>");
  entries << file(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
                  relationships({{"rId1", relType("slideMaster"), "../slideMasters/slideMaster1.xml"}}));
  entries << file(QStringLiteral("ppt/theme/theme1.xml"), themeXml());

  for (qsizetype n = 1; n <= count; ++n) {
    const SlideImage& slide = slides[n - 1];
    // A page of the first one's proportions fills the slide; any other is centred with margins on
    // two sides.
    const office::SlideBox box = office::slidePictureBox(W, H, slide.width, slide.height);
    const QString name = QStringLiteral("Page %1").arg(n);
    // Shape id 2 follows the root group's 1, and `rId2` is the image in this slide's own
    // relationships. The name is generated, so it needs no escaping.
    const QString pic =
        "<p:pic><p:nvPicPr><p:cNvPr id=\"2\" name=\"" + name + "\" descr=\"" + name + "\"/>" +
        "<p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>" +
        "<p:blipFill><a:blip r:embed=\"rId2\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>" +
        QStringLiteral("<p:spPr><a:xfrm><a:off x=\"%1\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>")
            .arg(box.x).arg(box.y).arg(box.cx).arg(box.cy) +
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>";
    entries << file(QStringLiteral("ppt/slides/slide%1.xml").arg(n),
                    kDecl + "<p:sld" + presentationNs() + "><p:cSld>" + emptyShapeTree(pic) +
                        "</p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>");
    entries << file(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(n),
                    relationships({{"rId1", relType("slideLayout"), "../slideLayouts/slideLayout1.xml"},
                                   {"rId2", relType("image"), QStringLiteral("../media/image%1.jpeg").arg(n)}}));
    // The bytes go in as given, without being decoded; the entry name must match the image target
    // written just before.
    entries << office::ZipEntry{QStringLiteral("ppt/media/image%1.jpeg").arg(n), slide.jpeg};
  }
  return office::writeZip(entries);
}

}  // namespace zarn::pdf
