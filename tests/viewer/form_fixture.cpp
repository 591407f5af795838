// Writes the form fixtures as PDF text with a correct cross-reference table.
#include "form_fixture.h"

#include "support/pdf_fixture.h"
#include "support/test_support.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace zarn::test {

// Builds small PDF documents as text for the tests, from a two-page form to an unreadable file and
// an encrypted copy. Where objects are laid out, numbers for the catalog and pages are reserved
// first, leaf objects that point at those numbers are added next, and the reserved objects are set
// once their children's numbers are known. Linking by number is what lets parents and children
// refer to each other. The order in which widgets join /Annots matters to the tests, which find a
// field by page and position in that list, such as form-0:2 for the check box.
QByteArray makeFormPdf() {
  PdfObjects pdf;
  const int catalog = pdf.reserve();
  const int pages = pdf.reserve();
  const int page1 = pdf.reserve();
  const int page2 = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  const int content1 = pdf.addStream("", "BT /F1 14 Tf 72 740 Td (Form fixture) Tj ET");
  const int content2 = pdf.addStream("", "BT /F1 14 Tf 72 740 Td (Second page) Tj ET");
  const int check = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "q 0 0 0 rg 3 3 8 8 re f Q");
  const int empty = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "");

  // Uses the reserved number of page1, so a widget can name its page in /P before the page
  // dictionary has been written. The entries that vary, including /Parent for a kid, come in
  // through rest.
  auto widget = [&](const QByteArray& rect, const QByteArray& rest) {
    return pdf.add("<< /Type /Annot /Subtype /Widget /Rect [" + rect + "] /F 4 /P " + pdfRef(page1) +
                   " /DA (/Helv 10 Tf 0 g) " + rest + " >>");
  };
  QList<int> fields;
  // Two lists are kept because /Fields takes field objects while /Annots takes widgets. They
  // differ for "color", which puts one entry into fields and two into annots1.
  QList<int> annots1;
  // For a field merged with its single widget: one object plays both roles, so the same number
  // goes into both lists. Fields with kids call widget directly and are appended by hand.
  auto field = [&](const QByteArray& rect, const QByteArray& rest) {
    const int n = widget(rect, rest);
    fields.append(n);
    annots1.append(n);
    return n;
  };
  field("100 650 300 670", "/FT /Tx /T (name) /V (Ada)");
  field("100 560 300 620", "/FT /Tx /T (notes) /Ff 4096");
  // The names under /N are the possible states: /Yes draws the filled square, /Off an empty
  // stream. /V and /AS both start as /Off, so the value and the look agree.
  field("100 520 114 534",
        "/FT /Btn /T (agree) /V /Off /AS /Off /MK << >> /AP << /N << /Yes " + pdfRef(check) + " /Off " +
            pdfRef(empty) + " >> >>");
  // The radio pair: one field, two widget kids.
  const int radio = pdf.reserve();
  // The kid names its parent before that object is written, which is why the number was reserved.
  // This button counts as chosen because its on state /Red equals the parent's /V.
  const int red = widget("100 480 114 494", "/Parent " + pdfRef(radio) + " /AS /Red /AP << /N << /Red " +
                                                pdfRef(check) + " /Off " + pdfRef(empty) + " >> >>");
  const int blue = widget("140 480 154 494", "/Parent " + pdfRef(radio) + " /AS /Off /AP << /N << /Blue " +
                                                 pdfRef(check) + " /Off " + pdfRef(empty) + " >> >>");
  // 49152 is 32768 + 16384: the radio flag plus the flag that keeps the chosen button from being
  // switched off. Set after both widgets because /Kids needs their numbers.
  pdf.set(radio, "<< /FT /Btn /T (color) /Ff 49152 /V /Red /Kids [" + pdfRef(red) + " " + pdfRef(blue) + "] >>");
  fields.append(radio);
  // Red and blue take annotation positions 3 and 4, after name, notes and agree at 0 to 2. A
  // widget inserted earlier would shift them and break the keys used by the viewer tests.
  annots1 << red << blue;
  field("100 440 200 460", "/FT /Ch /T (size) /Ff 131072 /Opt [(Small) (Medium) (Large)] /V (Small)");
  field("100 400 200 420", "/FT /Tx /T (id) /Ff 1 /V (ID-42)");
  field("300 300 302 302", "/FT /Tx /T (tiny)");
  field("100 360 200 380", "/FT /Tx /T (pin) /Ff 8192");
  field("400 360 480 380", "/FT /Btn /T (go) /Ff 65536");
  // A field whose only widget is its kid.
  const int city = pdf.reserve();
  // The widget has no /FT, /T or /V of its own, so a reader has to follow /Parent to learn the
  // type, name and value.
  const int cityWidget = widget("100 320 300 340", "/Parent " + pdfRef(city));
  pdf.set(city, "<< /FT /Tx /T (city) /V (Lima) /Kids [" + pdfRef(cityWidget) + "] >>");
  fields.append(city);
  annots1.append(cityWidget);
  // Each option is a pair of export value and label, and /V holds the export value: e1 selects the
  // entry shown as One.
  field("320 240 420 300", "/FT /Ch /T (pick) /Opt [[(e1) (One)] [(e2) (Two)]] /V (e1)");

  const int square = pdf.add("<< /Type /Annot /Subtype /Square /Rect [50 50 80 80] /C [1 0 0] >>");
  const int page2Field =
      pdf.add("<< /Type /Annot /Subtype /Widget /Rect [100 650 300 670] /F 4 /P " + pdfRef(page2) +
              " /DA (/Helv 10 Tf 0 g) /FT /Tx /T (page2) >>");
  // Joins the document-wide field list but not annots1, which becomes the /Annots of page 1.
  fields.append(page2Field);

  QByteArray annots;
  for (int n : annots1) annots += pdfRef(n) + " ";
  QByteArray fieldRefs;
  for (int n : fields) fieldRefs += pdfRef(n) + " ";
  const QByteArray resources = "/Resources << /Font << /F1 " + pdfRef(font) + " >> >>";
  pdf.set(page1, "<< /Type /Page /Parent " + pdfRef(pages) + " /MediaBox [0 0 612 792] " + resources +
                     " /Contents " + pdfRef(content1) + " /Annots [" + annots + "] >>");
  pdf.set(page2, "<< /Type /Page /Parent " + pdfRef(pages) + " /MediaBox [0 0 612 792] " + resources +
                     " /Contents " + pdfRef(content2) + " /Annots [" + pdfRef(square) + " " + pdfRef(page2Field) + "] >>");
  pdf.set(pages, "<< /Type /Pages /Kids [" + pdfRef(page1) + " " + pdfRef(page2) + "] /Count 2 >>");
  // The /DA strings name the font /Helv, which is resolved through /DR here, while the page text
  // uses /F1 from the page resources. Both names lead to the same font object.
  pdf.set(catalog, "<< /Type /Catalog /Pages " + pdfRef(pages) + " /AcroForm << /Fields [" + fieldRefs +
                       "] /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv " + pdfRef(font) + " >> >> >> >>");
  return pdf.file(catalog);
}

