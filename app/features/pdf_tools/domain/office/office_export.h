#pragma once
// Turning what was read from a PDF into plain text, Markdown and Office Open XML files
// (DOCX, a one-sheet XLSX and a picture-per-slide PPTX). Everything here is pure and
// synchronous: texts and pictures in, a text or a complete file's bytes out.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zarn::pdf {

// One slide picture for the presentation export: a JPEG and the size in points of the
// PDF page it shows (not the picture's pixel size).
struct SlideImage {
  QByteArray jpeg;
  double width = 0;
  double height = 0;
  bool operator==(const SlideImage&) const = default;
};

// One spreadsheet row: trimmed, non-empty cell texts, at least one.
using TableRow = QStringList;

// The paragraphs of one page text in reading order, each trimmed and non-empty.
QStringList paragraphsOf(const QString& pageText);

// The pages' paragraphs as plain text: paragraphs apart by a blank line, pages likewise.
QString buildPlainText(const QStringList& pageTexts);

// The pages as Markdown: bullets, short lines as "## " headings, pages apart by "---".
QString buildMarkdown(const QStringList& pageTexts);

// Rows of cells found in the page texts (cells apart by tabs or by two or more blanks).
QList<TableRow> tableRowsFrom(const QStringList& pageTexts);

QByteArray buildXlsx(const QList<TableRow>& rows);
QByteArray buildDocx(const QStringList& pageTexts);
// Throws ArgumentError "no slides" for an empty list.
QByteArray buildPptx(const QList<SlideImage>& slides);

// Small rules of the writers, open for testing.
namespace office {

// Removes the characters XML 1.0 cannot carry (controls other than tab, LF and CR,
// and U+FFFE, U+FFFF).
QString cleanForXml(const QString& text);

// Escapes &, <, > and the quotation mark (apostrophes stay).
QString xmlEscape(const QString& text);

// Spreadsheet column letters of a 0-based column: A..Z, AA.., bijective base 26.
QString columnLetters(int column);

// The number a cell text stands for as written into a sheet's <v>, or a null string
// when the cell is text ("12" -> "12.0", "1,5" -> "1.5", "12%" -> null).
QString sheetNumber(const QString& cell);

// A double in its shortest round-trip form with a fractional part or an exponent
// ("12.0", "0.5", "1e+21", "1e-7").
QString shortestDouble(double value);

// Rounds to the nearest whole number, halves away from zero (0 for a non-finite value).
long long roundEmu(double value);

// The picture box of one slide, in EMU, inside a slide of slideW x slideH EMU.
struct SlideBox {
  long long x = 0, y = 0, cx = 0, cy = 0;
  bool operator==(const SlideBox&) const = default;
};
SlideBox slidePictureBox(long long slideW, long long slideH, double pageWidth, double pageHeight);

}  // namespace office
}  // namespace zarn::pdf
