// Page shadows from prepared strips and page images drawn at their shown size: the same
// pixels as painting them directly, without waiting for Qt's thread pool.
#include "features/viewer/pdf_view/page_paint.h"
#include "support/held_thread_pool.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zarn {
namespace {

// Both canvases start in this colour, so untouched pixels compare equal. Its red is 232, and the
// shadow check below therefore wants a red under 192.
const QColor kBackground(0xe8, 0xea, 0xf0);

// The loops run over the size of a, so b must be at least as large. Alpha is ignored.
int largestDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  }
  return worst;
}

// The image holds logical × dpr pixels but is painted in logical units: 160 × 546 at 2 gives 320 ×
// 1092 pixels.
QImage canvas(const QSize& logical, qreal dpr) {
  QImage image(logical * dpr, QImage::Format_RGB32);
  image.setDevicePixelRatio(dpr);
  image.fill(kBackground);
  return image;
}

TEST(PageShadow, StripsGiveThePixelsOfTheShadowPaintedDirectly) {
  struct Case {
    QSize page;
    qreal dpr;
  };
  // Pages shorter and taller than the rows the raster engine shares out, at whole and
  // fractional places on the screen.
  const QList<Case> cases = {{{40, 30}, 1}, {{300, 420}, 1}, {{937, 1213}, 1}, {{120, 500}, 2}, {{613, 795}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 x %2 at %3").arg(c.page.width()).arg(c.page.height()).arg(c.dpr).toStdString());
    // With 40 and 46 added to the page size, this offset leaves 17 pixels on the left and 23 on
    // the other three sides for the shadow.
    const QRect page(QPoint(17, 23), c.page);
    const QSize area = c.page + QSize(40, 46);
    QImage direct = canvas(area, c.dpr);
    {
      QPainter p(&direct);
      paintPageShadow(p, page);
      p.fillRect(page, Qt::white);
    }
    QImage strips = canvas(area, c.dpr);
    PageShadowCache cache;
    {
      test::HeldThreadPool held;
      QPainter p(&strips);
      // The painter is ended before the pool is asked about, so that all of its work falls within
      // the hold.
      cache.paint(p, page, c.dpr);
      p.fillRect(page, Qt::white);
      p.end();
      EXPECT_TRUE(held.heldThroughout()) << "the strips are painted without the pool";
    }
    EXPECT_LE(largestDifference(direct, strips), 1);
    // QImage::pixel counts device pixels, hence the factor. For the 40 × 30 page the last pixel is
    // (56, 52) and the probe (59, 55), just outside the page.
    const QPoint belowRight = (page.bottomRight() + QPoint(3, 3)) * c.dpr;
    EXPECT_LT(qRed(strips.pixel(belowRight)), kBackground.red() - 40) << "the shadow is there";
    EXPECT_EQ(cache.size(), 1);
  }
}

// A picture in which any resampling shows: single-pixel stripes of black and white.
QImage stripes(const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, (x + y) % 2 ? 0xff000000 : 0xffffffff);
  return image;
}

TEST(PageImage, AnImageAtItsShownSizeIsCopiedAndAnOlderOneStretched) {
  const QRect page(10, 12, 300, 400);
  struct Case {
    const char* name;
    QImage image;
    bool copied;
  };
  // One flat colour at half the page size: stretched to 300 × 400 it must stay pure red, however
  // it is scaled.
  QImage red(150, 200, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QList<Case> cases = {
      {"the shown size", stripes(page.size()), true},
      {"rounded two pixels short", stripes(page.size() - QSize(2, 1)), true},
      {"from another zoom", red, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage shot = canvas(QSize(330, 430), 1);
    {
      test::HeldThreadPool held;
      QPainter p(&shot);
      drawPageImage(p, page, c.image);
      p.end();
      EXPECT_TRUE(held.heldThroughout()) << "the page is drawn without the pool";
    }
    EXPECT_EQ(shot.pixelColor(page.topLeft() - QPoint(1, 1)), kBackground) << "nothing outside the page";
    EXPECT_EQ(shot.pixelColor(page.bottomRight() + QPoint(1, 1)), kBackground) << "nothing outside the page";
    for (int y = page.top(); y <= page.bottom(); ++y) {
      for (int x = page.left(); x <= page.right(); ++x) {
        // The image starts at the page's top left. When it is 298 × 399, columns 298 and 299 and
        // row 399 have no image pixel and must be white.
        const QPoint at(x, y), in = at - page.topLeft();
        QRgb want;
        if (!c.copied)
          want = qRgb(255, 0, 0);
        else if (c.image.rect().contains(in))
          want = c.image.pixel(in);
        else
          want = qRgb(255, 255, 255);  // the rounding left over is page white
        // ASSERT stops at the first wrong pixel instead of reporting up to 120,000 of them.
        ASSERT_EQ(shot.pixel(at), want) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace zarn
