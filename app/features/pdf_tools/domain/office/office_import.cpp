#include "features/pdf_tools/domain/office/office_import.h"

#include "core/errors.h"
#include "core/pdf_writer/pdf_fonts.h"
#include "core/pdf_writer/pdf_layout.h"
#include "features/pdf_tools/domain/office/office_xml.h"
#include "features/pdf_tools/domain/office/zip_archive.h"

#include <QFuture>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace zarn::pdf {

namespace office {

namespace {

// Columns A to XFD, as many as a sheet can have.
constexpr int kMaxColumns = 16384;

const QSizeF kPortrait(kA4Width, kA4Height);

// Helvetica and Helvetica-Bold, black, the writer's line spacing; made once and shared.
const writer::PdfTheme& defaultTheme() {
  static const writer::PdfTheme theme;
  return theme;
}

QFuture<QByteArray> failedImport() {
  return QtFuture::makeExceptionalFuture<QByteArray>(std::make_exception_ptr(OfficeImportException()));
}
const QSizeF kLandscape(kA4Height, kA4Width);

LayoutSection flowing(QSizeF page, double margin) {
  LayoutSection s;
  s.pageSize = page;
  s.margin = margin;
  return s;
}

// The lines a text takes when wrapped to width at a size: an estimate from its width,
// in time that grows with its length.
qint64 wrappedLines(const QString& text, double size, bool bold, double width) {
  if (text.isEmpty() || !(width > 0)) return 1;
  const double w = writer::textWidth(bold ? writer::StandardFont::HelveticaBold
                                          : writer::StandardFont::Helvetica,
                                     text, size);
  if (!std::isfinite(w)) return 1;
  return std::max<qint64>(1, qint64(std::min(std::ceil(w / width), 1e15)));
}

// Adds a line item after spending the lines it will take on the section's pages, less
// those already spent for it.
void addLine(LayoutSection& section, ImportBudget& budget, const LayoutItem& item, qint64 spent = 0) {
  const qint64 lines = item.kind == LayoutItem::Kind::Text
                           ? wrappedLines(item.text, item.size, item.bold,
                                          section.pageSize.width() - 2 * section.margin)
                           : 1;
  budget.spendLines(std::max<qint64>(0, lines - spent));
  section.items.append(item);
}

// Lines split at LF, CR LF and lone CR; a final line break adds no empty line. Each line
// is spent from the budget as it is found, so a file of nothing but line breaks fails
// early.
QStringList textLines(const QString& text, ImportBudget& budget) {
  QStringList lines;
  QString current;
  bool pending = false;  // a line has begun (some character or a break was seen)
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch == u'\r' || ch == u'\n') {
      budget.spendLines(1);
      lines.append(current);
      current.clear();
      pending = false;
      if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      current.append(ch);
      pending = true;
    }
  }
  if (pending) {
    budget.spendLines(1);
    lines.append(current);
  }
  return lines;
}

