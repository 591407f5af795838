// The picture operations of the single-image tools and the scan filter.
#include "features/converter/domain/native_image_encoder.h"
#include "features/image_tools/image_ops.h"
#include "features/scan/scan_filters.h"
#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zarn;
using namespace zarn::test;

namespace {

// Pictures are built in the premultiplied format, so a colour with alpha is stored with its
// channels already scaled by it.
QImage solid(int w, int h, QColor c) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(c);
  return image;
}

// Both sides are brought to one format first, so a premultiplied picture and a plain one compare
// by colour and not by how they are stored.
bool samePixels(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

TEST(PictureRules, RotatedSizes) {
  struct Row {
    int w, h, turns;
    double degrees;
    QSize size;
  };
  // A tilted picture needs its bounding box: at 45 degrees both sides are (400 + 300) * 0.7071 =
  // 494.97, so 495. Quarter turns and degrees add up, so one turn and -90 cancel out. The 1 x 1
  // case gives 1.37 and must round up to 2, or the corners would be cut off.
  const Row rows[] = {{400, 300, 0, 0, {400, 300}},  {400, 300, 1, 0, {300, 400}}, {400, 300, 2, 0, {400, 300}},
                      {400, 300, 3, 0, {300, 400}},  {400, 300, 0, 45, {495, 495}}, {400, 300, 1, -90, {400, 300}},
                      {1, 1, 0, 30, {2, 2}}};
  for (const Row& r : rows) EXPECT_EQ(rotatedSize(r.w, r.h, r.turns, r.degrees), r.size) << r.turns << " " << r.degrees;
}

TEST(PictureRules, RatioMargins) {
  struct Row {
    double w, h, a, b;
    Margins m;
  };
  // Margins are fractions of the side they are taken from. Going from 1200 x 800 to a square
  // removes 400 columns, 200 on each side, which is 200 / 1200. A portrait picture takes the ratio
  // upright: 1000 x 2000 at 16:9 keeps 1777.8 rows, while a square one takes it lying down and
  // keeps 562.5.
  const Row rows[] = {{1200, 800, 1, 1, {400.0 / 2 / 1200, 0, 400.0 / 2 / 1200, 0}},
                      {800, 1200, 1, 1, {0, 400.0 / 2 / 1200, 0, 400.0 / 2 / 1200}},
                      {1000, 1000, 16, 9, {0, (1000 - 562.5) / 2 / 1000, 0, (1000 - 562.5) / 2 / 1000}},
                      {1000, 2000, 16, 9, {0, (2000 - 1000 * 16.0 / 9) / 2 / 2000, 0, (2000 - 1000 * 16.0 / 9) / 2 / 2000}}};
  for (const Row& r : rows) {
    const Margins m = ratioMargins(r.w, r.h, r.a, r.b);
    EXPECT_NEAR(m.left, r.m.left, 1e-9);
    EXPECT_NEAR(m.top, r.m.top, 1e-9);
    EXPECT_NEAR(m.right, r.m.right, 1e-9);
    EXPECT_NEAR(m.bottom, r.m.bottom, 1e-9);
  }
}

TEST(PictureRules, PhotoMatrices) {
  // After the filter come brightness, contrast and saturation, with 0, 1 and 1 as the neutral
  // values. Each matrix row holds four channel factors and, in column 4, an offset.
  const ColorMatrix identity = photoMatrix(PhotoFilter::none, 0, 1, 1);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(identity[i][j], i == j ? 1 : 0, 1e-12);
  // Black and white ignores the saturation argument: every row is the luminance row.
  const ColorMatrix bw = photoMatrix(PhotoFilter::bw, 0, 1, 3);
  // Three equal rows give red, green and blue the same value, which makes the result grey. The
  // saturation of 3 passed in would otherwise pull the rows apart.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(bw[i][0], 0.2126, 1e-12);
    EXPECT_NEAR(bw[i][1], 0.7152, 1e-12);
    EXPECT_NEAR(bw[i][2], 0.0722, 1e-12);
  }
  // Vivid: saturation 1.35 then contrast 1.1 with its offset.
  const ColorMatrix vivid = photoMatrix(PhotoFilter::vivid, 0, 1, 1);
  const double s = 1.35, k = 1.1;
  EXPECT_NEAR(vivid[0][0], k * (0.2126 * (1 - s) + s), 1e-12);
  EXPECT_NEAR(vivid[0][1], k * 0.7152 * (1 - s), 1e-12);
  // The offset is -12.75, which keeps mid-grey in place: 127.5 * 1.1 - 12.75 = 127.5.
  EXPECT_NEAR(vivid[0][4], (1 - k) / 2 * 255, 1e-12);
  // Brightness moves the offset by full-scale units.
  EXPECT_NEAR(photoMatrix(PhotoFilter::none, 0.1, 1, 1)[2][4], 25.5, 1e-12);
  // Sepia comes last: with nothing else it is the sepia matrix itself.
  EXPECT_NEAR(photoMatrix(PhotoFilter::sepia, 0, 1, 1)[1][1], 0.686, 1e-12);
  // Composition carries offsets through the later matrix.
  ColorMatrix shift{}, scale{};
  for (int i = 0; i < 4; ++i) shift[i][i] = scale[i][i] = 1;
  shift[0][4] = 10;
  scale[0][0] = 2;
  // The first argument is applied last. Shifting and then doubling gives 2 * (x + 10), an offset
  // of 20, while doubling first leaves the offset at 10.
  EXPECT_NEAR(composeMatrix(scale, shift)[0][4], 20, 1e-12);
  EXPECT_NEAR(composeMatrix(shift, scale)[0][4], 10, 1e-12);
}

