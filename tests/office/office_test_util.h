#pragma once
// Helpers of the Office tests: archives read straight through libzip (apart from our own
// reader), XML checked for well-formedness, small archives made in code.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zarn::test::office {

struct RawEntry {
  QString name;
  int method = -1;  // ZIP_CM_*
  QByteArray data;
};

// Every entry of an archive in its own order; empty when libzip cannot open it.
QList<RawEntry> rawEntries(const QByteArray& zip);
QStringList entryNames(const QList<RawEntry>& entries);
QByteArray entryData(const QList<RawEntry>& entries, const QString& name);

// Empty when the XML is well-formed with every prefix declared, else the parser's error.
QString xmlProblem(const QByteArray& xml);

// An archive holding the given parts, in order.
QByteArray zipOf(const QList<QPair<QString, QByteArray>>& parts);

// A parsed XML element, names as written (with their prefixes), attributes in document
// order, the text directly inside it, and its child elements.
struct XmlNode {
  QString name;
  QList<QPair<QString, QString>> attributes;
  QString text;
  QList<XmlNode> children;

  QString attr(const QString& qualified) const;
  QStringList attributeNames() const;
  QStringList childNames() const;
  // The first child of that name; throws std::runtime_error when there is none.
  const XmlNode& child(const QString& name) const;
  // Every descendant of that name in document order.
  QList<const XmlNode*> all(const QString& name) const;
};

// The root element of a well-formed document (throws std::runtime_error otherwise).
XmlNode parseXml(const QByteArray& xml);

// A real zip bomb, made once: "word/document.xml" of 65 MiB of blanks (just over the
// reader's limit for one entry) squeezed into well under a megabyte.
const QByteArray& zipBomb();

}  // namespace zarn::test::office
