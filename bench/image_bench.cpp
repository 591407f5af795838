// Times the picture operations beside ImageMagick's convert on inputs made here: a
// 24-megapixel photograph (a busy and a smooth one) to WebP and to JPEG at 75 %, twenty
// pictures converted on three workers against one after another, and five 24-megapixel
// photographs put into one PDF.
// Our operations are timed inside this process; every peer run is its own process. The
// best of N runs is reported, with the ratio ours / peer.
//
//   zarn_image_bench [--runs N]
#include "features/converter/domain/image_converter.h"
#include "features/image_tools/image_ops.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace zarn;

namespace {

// Every input is drawn here with fixed random seeds, encoded to JPEG in memory and, where a peer
// needs it, also written to a temporary folder, so both sides work on the same bytes. Our side
// runs as a closure handed to best; peer wraps a whole process start in the same best, so both
// columns are minimums. One ok flag in main is reset by each peer call and tells row whether to
// print a ratio, so a row has to be printed before the next peer call.
QByteArray photo(int w, int h, int seed) {
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, w, h);
  // Channels must stay within 0 to 255. The largest seed used is 19, which gives red 30 + 190 =
  // 220 here and green 180 - 95 = 85 below; a seed above 22 would push red past 255.
  g.setColorAt(0, QColor(30 + seed * 10, 90, 160));
  g.setColorAt(1, QColor(220, 180 - seed * 5, 90));
  p.fillRect(image.rect(), g);
  QRandomGenerator random(seed);
  for (int i = 0; i < 4000; ++i) {
    // fromRgb ignores the alpha bits of the random number, so the outlines are opaque.
    p.setPen(QColor::fromRgb(random.generate()));
    p.drawEllipse(QPointF(random.bounded(w), random.bounded(h)), random.bounded(4, 60), random.bounded(4, 60));
  }
  // The painter has to finish before the image is encoded.
  p.end();
  QByteArray out;
  // The buffer writes straight into out, which therefore holds the complete JPEG once the writer
  // returns.
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.write(image);
  return out;
}

// A smooth photograph: soft light over broad gradients, little fine detail.
QByteArray smoothPhoto(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(70, 120, 190));
  sky.setColorAt(0.55, QColor(200, 210, 225));
  sky.setColorAt(1, QColor(120, 140, 90));
  p.fillRect(image.rect(), sky);
  // Without this each disc would get an outline, and hard edges are what this picture must not
  // have.
  p.setPen(Qt::NoPen);
  QRandomGenerator random(7);
  for (int i = 0; i < 12; ++i) {
    const QPointF c(random.bounded(w), random.bounded(h));
    // The upper bound is exclusive: for h = 4000 the radius lies between 666 and 1999 pixels.
    const double r = random.bounded(h / 6, h / 2);
    QRadialGradient light(c, r);
    light.setColorAt(0, QColor(255, 235 - i * 5, 200, 110));
    // Alpha falls from 110 at the centre to 0 at the rim, so the discs melt into the sky with no
    // visible border.
    light.setColorAt(1, QColor(255, 235, 200, 0));
    p.setBrush(light);
    p.drawEllipse(c, r, r);
  }
  p.end();
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.write(image);
  return out;
}

// Takes the minimum, since other load on the machine can only lengthen a run. The 1e18 start value
// loses to any real time, and callers pass at least one run.
double best(int runs, const std::function<void()>& work) {
  double bestMs = 1e18;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    work();
    bestMs = std::min(bestMs, double(t.nsecsElapsed()) / 1e6);
  }
  return bestMs;
}

// Sets ok to false and returns 0 when the program is not on the path; the 0 is never divided by
// because row checks the flag first. The measured time includes starting the process.
double peer(int runs, const QString& program, const QStringList& args, bool* ok) {
  *ok = !QStandardPaths::findExecutable(program).isEmpty();
  if (!*ok) return 0;
  return best(runs, [&] {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(600000);
    // The flag is only cleared here, never set again, so one failing run discards the whole
    // measurement even if the others succeeded.
    if (process.exitCode() != 0) *ok = false;
  });
}