TEST(Pictures, DecodeIsUprightAndCappedAtSixThousand) {
  const QByteArray jpeg = jpegWithExif(halves(60, 30), exifPayload("Cam", 6));
  const auto picture = decodeToUi(jpeg).result();
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->size(), QSize(30, 60));
  QImage wide(7000, 100, QImage::Format_RGB32);
  wide.fill(Qt::gray);
  const auto capped = decodePicture(encodeWith(wide, "png"));
  ASSERT_TRUE(capped.has_value());
  // The longer side is brought down to 6000 and the other follows: 100 * 6000 / 7000 = 85.7,
  // rounded to 86.
  EXPECT_EQ(capped->size(), QSize(6000, 86));
  EXPECT_FALSE(decodeToUi("nope").result().has_value());
  EXPECT_FALSE(decodePicture(pngDeclaring(100000, 100000)).has_value());
}

TEST(Pictures, DownscaleKeepsSmallPicturesAsTheyAre) {
  const QImage small = solid(1100, 800, Qt::red);
  // Equal cache keys mean the very same shared pixel data, so a picture already at the 1100-pixel
  // limit is neither copied nor resampled.
  EXPECT_EQ(downscale(small).result().cacheKey(), small.cacheKey());
  EXPECT_EQ(downscale(solid(2200, 1000, Qt::red)).result().size(), QSize(1100, 500));
}

