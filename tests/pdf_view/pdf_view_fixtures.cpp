/*
 * Writes a complete PDF as bytes from a list of pages and an optional tree of bookmarks. Objects
 * that refer to one another are handled by taking a number first with reserve() and filling in the
 * dictionary later with set(). Page numbers are worked out by arithmetic rather than stored, so
 * the order in which objects are created is part of the design. The catalog comes last, once it is
 * known whether there is an outline to point to.
 */
#include "pdf_view_fixtures.h"

#include "support/pdf_fixture.h"

#include <functional>

namespace zarn::test {

QByteArray makePdf(const QList<FixturePage>& pages, const QList<FixtureBookmark>& outline) {
  // Object numbers: 1 catalog, 2 pages, 3 font, then per page (page, content), then the
  // outline root and its items.
  PdfObjects objects;
  const int n = static_cast<int>(pages.size());
  // Page 0 is object 4 with its content in 5, page 1 is object 6, and so on. This holds while
  // exactly three objects precede the pages and the loop below adds exactly two for each.
  auto pageObject = [](int index) { return 4 + 2 * index; };
  const int catalog = objects.reserve();
  const int pageTree = objects.reserve();
  const int font = objects.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  QByteArray kids;
  for (int i = 0; i < n; ++i) kids += pdfRef(pageObject(i)) + " ";
  objects.set(pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(n) + " >>");
  for (int i = 0; i < n; ++i) {
    const FixturePage& page = pages[i];
    QByteArray content;
    // PDF measures y from the bottom of the page: on a page 800 high the baselines are 740, 716,
    // 692.
    double y = page.size.height() - 60;
    for (const QString& line : page.lines) {
      content += "BT /F1 18 Tf 50 " + QByteArray::number(y) + " Td (" + pdfLiteral(line) + ") Tj ET\n";
      y -= 24;
    }
    const int contents = pageObject(i) + 1;
    objects.add("<< /Type /Page /Parent " + pdfRef(pageTree) + " /MediaBox [0 0 " +
                QByteArray::number(page.size.width()) + " " + QByteArray::number(page.size.height()) +
                "] /Resources << /Font << /F1 " + pdfRef(font) + " >> >> /Contents " + pdfRef(contents) + " >>");
    objects.addStream({}, content);
  }
  QByteArray catalogDict = "<< /Type /Catalog /Pages " + pdfRef(pageTree);
  if (!outline.isEmpty()) {
    // Taken after the pages, so an outline does not shift their numbers.
    const int outlineRoot = objects.reserve();
    // Writes the items of one level; returns their object numbers.
    std::function<QList<int>(const QList<FixtureBookmark>&, int)> writeLevel =
        [&](const QList<FixtureBookmark>& items, int parent) {
          QList<int> numbers;
          // The whole level gets its numbers first, since an item's /Next names a sibling not yet
          // written.
          for (int k = 0; k < items.size(); ++k) numbers.append(objects.reserve());
          for (int k = 0; k < items.size(); ++k) {
            const FixtureBookmark& item = items[k];
            QByteArray dict = "<< /Title (" + pdfLiteral(item.title) + ") /Parent " + pdfRef(parent);
            if (k > 0) dict += " /Prev " + pdfRef(numbers[k - 1]);
            if (k + 1 < items.size()) dict += " /Next " + pdfRef(numbers[k + 1]);
            // Bookmark pages count from 1, so page 3 leads to pageObject(2), which is 8.
            if (item.page >= 1) dict += " /Dest [" + pdfRef(pageObject(item.page - 1)) + " /XYZ null null null]";
            const QList<int> children = writeLevel(item.children, numbers[k]);
            if (!children.isEmpty()) {
              dict += " /First " + pdfRef(children.first()) + " /Last " + pdfRef(children.last()) + " /Count " +
                      QByteArray::number(children.size());
            }
            objects.set(numbers[k], dict + " >>");
          }
          return numbers;
        };
    // first() and last() need at least one item, which the isEmpty() check above ensures.
    const QList<int> top = writeLevel(outline, outlineRoot);
    objects.set(outlineRoot, "<< /Type /Outlines /First " + pdfRef(top.first()) + " /Last " + pdfRef(top.last()) +
                                 " /Count " + QByteArray::number(top.size()) + " >>");
    catalogDict += " /Outlines " + pdfRef(outlineRoot);
  }
  objects.set(catalog, catalogDict + " >>");
  return objects.file(catalog);
}

QByteArray makeNumberedPdf(int n, double w, double h) {
  QList<FixturePage> pages;
  for (int i = 1; i <= n; ++i) pages.append(FixturePage{QSizeF(w, h), {QStringLiteral("Page %1").arg(i)}});
  return makePdf(pages);
}

}  // namespace zarn::test
