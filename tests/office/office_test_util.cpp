/*
 * Gives tests a view of archives and XML that does not depend on the project's ZIP reader. libzip
 * turns an archive into a list of name, method and data records, which small lookups then search
 * by name. XML is first checked by Qt's stream parser and then loaded into a tree of plain values,
 * which the node methods walk without changing it. Building goes the other way, through the
 * project's own writeZip. The one state kept between calls is the bomb archive, built on first
 * use.
 */
#include "office_test_util.h"

#include "features/pdf_tools/domain/office/zip_archive.h"

#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <stdexcept>

#include <zip.h>

namespace zarn::test::office {

QList<RawEntry> rawEntries(const QByteArray& bytes) {
  QList<RawEntry> out;
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves ownership of the buffer with the caller: libzip reads straight from bytes, which
  // must stay alive until the archive is closed.
  zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  zip_error_fini(&error);
  if (!za) {
    // An opened archive owns its source, so src is freed by hand only when opening failed.
    if (src) zip_source_free(src);
    return out;
  }
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_index(za, zip_uint64_t(i), 0, &st);
    RawEntry e;
    e.name = QString::fromUtf8(st.name);
    e.method = st.comp_method;
    e.data.resize(qsizetype(st.size));
    if (zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0)) {
      zip_fread(f, e.data.data(), st.size);
      zip_fclose(f);
    }
    out.append(e);
  }
  // Closes without writing anything back and releases src with the archive.
  zip_discard(za);
  return out;
}

QStringList entryNames(const QList<RawEntry>& entries) {
  QStringList names;
  for (const RawEntry& e : entries) names.append(e.name);
  return names;
}

// The first match wins. A missing name and an entry with no content both give empty bytes, so
// check entryNames when the difference matters.
QByteArray entryData(const QList<RawEntry>& entries, const QString& name) {
  for (const RawEntry& e : entries) {
    if (e.name == name) return e.data;
  }
  return {};
}

QString xmlProblem(const QByteArray& xml) {
  QXmlStreamReader reader(xml);
  // With namespaces on, a prefix that was never declared is an error; parseXml turns them off and
  // relies on this pass for that check.
  reader.setNamespaceProcessing(true);
  while (!reader.atEnd()) reader.readNext();
  if (reader.hasError()) {
    return QStringLiteral("line %1 col %2: %3")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber())
        .arg(reader.errorString());
  }
  return {};
}

QByteArray zipOf(const QList<QPair<QString, QByteArray>>& parts) {
  QList<zarn::pdf::office::ZipEntry> entries;
  for (const auto& [name, data] : parts) entries.append({name, data});
  return zarn::pdf::office::writeZip(entries);
}

QString XmlNode::attr(const QString& qualified) const {
  for (const auto& [name, value] : attributes) {
    if (name == qualified) return value;
  }
  return {};
}

QStringList XmlNode::attributeNames() const {
  QStringList names;
  for (const auto& a : attributes) names.append(a.first);
  return names;
}

QStringList XmlNode::childNames() const {
  QStringList names;
  for (const XmlNode& c : children) names.append(c.name);
  return names;
}

const XmlNode& XmlNode::child(const QString& wanted) const {
  for (const XmlNode& c : children) {
    if (c.name == wanted) return c;
  }
  // Names both the wanted child and this node, so a failing test shows where in the tree the
  // lookup stopped.
  throw std::runtime_error(("no child " + wanted + " in " + name).toStdString());
}

// Puts a match before the matches nested inside it. The pointers lead into this node's own
// children, so the tree must outlive the list and stay unmodified; calling this on a temporary
// leaves them dangling.
QList<const XmlNode*> XmlNode::all(const QString& wanted) const {
  QList<const XmlNode*> out;
  for (const XmlNode& c : children) {
    if (c.name == wanted) out.append(&c);
    out.append(c.all(wanted));
  }
  return out;
}

XmlNode parseXml(const QByteArray& xml) {
  const QString problem = xmlProblem(xml);
  if (!problem.isEmpty()) throw std::runtime_error(problem.toStdString());
  QXmlStreamReader reader(xml);
  // Names keep their prefixes as written, and xmlns declarations show up among the ordinary
  // attributes.
  reader.setNamespaceProcessing(false);
  QList<XmlNode> stack;
  XmlNode root;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        XmlNode n;
        n.name = reader.qualifiedName().toString();
        for (const QXmlStreamAttribute& a : reader.attributes()) {
          n.attributes.append({a.qualifiedName().toString(), a.value().toString()});
        }
        stack.append(n);
        break;
      }
      case QXmlStreamReader::EndElement: {
        // A finished element moves from the stack into its parent, or becomes the root when no
        // parent is left. Children are attached as they close, which for siblings is document
        // order.
        XmlNode done = stack.takeLast();
        if (stack.isEmpty()) root = done;
        else stack.last().children.append(done);
        break;
      }
      case QXmlStreamReader::Characters:
        // Text goes to the innermost open element: <a>x<b>y</b>z</a> gives a the text "xz" and b
        // the text "y". Whitespace outside the root has no owner and is dropped.
        if (!stack.isEmpty()) stack.last().text += reader.text();
        break;
      default:
        break;
    }
  }
  return root;
}

const QByteArray& zipBomb() {
  static const QByteArray bomb =
      zipOf({{"word/document.xml", QByteArray(65 * 1024 * 1024, ' ')}});
  return bomb;
}

}  // namespace zarn::test::office