TEST(Pictures, ResizeCropAndRotate) {
  // Each side is limited on its own to between 1 and 16000, so the proportions are not kept here.
  EXPECT_EQ(resizeTo(solid(100, 50, Qt::red), 0, 20000).result().size(), QSize(1, 16000));
  // Margins run left, top, right, bottom: 200 * (1 - 0.1 - 0.3) = 120 and 100 * (1 - 0.2 - 0.1) =
  // 70.
  const QImage cropped = cropMargins(solid(200, 100, Qt::red), {0.1, 0.2, 0.3, 0.1}).result();
  EXPECT_EQ(cropped.size(), QSize(120, 70));
  // Left and right margins that together exceed the full width still leave one column, never an
  // empty picture.
  EXPECT_EQ(cropMargins(solid(200, 100, Qt::red), {0.6, 0, 0.6, 0}).result().size(), QSize(1, 100));

  // The arguments after the picture are quarter turns clockwise, free degrees, then the horizontal
  // and vertical flips.
  const QImage turned = rotateFlip(halves(400, 300), 1, 0, false, false).result();
  ASSERT_EQ(turned.size(), QSize(300, 400));
  EXPECT_GT(turned.pixelColor(150, 20).red(), 200);  // red (left) comes to the top
  const QImage flipped = rotateFlip(halves(400, 300), 0, 0, true, false).result();
  EXPECT_GT(flipped.pixelColor(390, 150).red(), 200);
  const QImage tilted = rotateFlip(solid(400, 300, Qt::red), 0, 45, false, false).result();
  ASSERT_EQ(tilted.size(), QSize(495, 495));
  // The corners of the enlarged box are not covered by the tilted picture and stay transparent,
  // while its centre is fully opaque.
  EXPECT_EQ(tilted.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(tilted.pixelColor(247, 247).alpha(), 255);
}

TEST(Pictures, PhotoEditFiltersAndBlurs) {
  const QImage colour = solid(40, 40, QColor(200, 40, 40));
  const QImage bw = photoEdit(colour, PhotoFilter::bw, 0, 0, 1, 1).result();
  const QColor g = bw.pixelColor(20, 20);
  EXPECT_EQ(g.red(), g.green());
  EXPECT_EQ(g.green(), g.blue());
  // The luminance is 42.52 + 28.61 + 2.89 = 74.02. One level of tolerance covers the rounding to
  // whole values.
  EXPECT_NEAR(g.red(), 0.2126 * 200 + 0.7152 * 40 + 0.0722 * 40, 1);
  EXPECT_TRUE(samePixels(photoEdit(colour, PhotoFilter::none, 0, 0, 1, 1).result(), colour));
  // A sharp edge softens with blur, and a blur under half a pixel changes nothing.
  const QImage edge = halves(100, 20);
  // Blur is relative to the picture size, so 0.05 is a few pixels on this 100-pixel edge. Column
  // 50 is the first blue one and must now hold some of both colours.
  const QImage soft = photoEdit(edge, PhotoFilter::none, 0.05, 0, 1, 1).result();
  EXPECT_GT(soft.pixelColor(50, 10).blue(), 40);
  EXPECT_GT(soft.pixelColor(50, 10).red(), 40);
  EXPECT_EQ(soft.pixelColor(0, 10), QColor(Qt::red)) << "clamped edges keep the border colour";
  // Even against the longer side, 0.004 * 100 is only 0.4 pixels.
  EXPECT_TRUE(samePixels(photoEdit(edge, PhotoFilter::none, 0.004, 0, 1, 1).result(), edge));
}

TEST(Pictures, PixelateZones) {
  QImage noisy(100, 100, QImage::Format_ARGB32_Premultiplied);
  // A one-pixel checkerboard averages to mid-grey in a block of any useful size, while untouched
  // pixels stay pure black or white, so the two are easy to tell apart.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) noisy.setPixel(x, y, ((x + y) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  EXPECT_EQ(pixelate(noisy, {}, 0.1).result().cacheKey(), noisy.cacheKey());
  // Zones are given in fractions of the picture. This one is 0.005 * 100 = 0.5 pixels wide.
  const QImage tiny = pixelate(noisy, {QRectF(QPointF(0.5, 0.5), QPointF(0.505, 0.9))}, 0.1).result();
  EXPECT_TRUE(samePixels(tiny, noisy)) << "a zone under 2 pixels wide is skipped";
  const QImage done = pixelate(noisy, {QRectF(QPointF(0, 0), QPointF(0.5, 0.5))}, 0.1).result();
  const QColor inside = done.pixelColor(10, 10);
  // The range lies around the average of 127.5, with room for blocks that do not hold equal
  // numbers of black and white pixels.
  EXPECT_GT(inside.red(), 90);
  EXPECT_LT(inside.red(), 165);  // averaged grey
  EXPECT_EQ(done.pixelColor(75, 75), noisy.pixelColor(75, 75));
}

// Counts pixels whose three colour channels each lie within the tolerance; alpha is ignored. Tests
// of drawn text use such counts because exact glyph shapes depend on the installed fonts.
int countNear(const QImage& image, QColor c, int tolerance) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance &&
          std::abs(p.blue() - c.blue()) <= tolerance)
        ++n;
    }
  return n;
}

