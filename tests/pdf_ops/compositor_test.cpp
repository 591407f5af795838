// Painting over rendered pages and encoding the result.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "features/editor/domain/compositor.h"
#include "pdf_ops_support.h"

#include <QBuffer>
#include <QPainter>

using namespace zarn::pdf;
using zarn::test::awaitResult;
using zarn::test::decodeImage;

namespace {

// A page of w x h pixels: white, with a blue square of 10 x 10 at (10, 10).
RenderedPage samplePage(int w, int h) {
  // ARGB32 takes four bytes per pixel, so rows have no padding and the buffer is exactly w * h * 4
  // bytes long.
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(qRgb(255, 255, 255));
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
  RenderedPage page;
  page.width = w;
  page.height = h;
  // Half the pixel size, so a test can tell pixels from page units: 100 x 80 pixels here is a page
  // of 50 x 40.
  page.pageWidth = w / 2.0;
  page.pageHeight = h / 2.0;
  // This constructor copies the bytes, so the page outlives the local image.
  page.bgra = QByteArray(reinterpret_cast<const char*>(image.constBits()), w * h * 4);
  return page;
}

TEST(ComposePage, PainterDrawsInPagePixelsOverThePage) {
  int calls = 0;
  QSizeF seen;
  const QImage out = composePage(samplePage(100, 80), [&](QPainter& canvas, QSizeF size) {
    ++calls;
    seen = size;
    canvas.fillRect(QRectF(50, 40, 10, 10), Qt::red);
  });
  EXPECT_EQ(calls, 1);
  // The painter is told the size in pixels, not the 50 x 40 of the page.
  EXPECT_EQ(seen, QSizeF(100, 80));
  EXPECT_EQ(out.size(), QSize(100, 80));
  EXPECT_EQ(out.pixel(15, 15), qRgb(0, 0, 255));   // the page
  EXPECT_EQ(out.pixel(55, 45), qRgb(255, 0, 0));   // the painter
  EXPECT_EQ(out.pixel(80, 70), qRgb(255, 255, 255));
}

// The crop is given as left, top, right, bottom: 65 - 5 by 58 - 8 gives 60 x 50. A page pixel
// moves by the left and top edges, so (15, 15) lands on (10, 7).
TEST(ComposePage, CropKeepsOnlyTheRectangle) {
  QSizeF seen;
  const QImage out = composePage(
      samplePage(100, 80),
      [&](QPainter& canvas, QSizeF size) {
        seen = size;
        canvas.fillRect(QRectF(50, 40, 10, 10), Qt::red);
      },
      CropRect{5, 8, 65, 58});
  EXPECT_EQ(seen, QSizeF(100, 80));  // the painter still gets the whole page's size
  EXPECT_EQ(out.size(), QSize(60, 50));
  EXPECT_EQ(out.pixel(10, 7), qRgb(0, 0, 255));    // page (15, 15)
  EXPECT_EQ(out.pixel(50, 37), qRgb(255, 0, 0));   // painter (55, 45)
  EXPECT_EQ(out.pixel(2, 1), qRgb(255, 255, 255)); // page (7, 9): white
}

TEST(ComposePage, PixelsThatDoNotMatchTheSizeAreRefused) {
  RenderedPage page = samplePage(20, 20);
  // One pixel short: 1596 bytes where 20 x 20 needs 1600.
  page.bgra.chop(4);
  EXPECT_THROW(composePage(page, {}), zarn::ArgumentError);
}

TEST(CompositeWithPainter, GivesAJpegOfTheOutputSize) {
  struct Case {
    std::optional<CropRect> crop;
    QSize want;
  };
  // Fractional crops must still give whole pixels: a width of 0.4 becomes one column and 39.5
  // becomes 40.
  for (const Case& c : {Case{std::nullopt, QSize(100, 80)}, Case{CropRect{10, 10, 10.4, 30}, QSize(1, 20)},
                        Case{CropRect{0.5, 0, 40, 80}, QSize(40, 80)}}) {
    const QByteArray jpeg = awaitResult(compositeWithPainter(samplePage(100, 80), {}, 90, c.crop));
    // FF D8 opens every JPEG. ASSERT leaves the test here, so the decoder never gets bytes of
    // another kind.
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_EQ(decodeImage(jpeg).size(), c.want);
  }
}

TEST(CompositeWithPainter, QualityChangesTheSize) {
  const RenderedPage page = samplePage(200, 200);
  // Crossing lines give the encoder fine detail to lose; on a nearly plain page the two qualities
  // would differ far less.
  auto noisy = [](QPainter& canvas, QSizeF) {
    for (int i = 0; i < 200; i += 3) canvas.drawLine(0, i, 200, 200 - i);
  };
  const QByteArray low = awaitResult(compositeWithPainter(page, noisy, 10));
  const QByteArray high = awaitResult(compositeWithPainter(page, noisy, 100));
  EXPECT_LT(low.size(), high.size());
}

TEST(CompositeWithPainter, APainterThatThrowsFailsTheFuture) {
  // The call stays outside EXPECT_THROW, so the error has to arrive through the future; thrown by
  // the call itself, it would fail the test.
  auto future = compositeWithPainter(samplePage(30, 30),
                                     [](QPainter&, QSizeF) { throw zarn::StateError("boom"); }, 90);
  EXPECT_THROW(awaitResult(future), zarn::StateError);
}

TEST(DecodeUiImage, DecodesPngAndJpegAndRefusesOtherBytes) {
  // Unequal sides show up a swapped width and height. Only the size is compared, since JPEG need
  // not keep exact colours.
  QImage source(7, 5, QImage::Format_RGB32);
  source.fill(Qt::green);
  for (const char* format : {"png", "jpeg"}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, format);
    EXPECT_EQ(awaitResult(decodeUiImage(bytes)).size(), QSize(7, 5)) << format;
  }
  EXPECT_THROW(awaitResult(decodeUiImage(QByteArray("not a picture"))), zarn::FormatError);
}

}  // namespace