// The looks are single-colour pictures, so a test can tell from one pixel which appearance was
// drawn. Without the picture boxes the two remaining buttons have no on state, which leaves
// nothing to fill in.
QByteArray makeButtonsPdf(bool withPictureBoxes) {
  PdfObjects pdf;
  const int catalog = pdf.reserve();
  const int pages = pdf.reserve();
  const int page = pdf.reserve();
  const int content = pdf.addStream("", "0.9 0.9 0.9 rg 0 0 612 792 re f");
  // 2 × 2 pixel pictures of one colour each.
  auto picture = [&](char r, char g, char b) {
    QByteArray pixels;
    // Starting from an empty QByteArray makes + append bytes; r + g + b alone would add up as
    // integers. Four turns give 4 × 3 = 12 bytes, the size of a 2 × 2 image with three 8-bit
    // channels.
    for (int i = 0; i < 4; ++i) pixels += QByteArray() + r + g + b;
    return pdf.addStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                         pixels);
  };
  const int blue = picture(0, 0, char(0xff));
  const int red = picture(char(0xff), 0, 0);
  const int green = picture(0, char(0xff), 0);
  // PDF draws an image into a unit square, so the cm matrix has to stretch it: w = 100 and h = 50
  // give "100 0 0 50 0 0 cm". /BBox has the same size, so the picture is not clipped.
  auto look = [&](int image, double w, double h) {
    return pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 " + QByteArray::number(w) + " " +
                             QByteArray::number(h) + "] /Resources << /XObject << /Im " + pdfRef(image) + " >> >>",
                         "q " + QByteArray::number(w) + " 0 0 " + QByteArray::number(h) + " 0 0 cm /Im Do Q");
  };
  QList<int> fields, annots;
  auto widget = [&](const QByteArray& rect, const QByteArray& rest) {
    return pdf.add("<< /Type /Annot /Subtype /Widget /Rect [" + rect + "] /F 4 /P " + pdfRef(page) + " " + rest +
                   " >>");
  };
  auto field = [&](const QByteArray& rect, const QByteArray& rest) {
    const int n = widget(rect, rest);
    fields << n;
    annots << n;
  };
  // Here /N is one stream instead of a dictionary of states, so the button offers no state to
  // switch to.
  field("100 600 200 650", "/FT /Btn /T (logo) /AP << /N " + pdfRef(look(blue, 100, 50)) + " >>");
  field("300 600 400 650", "/FT /Btn /T (go) /Ff 65536 /AP << /N " + pdfRef(look(blue, 100, 50)) + " >>");
  if (withPictureBoxes) {
    field("100 400 140 440", "/FT /Btn /T (photo) /V /Off /AS /Off /AP << /N << /Yes " + pdfRef(look(red, 40, 40)) +
                                 " /Off " + pdfRef(look(green, 40, 40)) + " >> >>");
    const int radio = pdf.reserve();
    const int on = widget("200 400 240 440", "/Parent " + pdfRef(radio) + " /AS /A /AP << /N << /A " +
                                                 pdfRef(look(red, 40, 40)) + " /Off " + pdfRef(look(green, 40, 40)) +
                                                 " >> >>");
    const int off = widget("260 400 300 440", "/Parent " + pdfRef(radio) + " /AS /Off /AP << /N << /B " +
                                                  pdfRef(look(red, 40, 40)) + " /Off " + pdfRef(look(green, 40, 40)) +
                                                  " >> >>");
    // /V /A matches the on state of the first kid. The second kid's on state is called /B, so the
    // two can be chosen separately.
    pdf.set(radio, "<< /FT /Btn /T (flag) /Ff 49152 /V /A /Kids [" + pdfRef(on) + " " + pdfRef(off) + "] >>");
    fields << radio;
    annots << on << off;
  }
  QByteArray annotRefs, fieldRefs;
  for (int n : annots) annotRefs += pdfRef(n) + " ";
  for (int n : fields) fieldRefs += pdfRef(n) + " ";
  pdf.set(page, "<< /Type /Page /Parent " + pdfRef(pages) + " /MediaBox [0 0 612 792] /Contents " + pdfRef(content) +
                    " /Annots [" + annotRefs + "] >>");
  pdf.set(pages, "<< /Type /Pages /Kids [" + pdfRef(page) + "] /Count 1 >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + pdfRef(pages) + " /AcroForm << /Fields [" + fieldRefs + "] >> >>");
  return pdf.file(catalog);
}

