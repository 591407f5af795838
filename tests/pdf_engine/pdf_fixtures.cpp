// Writes small PDFs as text, with the offsets of a real cross-reference table.
#include "pdf_fixtures.h"

#include "support/test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace zarn::test {

namespace {

// Collects the bodies of numbered PDF objects and joins them into a complete file. Numbers are
// handed out separately from bodies, because PDF objects point at each other in circles: a page
// names its parent and the parent lists the page. The usual order is to reserve the numbers, write
// bodies that refer to them through ref(), fill the reserved ones with set(), and call file() last
// with the number of the catalog.
class PdfText {
public:
  // Returns the size after appending, so the first number is 1; number 0 belongs to the free entry
  // of the cross-reference table. The body stays empty until set() fills it, so a reserved number
  // must be set before file().
  int reserve() {
    objects_.append(QByteArray());
    return int(objects_.size());
  }
  // The number must come from reserve() or add(); object n lives at index n - 1.
  void set(int number, const QByteArray& body) { objects_[number - 1] = body; }
  int add(const QByteArray& body) {
    const int n = reserve();
    set(n, body);
    return n;
  }
  // `dict` holds the entries without their angle brackets. /Length counts the data alone, not the
  // line break put before endstream.
  static QByteArray stream(const QByteArray& dict, const QByteArray& data) {
    return "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
  }
  // Writes the objects in number order and notes where each one starts. Those offsets count bytes
  // from the start of the file, so a later change that alters the length of anything before the
  // table makes them wrong.
  QByteArray file(int root) const {
    // The comment line with four bytes above 127 marks the file as binary for programs that guess.
    // The header takes 15 bytes, so object 1 starts at offset 15.
    QByteArray out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects_.size(); ++i) {
      offsets.append(out.size());
      out += QByteArray::number(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // The table has one entry more than there are objects, for the free entry 0. /Size in the
    // trailer counts the same way.
    out += "xref\n0 " + QByteArray::number(objects_.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, with the space before the line break included, because
    // readers find entry n by multiplication. Offset 15 is written as 0000000015.
    for (qsizetype offset : offsets) out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects_.size() + 1) + " /Root " +
           QByteArray::number(root) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
  }

private:
  QList<QByteArray> objects_;
};

QByteArray ref(int n) { return QByteArray::number(n) + " 0 R"; }

// Makes text fit for a PDF string in parentheses: "a(b" becomes "a\(b". Without the backslash a
// lone parenthesis would end the string early or leave it open. The text must be Latin-1, as other
// characters do not survive toLatin1().
QByteArray escaped(const QString& text) {
  QByteArray out;
  for (char c : text.toLatin1()) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Fixed notation with two decimals, since PDF numbers may not have an exponent. 720 becomes
// 720.00.
QByteArray num(double v) { return QByteArray::number(v, 'f', 2); }

// Writes one level of the outline and, by recursion, the levels below it, then hands back the
// numbers of its first and last item for the parent's /First and /Last. `items` must not be empty,
// because first() and last() are taken from it. Pages are 1-based and must exist in `pageRefs`.
void writeOutline(PdfText& pdf, const QList<OutlineItem>& items, int parent, const QList<int>& pageRefs,
                  int* first, int* last) {
  QList<int> numbers;
  // All siblings get numbers before a body is written, as /Next points at an item that comes
  // later.
  for (int i = 0; i < items.size(); ++i) numbers.append(pdf.reserve());
  for (int i = 0; i < items.size(); ++i) {
    const OutlineItem& item = items[i];
    QByteArray body = "<< /Title (" + escaped(item.title) + ") /Parent " + ref(parent) + " /Dest [" +
                      ref(pageRefs[item.page - 1]) + " /Fit]";
    if (i > 0) body += " /Prev " + ref(numbers[i - 1]);
    if (i + 1 < items.size()) body += " /Next " + ref(numbers[i + 1]);
    if (!item.children.isEmpty()) {
      int childFirst = 0, childLast = 0;
      // The children name this item as /Parent, which works because its number is already reserved
      // although its body is set only after this call.
      writeOutline(pdf, item.children, numbers[i], pageRefs, &childFirst, &childLast);
      body += " /First " + ref(childFirst) + " /Last " + ref(childLast) + " /Count " +
              QByteArray::number(item.children.size());
    }
    pdf.set(numbers[i], body + " >>");
  }
  *first = numbers.first();
  *last = numbers.last();
}

}  // namespace

// Builds the file from the leaves up: fonts first, then each page with its content and
// annotations, then the page tree, the outline and the form, and the catalog last, once it is
// known which of these it has to name.
QByteArray makePdf(const QList<FixturePage>& pages, const QList<OutlineItem>& outline) {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int pagesNode = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  // Maps the code of "A" to the surrogate pair D83D DE00, which is U+1F600. One drawn glyph thus
  // yields two UTF-16 units when text is extracted.
  const int cmap = pdf.add(PdfText::stream(
      "",
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "/CMapName /Smiley def 1 begincodespacerange <00> <FF> endcodespacerange\n"
      "1 beginbfchar <41> <D83DDE00> endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end"));
  const int smileyFont =
      pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode " + ref(cmap) + " >>");

  QList<int> pageRefs;
  // Page numbers are reserved up front so that a link on page 1 can point at page 3 before page 3
  // has a body.
  for (int i = 0; i < pages.size(); ++i) pageRefs.append(pdf.reserve());
  QList<int> fields;
  for (int i = 0; i < pages.size(); ++i) {
    const FixturePage& page = pages[i];
    QByteArray content;
    for (int l = 0; l < page.lines.size(); ++l)
      content += "BT /F1 12 Tf 72 " + num(page.height - 72 - 16 * l) + " Td (" + escaped(page.lines[l]) +
                 ") Tj ET\n";
    // Takes the place of the next line after the text. It draws an "A" in the second font, so what
    // is seen and what is extracted differ.
    if (page.smiley) content += "BT /F2 12 Tf 72 " + num(page.height - 72 - 16 * page.lines.size()) + " Td (A) Tj ET\n";
    const int contents = pdf.add(PdfText::stream("", content));

    QList<int> annots;
    if (page.redBox) {
      // The appearance box is 100 × 100, the size of the annotation's /Rect, so it is placed
      // without scaling. The red comes from the annotation alone; the page content does not draw
      // it.
      const int appearance = pdf.add(PdfText::stream(
          "/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "1 0 0 rg 0 0 100 100 re f"));
      annots.append(pdf.add("<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /F 4 /C [1 0 0] /AP << /N " +
                            ref(appearance) + " >> /P " + ref(pageRefs[i]) + " >>"));
    }
    // Zero or less means no link. The target is 1-based and must not exceed the number of pages,
    // as it indexes `pageRefs`.
    if (page.linkToPage > 0) {
      // The baseline of the first text line. The clickable area runs from 2 below it to 12 above,
      // so it covers that line.
      const double y = page.height - 72;
      annots.append(pdf.add("<< /Type /Annot /Subtype /Link /Rect [72 " + num(y - 2) + " 300 " + num(y + 12) +
                            "] /Border [0 0 0] /P " + ref(pageRefs[i]) + " /Dest [" +
                            ref(pageRefs[page.linkToPage - 1]) + " /XYZ 0 " + num(page.height) + " 0] >>"));
    }
    if (!page.fieldName.isEmpty()) {
      // The field has two levels: a parent named after the page and a widget below it with the
      // given name. A field "name" on page 2 is therefore "form2.name" in full, and the same name
      // on two pages does not clash.
      const int parent = pdf.reserve();
      const int widget = pdf.add("<< /Type /Annot /Subtype /Widget /Parent " + ref(parent) + " /T (" +
                                 escaped(page.fieldName) + ") /FT /Tx /V (hello) /Rect [72 300 272 320] /F 4 /P " +
                                 ref(pageRefs[i]) + " /DA (/Helv 10 Tf 0 g) >>");
      pdf.set(parent, "<< /T (form" + QByteArray::number(i + 1) + ") /Kids [" + ref(widget) + "] >>");
      // The form lists the parent, while the page's annotations list the widget. The two are
      // joined by /Kids and /Parent.
      fields.append(parent);
      annots.append(widget);
    }
    QByteArray body = "<< /Type /Page /Parent " + ref(pagesNode) + " /MediaBox [0 0 " + num(page.width) + " " +
                      num(page.height) + "] /Resources << /Font << /F1 " + ref(font) + " /F2 " + ref(smileyFont) +
                      " >> >> /Contents " + ref(contents);
    if (page.rotate) body += " /Rotate " + QByteArray::number(page.rotate);
    if (!annots.isEmpty()) {
      body += " /Annots [";
      for (int a : annots) body += ref(a) + " ";
      body += "]";
    }
    pdf.set(pageRefs[i], body + " >>");
  }
  QByteArray kids;
  for (int p : pageRefs) kids += ref(p) + " ";
  pdf.set(pagesNode, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");

  QByteArray root = "<< /Type /Catalog /Pages " + ref(pagesNode);
  // An empty outline must be skipped, since writeOutline() needs at least one item.
  if (!outline.isEmpty()) {
    const int outlines = pdf.reserve();
    int first = 0, last = 0;
    writeOutline(pdf, outline, outlines, pageRefs, &first, &last);
    pdf.set(outlines, "<< /Type /Outlines /First " + ref(first) + " /Last " + ref(last) + " /Count " +
                          QByteArray::number(outline.size()) + " >>");
    root += " /Outlines " + ref(outlines);
  }
  // The form's /DR defines the name /Helv, which the /DA string of the widgets uses to pick their
  // font.
  if (!fields.isEmpty()) {
    QByteArray list;
    for (int f : fields) list += ref(f) + " ";
    root += " /AcroForm << /Fields [" + list + "] /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv " + ref(font) +
            " >> >> >>";
  }
  pdf.set(catalog, root + " >>");
  return pdf.file(catalog);
}

// Each page carries its own number, as in "Page 2 of 5", so a test can tell from the text which
// pages ended up where.
QByteArray makeNumberedPdf(int count) {
  QList<FixturePage> pages;
  for (int i = 1; i <= count; ++i) {
    FixturePage page;
    page.lines = {QStringLiteral("Page %1 of %2").arg(i).arg(count)};
    pages.append(page);
  }
  return makePdf(pages);
}

// A well-formed document whose page tree has no pages, so a reader can open it and still find
// nothing to show.
QByteArray makeEmptyPagesPdf() {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int pages = pdf.add("<< /Type /Pages /Kids [] /Count 0 >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(pages) + " >>");
  return pdf.file(catalog);
}

// Only two different pages exist, "First" at 400 × 500 and "Second" at 300 × 300, but following
// /Kids without a record of visited nodes never ends: the top lists itself, and the middle node
// lists both the top and itself. "First" is also listed twice.
QByteArray makeTangledPageTreePdf() {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const int firstText = pdf.add(PdfText::stream("", "BT /F1 12 Tf 20 200 Td (First) Tj ET"));
  const int secondText = pdf.add(PdfText::stream("", "BT /F1 12 Tf 20 200 Td (Second) Tj ET"));
  const QByteArray resources = " /Resources << /Font << /F1 " + ref(font) + " >> >>";
  const int first = pdf.add("<< /Type /Page /Parent " + ref(top) + " /MediaBox [0 0 400 500]" + resources +
                            " /Contents " + ref(firstText) + " >>");
  // Reserved before the second page is added, because that page names it as /Parent and has no
  // /MediaBox of its own.
  const int middle = pdf.reserve();
  // The second page inherits its size from the node above it.
  const int second = pdf.add("<< /Type /Page /Parent " + ref(middle) + resources + " /Contents " +
                             ref(secondText) + " >>");
  pdf.set(middle, "<< /Type /Pages /Parent " + ref(top) + " /MediaBox [0 0 300 300] /Kids [" + ref(second) + " " +
                      ref(top) + " " + ref(middle) + "] /Count 40 >>");
  // A loop back to the top, a font where a page should be, and a /Count that lies.
  pdf.set(top, "<< /Type /Pages /Kids [" + ref(first) + " " + ref(top) + " " + ref(font) + " " + ref(middle) + " " +
                   ref(first) + "] /Count 96 >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(top) + " >>");
  return pdf.file(catalog);
}

// The top node claims a thousand million pages but lists one ordinary page and six nodes that each
// claim ten and hold one. Memory or loops sized by /Count would go far beyond what is there.
QByteArray makeLyingCountPdf() {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const int text = pdf.add(PdfText::stream("", "BT /F1 12 Tf 20 100 Td (Only) Tj ET"));
  const int page = pdf.add("<< /Type /Page /Parent " + ref(top) + " /MediaBox [0 0 200 200] /Resources << /Font << /F1 " +
                           ref(font) + " >> >> /Contents " + ref(text) + " >>");
  QByteArray inlineKids;
  // These nodes and their pages are written straight into the array, so they have no object number
  // and no /Parent to go by.
  for (int i = 0; i < 6; ++i) inlineKids += " << /Type /Pages /Kids [ << /Type /Page >> ] /Count 10 >>";
  pdf.set(top, "<< /Type /Pages /Kids [" + ref(page) + inlineKids + "] /Count 1000000000 >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(top) + " >>");
  return pdf.file(catalog);
}

// Each page mixes text, a filled triangle, a stroked curve, a half-transparent square and two
// pictures, one its own and one common to the pages.
QByteArray makeArtPdf(int pages) {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const int alpha = pdf.add("<< /Type /ExtGState /ca 0.5 >>");
  // A picture of RGB samples, `w` × `h`, coloured by `colour(x, y)` (0xRRGGBB).
  auto picture = [&](int w, int h, const std::function<unsigned(int, int)>& colour) {
    // Three bytes for each sample, row by row without padding, so a 40 × 40 picture takes 4800
    // bytes.
    QByteArray samples;
    samples.reserve(w * h * 3);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned c = colour(x, y);
        // Each cast keeps the low 8 bits, so 0x123456 is written as 12, 34, 56.
        samples += char(c >> 16);
        samples += char(c >> 8);
        samples += char(c);
      }
    }
    return pdf.add(PdfText::stream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(w) + " /Height " +
                                       QByteArray::number(h) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                                   samples));
  };
  // Stored once and referred to by the pages. Red and green reach at most 39 * 6 = 234, so they
  // stay within a byte; blue flips between 0 and 255 in squares of 5 samples.
  const int shared = picture(40, 40, [](int x, int y) {
    return unsigned(x * 6) << 16 | unsigned(y * 6) << 8 | unsigned((x / 5 + y / 5) % 2) * 255;
  });
  QByteArray kids;
  for (int p = 0; p < pages; ++p) {
    // The right half is plain blue; the left half is a gradient whose red moves by 40 with each
    // page. On the seventh page (p = 6), x = 10 gives (30 + 240) % 256 = 14. Pages 32 apart get
    // equal samples, since 32 * 40 is a multiple of 256.
    const int own = picture(160, 120, [p](int x, int y) {
      if (x >= 80) return 0x0000FFu;
      return unsigned((x * 3 + p * 40) % 256) << 16 | unsigned(y * 2) << 8 | 128u;
    });
    // Each q and Q pair keeps its change local, so the half opacity of /A does not reach the
    // pictures. An image fills a unit square, which cm stretches: /Own becomes 120 × 90 points.
    // /Shared moves 5 points to the right with each page.
    const QByteArray content =
        "BT /F1 14 Tf 20 370 Td (Page " + QByteArray::number(p + 1) + ": text, art and pictures) Tj ET\n"
        "0.1 0.5 0.9 rg 20 200 m 120 330 l 220 200 l h f\n"
        "1 0 0 RG 3 w 30 40 m 100 150 200 20 280 120 c S\n"
        "q /A gs 0 0.8 0 rg 180 220 90 90 re f Q\n"
        "q 120 0 0 90 150 60 cm /Own Do Q\n"
        "q 50 0 0 50 " + QByteArray::number(20 + p * 5) + " 110 cm /Shared Do Q\n";
    const int stream = pdf.add(PdfText::stream("", content));
    const int page = pdf.add("<< /Type /Page /Parent " + ref(top) + " /MediaBox [0 0 300 400] /Resources << /Font << /F1 " +
                             ref(font) + " >> /ExtGState << /A " + ref(alpha) + " >> /XObject << /Own " + ref(own) +
                             " /Shared " + ref(shared) + " >> >> /Contents " + ref(stream) + " >>");
    kids += ref(page) + " ";
  }
  pdf.set(top, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(top) + " >>");
  return pdf.file(catalog);
}

namespace {

// Two pages of 200 × 200; the first says "Fine", the second runs `bombContent` with
// `bombResources`. The objects after the first seven are the caller's.
QByteArray twoPagesWithBomb(PdfText& pdf, int catalog, int top, const QByteArray& bombContent,
                            const QByteArray& bombResources) {
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const int fineText = pdf.add(PdfText::stream("", "BT /F1 12 Tf 20 100 Td (Fine) Tj ET"));
  const int fine = pdf.add("<< /Type /Page /Parent " + ref(top) + " /MediaBox [0 0 200 200] /Resources << /Font << /F1 " +
                           ref(font) + " >> >> /Contents " + ref(fineText) + " >>");
  const int bombText = pdf.add(PdfText::stream("", bombContent));
  const int bomb = pdf.add("<< /Type /Page /Parent " + ref(top) + " /MediaBox [0 0 200 200] /Resources " +
                           bombResources + " /Contents " + ref(bombText) + " >>");
  // The caller reserves `top` and `catalog` and leaves them empty, as their bodies are filled
  // here. The good page comes first, so a test can check that it still works next to the costly
  // one.
  pdf.set(top, "<< /Type /Pages /Kids [" + ref(fine) + " " + ref(bomb) + "] /Count 2 >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(top) + " >>");
  return pdf.file(catalog);
}

}  // namespace

// The inline image declares 60000 × 60000 grey samples of 8 bits, about 3.6 thousand million bytes
// once unpacked, but its hex data holds a single byte. The cost lies in the declared size, not in
// the file.
QByteArray makeImageBombPdf() {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  return twoPagesWithBomb(pdf, catalog, top,
                          "q 200 0 0 200 0 0 cm BI /W 60000 /H 60000 /BPC 8 /CS /G /F /AHx ID 00> EI Q", "<< >>");
}

// A chain of forms in which each draws the next one `fanOut` times. The file grows slowly while
// the work multiplies: 3 levels with a fan-out of 10 end in 10 * 10 = 100 fills of the last form.
// `levels` must be at least 1, because the page draws forms[0].
QByteArray makeFormFanOutPdf(int levels, int fanOut) {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  QList<int> forms;
  for (int i = 0; i < levels; ++i) forms.append(pdf.reserve());
  for (int i = 0; i < levels; ++i) {
    QByteArray body;
    QByteArray resources = "<< >>";
    if (i + 1 < levels) {
      // Each call shrinks the form a little and shifts it by k, so the repeated drawings do not
      // fall on the same spot.
      for (int k = 0; k < fanOut; ++k) body += "q 0.9 0 0 0.9 " + QByteArray::number(k) + " 0 cm /X Do Q\n";
      resources = "<< /XObject << /X " + ref(forms[i + 1]) + " >> >>";
    } else {
      body = "0 0 1 rg 0 0 10 10 re f";
    }
    pdf.set(forms[i], PdfText::stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources " + resources, body));
  }
  return twoPagesWithBomb(pdf, catalog, top, "/X Do", "<< /XObject << /X " + ref(forms[0]) + " >> >>");
}

// Fills with a pattern that may repeat at a very small step. With a step of 0.01, a fill over the
// 200-point page needs 20000 tiles each way, 400 million in all. `fill` holds the path and paint
// operators that run once the pattern is the current colour.
QByteArray makeTinyTilePdf(double step, double cell, const QByteArray& fill) {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  // Six decimals keep small steps: 0.01 becomes 0.010000, where num() would cut 0.001 to 0.00.
  const QByteArray s = QByteArray::number(step, 'f', 6);
  // A positive `cell` sets the tile size apart from the step; zero makes the tile as large as the
  // step. A negative one also paints a step-sized square but leaves /BBox out altogether.
  const QByteArray c = cell > 0 ? QByteArray::number(cell, 'f', 6) : s;
  const QByteArray box = cell < 0 ? QByteArray() : "/BBox [0 0 " + c + " " + c + "] ";
  const int pattern = pdf.add(PdfText::stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 " + box +
                                                  "/XStep " + s + " /YStep " + s + " /Resources << >>",
                                              "0 0 1 rg 0 0 " + c + " " + c + " re f"));
  return twoPagesWithBomb(pdf, catalog, top, "/Pattern cs /P scn " + fill,
                          "<< /Pattern << /P " + ref(pattern) + " >> >>");
}

// Puts the pages directly under a single node, so /Kids grows as long as the document.
QByteArray makeFlatTreePdf(int pages) {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  QByteArray kids;
  for (int i = 0; i < pages; ++i) {
    const int text = pdf.add(PdfText::stream("", "BT /F1 12 Tf 10 20 Td (Page " + QByteArray::number(i + 1) + ") Tj ET"));
    // Sizes vary with the index, so a page can be told by its size as well as its text: index 8
    // gives 101 × 208. The pairs repeat only after 7 * 11 = 77 pages.
    const int page = pdf.add("<< /Type /Page /Parent " + ref(top) + " /MediaBox [0 0 " + QByteArray::number(100 + i % 7) +
                             " " + QByteArray::number(200 + i % 11) + "] /Resources << /Font << /F1 " + ref(font) +
                             " >> >> /Contents " + ref(text) + " >>");
    kids += ref(page) + " ";
  }
  pdf.set(top, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(top) + " >>");
  return pdf.file(catalog);
}

// One page whose glyph codes 1 and 2 stand for several letters each. The 14 codes drawn must be
// extracted as the 17 characters of "specific affluent", so positions in the text and glyphs on
// the page do not match one to one.
QByteArray makeLigaturePdf() {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  const QByteArray cmap =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "/CMapName /Ligatures def\n1 begincodespacerange <00> <FF> endcodespacerange\n"
      "2 beginbfchar <01> <00660069> <02> <00660066006C> endbfchar\n"
      "1 beginbfrange <20> <7E> <0020> endbfrange\n"
      "endcmap CMapName currentdict /CMap defineresource pop end end";
  const int toUnicode = pdf.add(PdfText::stream("", cmap));
  QByteArray widths;
  // One width for each code from /FirstChar 0 to /LastChar 255. At 12 points a width of 600
  // advances 7.2 points, for a ligature just as for a letter.
  for (int i = 0; i < 256; ++i) widths += "600 ";
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /FirstChar 0 /LastChar 255 /Widths [" +
                           widths + "] /Encoding << /Differences [1 /fi 2 /ffl] >> /ToUnicode " + ref(toUnicode) + " >>");
  // The doubled backslashes leave the octal escapes \001 and \002 in the PDF string, where the
  // reader turns them into the codes 1 and 2.
  const int text = pdf.add(PdfText::stream("", "BT /F1 12 Tf 20 100 Td (speci\\001c a\\002uent) Tj ET"));
  const int page = pdf.add("<< /Type /Page /Parent " + ref(top) + " /MediaBox [0 0 300 200] /Resources << /Font << /F1 " +
                           ref(font) + " >> >> /Contents " + ref(text) + " >>");
  pdf.set(top, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(top) + " >>");
  return pdf.file(catalog);
}

// The left half of the page belongs to the layer "Hidden" and the right half to "Shown", both
// black, so a correct rendering is black on the right only. The argument changes how the file says
// so, not the result.
QByteArray makeLayersPdf(bool baseStateOff) {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  const int hidden = pdf.add("<< /Type /OCG /Name (Hidden) >>");
  const int shown = pdf.add("<< /Type /OCG /Name (Shown) >>");
  const int content = pdf.add(PdfText::stream(
      "", "/OC /H BDC 0 0 0 rg 0 0 100 200 re f EMC /OC /S BDC 0 0 0 rg 100 0 100 200 re f EMC"));
  const int page = pdf.add("<< /Type /Page /Parent " + ref(top) + " /MediaBox [0 0 200 200] /Resources << /Properties << /H " +
                           ref(hidden) + " /S " + ref(shown) + " >> >> /Contents " + ref(content) + " >>");
  pdf.set(top, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
  // Either all layers start off and "Shown" is turned on, or they start on by default and "Hidden"
  // is turned off. A reader that ignores /BaseState would show both halves in the first case.
  const QByteArray config = baseStateOff ? "/BaseState /OFF /ON [" + ref(shown) + "]" : "/OFF [" + ref(hidden) + "]";
  pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(top) + " /OCProperties << /OCGs [" + ref(hidden) + " " + ref(shown) +
                       "] /D << " + config + " /Order [" + ref(hidden) + " " + ref(shown) + "] >> >> >>");
  return pdf.file(catalog);
}

namespace {

// Nine pages under three intermediate nodes; `damage` may change the finished file.
QByteArray nineNestedPages(const std::function<void(QByteArray&, int font, const QList<int>& nodes)>& damage) {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  QList<int> nodes;
  for (int k = 0; k < 3; ++k) {
    // Reserved before its pages, which name it as /Parent.
    const int node = pdf.reserve();
    QByteArray kids;
    for (int i = 0; i < 3; ++i) {
      // Numbers run on across the nodes: k = 1 and i = 1 give page 5, so the middle node holds
      // pages 4 to 6.
      const QByteArray label = QByteArray::number(3 * k + i + 1);
      const int text = pdf.add(PdfText::stream("", "BT /F1 12 Tf 20 100 Td (Page " + label + ") Tj ET"));
      const int page = pdf.add("<< /Type /Page /Parent " + ref(node) + " /MediaBox [0 0 200 200] /Resources << /Font << /F1 " +
                               ref(font) + " >> >> /Contents " + ref(text) + " >>");
      kids += ref(page) + " ";
    }
    pdf.set(node, "<< /Type /Pages /Parent " + ref(top) + " /Kids [" + kids + "] /Count 3 >>");
    nodes.append(node);
  }
  pdf.set(top, "<< /Type /Pages /Kids [" + ref(nodes[0]) + " " + ref(nodes[1]) + " " + ref(nodes[2]) + "] /Count 9 >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(top) + " >>");
  QByteArray file = pdf.file(catalog);
  // The offsets are already fixed at this point, so `damage` has to replace bytes without changing
  // the length.
  damage(file, font, nodes);
  return file;
}

}  // namespace

// Turns the type of page 5 into /Pagh, so a reader that goes by /Type no longer sees a page there,
// although its parent still lists it.
QByteArray makeDamagedPageTypePdf() {
  return nineNestedPages([](QByteArray& file, int, const QList<int>&) {
    const qsizetype fifth = file.indexOf("(Page 5)");
    // A page is added right after its text stream, so the first match behind "(Page 5)" is page
    // 5's own dictionary.
    const qsizetype type = file.indexOf("/Type /Page /Parent", fifth);
    // Index 10 is the last letter of "/Type /Page".
    file[type + 10] = 'h';  // same length: the cross-reference table stays right
  });
}

// Looking up the middle node now leads to the font object, so the way down to pages 4 to 6 is lost
// while the objects themselves are still in the file.
QByteArray makeMisplacedNodePdf() {
  return nineNestedPages([](QByteArray& file, int font, const QList<int>& nodes) {
  // Point the middle node's entry at the font's offset.
  auto entryAt = [&](int number) {
    // The leading line break keeps this from matching inside "startxref".
    const qsizetype table = file.lastIndexOf("\nxref\n");
    const qsizetype first = file.indexOf("0000000000 65535 f \n", table);
    // `first` is the free entry 0, and the entries are 20 bytes each, so entry 3 starts 60 bytes
    // after it.
    return first + 20 * number;
  };
  const QByteArray fontEntry = file.mid(entryAt(font), 20);
  file.replace(entryAt(nodes[1]), 20, fontEntry);
  });
}

// A slash followed by a space is a name of length zero, which PDF syntax allows. In a dictionary
// it still counts as a key, so a reader that drops it takes the value behind it for a key and gets
// the remaining pairs out of step.
QByteArray makeEmptyNamePdf() {
  PdfText pdf;
  const int catalog = pdf.reserve();
  const int top = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const int firstText = pdf.add(PdfText::stream("", "BT /F1 12 Tf 20 100 Td (First) Tj ET"));
  const int secondText = pdf.add(PdfText::stream("", "BT /F1 12 Tf 20 100 Td (Second) Tj ET"));
  // Empty names before a number, null, a reference and a boolean, in the page itself,
  // its resources and an array; and one before another name, which is harmless.
  const int first = pdf.add("<< /Type /Page /Parent " + ref(top) + " /MediaBox [0 0 300 300] / 7 /Resources << " +
                            "/Font << /F1 " + ref(font) + " >> / null /ProcSet [/PDF / 1 /Text] >> /Contents " +
                            ref(firstText) + " >>");
  const int second = pdf.add("<< /Type /Page /Parent " + ref(top) + " /MediaBox [0 0 200 200] /Resources << / " +
                             ref(font) + " /Font << /F1 " + ref(font) + " >> /Properties << / /Kept >> >> /Contents " +
                             ref(secondText) + " /Extra [/ true / /Name] >>");
  pdf.set(top, "<< /Type /Pages /Kids [" + ref(first) + " " + ref(second) + "] /Count 2 >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(top) + " >>");
  return pdf.file(catalog);
}

// Has qpdf encrypt the file with 128-bit AES. The result is empty when qpdf ends with a code other
// than 0, so callers can tell failure by that. The temporary folder goes away on return, after the
// output has been read.
QByteArray encryptWithQpdf(const QByteArray& pdf, const QString& userPassword, const QString& ownerPassword) {
  QTemporaryDir dir;
  const QString in = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const QString out = dir.filePath(QStringLiteral("out.pdf"));
  const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), userPassword, ownerPassword,
                                                       QStringLiteral("128"), QStringLiteral("--use-aes=y"),
                                                       QStringLiteral("--"), in, out});
  if (run.exitCode != 0) return {};
  return readFile(out);
}

// JPEG is lossy even at quality 90, so pixels read back may differ slightly from `rgb`; compare
// them with some tolerance.
QByteArray makeJpeg(int width, int height, unsigned rgb) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(rgb));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 90);
  return bytes;
}

// Runs the event loop until `done` holds or the time is up. Events are handled at least once, even
// with a timeout of 0. Nothing tells the caller which of the two ended the wait, so the condition
// must be checked again afterwards.
void spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (!done() && timer.elapsed() < timeoutMs);
  // Delivers what was still queued when the condition became true.
  QCoreApplication::processEvents();
}

// Extracts one page, 1-based, by giving it as both first and last page; the final "-" sends the
// text to standard output. Line breaks and runs of spaces become single spaces, so tests need not
// depend on the layout.
QString popplerText(const QByteArray& pdf, int page) {
  QTemporaryDir dir;
  const QString in = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const QString p = QString::number(page);
  const ToolRun run = runTool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-f"), p, QStringLiteral("-l"), p, in, QStringLiteral("-")});
  return QString::fromUtf8(run.out).simplified();
}

// Gives -1 when qpdf fails or prints no number, which keeps failure apart from a document with 0
// pages.
int qpdfPageCount(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString in = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), in});
  bool ok = false;
  const int n = QString::fromUtf8(run.out).trimmed().toInt(&ok);
  return ok && run.exitCode == 0 ? n : -1;
}

// Stricter than the exit code: a warning in the output or anything on the error stream also counts
// as not clean. `report` may be null; otherwise it gets both streams, whatever the result.
bool qpdfCheckClean(const QByteArray& pdf, QString* report) {
  QTemporaryDir dir;
  const QString in = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), in});
  if (report) *report = QString::fromUtf8(run.out + run.err);
  return run.exitCode == 0 && !run.out.contains("WARNING") && run.err.isEmpty();
}

}  // namespace zarn::test