// A ratio below 1 means ours is faster: 300 ms against 600 ms prints 0.50.
void row(const char* task, double ours, const char* peerName, double peerMs, bool peerOk) {
  if (peerOk)
    std::printf("%-52s %9.0f ms   %-22s %9.0f ms   %5.2f\n", task, ours, peerName, peerMs, ours / peerMs);
  else
    std::printf("%-52s %9.0f ms   %-22s %12s\n", task, ours, peerName, "n/a");
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  int runs = 3;
  const QStringList args = app.arguments();
  // A trailing --runs without a value keeps the default of 3, while a value that is not a number
  // parses as 0 and is raised to 1.
  if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at >= 0 && at + 1 < args.size())
    runs = std::max(1, args[at + 1].toInt());
  QTemporaryDir dir;
  const QString big = dir.filePath(QStringLiteral("big.jpg"));
  const QByteArray bigBytes = photo(6000, 4000, 1);
  {
    // The inner scope closes the file, so its bytes are on disk before a peer process opens it.
    QFile f(big);
    f.open(QIODevice::WriteOnly);
    f.write(bigBytes);
  }
  std::printf("%-52s %12s   %-22s %12s   %5s\n", "task", "ours", "peer", "peer", "ratio");
  bool ok = false;

  // WebP from a busy photograph (many small shapes) and from a smooth one: the encoder's
  // share of the time is smaller on the smooth one, so what comes before it shows more.
  const QString smooth = dir.filePath(QStringLiteral("smooth.jpg"));
  const QByteArray smoothBytes = smoothPhoto(6000, 4000);
  {
    QFile f(smooth);
    f.open(QIODevice::WriteOnly);
    f.write(smoothBytes);
  }
  // The members are references to locals of main that outlive the array, so the large JPEGs are
  // not copied.
  const struct {
    const char* task;
    const QByteArray& bytes;
    const QString& path;
  } webpRows[] = {{"24 MP JPEG to WebP at 75 %, busy photo", bigBytes, big},
                  {"24 MP JPEG to WebP at 75 %, smooth photo", smoothBytes, smooth}};
  for (const auto& r : webpRows) {
    const double webp = best(runs, [&] {
      // A result in another format is reported but its time is still kept, so the message warns
      // that the row does not measure WebP.
      const ConversionResult result = convertImage({r.bytes, OutputFormat::webp, 75, 100, false});
      if (result.extension != QLatin1String("webp")) std::printf("  (no WebP was made)\n");
    });
    // convert picks the output format from the file extension; each run overwrites the same file.
    const double webpPeer = peer(runs, QStringLiteral("convert"), {r.path, QStringLiteral("-quality"), QStringLiteral("75"), dir.filePath(QStringLiteral("p.webp"))}, &ok);
    row(r.task, webp, "convert", webpPeer, ok);
  }

  const double jpeg = best(runs, [&] { convertImage({bigBytes, OutputFormat::jpg, 75, 100, false}); });
  const double jpegPeer = peer(runs, QStringLiteral("convert"), {big, QStringLiteral("-quality"), QStringLiteral("75"), dir.filePath(QStringLiteral("p.jpg"))}, &ok);
  row("24 MP JPEG to JPEG at 75 %", jpeg, "convert", jpegPeer, ok);

  QList<QByteArray> twenty;
  for (int i = 0; i < 20; ++i) twenty.append(photo(1600, 1200, i));
  const double serial = best(runs, [&] {
    for (const QByteArray& b : twenty) convertImage({b, OutputFormat::png, 90, 100, false});
  });
  // The pool is created inside the timed work, so starting its threads counts. A pool of its own,
  // instead of the global one, fixes the number of workers at three whatever the machine has.
  const double pooled = best(runs, [&] {
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    QList<QFuture<ConversionResult>> running;
    // Capturing b by value shares the bytes without a deep copy and keeps them alive for the
    // worker.
    for (const QByteArray& b : twenty) running.append(QtConcurrent::run(&pool, [b] { return convertImage({b, OutputFormat::png, 90, 100, false}); }));
    for (auto& f : running) f.waitForFinished();
  });
  // Our serial run takes the peer column, with true because no process can fail. Twenty equal
  // pictures on three workers need seven rounds, so about 7 / 20 = 0.35 is the best ratio to
  // expect.
  row("20 pictures to PNG, three workers vs one after another", pooled, "our serial run", serial, true);

  QList<QByteArray> five;
  QStringList fivePaths;
  for (int i = 0; i < 5; ++i) {
    five.append(photo(6000, 4000, 10 + i));
    fivePaths.append(dir.filePath(QStringLiteral("f%1.jpg").arg(i)));
    QFile f(fivePaths.last());
    f.open(QIODevice::WriteOnly);
    f.write(five.last());
  }
  const double pdf = best(runs, [&] { imagesToPdf({five}); });
  // img2pdf is tried first; if it is absent or fails, ok is false and convert stands in for it
  // below, so this row's peer name depends on the machine.
  double pdfPeer = peer(runs, QStringLiteral("img2pdf"), fivePaths + QStringList{QStringLiteral("-o"), dir.filePath(QStringLiteral("p.pdf"))}, &ok);
  if (ok) {
    row("five 24 MP photos into one PDF", pdf, "img2pdf", pdfPeer, ok);
  } else {
    pdfPeer = peer(runs, QStringLiteral("convert"), fivePaths + QStringList{dir.filePath(QStringLiteral("p.pdf"))}, &ok);
    row("five 24 MP photos into one PDF", pdf, "convert", pdfPeer, ok);
  }
  return 0;
}
