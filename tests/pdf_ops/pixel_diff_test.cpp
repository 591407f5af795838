// The pixel comparison of two rendered pages.
#include <gtest/gtest.h>

#include "features/pdf_tools/domain/render/pixel_diff.h"
#include "pdf_ops_support.h"

using namespace zarn::pdf;

namespace {

QImage filled(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// Changes the first `count` pixels, row by row, to black.
QImage withChangedPixels(QImage image, int count) {
  // Fills row 0 from the left, then row 1: at width 612, i = 612 is pixel (0, 1). The count may
  // not exceed the number of pixels. The image is taken by value, so the caller's picture keeps
  // its colours.
  for (int i = 0; i < count; ++i) image.setPixel(i % image.width(), i / image.width(), qRgb(0, 0, 0));
  return image;
}

TEST(PixelDiff, IdenticalPagesHaveNoChangeAndNoImage) {
  const QImage page = filled(40, 30, qRgb(12, 200, 99));
  // The ratio can be compared exactly here, since no changed pixel means 0 divided by 1200.
  const DiffOutput out = diffPages(DiffInput{page, page});
  EXPECT_EQ(out.ratio, 0.0);
  EXPECT_FALSE(out.image.has_value());
}

struct ThresholdCase {
  int width;
  int height;
  int changed;
  bool wantImage;
};

class DiffThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(DiffThresholdTest, ImageFromFourPixelsOrAboveFiveHundredthsOfAPercent) {
  const ThresholdCase& c = GetParam();
  const QImage a = filled(c.width, c.height, qRgb(255, 255, 255));
  const DiffOutput out = diffPages(DiffInput{a, withChangedPixels(a, c.changed)});
  EXPECT_DOUBLE_EQ(out.ratio, double(c.changed) / (c.width * c.height));
  EXPECT_EQ(out.changedPixels, c.changed);
  EXPECT_EQ(out.image.has_value(), c.wantImage);
  // The public test for a visible change has to agree with diffPages on whether a picture is made.
  EXPECT_EQ(isVisibleChange(out.changedPixels, out.ratio), c.wantImage);
}

// Either rule is enough by itself. On 612 by 792 pixels even 19 changes are a share of only
// 0.00004, so the count decides, and 3 falls short of it. On the small pages one pixel decides by
// share: 1 of 2000 is exactly 0.0005 and does not count, 1 of 1600 is 0.000625 and does.
INSTANTIATE_TEST_SUITE_P(Cases, DiffThresholdTest,
                         ::testing::Values(ThresholdCase{612, 792, 3, false},   // below both
                                           ThresholdCase{612, 792, 4, true},    // the count
                                           ThresholdCase{612, 792, 19, true},   // one digit
                                           ThresholdCase{100, 100, 10000, true},
                                           ThresholdCase{40, 50, 1, false},     // exactly 0.0005
                                           ThresholdCase{40, 40, 1, true}));    // above the share

struct DistanceCase {
  QRgb second;
  bool changed;
};

class DiffDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

// The differences of red, green and blue are added up, and the sum must be above 90, not equal to
// it. Single-pixel pictures make the count a plain yes or no.
TEST_P(DiffDistanceTest, ChangedWhenSummedDifferenceExceeds90) {
  const QImage a = filled(1, 1, qRgb(100, 100, 100));
  const MarkedPage marked = markDifferences(a, filled(1, 1, GetParam().second));
  EXPECT_EQ(marked.changedPixels, GetParam().changed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiffDistanceTest,
                         ::testing::Values(DistanceCase{qRgb(130, 130, 130), false},  // 90
                                           DistanceCase{qRgb(130, 130, 131), true},   // 91
                                           DistanceCase{qRgb(10, 100, 100), false},   // 90 in red
                                           DistanceCase{qRgb(100, 100, 191), true},   // 91 in blue
                                           DistanceCase{qRgb(70, 130, 100), false})); // 30 + 30

TEST(PixelDiff, MarksChangesRedAndFadesTheRest) {
  QImage a = filled(2, 1, qRgb(255, 255, 255));
  a.setPixel(1, 0, qRgb(0, 0, 0));
  QImage b = a;
  b.setPixel(0, 0, qRgb(0, 0, 0));  // the white pixel changed
  const MarkedPage marked = markDifferences(a, b);
  // This exact colour marks a change. The other pixels become the grey 255 - v, where v is 45
  // percent of their distance from white, as worked out below.
  EXPECT_EQ(marked.image.pixel(0, 0), qRgb(229, 32, 42));
  // Unchanged black: L = 0, v = round(255 * 0.45) = 115, grey 140.
  EXPECT_EQ(marked.image.pixel(1, 0), qRgb(140, 140, 140));

  // A mid grey: L = round(0.3*200 + 0.59*100 + 0.11*50) = 125; v = round(130*0.45) = 59.
  const QImage grey = filled(1, 1, qRgb(200, 100, 50));
  // Comparing a picture with itself leaves only the fading: 255 - 59 = 196.
  EXPECT_EQ(markDifferences(grey, grey).image.pixel(0, 0), qRgb(196, 196, 196));
}

TEST(PixelDiff, SecondPageIsResizedByNearestNeighbour) {
  // A is 4 x 2 white; B is 2 x 1 with its right pixel black: after resizing to 4 x 2 the
  // right half of every row is black.
  const QImage a = filled(4, 2, qRgb(255, 255, 255));
  QImage b = filled(2, 1, qRgb(255, 255, 255));
  b.setPixel(1, 0, qRgb(0, 0, 0));
  const MarkedPage marked = markDifferences(a, b);
  // Columns 2 and 3 of both rows differ, 2 x 2 = 4 pixels. Smooth scaling would blend the middle
  // columns into greys and blur the border checked below at columns 1 and 2.
  EXPECT_EQ(marked.changedPixels, 4);
  for (int y = 0; y < 2; ++y) {
    // Unchanged white stays pure white, as its distance from white is 0.
    EXPECT_EQ(marked.image.pixel(1, y), qRgb(255, 255, 255));
    EXPECT_EQ(marked.image.pixel(2, y), qRgb(229, 32, 42));
  }
  EXPECT_EQ(marked.image.size(), a.size());
}

TEST(PixelDiff, MarkedImageIsAJpegOfTheFirstPagesSize) {
  const QImage a = filled(64, 48, qRgb(255, 255, 255));
  const DiffOutput out = diffPages(DiffInput{a, filled(64, 48, qRgb(0, 0, 0))});
  EXPECT_DOUBLE_EQ(out.ratio, 1.0);
  ASSERT_TRUE(out.image.has_value());
  // FF D8 are the two bytes every JPEG starts with.
  EXPECT_TRUE(out.image->startsWith("\xFF\xD8"));
  const QImage decoded = zarn::test::decodeImage(*out.image);
  EXPECT_EQ(decoded.size(), QSize(64, 48));
  // JPEG is lossy, so the marking red of 229 may come back up to 12 off.
  EXPECT_NEAR(qRed(decoded.pixel(30, 20)), 229, 12);
}

}  // namespace
