// Times the page editor beside mutool.
//
//   zarn_editor_bench [--runs N] [--part paint|save|open]
//
// Inputs are made here. Three measurements, the best of N runs each:
//   - painting 200 overlays of every kind over a page on a 900 x 1165 canvas, per frame
//     (best and median run): the canvas's kept frame repainted with nothing changed,
//     while one overlay is dragged (with the page kept apart, and without as at deep
//     zooms), and the first frame after a zoom step (page and overlays painted whole);
//     beside them the page and overlays painted afresh each frame as the canvas did
//     before, and every overlay in bands on several threads and by one painter on one
//     thread;
//   - saving 10 edited pages of a 100-page document (each page rendered at 2.5 pixels per
//     point, its overlays painted, JPEG 92, the new document built), beside
//     `mutool draw -r 180` rendering the same 10 pages to PNG (180 dpi = 2.5 pixels per
//     point; mutool is a process of its own, so its start-up is included);
//   - the editor screen on a 1,000-page document: from its making until the first page
//     is on the canvas.
#include "features/editor/domain/background_frame.h"
#include "features/editor/domain/editor_state.h"
#include "features/editor/domain/overlay_frame.h"
#include "features/editor/domain/overlays.h"
#include "features/editor/editor_canvas.h"
#include "features/editor/editor_screen.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "support/pdf_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace zarn;
using editor::OverlayKind;
using editor::PageOverlay;

namespace {

QByteArray makeTextPdf(int pages) {
  test::PdfObjects pdf;
  pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
  QByteArray kids;
  for (int i = 0; i < pages; ++i) kids += test::pdfRef(4 + 2 * i) + " ";
  pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
  pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int i = 0; i < pages; ++i) {
    QByteArray content = "BT /F1 28 Tf 60 760 Td (Page " + QByteArray::number(i + 1) + ") Tj ET\n";
    for (int line = 0; line < 30; ++line)
      content += "BT /F1 11 Tf 60 " + QByteArray::number(720 - line * 20) + " Td (Line " +
                 QByteArray::number(line + 1) + " of a generated page with enough words to fill the measure.) Tj ET\n";
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
            "/Contents " + test::pdfRef(5 + 2 * i) + " >>");
    pdf.addStream({}, content);
  }
  return pdf.file(1);
}

// Every kind in turn, spread over the page.
QList<PageOverlay> manyOverlays(int count) {
  QList<PageOverlay> list;
  const OverlayKind kinds[] = {OverlayKind::text,      OverlayKind::highlight, OverlayKind::rect,
                               OverlayKind::ellipse,   OverlayKind::ink,       OverlayKind::redact,
                               OverlayKind::line,      OverlayKind::arrow,     OverlayKind::underline,
                               OverlayKind::strikeout, OverlayKind::stamp,     OverlayKind::note};
  for (int i = 0; i < count; ++i) {
    PageOverlay o(kinds[i % 12]);
    const double x = 0.05 + 0.8 * ((i * 37) % 100) / 100.0;
    const double y = 0.05 + 0.85 * ((i * 53) % 100) / 100.0;
    o.rect = {x, y, x + 0.1, y + 0.04};
    for (int k = 0; k < 20; ++k) o.points.append(QPointF(x + k * 0.005, y + 0.01 * ((k % 4) - 2)));
    if (o.kind == OverlayKind::line || o.kind == OverlayKind::arrow) o.points = {o.points.first(), o.points.last()};
    o.text = QStringLiteral("Note %1").arg(i);
    list.append(o);
  }
  return list;
}

template <typename Fn>
double bestMs(int runs, Fn fn) {
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    fn();
    best = std::min(best, double(t.nsecsElapsed()) / 1e6);
  }
  return best;
}

struct Figures {
  double best = 0;
  double median = 0;
};

Figures figuresOf(QList<double> each) {
  std::sort(each.begin(), each.end());
  const qsizetype n = each.size();
  return {each.first(), n % 2 ? each[n / 2] : (each[n / 2 - 1] + each[n / 2]) / 2};
}

// Milliseconds a frame over `runs` runs of `frames` frames each: the best and the median run.
template <typename Fn>
Figures perFrame(int runs, int frames, Fn frame) {
  QList<double> each;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    for (int f = 0; f < frames; ++f) frame(f);
    each.append(double(t.nsecsElapsed()) / 1e6 / frames);
  }
  return figuresOf(each);
}

