// Pixel sizes of rendered and composed pages.
#include <gtest/gtest.h>

#include "features/pdf_tools/domain/render/render_records.h"
#include "features/pdf_tools/domain/render/render_sizes.h"

#include <cmath>
#include <limits>

using namespace zarn::pdf;

namespace {

// Checks the functions that turn a page size and a scale into whole pixels. Each table row goes
// through a parameterised test, which hands its numbers to the function and compares the returned
// QSize. SizeCase serves both single and listed pages, whose long sides stop at different limits,
// 12000 and 8000 pixels. Composed pages start from the four edges of a box instead and stop at
// 20000 per side.
struct SizeCase {
  const char* what;
  double width, height, scale;
  int wantWidth, wantHeight;
};

class SinglePageSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SinglePageSizeTest, RoundsAndKeepsShapeWithinLimit) {
  const SizeCase& c = GetParam();
  EXPECT_EQ(singlePageSize(c.width, c.height, c.scale), QSize(c.wantWidth, c.wantHeight)) << c.what;
}

// At scale 100 the long side would be 84200, so both sides shrink by 12000 / 84200 and 595 ends at
// 8479.8, rounded to 8480. An infinite scale leaves no ratio to keep, so both sides land on the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SinglePageSizeTest,
    ::testing::Values(
        SizeCase{"A4 at one pixel per point", 595, 842, 1.0, 595, 842},
        SizeCase{"halves round away from zero", 100.5, 50.25, 1.0, 101, 50},
        SizeCase{"A4 at 100 keeps its shape at the limit", 595, 842, 100, 8480, 12000},
        SizeCase{"landscape beyond the limit", 842, 595, 100, 12000, 8480},
        SizeCase{"exactly at the limit", 1200, 600, 10, 12000, 6000},
        SizeCase{"a sliver keeps at least one pixel", 0.2, 500, 1.0, 1, 500},
        SizeCase{"zero scale gives one pixel", 595, 842, 0, 1, 1},
        SizeCase{"negative scale gives one pixel", 595, 842, -2, 1, 1},
        SizeCase{"not a number gives one pixel", 595, 842, std::numeric_limits<double>::quiet_NaN(), 1, 1},
        SizeCase{"infinite scale stays bounded", 595, 842, std::numeric_limits<double>::infinity(), 12000, 12000}));

TEST(SinglePageSize, ShapeOfAnOversizedPageMatchesThePage) {
  const QSize s = singlePageSize(595, 842, 100);
  // Whole pixels cannot hit the ratio exactly: 8480 / 12000 is off by about 0.00002, well inside
  // the tolerance.
  EXPECT_NEAR(double(s.width()) / s.height(), 595.0 / 842.0, 1e-3);
}

class ListedPageSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ListedPageSizeTest, LongSideComesToAbout8000) {
  const SizeCase& c = GetParam();
  EXPECT_EQ(listedPageSize(c.width, c.height, c.scale), QSize(c.wantWidth, c.wantHeight)) << c.what;
}

// Letter at 20 would be 15840 x 12240. Bringing the long side to 8000 gives 612 / 792 * 8000 =
// 6181.8, hence 6182.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListedPageSizeTest,
    ::testing::Values(SizeCase{"landscape letter at 20", 792, 612, 20, 8000, 6182},
                      SizeCase{"landscape letter at 2", 792, 612, 2, 1584, 1224},
                      SizeCase{"just at 8000 is not shrunk", 800, 400, 10, 8000, 4000},
                      SizeCase{"a tall strip", 10, 4000, 4, 20, 8000},
                      SizeCase{"tiny page", 0.1, 0.1, 1, 1, 1}));

struct ComposedCase {
  double left, top, right, bottom;
  int wantWidth, wantHeight;
};

class ComposedSizeTest : public ::testing::TestWithParam<ComposedCase> {};

TEST_P(ComposedSizeTest, SidesRoundedAndClamped) {
  const ComposedCase& c = GetParam();
  EXPECT_EQ(composedSize(c.left, c.top, c.right, c.bottom), QSize(c.wantWidth, c.wantHeight));
}

// Sides are clamped one by one, so 30000 x 10 becomes 20000 x 10 and loses its shape. The inverted
// box has sides of -40, which are raised to 1.
INSTANTIATE_TEST_SUITE_P(Cases, ComposedSizeTest,
                         ::testing::Values(ComposedCase{0, 0, 100, 50, 100, 50},
                                           ComposedCase{10.2, 0, 10.6, 20, 1, 20},   // 0.4 wide
                                           ComposedCase{0, 0, 0.5, 2.5, 1, 3},      // halves up
                                           ComposedCase{0, 0, 30000, 10, 20000, 10},
                                           ComposedCase{50, 50, 10, 10, 1, 1}));    // inverted

TEST(PageImageFormat, ExtensionsAndTextForms) {
  EXPECT_EQ(extension(PageImageFormat::png), "png");
  EXPECT_EQ(extension(PageImageFormat::jpg), "jpg");
  EXPECT_EQ(toString(PageImageFormat::png), "PageImageFormat.png");
  EXPECT_EQ(toString(PageImageFormat::jpg), "PageImageFormat.jpg");
}

}  // namespace
