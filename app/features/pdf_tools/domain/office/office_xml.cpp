#include "features/pdf_tools/domain/office/office_xml.h"

#include "core/errors.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <vector>

namespace zarn::pdf::office {

namespace {

// Real documents nest a few dozen levels; anything far deeper is hostile.
constexpr int kMaxDepth = 1024;
// What a cell element costs besides its text, in units of text: its record and place.
constexpr qint64 kCellCost = 32;

// Walks a part's tokens, keeping the element depth in bounds.
class Walker {
public:
  Walker(const QString& xml, ImportBudget* budget) : reader_(xml), budget_(budget ? *budget : own_) {
    reader_.setNamespaceProcessing(false);
  }

  // The next token, or NoToken at the end of a well-formed document.
  QXmlStreamReader::TokenType next() {
    for (;;) {
      const auto token = reader_.readNext();
      switch (token) {
        case QXmlStreamReader::StartElement:
          if (++depth_ > kMaxDepth) throw FormatError("XML nested too deeply");
          return token;
        case QXmlStreamReader::EndElement:
          --depth_;
          return token;
        case QXmlStreamReader::Characters:
          return token;
        case QXmlStreamReader::DTD:
          // Office parts never carry a document type declaration (the packaging rules
          // forbid it); refusing it leaves no room for entity-expansion attacks.
          throw FormatError("document type declaration in an Office part");
        case QXmlStreamReader::Invalid:
          throw FormatError("malformed XML: " + reader_.errorString());
        case QXmlStreamReader::EndDocument:
          return QXmlStreamReader::NoToken;
        default:
          continue;
      }
    }
  }

  QStringView name() const { return localName(reader_.qualifiedName()); }
  QStringView text() const { return reader_.text(); }
  QString attribute(QLatin1StringView qualified) const {
    return reader_.attributes().value(qualified).toString();
  }
  bool hasAttribute(QLatin1StringView qualified) const {
    return reader_.attributes().hasAttribute(qualified);
  }

  // Counts collected text (an element's text counts once for every open element it is
  // collected into) against the import's budget.
  void spend(qsizetype units) { budget_.spendText(units); }
  ImportBudget& budget() { return budget_; }

private:
  QXmlStreamReader reader_;
  ImportBudget own_;
  ImportBudget& budget_;
  int depth_ = 0;
};

// Appends text once for every open text element that lies inside the frame: those are
// the ones opened since the frame began, as elements nest properly.
void collect(Walker& w, QString& into, int openNow, int openAtStart, QStringView text) {
  for (int k = openAtStart; k < openNow; ++k) {
    w.spend(text.size());
    into.append(text);
  }
}

}  // namespace

void ImportBudget::spend(qint64& left, qint64 amount, const char* what) {
  if (amount < 0 || amount > left) {
    left = -1;
    throw FormatError(what);
  }
  left -= amount;
}

QString strictUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder(bytes);
  if (decoder.hasError()) throw FormatError("not UTF-8");
  return text;
}

QStringView localName(QStringView qualifiedName) {
  const qsizetype colon = qualifiedName.lastIndexOf(u':');
  return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

QList<ElementText> collectElementTexts(const QString& xml, QStringView element,
                                       QStringView textElement, QStringView styleElement,
                                       ImportBudget* budget) {
  struct Frame {
    qsizetype index;
    int textsAtStart;
  };
  QList<ElementText> out;
  std::vector<Frame> open;
  int textsOpen = 0;
  Walker w(xml, budget);
  for (auto token = w.next(); token != QXmlStreamReader::NoToken; token = w.next()) {
    if (token == QXmlStreamReader::StartElement) {
      const QStringView name = w.name();
      if (name == element) {
        w.spend(kCellCost);  // the record, also of an element without text
        open.push_back({out.size(), textsOpen});
        out.append(ElementText{});
      }
      if (name == textElement) ++textsOpen;
      if (!styleElement.isEmpty() && name == styleElement && !open.empty()) {
        const QString value = w.hasAttribute(QLatin1StringView("w:val"))
                                  ? w.attribute(QLatin1StringView("w:val"))
                                  : w.attribute(QLatin1StringView("val"));
        for (const Frame& f : open) {
          w.spend(value.size());
          out[f.index].style += value;
        }
      }
    } else if (token == QXmlStreamReader::EndElement) {
      const QStringView name = w.name();
      if (name == textElement) --textsOpen;
      if (name == element && !open.empty()) open.pop_back();
    } else if (token == QXmlStreamReader::Characters && textsOpen > 0) {
      const QStringView text = w.text();
      for (const Frame& f : open) collect(w, out[f.index].text, textsOpen, f.textsAtStart, text);
    }
  }
  return out;
}

QList<QList<SheetCell>> sheetRows(const QString& xml, ImportBudget* budget) {
  struct CellFrame {
    SheetCell cell;
    int valuesAtStart;
    int textsAtStart;
    std::vector<std::pair<qsizetype, qsizetype>> slots_;  // (row, position) it fills
  };
  QList<QList<SheetCell>> rows;
  std::vector<qsizetype> openRows;
  std::vector<CellFrame> openCells;
  int valuesOpen = 0;
  int textsOpen = 0;
  Walker w(xml, budget);
  for (auto token = w.next(); token != QXmlStreamReader::NoToken; token = w.next()) {
    if (token == QXmlStreamReader::StartElement) {
      const QStringView name = w.name();
      if (name == u"row") {
        w.spend(kCellCost);
        openRows.push_back(rows.size());
        rows.append(QList<SheetCell>{});
      } else if (name == u"c") {
        CellFrame frame{{w.attribute(QLatin1StringView("r")), w.attribute(QLatin1StringView("t")), {}, {}},
                        valuesOpen, textsOpen, {}};
        // The cell takes its place in every enclosing row now, so that rows keep their
        // cells in document order.
        for (qsizetype r : openRows) {
          w.spend(kCellCost);
          frame.slots_.emplace_back(r, rows[r].size());
          rows[r].append(SheetCell{});
        }
        openCells.push_back(std::move(frame));
      } else if (name == u"v") {
        ++valuesOpen;
      } else if (name == u"t") {
        ++textsOpen;
      }
    } else if (token == QXmlStreamReader::EndElement) {
      const QStringView name = w.name();
      if (name == u"row" && !openRows.empty()) {
        openRows.pop_back();
      } else if (name == u"c" && !openCells.empty()) {
        CellFrame frame = std::move(openCells.back());
        openCells.pop_back();
        for (const auto& [r, pos] : frame.slots_) {
          w.spend(frame.cell.value.size() + frame.cell.inlineText.size());
          rows[r][pos] = frame.cell;
        }
      } else if (name == u"v") {
        --valuesOpen;
      } else if (name == u"t") {
        --textsOpen;
      }
    } else if (token == QXmlStreamReader::Characters && (valuesOpen > 0 || textsOpen > 0)) {
      const QStringView text = w.text();
      for (CellFrame& f : openCells) {
        collect(w, f.cell.value, valuesOpen, f.valuesAtStart, text);
        collect(w, f.cell.inlineText, textsOpen, f.textsAtStart, text);
      }
    }
  }
  return rows;
}

}  // namespace zarn::pdf::office