// Two widgets share the on state /Warm. Since /V stores a state name and not a widget, choosing
// either of them selects both.
QByteArray makeUnisonRadioPdf() {
  PdfObjects pdf;
  const int catalog = pdf.reserve();
  const int pages = pdf.reserve();
  const int page = pdf.reserve();
  const int field = pdf.reserve();
  const int on = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "q 0 0 0 rg 3 3 8 8 re f Q");
  const int off = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "");
  auto radio = [&](const QByteArray& rect, const QByteArray& state, bool selected) {
    // The /N dictionary lists the on state even for an unselected radio; /AS alone decides which
    // look is current.
    return pdf.add("<< /Type /Annot /Subtype /Widget /Rect [" + rect + "] /F 4 /P " + pdfRef(page) + " /Parent " +
                   pdfRef(field) + " /AS /" + (selected ? state : QByteArray("Off")) + " /AP << /N << /" + state + " " +
                   pdfRef(on) + " /Off " + pdfRef(off) + " >> >> >>");
  };
  const int warm1 = radio("100 600 114 614", "Warm", false);
  const int warm2 = radio("140 600 154 614", "Warm", false);
  const int cool = radio("180 600 194 614", "Cool", true);
  const QByteArray kids = pdfRef(warm1) + " " + pdfRef(warm2) + " " + pdfRef(cool);
  // 33587200 is 33554432 + 32768, the unison flag (1 << 25) plus the radio flag (1 << 15).
  pdf.set(field, "<< /FT /Btn /T (tone) /Ff 33587200 /V /Cool /Kids [" + kids + "] >>");
  pdf.set(page, "<< /Type /Page /Parent " + pdfRef(pages) + " /MediaBox [0 0 612 792] /Annots [" + kids + "] >>");
  pdf.set(pages, "<< /Type /Pages /Kids [" + pdfRef(page) + "] /Count 1 >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + pdfRef(pages) + " /AcroForm << /Fields [" + pdfRef(field) + "] >> >>");
  return pdf.file(catalog);
}

