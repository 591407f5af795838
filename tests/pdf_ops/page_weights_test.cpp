// What each page weighs on its own, and compressing by it: what pages share (a large
// embedded font, a form drawn on every page) counts against none of them, so text pages
// keep their text while a page with a picture of its own is re-encoded.
#include <gtest/gtest.h>

#include "features/pdf_tools/domain/engine/page_weights.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "pdf_checks.h"
#include "pdf_ops_support.h"
#include "support/pdf_fixture.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zarn::pdf;
using namespace zarn::test;

namespace {

const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A smooth gradient, stored uncompressed: heavy in the file, light as a JPEG.
QByteArray gradientPixels(int width, int height) {
  QByteArray pixels;
  pixels.reserve(qsizetype(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.append(char(x * 255 / width)).append(char(y * 255 / height)).append(char(90));
  return pixels;
}

struct FontDocument {
  QByteArray pdf;
  qint64 contentLengths[4] = {};  // of pages 1 to 4
  qint64 formLength = 0;          // the form that pages 2 and 3 both draw
  qint64 imageLength = 0;         // the picture only page 4 draws
  qint64 fontLength = 0;
};

// Four pages of text in one embedded TrueType font (DejaVu Sans, about 740 KB, stored
// uncompressed): pages 2 and 3 also draw one shared form, page 4 a picture of its own.
FontDocument fontDocument() {
  QFile file(QString::fromLatin1(kFontPath));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kFontPath;
  const QByteArray font = file.readAll();
  FontDocument d;
  d.fontLength = font.size();
  PdfObjects o;
  const int catalog = o.reserve();
  const int tree = o.reserve();
  const int fontFile = o.addStream("/Length1 " + QByteArray::number(font.size()), font);
  const int descriptor = o.add("<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] "
                               "/ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 " +
                               pdfRef(fontFile) + " >>");
  QByteArray widths;
  for (int c = 32; c <= 126; ++c) widths += "600 ";
  const int fontObject = o.add("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126 /Widths [" +
                               widths + "] /Encoding /WinAnsiEncoding /FontDescriptor " + pdfRef(descriptor) + " >>");
  const QByteArray formContent = "0.8 0.1 0.1 rg 0 0 100 20 re f";
  const int form = o.addStream("/Type /XObject /Subtype /Form /BBox [0 0 100 20]", formContent);
  d.formLength = formContent.size();
  const QByteArray pixels = gradientPixels(300, 300);
  const int image =
      o.addStream("/Type /XObject /Subtype /Image /Width 300 /Height 300 /ColorSpace /DeviceRGB /BitsPerComponent 8", pixels);
  d.imageLength = pixels.size();
  QByteArray kids;
  for (int p = 1; p <= 4; ++p) {
    QByteArray content = "BT /F1 14 Tf 72 720 Td (Chapter " + QByteArray::number(p) + " of the handbook) Tj ET\n";
    QByteArray xobjects;
    if (p == 2 || p == 3) {
      content += "q 1 0 0 1 72 600 cm /Fm0 Do Q\n";
      xobjects = "/XObject << /Fm0 " + pdfRef(form) + " >>";
    }
    if (p == 4) {
      content += "q 400 0 0 400 100 150 cm /Im0 Do Q\n";
      xobjects = "/XObject << /Im0 " + pdfRef(image) + " >>";
    }
    d.contentLengths[p - 1] = content.size();
    const int stream = o.addStream({}, content);
    const int page = o.add("<< /Type /Page /Parent " + pdfRef(tree) + " /MediaBox [0 0 612 792] /Resources << /Font << /F1 " +
                           pdfRef(fontObject) + " >> " + xobjects + " >> /Contents " + pdfRef(stream) + " >>");
    kids += pdfRef(page) + " ";
  }
  o.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count 4 >>");
  o.set(catalog, "<< /Type /Catalog /Pages " + pdfRef(tree) + " >>");
  d.pdf = o.file(catalog);
  return d;
}

TEST(PageOwnWeights, SharedObjectsCountAgainstNoPage) {
  const FontDocument d = fontDocument();
  const QList<qint64> weights = awaitResult(zarn::engine::engineWorker().run([pdf = d.pdf] {
    return zarn::engine::pageOwnWeights(zarn::engine::EngineDocument::openBytes(pdf));
  }));
  // The font is on every page and the form on two: only the picture belongs to one page.
  const QList<qint64> expected = {d.contentLengths[0], d.contentLengths[1], d.contentLengths[2],
                                  d.contentLengths[3] + d.imageLength};
  EXPECT_EQ(weights, expected);
}

TEST(CompressPdf, PagesSharingALargeEmbeddedFontKeepTheirText) {
  if (!hasTool("pdffonts") || !hasTool("pdftotext")) GTEST_SKIP() << "poppler-utils are missing";
  const FontDocument d = fontDocument();
  const PdfSource source{"handbook.pdf", d.pdf};
  // Every level: alone as a PDF each page would carry the whole font and weigh more than
  // its picture, yet only the page with a picture of its own is re-encoded.
  const struct {
    int quality;
    double scale;
  } levels[] = {{85, 2.0}, {70, 1.5}, {50, 1.0}};
  for (const auto& level : levels) {
    SCOPED_TRACE(level.quality);
    Progress progress;
    const CompressResult result =
        awaitResult(compressPdf(source, [] { return false; }, recordInto(progress), level.quality, level.scale));
    EXPECT_EQ(result.replacedPages, 1);
    EXPECT_EQ(result.pageCount, 4);
    EXPECT_LT(result.bytes.size(), d.pdf.size());
    EXPECT_EQ(progress, (Progress{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_TRUE(qpdfClean(result.bytes));
    for (int page = 1; page <= 3; ++page)
      EXPECT_EQ(popplerText(result.bytes, page).simplified(), QStringLiteral("Chapter %1 of the handbook").arg(page));
    EXPECT_EQ(popplerText(result.bytes, 4).simplified(), QString());
    // The font is still embedded, once, for the pages that kept their text.
    QTemporaryDir dir;
    const ToolRun fonts = runTool("pdffonts", {writeFile(dir, "out.pdf", result.bytes)});
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err.toStdString();
    const QList<QByteArray> rows = fonts.out.split('\n').mid(2);
    int dejaVu = 0;
    for (const QByteArray& row : rows)
      if (row.startsWith("DejaVuSans")) {
        ++dejaVu;
        EXPECT_TRUE(row.simplified().split(' ').contains("yes")) << row.toStdString();
      }
    EXPECT_EQ(dejaVu, 1) << fonts.out.toStdString();
  }
}

}  // namespace
