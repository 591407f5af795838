#pragma once
// Reading the text out of Office XML parts with QXmlStreamReader, in one streaming pass.
// Elements are matched by local name (any namespace prefix ignored), the way the Office
// formats are read here. Work and memory are bounded: the element depth is limited and
// so is the text collected from the whole file, so a hostile file fails instead of
// exhausting memory. Every failure (malformed XML, bytes that are not UTF-8, a limit reached)
// throws FormatError.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace zarn::pdf::office {

// Decodes bytes as UTF-8, failing on any malformed sequence. An initial byte-order mark
// is dropped.
QString strictUtf8(const QByteArray& bytes);

// The part after the last ':' of a qualified name.
QStringView localName(QStringView qualifiedName);

// What one import may collect and lay out, over all the parts of its file together: text
// in UTF-16 units (each copy counts: a shared string shown in ten cells counts ten
// times), and the lines and cells it lays out. Spending past a limit throws FormatError.
class ImportBudget {
public:
  static constexpr qint64 kTextUnits = 16LL * 1024 * 1024;  // about 8,000 pages of text
  static constexpr qint64 kLines = 200'000;                 // about 4,000 pages of lines
  static constexpr qint64 kCells = 100'000;                 // about 300 pages of small cells

  ImportBudget(qint64 textUnits = kTextUnits, qint64 lines = kLines, qint64 cells = kCells)
      : text_(textUnits), lines_(lines), cells_(cells) {}

  void spendText(qint64 units) { spend(text_, units, "too much text"); }
  void spendLines(qint64 lines) { spend(lines_, lines, "too many lines"); }
  void spendCells(qint64 cells) { spend(cells_, cells, "too many cells"); }

private:
  static void spend(qint64& left, qint64 amount, const char* what);
  qint64 text_;
  qint64 lines_;
  qint64 cells_;
};

// One element of the kind asked for: the inner texts of all its descendant text elements
// joined without separator, and the values of its descendant style elements joined
// ("w:val", else "val", else empty).
struct ElementText {
  QString text;
  QString style;
};

// Every element of local name `element`, in document order. An element nested inside
// another of the same name counts in its container's text and again by itself.
// An empty styleElement collects no styles.
// The text collected is spent from budget (from a budget of its own when none is given).
QList<ElementText> collectElementTexts(const QString& xml, QStringView element,
                                       QStringView textElement = u"t",
                                       QStringView styleElement = {},
                                       ImportBudget* budget = nullptr);

// One cell element of a sheet: its "r" and "t" attributes, the joined texts of its
// descendant "v" elements and of its descendant "t" elements.
struct SheetCell {
  QString ref;
  QString type;
  QString value;
  QString inlineText;
};

// Every "row" element of a sheet in document order, each with its descendant "c" elements.
// The cells and their text are spent from budget (from one of its own when none is given).
QList<QList<SheetCell>> sheetRows(const QString& xml, ImportBudget* budget = nullptr);

}  // namespace zarn::pdf::office
