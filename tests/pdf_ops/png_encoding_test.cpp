// PNG files of rendered pages: every way of preparing the rows decodes to the very pixels
// given, whatever the picture's format and the compression level.
#include "features/pdf_tools/domain/render/png_encoding.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

using namespace zarn::pdf;

namespace {

// Flat artwork: white paper, a black bar, a line of grey steps.
QImage artwork(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter p(&image);
  p.fillRect(QRect(w / 8, h / 4, w / 2, std::max(1, h / 10)), Qt::black);
  for (int i = 0; i < 8; ++i) p.fillRect(QRect(i * w / 8, h - std::max(1, h / 6), w / 8, h / 6), QColor(i * 32, 0, 255 - i * 32));
  return image;
}

// A photograph-like picture: every pixel its own colour.
QImage noise(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  QRandomGenerator random(7);
  for (int y = 0; y < h; ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < w * 3; ++x) row[x] = uchar(random.bounded(256));
  }
  return image;
}

QImage decoded(const QByteArray& png) {
  QImage image;
  EXPECT_TRUE(image.loadFromData(png, "PNG"));
  return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

TEST(OpaquePng, DecodesToThePixelsGiven) {
  struct Case {
    const char* name;
    QImage picture;
  };
  const QList<Case> pictures{{"artwork", artwork(203, 97)}, {"noise", noise(61, 40)},
                             {"one pixel", noise(1, 1)},    {"one column", noise(1, 9)},
                             {"one row", artwork(33, 1)}};
  for (const Case& c : pictures) {
    for (PngRows rows : {PngRows::chosen, PngRows::unfiltered, PngRows::sub}) {
      for (int level : {-1, 0, 2, 12}) {
        // The same pixels as RGB888 and as the 32-bit formats rendered pages come in.
        for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_ARGB32}) {
          const QByteArray png = encodeOpaquePng(c.picture.convertToFormat(format), rows, level);
          ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n")) << c.name;
          const QImage back = decoded(png);
          EXPECT_EQ(back, c.picture) << c.name << " rows " << int(rows) << " level " << level << " format "
                                     << int(format);
        }
      }
    }
  }
  EXPECT_TRUE(encodeOpaquePng(QImage()).isEmpty());
}
