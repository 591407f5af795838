#pragma once
// Reading the text out of Office XML parts with QXmlStreamReader, in one streaming pass.
// Elements are matched by local name (any namespace prefix ignored), the way the Office
// formats are read here. Work and memory are bounded: the element depth is limited and
// so is the text collected from one part, so a hostile part fails instead of exhausting
// memory. Every failure (malformed XML, bytes that are not UTF-8, a limit reached)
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
QList<ElementText> collectElementTexts(const QString& xml, QStringView element,
                                       QStringView textElement = u"t",
                                       QStringView styleElement = {});

// One cell element of a sheet: its "r" and "t" attributes, the joined texts of its
// descendant "v" elements and of its descendant "t" elements.
struct SheetCell {
  QString ref;
  QString type;
  QString value;
  QString inlineText;
};

// Every "row" element of a sheet in document order, each with its descendant "c" elements.
QList<QList<SheetCell>> sheetRows(const QString& xml);

}  // namespace zarn::pdf::office
