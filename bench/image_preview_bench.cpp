// How soon the single-image tool's preview follows an option change, after its 120 ms
// debounce, for each mode's operation on a 24-megapixel photograph (the preview works on a
// copy of at most 1,100 pixels). Reports the median and the slowest of 10 changes a mode.
//
//   zarn_image_preview_bench
#include "features/image_tools/image_tool_screen.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zarn;

// Encodes one gradient photograph, then gives each mode a fresh screen, waits for its first
// preview and applies ten option changes one at a time. Everything runs on this thread, which
// turns the event loop by hand while it waits. A change counts as done when the screen's
// generation has moved on and a different picture is present, so each change must finish before
// the next starts.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QImage photo(6000, 4000, QImage::Format_RGB32);
  {
    // The scope ends the painter before the photograph is encoded.
    QPainter p(&photo);
    QLinearGradient g(0, 0, 6000, 4000);
    g.setColorAt(0, QColor(40, 90, 160));
    g.setColorAt(1, QColor(220, 170, 90));
    p.fillRect(photo.rect(), g);
  }
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "jpeg").write(photo);
  // Each function receives i from 1 to 10 and sets different values at every step, so there is
  // always something new to draw: rotate goes from 3 to 30, resize from 30 to 120.
  const struct {
    ImageToolMode mode;
    std::function<void(ImageToolScreen::Options&, int)> change;
  } modes[] = {
      {ImageToolMode::edit, [](ImageToolScreen::Options& o, int i) { o.brightness = 0.01 * i; o.blur = 0.02 * (i % 3); }},
      {ImageToolMode::rotate, [](ImageToolScreen::Options& o, int i) { o.angle = i * 3; }},
      {ImageToolMode::resize, [](ImageToolScreen::Options& o, int i) { o.percentage = 20 + i * 10; }},
      {ImageToolMode::watermark, [](ImageToolScreen::Options& o, int i) { o.wmSize = 0.03 + 0.01 * i; o.wmTiled = i % 2; }},
      {ImageToolMode::pixelate, [](ImageToolScreen::Options& o, int i) { o.zones = {QRectF(0.1, 0.1, 0.3, 0.3)}; o.block = 0.01 + 0.005 * i; }},
  };
  std::printf("%-10s %12s %12s   (after the 120 ms debounce; goal 150 ms)\n", "mode", "median ms", "slowest ms");
  for (const auto& m : modes) {
    ImageToolScreen screen(m.mode);
    screen.resize(1280, 820);
    screen.show();
    screen.load(QStringLiteral("photo.jpg"), jpeg);
    // Loading and the first preview are waited for here, up to 30 s, so that their cost is not
    // charged to the first change.
    QElapsedTimer wait;
    wait.start();
    while (!screen.processedPreview() && wait.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::vector<double> times;
    for (int i = 1; i <= 10; ++i) {
      const int before = screen.generation();
      const QImage* shown = screen.processedPreview() ? &*screen.processedPreview() : nullptr;
      // The cache key identifies the picture's contents; 0 stands for no picture yet.
      const qint64 key = shown ? shown->cacheKey() : 0;
      QElapsedTimer t;
      t.start();
      screen.change([&](ImageToolScreen::Options& o) { m.change(o, i); });
      // A new generation alone is not enough, as the old picture may still be the one held; the
      // key has to differ too. The wait gives up after 10 s.
      while ((screen.generation() == before || !screen.processedPreview() ||
              screen.processedPreview()->cacheKey() == key) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      // The debounce is taken off: 165 ms on the clock is recorded as 45.
      times.push_back(double(t.nsecsElapsed()) / 1e6 - 120);
    }
    std::sort(times.begin(), times.end());
    // With ten sorted times, index 5 is the upper of the two middle values.
    std::printf("%-10s %12.1f %12.1f\n", qPrintable(name(m.mode)), times[times.size() / 2], times.back());
  }
  return 0;
}