// The catalog has no /AcroForm entry, which is what makes this a document without a form.
QByteArray makePlainPdf() {
  PdfObjects pdf;
  const int catalog = pdf.reserve();
  const int pages = pdf.reserve();
  const int page = pdf.reserve();
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const int content = pdf.addStream("", "BT /F1 14 Tf 72 740 Td (No form here) Tj ET");
  pdf.set(page, "<< /Type /Page /Parent " + pdfRef(pages) + " /MediaBox [0 0 595 842] /Resources << /Font << /F1 " +
                    pdfRef(font) + " >> >> /Contents " + pdfRef(content) + " >>");
  pdf.set(pages, "<< /Type /Pages /Kids [" + pdfRef(page) + "] /Count 1 >>");
  pdf.set(catalog, "<< /Type /Catalog /Pages " + pdfRef(pages) + " >>");
  return pdf.file(catalog);
}

// The startxref offset 999999 points far past the end of these 333 bytes, and the filler holds no
// object from which a reader could rebuild the table.
QByteArray makeDamagedPdf() {
  // A header and a trailer with nothing readable between them.
  return QByteArray("%PDF-1.7\n") + QByteArray(300, '\x07') + "\nstartxref\n999999\n%%EOF\n";
}

// Runs the qpdf tool on the form fixture. A non-zero exit code gives an empty result, so a caller
// should check for that before using the bytes. The owner password differs from the user password.
QByteArray makeProtectedFormPdf(const QString& userPassword) {
  QTemporaryDir dir;
  const QString in = writeFile(dir, QStringLiteral("in.pdf"), makeFormPdf());
  const QString out = dir.filePath(QStringLiteral("out.pdf"));
  const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), userPassword,
                                                       QStringLiteral("owner-") + userPassword, QStringLiteral("128"),
                                                       QStringLiteral("--use-aes=y"), QStringLiteral("--"), in, out});
  if (run.exitCode != 0) return {};
  // Has to be read before dir leaves scope, because the temporary folder is deleted together with
  // out.pdf.
  return readFile(out);
}

}  // namespace zarn::test
