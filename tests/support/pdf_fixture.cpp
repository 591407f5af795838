/*
 * Assembles small PDFs from object bodies held in a list, where a body's position gives its object
 * number. file() writes them out in that order, notes the byte position of each, and derives the
 * cross-reference table and the trailer from those notes.
 */
#include "support/pdf_fixture.h"

namespace zarn::test {

int PdfObjects::reserve() {
  objects_.append(QByteArray());
  return count();
}

// number must come from an earlier reserve() or add(); object 1 sits at index 0.
void PdfObjects::set(int number, const QByteArray& body) { objects_[number - 1] = body; }

int PdfObjects::add(const QByteArray& body) {
  const int number = reserve();
  set(number, body);
  return number;
}

int PdfObjects::addStream(const QByteArray& dict, const QByteArray& data) {
  const QByteArray entries = dict.isEmpty() ? QByteArray() : dict + " ";
  // /Length counts the data alone, without the line break before endstream.
  return add("<< " + entries + "/Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream");
}

QByteArray PdfObjects::file(int root, const QByteArray& version) const {
  QByteArray out = "%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n";
  QList<qsizetype> offsets;
  for (int i = 0; i < objects_.size(); ++i) {
    offsets.append(out.size());
    out += QByteArray::number(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
  }
  const qsizetype xref = out.size();
  out += "xref\n0 " + QByteArray::number(objects_.size() + 1) + "\n0000000000 65535 f \n";
  // A table entry takes exactly 20 bytes, hence the zero-padded offset and the space before the
  // line break.
  for (qsizetype offset : offsets) out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + QByteArray::number(objects_.size() + 1) + " /Root " + pdfRef(root) +
         " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

QByteArray pdfRef(int number) { return QByteArray::number(number) + " 0 R"; }

QByteArray pdfLiteral(const QString& text) {
  QByteArray out;
  for (char c : text.toLatin1()) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace zarn::test
