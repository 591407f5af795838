/*
 * Drives a real editor screen with simulated mouse input and gives tests ways to check what comes
 * out. A test usually builds the fixture PDF, opens it with showEditor, which waits for the first
 * page image, and then drags or taps at fractions of the canvas that are turned into pixels.
 * Results are read from the screen's state, from a grab of the canvas or from the saved file. The
 * last two functions instead pass PDF bytes to command line tools, for a view that does not depend
 * on the editor.
 */
#include "editor_test_util.h"

#include "../pdf_ops/pdf_ops_support.h"
#include "support/test_support.h"

#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "features/editor/domain/background_frame.h"
#include "features/editor/domain/overlays.h"
#include "l10n/app_localizations.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>

namespace zarn::test {

// The scope is cleared before the override is added, so nothing registered by an earlier test
// remains. The language is fixed because tests may compare visible text.
void EditorTest::SetUp() {
  setActiveLanguage(QStringLiteral("en"));
  rootScope().clear();
  rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, prefs_);
}

void EditorTest::TearDown() {
  // Background repaints must finish before the scope is cleared. The short wait after this runs
  // the event loop, so results they have posted can still be delivered.
  editor::BackgroundFrame::repaintPool().waitForDone();
  QTest::qWait(20);
  rootScope().clear();
}

QByteArray makeFivePagePdf() {
  QList<FixturePage> pages;
  for (int i = 1; i <= 5; ++i) {
    FixturePage page{612, 792, {{72, 100, 20, QStringLiteral("Chapter %1 opens here").arg(i)}}};
    // Pages 1 and 4 carry one extra line each, so a test can look for text that occurs on a single
    // known page.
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
  // Being loaded is not enough: until the page image exists there is no page to see on the canvas.
  // The screen is returned even if this wait times out.
  waitFor([&] { return screen->isLoaded() && !screen->canvas()->pageImage().isNull(); });
  return screen;
}

void addSampleOverlays(EditorScreen& screen, int count) {
  for (int i = 0; i < count; ++i) {
    const editor::OverlayKind kind = editor::OverlayKind(i % 13);
    editor::PageOverlay o(kind);
    // There are twelve columns, and the rows spread over the page according to count. With 60
    // items, item 30 is at y = 0.48 and the last at 0.944.
    const double x = 0.05 + 0.07 * (i % 12), y = 0.96 * i / count;
    o.rect = {x, y, x + 0.2, y + 0.05};
    o.points = {{x, y}, {x + 0.1, y + 0.06}, {x + 0.15, y + 0.01}};
    o.text = QStringLiteral("Note %1").arg(i);
    o.color = i % 2 ? 0x90E02020u : 0xFF2040C0u;
    if (kind == editor::OverlayKind::image) {
      o.image = QImage(30, 20, QImage::Format_ARGB32);
      o.image.fill(QColor(30, 140, 60));
    }
    screen.state().items().append(o);
  }
  screen.state().selectedId.reset();
}

// Draws the current page again in a single pass, white first, then the page image, then the
// overlays, and counts the pixels that differ from the canvas. Zero means an exact match.
int pixelsUnlikeOnePainter(EditorScreen& screen) {
  EditorCanvas* canvas = screen.canvas();
  const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QSizeF size(canvas->size());
  QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
  // At a ratio of 2, a canvas 400 wide is grabbed as 800 pixels. Setting the same ratio here lets
  // the painter go on working in canvas units.
  expected.setDevicePixelRatio(shown.devicePixelRatio());
  {
    QPainter p(&expected);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    // After a page change the canvas may still hold the image of another page; the expected
    // picture then stays white under the overlays.
    if (canvas->pageImagePage() == screen.state().page) p.drawImage(QRectF(QPointF(0, 0), size), canvas->pageImage());
    editor::paintOverlays(p, size, screen.state().itemsOf(screen.state().page));
  }
  int n = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) n += shown.pixel(x, y) != expected.pixel(x, y);
  return n;
}

bool waitForSharpCanvas(EditorCanvas* canvas) {
  return waitFor([canvas] {
    // The grab makes the canvas paint at once, so the question that follows is about a canvas that
    // has just painted, not one with a paint still pending.
    canvas->grab();
    return !canvas->repainting();
  });
}

QPoint at(EditorScreen& screen, double fx, double fy) {
  const QSize s = screen.canvas()->size();
  // Fractions are cut down to whole pixels: 0.5 of 401 gives 200. A fraction of 1.0 lands one
  // pixel outside the canvas.
  return QPoint(int(fx * s.width()), int(fy * s.height()));
}

void dragOnCanvas(EditorScreen& screen, QPointF from, QPointF to) {
  QWidget* canvas = screen.canvas();
  const QPoint a = at(screen, from.x(), from.y());
  const QPoint b = at(screen, to.x(), to.y());
  QTest::mousePress(canvas, Qt::LeftButton, {}, a);
  // Eight moves make it a gradual drag. From x = 40 to 120 they land on 50, 60 and so on, and the
  // last is exactly the release point.
  for (int i = 1; i <= 8; ++i) QTest::mouseMove(canvas, a + (b - a) * i / 8);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, b);
}

void tapOnCanvas(EditorScreen& screen, QPointF fractions) {
  QTest::mouseClick(screen.canvas(), Qt::LeftButton, {}, at(screen, fractions.x(), fractions.y()));
}

QByteArray waitForSave(EditorScreen& screen, const QString& path) {
  // Both conditions are needed: the flag is also false before saving starts, and the file may
  // exist before it is complete. The path must not exist beforehand, or the wait can end too
  // early.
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
  // The listing starts with two header lines. Columns 3 and 4 hold width and height, and the
  // column check drops the empty line at the end.
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList cols = lines[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (cols.size() > 4) sizes.append(QSize(cols[3].toInt(), cols[4].toInt()));
  }
  return sizes;
}

QString recognizedText(const QByteArray& pdf, int page) {
  // Empty text can also mean that a tool is not installed, so callers cannot take it as proof of a
  // blank page.
  if (!hasTool(QStringLiteral("tesseract")) || !hasTool(QStringLiteral("pdftoppm"))) return {};
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const QString base = dir.filePath(QStringLiteral("page"));
  // Generous time limits and one thread: the machine may be busy with other work.
  qputenv("OMP_THREAD_LIMIT", "1");
  // With -singlefile no page number is added to the output name, so the image is known to be
  // page.png in the next step.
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
