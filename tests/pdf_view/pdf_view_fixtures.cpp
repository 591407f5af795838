#include "pdf_view_fixtures.h"

#include <functional>

namespace zarn::test {

namespace {

QByteArray escape(const QString& text) {
  QByteArray out;
  for (char c : text.toLatin1()) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

QByteArray makePdf(const QList<FixturePage>& pages, const QList<FixtureBookmark>& outline) {
  // Object numbers: 1 catalog, 2 pages, 3 font, then per page (page, content), then the
  // outline root and its items.
  QList<QByteArray> objects;  // index + 1 = object number
  const int n = static_cast<int>(pages.size());
  auto pageObject = [](int index) { return 4 + 2 * index; };
  const int outlineRoot = 4 + 2 * n;
  objects.resize(3 + 2 * n);
  QByteArray kids;
  for (int i = 0; i < n; ++i) kids += QByteArray::number(pageObject(i)) + " 0 R ";
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(n) + " >>";
  objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  for (int i = 0; i < n; ++i) {
    const FixturePage& page = pages[i];
    QByteArray content;
    double y = page.size.height() - 60;
    for (const QString& line : page.lines) {
      content += "BT /F1 18 Tf 50 " + QByteArray::number(y) + " Td (" + escape(line) + ") Tj ET\n";
      y -= 24;
    }
    objects[pageObject(i) - 1] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(page.size.width()) +
                                 " " + QByteArray::number(page.size.height()) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                                 QByteArray::number(pageObject(i) + 1) + " 0 R >>";
    objects[pageObject(i)] = "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
  }
  QByteArray catalog = "<< /Type /Catalog /Pages 2 0 R";
  if (!outline.isEmpty()) {
    objects.append(QByteArray());  // the root, filled below
    // Writes the items of one level; returns their object numbers.
    std::function<QList<int>(const QList<FixtureBookmark>&, int)> writeLevel =
        [&](const QList<FixtureBookmark>& items, int parent) {
          QList<int> numbers;
          for (int k = 0; k < items.size(); ++k) {
            objects.append(QByteArray());
            numbers.append(static_cast<int>(objects.size()));
          }
          for (int k = 0; k < items.size(); ++k) {
            const FixtureBookmark& item = items[k];
            QByteArray dict = "<< /Title (" + escape(item.title) + ") /Parent " + QByteArray::number(parent) + " 0 R";
            if (k > 0) dict += " /Prev " + QByteArray::number(numbers[k - 1]) + " 0 R";
            if (k + 1 < items.size()) dict += " /Next " + QByteArray::number(numbers[k + 1]) + " 0 R";
            if (item.page >= 1) dict += " /Dest [" + QByteArray::number(pageObject(item.page - 1)) + " 0 R /XYZ null null null]";
            const QList<int> children = writeLevel(item.children, numbers[k]);
            if (!children.isEmpty()) {
              dict += " /First " + QByteArray::number(children.first()) + " 0 R /Last " +
                      QByteArray::number(children.last()) + " 0 R /Count " + QByteArray::number(children.size());
            }
            objects[numbers[k] - 1] = dict + " >>";
          }
          return numbers;
        };
    const QList<int> top = writeLevel(outline, outlineRoot);
    objects[outlineRoot - 1] = "<< /Type /Outlines /First " + QByteArray::number(top.first()) + " 0 R /Last " +
                               QByteArray::number(top.last()) + " 0 R /Count " + QByteArray::number(top.size()) + " >>";
    catalog += " /Outlines " + QByteArray::number(outlineRoot) + " 0 R";
  }
  objects[0] = catalog + " >>";

  QByteArray pdf = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
  QList<qsizetype> offsets;
  for (int i = 0; i < objects.size(); ++i) {
    offsets.append(pdf.size());
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

QByteArray makeNumberedPdf(int n, double w, double h) {
  QList<FixturePage> pages;
  for (int i = 1; i <= n; ++i) pages.append(FixturePage{QSizeF(w, h), {QStringLiteral("Page %1").arg(i)}});
  return makePdf(pages);
}

}  // namespace zarn::test
