#pragma once
// Turning a DOCX, XLSX or PPTX file, a plain-text file or a Markdown file into a simple
// PDF that holds its text, laid out anew: headings, slide titles and table cells are the
// only structure kept.
#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace zarn::pdf {

// The one failure of the import: the file could not be read or laid out. It carries
// nothing; the screen names the file in its own message.
class OfficeImportException : public std::exception {
public:
  const char* what() const noexcept override { return ""; }
};

// Yields the PDF bytes, or fails with OfficeImportException. Reading and layout run on
// the caller's thread; only the writer's save runs elsewhere. The kind of file is told
// by the name's extension (".docx", ".xlsx", ".pptx", ".md"; anything else is text).
QFuture<QByteArray> officeToPdf(const QByteArray& bytes, const QString& name);

namespace office {

// Folds text to what the standard PDF fonts can show: typographic quotes, dashes,
// bullets, the ellipsis, the no-break space, the arrow, the check mark and the euro sign
// become Latin look-alikes; any other character above U+00FF becomes "?".
QString foldToLatin1(const QString& text);

// One line of the layout: text at a size and weight with space below it, or a gap.
struct LayoutItem {
  enum class Kind { Text, Gap };
  Kind kind = Kind::Text;
  QString text;
  double size = 11;
  bool bold = false;
  double spaceBelow = 0;  // for text
  double gap = 0;         // for a gap
  bool operator==(const LayoutItem&) const = default;

  static LayoutItem line(const QString& text, double size, bool bold, double spaceBelow = 0) {
    return {Kind::Text, text, size, bold, spaceBelow, 0};
  }
  static LayoutItem space(double height) { return {Kind::Gap, {}, 0, false, 0, height}; }
};

// A grid of cells whose first row is the header, repeated on every page.
struct LayoutTable {
  QList<QStringList> rows;  // all rows the same length; rows[0] is the header
  double fontSize = 10;
  bool operator==(const LayoutTable&) const = default;
};

// A run of pages of one size: items flowing over as many pages as they need, or (for a
// slide) exactly one page that keeps what fits; or a table starting on a new page.
struct LayoutSection {
  QSizeF pageSize;
  double margin = 48;
  bool onePage = false;
  QList<LayoutItem> items;
  std::optional<LayoutTable> table;
  bool operator==(const LayoutSection&) const = default;
};

struct OfficeLayout {
  QList<LayoutSection> sections;
};

inline constexpr double kA4Width = 595.2756;
inline constexpr double kA4Height = 841.8898;

// What officeToPdf lays out, read from the file. Throws OfficeImportException.
OfficeLayout officeLayoutOf(const QByteArray& bytes, const QString& name);

// The layout set by the PDF writer. The future fails with OfficeImportException.
QFuture<QByteArray> renderOfficeLayout(const OfficeLayout& layout);

// The table font size for a sheet C columns wide.
double tableFontSize(int columns);

// The 0-based column of a cell reference ("B3" -> 1, "AA1" -> 26), or -1 when it does
// not start with a capital letter or names a column past the last one a sheet can have.
int referenceColumn(const QString& ref);

}  // namespace office
}  // namespace zarn::pdf