TEST(Pictures, MemeCaptionsInWhiteWithABlackOutline) {
  // Mid-grey is more than 100 levels from both white and black, so with a tolerance of 10 the
  // background never counts as text or outline.
  const QImage grey = solid(100, 100, QColor(128, 128, 128));
  EXPECT_TRUE(samePixels(meme(grey, QStringLiteral("  "), {}).result(), grey));
  const QImage captioned = meme(grey, QStringLiteral("hi"), QStringLiteral("there")).result();
  EXPECT_GT(countNear(captioned.copy(0, 0, 100, 40), Qt::white, 10), 20);
  EXPECT_GT(countNear(captioned.copy(0, 0, 100, 40), Qt::black, 10), 20);
  EXPECT_GT(countNear(captioned.copy(0, 60, 100, 40), Qt::white, 10), 20);
  // The captions must keep to the top and bottom bands, leaving the 20 rows between them free of
  // text.
  EXPECT_EQ(countNear(captioned.copy(0, 40, 100, 20), Qt::white, 10), 0);
}

TEST(Pictures, WatermarkPlacesOrTilesTheText) {
  const QImage white = solid(300, 200, Qt::white);
  EXPECT_TRUE(samePixels(watermark(white, QStringLiteral(" "), Qt::red, 1, 0.1, WatermarkPos::center, false).result(), white));
  const QImage corner =
      watermark(white, QStringLiteral("ZARN"), Qt::red, 1, 0.08, WatermarkPos::bottomRight, false).result();
  EXPECT_GT(300 * 100 - countNear(corner.copy(150, 100, 150, 100), Qt::white, 5), 20);
  // Text anchored at the bottom right must leave the opposite quarter entirely white.
  EXPECT_EQ(countNear(corner.copy(0, 0, 150, 100), Qt::white, 5), 150 * 100);
  const QImage tiled = watermark(white, QStringLiteral("ZARN"), Qt::red, 1, 0.05, WatermarkPos::center, true).result();
  // The position is given as centre, yet text has to reach all four corners, so tiling takes
  // precedence over it.
  for (QRect quarter : {QRect(0, 0, 60, 60), QRect(240, 0, 60, 60), QRect(0, 140, 60, 60), QRect(240, 140, 60, 60)})
    EXPECT_LT(countNear(tiled.copy(quarter), Qt::white, 5), 60 * 60) << "every corner gets some text";
  const QImage faint = watermark(white, QStringLiteral("ZARN"), Qt::black, 0.25, 0.2, WatermarkPos::center, false).result();
  // At a quarter of full opacity, black on white ends near 255 * 0.75 = 191, far outside a
  // tolerance of 40 around black.
  EXPECT_EQ(countNear(faint, Qt::black, 40), 0) << "opacity replaces the colour's alpha";
}

// This one fails by throwing, the other way an encoder can give up besides returning nothing. The
// exception must end in the PNG fallback and not reach the caller.
class FailingEncoder final : public NativeImageEncoder {
public:
  std::optional<QByteArray> encodeWebp(const QByteArray&, int, int, int) const override {
    throw std::runtime_error("not supported");
  }
};