OfficeLayout textLayout(const QString& text, bool markdown, ImportBudget& budget) {
  static const QRegularExpression heading(QStringLiteral("^(#{1,6})\\s+(.*)$"),
                                          QRegularExpression::UseUnicodePropertiesOption |
                                              QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression bullet(QStringLiteral("^[-*]\\s+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  const QStringList lines = textLines(text, budget);
  if (lines.isEmpty()) throw FormatError("empty");
  LayoutSection section = flowing(kPortrait, 48);
  // Each line was spent once as it was found; wrapping spends the rest.
  for (const QString& raw : lines) {
    QString line = foldToLatin1(raw);
    if (line.trimmed().isEmpty()) {
      addLine(section, budget, LayoutItem::space(8), 1);
      continue;
    }
    if (markdown) {
      const auto m = heading.match(line);
      if (m.hasMatch()) {
        const int level = int(m.capturedLength(1));
        addLine(section, budget, LayoutItem::line(m.captured(2), 20 - 2 * (level - 1), true), 1);
        continue;
      }
      const auto b = bullet.match(line);
      if (b.hasMatch()) line = QStringLiteral("- ") + line.mid(b.capturedLength());
    }
    addLine(section, budget, LayoutItem::line(line, 11, false), 1);
  }
  return {{section}};
}

bool isHeadingStyle(const QString& style) {
  return style.startsWith(u"heading", Qt::CaseInsensitive) ||
         style.startsWith(u"titulo", Qt::CaseInsensitive) ||
         style.startsWith(u"title", Qt::CaseInsensitive);
}

QString partText(ZipReader& zip, int index) { return strictUtf8(zip.read(index)); }

OfficeLayout docxLayout(const QByteArray& bytes, ImportBudget& budget) {
  ZipReader zip(bytes);
  const auto part = zip.find(QStringLiteral("word/document.xml"));
  if (!part) throw FormatError("missing part");
  const QList<ElementText> paragraphs =
      collectElementTexts(partText(zip, *part), u"p", u"t", u"pStyle", &budget);
  if (paragraphs.isEmpty()) throw FormatError("empty");
  LayoutSection section = flowing(kPortrait, 48);
  for (const ElementText& p : paragraphs) {
    const QString text = foldToLatin1(p.text).trimmed();
    if (text.isEmpty()) {
      addLine(section, budget, LayoutItem::space(8));
    } else if (isHeadingStyle(p.style)) {
      addLine(section, budget, LayoutItem::line(text, 16, true, 6));
    } else {
      addLine(section, budget, LayoutItem::line(text, 11, false, 6));
    }
  }
  return {{section}};
}

// Orders digit strings as whole numbers, however long.
bool numberLess(const QString& a, const QString& b) {
  auto strip = [](const QString& s) {
    qsizetype i = 0;
    while (i + 1 < s.size() && s[i] == u'0') ++i;
    return s.mid(i);
  };
  const QString x = strip(a), y = strip(b);
  if (x.size() != y.size()) return x.size() < y.size();
  return x < y;
}

OfficeLayout pptxLayout(const QByteArray& bytes, ImportBudget& budget) {
  static const QRegularExpression slideName(QStringLiteral("^ppt/slides/slide([0-9]+)\\.xml$"));
  ZipReader zip(bytes);
  struct Slide {
    QString number;
    int index;
  };
  QList<Slide> slides;
  for (int i = 0; i < zip.names().size(); ++i) {
    const auto m = slideName.match(zip.names()[i]);
    if (m.hasMatch()) slides.append({m.captured(1), i});
  }
  if (slides.isEmpty()) throw FormatError("no slides");
  std::stable_sort(slides.begin(), slides.end(),
                   [](const Slide& a, const Slide& b) { return numberLess(a.number, b.number); });
  OfficeLayout layout;
  for (const Slide& slide : slides) {
    LayoutSection page = flowing(kLandscape, 48);
    page.onePage = true;
    for (const ElementText& p : collectElementTexts(partText(zip, slide.index), u"p", u"t", {}, &budget)) {
      const QString text = foldToLatin1(p.text).trimmed();
      if (text.isEmpty()) continue;
      if (page.items.isEmpty()) {
        addLine(page, budget, LayoutItem::line(text, 26, true, 10));
      } else {
        addLine(page, budget, LayoutItem::line(QStringLiteral("- ") + text, 16, false, 10));
      }
    }
    layout.sections.append(page);
  }
  return layout;
}

// A shared-string index: a whole number, or nothing. Negative numbers fail the import.
std::optional<qint64> sharedIndex(const QString& value) {
  static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
  const QString v = value.trimmed();
  if (!whole.match(v).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 n = v.toLongLong(&ok);
  if (!ok) {
    if (v.startsWith(u'-')) throw FormatError("negative shared string index");
    return std::nullopt;  // too large to be an index
  }
  if (n < 0) throw FormatError("negative shared string index");
  return n;
}

OfficeLayout xlsxLayout(const QByteArray& bytes, ImportBudget& budget) {
  static const QRegularExpression sheetName(QStringLiteral("^xl/worksheets/sheet[0-9]+\\.xml$"));
  ZipReader zip(bytes);
  QStringList shared;
  if (const auto part = zip.find(QStringLiteral("xl/sharedStrings.xml"))) {
    for (const ElementText& si : collectElementTexts(partText(zip, *part), u"si", u"t", {}, &budget)) {
      shared.append(si.text);
    }
  }
  QList<QPair<QString, int>> sheets;
  for (int i = 0; i < zip.names().size(); ++i) {
    if (sheetName.match(zip.names()[i]).hasMatch()) sheets.append({zip.names()[i], i});
  }
  if (sheets.isEmpty()) throw FormatError("no sheets");
  std::stable_sort(sheets.begin(), sheets.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  OfficeLayout layout;
  for (const auto& sheet : sheets) {
    QList<QStringList> rows;
    int columns = 0;
    for (const QList<SheetCell>& rowCells : sheetRows(partText(zip, sheet.second), &budget)) {
      if (rowCells.isEmpty()) continue;
      std::map<int, QString> byColumn;  // a later cell on the same column wins
      for (const SheetCell& c : rowCells) {
        const int column = referenceColumn(c.ref);
        if (column < 0) continue;
        QString text;
        if (c.type == u"s") {
          const auto index = sharedIndex(c.value);
          if (index && *index < shared.size()) text = shared[qsizetype(*index)];
        } else if (c.type == u"inlineStr") {
          text = c.inlineText;
        } else {
          text = c.value;
        }
        // Every copy of a shared string is text to lay out; spend it before folding
        // makes the copy.
        budget.spendText(text.size());
        byColumn[column] = foldToLatin1(text);
      }
      QStringList row;
      if (!byColumn.empty()) {
        const int width = byColumn.rbegin()->first + 1;
        budget.spendCells(width);
        row.resize(width);
        for (const auto& [column, text] : byColumn) row[column] = text;
      }
      columns = std::max(columns, int(row.size()));
      rows.append(row);
    }
    // A sheet without rows, or whose cells all lack a column, shows nothing.
    if (rows.isEmpty() || columns == 0) continue;
    // Padding the rows to the widest one makes cells too; each row takes the lines of its
    // tallest cell, its column having an equal share of the page's width.
    const double fontSize = tableFontSize(columns);
    const double cellWidth = std::max(1.0, (kA4Height - 2 * 28) / columns - 6);
    for (QStringList& row : rows) {
      budget.spendCells(columns - row.size());
      qint64 lines = 1;
      for (const QString& text : row) lines = std::max(lines, wrappedLines(text, fontSize, false, cellWidth));
      budget.spendLines(lines);
      while (row.size() < columns) row.append(QString());
    }
    LayoutSection section = flowing(kLandscape, 28);
    section.table = LayoutTable{rows, fontSize};
    layout.sections.append(section);
  }
  return layout;
}

}  // namespace

QString foldToLatin1(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u <= 0xFF) {
      out.append(QChar(u));
      continue;
    }
    switch (u) {
      case 0x2018: case 0x2019: out.append(u'\''); break;
      case 0x201C: case 0x201D: out.append(u'"'); break;
      case 0x2013: case 0x2014: case 0x2022: out.append(u'-'); break;
      case 0x2026: out.append(QStringLiteral("...")); break;
      case 0x2192: out.append(QStringLiteral("->")); break;
      case 0x2713: out.append(u'v'); break;
      case 0x20AC: out.append(QStringLiteral("EUR")); break;
      default:
        // A surrogate pair is one character.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        out.append(u'?');
    }
  }
  // The no-break space is below U+0100 but still folds to a plain blank.
  out.replace(QChar(0x00A0), u' ');
  return out;
}

double tableFontSize(int columns) {
  if (columns <= 6) return 10;
  if (columns <= 10) return 8;
  return 6;
}

int referenceColumn(const QString& ref) {
  qint64 column = 0;
  qsizetype i = 0;
  while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z') {
    column = column * 26 + (ref[i].unicode() - u'A' + 1);
    if (column > kMaxColumns) return -1;
    ++i;
  }
  return i == 0 ? -1 : int(column - 1);
}

OfficeLayout officeLayoutOf(const QByteArray& bytes, const QString& name) {
  try {
    // One budget for the whole file, whatever the number of its parts.
    ImportBudget budget;
    const QString lower = name.toLower();
    if (lower.endsWith(u".docx")) return docxLayout(bytes, budget);
    if (lower.endsWith(u".xlsx")) return xlsxLayout(bytes, budget);
    if (lower.endsWith(u".pptx")) return pptxLayout(bytes, budget);
    budget.spendText(bytes.size());  // before decoding makes a copy twice the size
    QString text = QString::fromUtf8(bytes);
    // A byte-order mark is an encoding signature, not text of the file.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return textLayout(text, lower.endsWith(u".md"), budget);
  } catch (const OfficeImportException&) {
    throw;
  } catch (...) {
    throw OfficeImportException();
  }
}

QFuture<QByteArray> renderOfficeLayout(const OfficeLayout& layout) {
  try {
    writer::PdfLayoutDocument doc(defaultTheme());
    for (const LayoutSection& section : layout.sections) {
      const writer::PageFormat format{section.pageSize.width(), section.pageSize.height(),
                                      writer::EdgeInsets::all(section.margin)};
      if (section.table) {
        writer::TableStyle style;
        style.fontSize = section.table->fontSize;
        doc.addFlow(format, {writer::table({section.table->rows.begin(), section.table->rows.end()}, style)});
        continue;
      }
      std::vector<writer::ElementPtr> items;
      for (const LayoutItem& item : section.items) {
        if (item.kind == LayoutItem::Kind::Gap) {
          items.push_back(writer::gap(item.gap));
          continue;
        }
        writer::TextStyle style;
        style.bold = item.bold;
        style.size = item.size;
        items.push_back(writer::text(item.text, style));
        if (item.spaceBelow > 0) items.push_back(writer::gap(item.spaceBelow));
      }
      // A slide keeps to its one page; what does not fit on it is left off.
      if (section.onePage) doc.addPage(format, writer::column(items));
      else doc.addFlow(format, items);
    }
    return doc.save().onFailed([]() -> QByteArray { throw OfficeImportException(); });
  } catch (...) {
    return failedImport();
  }
}

}  // namespace office

QFuture<QByteArray> officeToPdf(const QByteArray& bytes, const QString& name) {
  try {
    return office::renderOfficeLayout(office::officeLayoutOf(bytes, name));
  } catch (...) {
    return office::failedImport();
  }
}

}  // namespace zarn::pdf
