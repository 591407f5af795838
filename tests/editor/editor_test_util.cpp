#include "editor_test_util.h"

#include "../pdf_ops/pdf_ops_support.h"
#include "support/test_support.h"

#include <QFile>
#include <QRegularExpression>

namespace zarn::test {

QByteArray makeFivePagePdf() {
  QList<FixturePage> pages;
  for (int i = 1; i <= 5; ++i) {
    FixturePage page{612, 792, {{72, 100, 20, QStringLiteral("Chapter %1 opens here").arg(i)}}};
    if (i == 4) page.texts.append({72, 300, 22, QStringLiteral("Total amount: 1,000.00 EUR")});
    if (i == 1) page.texts.append({72, 400, 22, QStringLiteral("SECRET PLAN")});
    pages.append(page);
  }
  return makePdf(pages);
}

std::unique_ptr<EditorScreen> showEditor(const QString& name, const QByteArray& bytes, EditorTool tool,
                                         QSize size) {
  auto screen = std::make_unique<EditorScreen>(EditorArgs{ViewerArgs{name, std::nullopt, bytes}, tool});
  screen->resize(size);
  screen->show();
  QTest::qWaitForWindowExposed(screen.get());
  waitFor([&] { return screen->isLoaded() && !screen->canvas()->pageImage().isNull(); });
  return screen;
}

QPoint at(EditorScreen& screen, double fx, double fy) {
  const QSize s = screen.canvas()->size();
  return QPoint(int(fx * s.width()), int(fy * s.height()));
}

void dragOnCanvas(EditorScreen& screen, QPointF from, QPointF to) {
  QWidget* canvas = screen.canvas();
  const QPoint a = at(screen, from.x(), from.y());
  const QPoint b = at(screen, to.x(), to.y());
  QTest::mousePress(canvas, Qt::LeftButton, {}, a);
  for (int i = 1; i <= 8; ++i) QTest::mouseMove(canvas, a + (b - a) * i / 8);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, b);
}

void tapOnCanvas(EditorScreen& screen, QPointF fractions) {
  QTest::mouseClick(screen.canvas(), Qt::LeftButton, {}, at(screen, fractions.x(), fractions.y()));
}

QByteArray waitForSave(EditorScreen& screen, const QString& path) {
  waitFor([&] { return !screen.state().saving && QFile::exists(path); }, 60000);
  return readFile(path);
}

QList<QSize> popplerImages(const QByteArray& pdf, int page) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const ToolRun run = runTool(QStringLiteral("pdfimages"),
                              {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                               QString::number(page), QStringLiteral("-list"), path});
  QList<QSize> sizes;
  const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList cols = lines[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (cols.size() > 4) sizes.append(QSize(cols[3].toInt(), cols[4].toInt()));
  }
  return sizes;
}

QString recognizedText(const QByteArray& pdf, int page) {
  if (!hasTool(QStringLiteral("tesseract")) || !hasTool(QStringLiteral("pdftoppm"))) return {};
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const QString base = dir.filePath(QStringLiteral("page"));
  // Generous time limits and one thread: the machine may be busy with other work.
  qputenv("OMP_THREAD_LIMIT", "1");
  runTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
           QStringLiteral("-r"), QStringLiteral("120"), QStringLiteral("-gray"), QStringLiteral("-png"),
           QStringLiteral("-singlefile"), path, base},
          {}, 300000);
  const ToolRun run = runTool(QStringLiteral("tesseract"), {base + QStringLiteral(".png"), QStringLiteral("stdout")},
                              {}, 300000);
  return QString::fromUtf8(run.out);
}

}  // namespace zarn::test
