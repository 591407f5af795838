/*
 * Writes small PDFs from page descriptions and reads pictures back, either from encoded bytes or
 * from a page drawn by pdftoppm. makePdf numbers its objects by the order in which it adds them,
 * and the references inside the dictionaries count on that order; makeNumberedPdf only fills in
 * the pages for it. The picture helpers answer a failure with a null image, so a test has to check
 * for one.
 */
#include "pdf_ops_support.h"

#include "support/pdf_fixture.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

namespace zarn::test {

namespace {

// Fixed notation, because PDF numbers may not have an exponent: 72 becomes "72.000".
QByteArray num(double v) { return QByteArray::number(v, 'f', 3); }

}  // namespace

QByteArray makePdf(const QList<FixturePage>& pages, const FixtureOptions& options) {
  // Objects: 1 catalog, 2 pages, 3 font, 4 the shared form, then per page: page object,
  // content stream.
  PdfObjects objects;
  auto stream = [&](const QByteArray& dict, const QByteArray& data) {
    if (!options.compress) return objects.addStream(dict, data);
    const QByteArray filtered = (dict.isEmpty() ? QByteArray() : dict + " ") + "/Filter /FlateDecode";
    return objects.addStream(filtered, qCompress(data, 9).mid(4));  // zlib data without Qt's length prefix
  };
  // Page i, counted from 0, is object 5 + 2i and its content the next one: 5 and 6, then 7 and 8.
  // The /Kids list is written before those objects exist, so adding any object ahead of the pages
  // means changing the 5.
  auto pageObject = [](int i) { return 5 + 2 * i; };
  QByteArray kids;
  for (int i = 0; i < pages.size(); ++i) kids += pdfRef(pageObject(i)) + " ";
  objects.add("<< /Type /Catalog /Pages 2 0 R >>");
  objects.add("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
  objects.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  // Added even when the form is empty and no page draws it: it holds number 4, which every page's
  // resources refer to.
  stream("/Type /XObject /Subtype /Form /BBox [0 0 100000 100000]", options.sharedForm);
  for (int i = 0; i < pages.size(); ++i) {
    const FixturePage& p = pages[i];
    QByteArray content;
    // The fixture measures y down from the top, PDF up from the bottom: y = 100 on a page 792 high
    // is written as 692.
    for (const FixtureText& t : p.texts)
      content += "BT /F1 " + num(t.size) + " Tf " + num(t.x) + " " + num(p.height - t.y) + " Td (" +
                 pdfLiteral(t.text) + ") Tj ET\n";
    for (const QByteArray& extra : p.extraContent) content += extra + "\n";
    if (p.drawShared) content += "/X1 Do\n";
    QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(p.width) + " " +
                      num(p.height) + "] /Resources << /Font << /F1 3 0 R >> /XObject << /X1 4 0 R >> >> /Contents " +
                      QByteArray::number(pageObject(i) + 1) + " 0 R";
    if (p.rotate) page += " /Rotate " + QByteArray::number(p.rotate);
    page += " >>";
    objects.add(page);
    stream({}, content);
  }
  return objects.file(1, "1.4");
}

QByteArray makeNumberedPdf(int n) {
  QList<FixturePage> pages;
  for (int i = 1; i <= n; ++i) pages.append(FixturePage{612, 792, {{72, 100, 24, QStringLiteral("Page %1").arg(i)}}});
  return makePdf(pages);
}

QImage decodeImage(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader(&buffer).read();
}

QImage rasterize(const QByteArray& pdf, int page, int dpi) {
  QTemporaryDir dir;
  const QString in = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const QString out = dir.filePath(QStringLiteral("out"));
  // With -singlefile the tool writes exactly out.png; otherwise it would add a page number to the
  // name.
  const ToolRun run = runTool(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                               QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                               QString::number(page), QStringLiteral("-singlefile"), in, out});
  if (run.exitCode != 0) return {};
  return QImage(out + QStringLiteral(".png"));
}

void keepShot(const QImage& image, const QString& name) {
  const QByteArray dir = qgetenv("ZARN_SHOT_DIR");
  if (dir.isEmpty() || image.isNull()) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

}  // namespace zarn::test
