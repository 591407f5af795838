#pragma once
// Writing small PDFs as text in the tests: numbered objects assembled into a file with a
// correct cross-reference table.
#include <QByteArray>
#include <QList>
#include <QString>

namespace zarn::test {

// The objects of one PDF; object n is the n-th added or reserved (from 1).
class PdfObjects {
public:
  // A number for an object whose body is set later (for objects that refer to each other).
  int reserve();
  void set(int number, const QByteArray& body);
  int add(const QByteArray& body);
  // A stream object; dict holds the entries besides /Length (may be empty).
  int addStream(const QByteArray& dict, const QByteArray& data);
  int count() const { return static_cast<int>(objects_.size()); }

  // The whole file: header, objects, cross-reference table and a trailer naming root.
  QByteArray file(int root, const QByteArray& version = "1.7") const;

private:
  QList<QByteArray> objects_;
};

// "n 0 R".
QByteArray pdfRef(int number);

// Text as the inside of a PDF literal string: Latin-1 with ( ) \ escaped.
QByteArray pdfLiteral(const QString& text);

}  // namespace zarn::test