// A rendered page as the canvas gets it: 2.5 pixels a point, lines of grey "text".
QImage pageLikeImage() {
  QImage page(1530, 1980, QImage::Format_ARGB32_Premultiplied);
  page.fill(Qt::white);
  QPainter p(&page);
  for (int line = 0; line < 60; ++line)
    for (int word = 0; word < 12; ++word)
      p.fillRect(150 + word * 105, 180 + line * 28, 60 + (line * 7 + word * 13) % 40, 14, QColor(40, 40, 40));
  return page;
}

template <typename T>
T wait(QFuture<T> f) {
  while (!f.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();
  return f.result();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int runs = 3;
  QByteArray part;  // empty: every measurement
  for (int i = 1; i + 1 < argc; ++i) {
    if (QByteArray(argv[i]) == "--runs") runs = std::max(1, atoi(argv[i + 1]));
    if (QByteArray(argv[i]) == "--part") part = argv[i + 1];
  }
  engine::initPdfEngine();

  // 1. Painting.
  if (part.isEmpty() || part == "paint") {
    QList<PageOverlay> overlays = manyOverlays(200);
    const QSizeF size(900, 1165);
    const QImage page = pageLikeImage();
    const int frames = 20;
    editor::OverlayFrame frame;
    // The canvas after a zoom step: a new size, so the page and every overlay are painted
    // again (stepping between two sizes, as zooming in and out).
    const Figures cold = perFrame(runs, frames, [&](int f) {
      frame.update(f % 2 ? size : size * 1.1, 1.0, page, overlays);
    });
    // The canvas as it paints after a zoom step: the last frame stretched at once, on the
    // UI thread, and the whole frame painted on another thread; then the paint after it
    // lands, until the canvas shows the sharp frame.
    QList<double> standIn, sharp;
    {
      editor::BackgroundFrame background;
      QImage target((size * 1.1).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
      const auto paintOnce = [&](QSizeF at) {
        QPainter p(&target);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        return background.paint(p, at, 1.0, page, 1, overlays);
      };
      const auto untilSharp = [&](QSizeF at) {
        while (!paintOnce(at))
          while (background.repainting()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      };
      untilSharp(size);
      for (int i = 0; i < runs; ++i) {
        double ui = 0, whole = 0;
        for (int f = 0; f < frames; ++f) {
          const QSizeF at = f % 2 ? size : size * 1.1;
          QElapsedTimer t;
          t.start();
          paintOnce(at);
          ui += double(t.nsecsElapsed()) / 1e6;
          untilSharp(at);
          whole += double(t.nsecsElapsed()) / 1e6;
        }
        standIn.append(ui / frames);
        sharp.append(whole / frames);
      }
    }
    const Figures zoomPaint = figuresOf(standIn), zoomSharp = figuresOf(sharp);
    // A repaint with nothing changed (another window passing over, the caret of a field).
    frame.update(size, 1.0, page, overlays);
    const Figures steady = perFrame(runs, frames, [&](int) { frame.update(size, 1.0, page, overlays); });
    // One overlay dragged a few pixels a frame, to and fro, over the others.
    const qsizetype dragged = 11 + 12 * 8;  // a note near the middle of the list
    const Figures drag = perFrame(runs, frames, [&](int f) {
      const double step = f / 10 % 2 ? -1 : 1;
      overlays[dragged].translate(QPointF(3 * step / size.width(), 2 * step / size.height()));
      frame.update(size, 1.0, page, overlays);
    });
    // The same past the size up to which the page is kept apart (deep zooms): the page is
    // painted again along the rows the dragged overlay reaches.
    editor::OverlayFrame frameOnly(0);
    frameOnly.update(size, 1.0, page, overlays);
    const Figures dragFrameOnly = perFrame(runs, frames, [&](int f) {
      const double step = f / 10 % 2 ? -1 : 1;
      overlays[dragged].translate(QPointF(3 * step / size.width(), 2 * step / size.height()));
      frameOnly.update(size, 1.0, page, overlays);
    });
    // Every frame painted afresh, as the canvas did before keeping its frame: the page on
    // one painter, then every overlay in bands.
    QImage canvas(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    const Figures afresh = perFrame(runs, frames, [&](int) {
      {
        QPainter p(&canvas);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
        p.drawImage(QRectF(QPointF(0, 0), size), page);
      }
      editor::paintOverlays(canvas, size, overlays);
    });
    // The overlays alone over the whole image, in bands on several threads, and with one
    // painter on one thread.
    const Figures banded = perFrame(runs, frames, [&](int) {
      canvas.fill(Qt::white);
      editor::paintOverlays(canvas, size, overlays);
    });
    const Figures onePainter = perFrame(runs, frames, [&](int) {
      canvas.fill(Qt::white);
      QPainter p(&canvas);
      editor::paintOverlays(p, size, overlays);
    });
    std::printf("paint 200 overlays on a 900 x 1165 canvas, ms a frame (best / median of %d runs of %d frames; budget 8 ms):\n",
                runs, frames);
    std::printf("  repaint, nothing changed:             %6.2f / %6.2f\n", steady.best, steady.median);
    std::printf("  one overlay dragged:                  %6.2f / %6.2f\n", drag.best, drag.median);
    std::printf("  one overlay dragged, page not kept:   %6.2f / %6.2f  (as past %lld device pixels)\n",
                dragFrameOnly.best, dragFrameOnly.median, static_cast<long long>(editor::OverlayFrame::kDefaultPagePixels));
    std::printf("  first frame after a zoom step:        %6.2f / %6.2f  (UI thread: the last frame stretched)\n",
                zoomPaint.best, zoomPaint.median);
    std::printf("    until the sharp frame lands:        %6.2f / %6.2f  (page and overlays on another thread)\n",
                zoomSharp.best, zoomSharp.median);
    std::printf("  page and overlays whole, UI thread:   %6.2f / %6.2f  (the first frame after a zoom step before)\n",
                cold.best, cold.median);
    std::printf("  page and overlays afresh each frame:  %6.2f / %6.2f  (the canvas before it kept its frame)\n",
                afresh.best, afresh.median);
    std::printf("  every overlay, bands on threads:      %6.2f / %6.2f\n", banded.best, banded.median);
    std::printf("  every overlay, one painter, thread:   %6.2f / %6.2f\n", onePainter.best, onePainter.median);
  }

  // 2. Saving 10 edited pages of 100 beside mutool draw.
  if (part.isEmpty() || part == "save") {
    const QByteArray doc = makeTextPdf(100);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hundred.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(doc);
    file.close();
    const QList<int> pages = {1, 11, 21, 31, 41, 51, 61, 71, 81, 91};
    const QList<PageOverlay> overlays = manyOverlays(12);
    const pdf::PdfSource source{QStringLiteral("hundred.pdf"), doc};
    QByteArray out;
    const double ours = bestMs(runs, [&] {
      QMap<int, QByteArray> images;
      for (int page : pages) {
        const pdf::RenderedPage rendered = wait(pdf::renderPageBgra(source, page, 2.5));
        images.insert(page, wait(editor::compositePageToJpeg(rendered, overlays, 92)));
      }
      out = wait(pdf::replacePagesWithImages(source, images));
    });
    QStringList list;
    for (int p : pages) list << QString::number(p);
    const double peer = bestMs(runs, [&] {
      QProcess::execute(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
                                                   QStringLiteral("180"), QStringLiteral("-o"),
                                                   dir.filePath(QStringLiteral("p%d.png")), path, list.join(',')});
    });
    std::printf("save 10 edited pages of 100: %.0f ms; mutool draw -r 180 of those pages: %.0f ms; ratio %.2f (budget 1.5)\n",
                ours, peer, ours / peer);
    if (out.isEmpty()) std::printf("  (the saved document came back empty)\n");
  }

  // 3. The first page of a 1,000-page document on the editor's canvas.
  if (part.isEmpty() || part == "open") {
    const QByteArray doc = makeTextPdf(1000);
    const double ms = bestMs(runs, [&] {
      EditorScreen screen(EditorArgs{ViewerArgs{QStringLiteral("thousand.pdf"), std::nullopt, doc}, EditorTool::select});
      screen.resize(1280, 820);
      screen.show();
      while (screen.canvas()->pageImage().isNull()) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    });
    std::printf("editor, 1,000-page document: first page shown after %.0f ms (budget 1000 ms)\n", ms);
  }
  engine::engineWorker().stop();
  return 0;
}