TEST(Pictures, ExportFallsBackToPngWhenWebpFails) {
  const QImage picture = solid(20, 10, QColor(0, 0, 255, 128));
  const ExportResult jpg = exportImage(picture, ExportFormat::jpg, 90).result();
  EXPECT_EQ(jpg.extension, QStringLiteral("jpg"));
  const QColor onWhite = QImage::fromData(jpg.bytes).pixelColor(5, 5);
  // Half-transparent blue over white gives red 255 * (1 - 128 / 255) = 127 and leaves blue at 255.
  // The margins allow for JPEG loss.
  EXPECT_NEAR(onWhite.red(), 127, 6);
  EXPECT_GT(onWhite.blue(), 240);
  const ExportResult webp = exportImage(picture, ExportFormat::webp, 90).result();
  EXPECT_EQ(webp.extension, QStringLiteral("webp"));
  EXPECT_FALSE(webp.fellBackToPng);
  EXPECT_TRUE(webp.bytes.startsWith("RIFF"));
  setNativeImageEncoder(std::make_shared<FailingEncoder>());
  // The result is fetched before the default encoder is put back, so the export has finished with
  // the failing one in place.
  const ExportResult fallback = exportImage(picture, ExportFormat::webp, 90).result();
  setNativeImageEncoder(nullptr);
  EXPECT_EQ(fallback.extension, QStringLiteral("png"));
  EXPECT_TRUE(fallback.fellBackToPng);
  EXPECT_EQ(QImage::fromData(fallback.bytes).size(), QSize(20, 10));
}

TEST(ScanFilters, TurnFilterAndThreshold) {
  const QByteArray photo = encodeWith(halves(300, 200), "png");
  // Five quarter turns count as one, so 300 x 200 becomes 200 x 300 with the red left half at the
  // top.
  const auto once = prepareScanPage({photo, ScanFilter::color, 5});
  ASSERT_TRUE(once.has_value());
  const QImage page = QImage::fromData(*once);
  EXPECT_EQ(page.size(), QSize(200, 300));
  EXPECT_GT(page.pixelColor(100, 20).red(), 200);

  QImage big(4400, 1000, QImage::Format_RGB32);
  big.fill(Qt::white);
  // A page wider than the 2200-pixel limit is halved to 2200 x 500. It is also blank, the edge
  // case for a threshold, since there is no dark part to separate from a light one.
  const auto shrunk = prepareScanPage({encodeWith(big, "png"), ScanFilter::blackWhite, 0});
  ASSERT_TRUE(shrunk.has_value());
  const QImage white = QImage::fromData(*shrunk);
  EXPECT_EQ(white.size(), QSize(2200, 500));
  EXPECT_EQ(countNear(white, Qt::white, 3), 2200 * 500) << "a blank page stays white";

  const QImage grey = applyScanFilter(solid(4, 4, QColor(100, 150, 200)), ScanFilter::grayscale);
  // The scan filter uses the luma weights 0.299, 0.587 and 0.114, not the 0.2126 set of the photo
  // filter. Here luma is 140.75 / 255 = 0.552. Brightening by 1.05 and raising contrast by 1.25
  // around the middle gives 0.599, or 153.
  const double luma = (0.299 * 100 + 0.587 * 150 + 0.114 * 200) / 255;
  const int expected = int(std::lround(std::clamp((luma * 1.05 - 0.5) * 1.25 + 0.5, 0.0, 1.0) * 255));
  EXPECT_NEAR(grey.pixelColor(1, 1).red(), expected, 1);
  EXPECT_EQ(grey.pixelColor(1, 1).red(), grey.pixelColor(1, 1).blue());

  QImage mixed(10, 1, QImage::Format_RGB32);
  for (int x = 0; x < 10; ++x) mixed.setPixel(x, 0, qRgb(x < 5 ? 20 : 230, 0, 0));
  // Works in place on its argument. The dark half must end at pure black and the light half at
  // pure white, in all three channels although only red was set.
  threshold(mixed);
  EXPECT_EQ(QColor(mixed.pixel(0, 0)), QColor(Qt::black));
  EXPECT_EQ(QColor(mixed.pixel(9, 0)), QColor(Qt::white));
  EXPECT_FALSE(prepareScanPage({"broken", ScanFilter::color, 0}).has_value());
}

}  // namespace
