#pragma once
// Independent checks of written PDFs with the qpdf and poppler command-line tools.
#include "support/test_support.h"

#include <QImage>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace zarn::test {

// A PDF written to a temporary file for the tools.
class PdfFile {
public:
  explicit PdfFile(const QByteArray& bytes) { path_ = writeFile(dir_, "doc.pdf", bytes); }
  const QString& path() const { return path_; }

  // qpdf --check; the text of its report.
  ToolRun check(const QStringList& extra = {}) const {
    return runTool("qpdf", extra + QStringList{"--check", path_});
  }
  // pdftotext of the whole document (or of one page), layout kept off.
  QString text(const QStringList& extra = {}) const {
    const ToolRun r = runTool("pdftotext", extra + QStringList{path_, "-"});
    return QString::fromUtf8(r.out);
  }
  QString info(const QStringList& extra = {}) const {
    return QString::fromUtf8(runTool("pdfinfo", extra + QStringList{path_}).out);
  }
  // One page rendered at a resolution in dots per inch (72 gives one pixel a point).
  QImage render(int page = 1, int dpi = 72, const QStringList& extra = {}) const {
    const QString base = dir_.filePath(QStringLiteral("page%1").arg(page));
    runTool("pdftoppm", extra + QStringList{"-png", "-r", QString::number(dpi), "-f", QString::number(page),
                                            "-l", QString::number(page), "-singlefile", path_, base});
    return QImage(base + ".png");
  }
  // Page sizes in points as pdfinfo reports them ("W x H").
  QStringList pageSizes(const QStringList& extra = {}) const {
    const QString out = QString::fromUtf8(runTool("pdfinfo", extra + QStringList{"-f", "1", "-l", "9999", path_}).out);
    QStringList sizes;
    const QRegularExpression re(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = re.globalMatch(out); it.hasNext();) {
      const auto m = it.next();
      sizes << m.captured(1) + " x " + m.captured(2);
    }
    return sizes;
  }
  // qpdf's page count (poppler refuses documents without pages).
  // Every word with its box in points (origin top left), as pdftotext -bbox reports it.
  struct Word {
    int page = 0;
    QString text;
    QRectF box;
  };
  std::vector<Word> words() const {
    const QString out = QString::fromUtf8(runTool("pdftotext", {"-bbox", path_, "-"}).out);
    std::vector<Word> words;
    int page = 0;
    const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(out); it.hasNext();) {
      const auto m = it.next();
      if (m.captured(0).startsWith("<page")) {
        ++page;
        continue;
      }
      const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
      const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
      QString t = m.captured(5);
      t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
      words.push_back({page, t, QRectF(QPointF(x0, y0), QPointF(x1, y1))});
    }
    return words;
  }
  // The first word with this text, or an empty box on page 0.
  Word word(const QString& text) const {
    for (const Word& w : words())
      if (w.text == text) return w;
    return {};
  }
  // pdftotext of one page.
  QString pageText(int page) const {
    return text({"-f", QString::number(page), "-l", QString::number(page)});
  }

  int pageCount() const {
    const ToolRun r = runTool("qpdf", {"--show-npages", path_});
    bool ok = false;
    const int n = r.out.trimmed().toInt(&ok);
    return ok ? n : -1;
  }

private:
  QTemporaryDir dir_;
  QString path_;
};

inline bool havePdfTools() {
  return hasTool("qpdf") && hasTool("pdftotext") && hasTool("pdftoppm") && hasTool("pdfinfo");
}

#define ZARN_REQUIRE_PDF_TOOLS()                                        \
  do {                                                                  \
    if (!::zarn::test::havePdfTools()) GTEST_SKIP() << "qpdf/poppler missing"; \
  } while (0)

// qpdf --check passes without warnings.
#define EXPECT_QPDF_CLEAN(file)                                                      \
  do {                                                                               \
    const ::zarn::test::ToolRun r_ = (file).check();                                 \
    EXPECT_EQ(r_.exitCode, 0) << r_.out.toStdString() << r_.err.toStdString();       \
    EXPECT_TRUE(r_.out.contains("No syntax or stream encoding errors"))              \
        << r_.out.toStdString();                                                     \
    EXPECT_FALSE(r_.err.contains("WARNING")) << r_.err.toStdString();                \
  } while (0)

// Words of a text with runs of white space collapsed.
inline QString squeezed(const QString& s) { return s.simplified(); }

}  // namespace zarn::test
