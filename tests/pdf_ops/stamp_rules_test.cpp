// Page-number texts and the placement of page numbers and watermarks.
#include <gtest/gtest.h>

#include "features/pdf_tools/domain/stamp/page_stamps.h"

#include <QImage>
#include <QPainter>

#include <limits>

using namespace zarn::pdf;

namespace {

// Checks how page numbers and watermarks are worded, placed and painted. The first half feeds
// tables to the pure functions for text, position, opacity and stamp points, and compares exact
// values. The second half paints on a white image and measures the ink left there, with tolerances
// because glyph shapes depend on the font. whitePage and inkBox are the shared tools: one supplies
// a known background, the other finds what was drawn on it.
struct FormatCase {
  int number, total;
  NumberStyle style;
  const char* word;
  const char* want;
};

class FormatPageNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatPageNumberTest, GivesTheStylesText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(formatPageNumber(c.number, c.total, c.style, QString::fromUtf8(c.word)),
            QString::fromUtf8(c.want));
}

// The word matters only to pageN and the total only to nOfTotal. Numbers are not clamped: 0 / 0
// and -2 come out as given.
INSTANTIATE_TEST_SUITE_P(Cases, FormatPageNumberTest,
                         ::testing::Values(FormatCase{3, 12, NumberStyle::plain, "Page", "3"},
                                           FormatCase{3, 12, NumberStyle::pageN, "Page", "Page 3"},
                                           FormatCase{3, 12, NumberStyle::pageN, "Página", "Página 3"},
                                           FormatCase{3, 12, NumberStyle::nOfTotal, "Page", "3 / 12"},
                                           FormatCase{0, 0, NumberStyle::nOfTotal, "", "0 / 0"},
                                           FormatCase{-2, 5, NumberStyle::plain, "", "-2"}));

struct PositionCase {
  NumberPosition position;
  double wantX, wantY;  // for a 1000 x 1400 page and a 40 x 20 text
};

class PageNumberPlaceTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PageNumberPlaceTest, SixPercentInAndFourPercentDown) {
  const PositionCase& c = GetParam();
  const QPointF p = pageNumberTopLeft(QSizeF(1000, 1400), c.position, QSizeF(40, 20));
  EXPECT_DOUBLE_EQ(p.x(), c.wantX) << toString(c.position).toStdString();
  EXPECT_DOUBLE_EQ(p.y(), c.wantY) << toString(c.position).toStdString();
}

// The margins are 0.06 * 1000 = 60 and 0.04 * 1400 = 56. The result is the text's top-left corner,
// so the far sides also subtract the text: 1000 - 60 - 40 = 900 and 1400 - 56 - 20 = 1324. The
// centre is (1000 - 40) / 2 = 480.
INSTANTIATE_TEST_SUITE_P(Cases, PageNumberPlaceTest,
                         ::testing::Values(PositionCase{NumberPosition::topLeft, 60, 56},
                                           PositionCase{NumberPosition::topCenter, 480, 56},
                                           PositionCase{NumberPosition::topRight, 900, 56},
                                           PositionCase{NumberPosition::bottomLeft, 60, 1324},
                                           PositionCase{NumberPosition::bottomCenter, 480, 1324},
                                           PositionCase{NumberPosition::bottomRight, 900, 1324}));

TEST(Enumerations, NamesRoundTripAndTextForms) {
  // The casts rely on enumerators numbered from 0 without gaps. The bounds 6 and 3 are written by
  // hand, so a new enumerator is covered only once its bound is raised.
  for (int i = 0; i < 6; ++i) {
    const auto p = static_cast<NumberPosition>(i);
    EXPECT_EQ(parseNumberPosition(name(p)), p);
    EXPECT_EQ(toString(p), "NumberPosition." + name(p));
  }
  for (int i = 0; i < 3; ++i) {
    const auto s = static_cast<NumberStyle>(i);
    EXPECT_EQ(parseNumberStyle(name(s)), s);
    EXPECT_EQ(toString(s), "NumberStyle." + name(s));
  }
  EXPECT_EQ(toString(NumberPosition::bottomCenter), "NumberPosition.bottomCenter");
  EXPECT_EQ(toString(NumberStyle::nOfTotal), "NumberStyle.nOfTotal");
  // Parsing is case-sensitive, and an unknown name gives an empty optional rather than a default.
  EXPECT_FALSE(parseNumberPosition("BottomCenter").has_value());
  EXPECT_FALSE(parseNumberStyle("").has_value());
}

struct AlphaCase {
  double opacity, want;
};

class WatermarkAlphaTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(WatermarkAlphaTest, ClampedToVisibleRange) {
  EXPECT_DOUBLE_EQ(watermarkAlpha(GetParam().opacity), GetParam().want);
}

// NaN needs its own row because it fails every ordered comparison, so a plain min/max clamp could
// let it through. It must end at the lower bound.
INSTANTIATE_TEST_SUITE_P(Cases, WatermarkAlphaTest,
                         ::testing::Values(AlphaCase{0, 0.02}, AlphaCase{-1, 0.02},
                                           AlphaCase{0.5, 0.5}, AlphaCase{1, 1}, AlphaCase{3, 1},
                                           AlphaCase{std::numeric_limits<double>::quiet_NaN(), 0.02}));

TEST(WatermarkPoints, SingleStampAtTheCentre) {
  // The point is the middle of the page, not the text's corner, which would be (125, 95) for a
  // centred 50 x 10 text.
  EXPECT_EQ(watermarkStampPoints(QSizeF(300, 200), QSizeF(50, 10), false),
            QList<QPointF>{QPointF(150, 100)});
}

TEST(WatermarkPoints, TiledRowsAndShiftedColumns) {
  // Text 100 x 10 on 300 x 40: row step 32, column step 150.
  // Rows at y = 0, 32, 64 (64 < 40 + 32); even rows from x = 0, odd rows from x = 75,
  // while x < 300 + 150.
  const QList<QPointF> points = watermarkStampPoints(QSizeF(300, 40), QSizeF(100, 10), true);
  const QList<QPointF> want{{0, 0},   {150, 0},  {300, 0},             //
                            {75, 32}, {225, 32}, {375, 32},            //
                            {0, 64},  {150, 64}, {300, 64}};
  // This must stop the test on a mismatch, since the loop indexes points by the length of want.
  ASSERT_EQ(points.size(), want.size());
  for (qsizetype i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(points[i].x(), want[i].x(), 1e-9) << i;
    EXPECT_NEAR(points[i].y(), want[i].y(), 1e-9) << i;
  }
}

TEST(WatermarkPoints, EmptyTextLayoutIsNotTiledForever) {
  // Tiling steps grow from the text size, so a zero side must end in an empty list and not in a
  // loop that makes no headway.
  EXPECT_TRUE(watermarkStampPoints(QSizeF(300, 200), QSizeF(0, 10), true).isEmpty());
  EXPECT_TRUE(watermarkStampPoints(QSizeF(300, 200), QSizeF(10, 0), true).isEmpty());
}

// --- Painting ---

QImage whitePage(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, so without the fill the ink searches would read
  // garbage.
  image.fill(Qt::white);
  return image;
}

// The bounding box of pixels darker than the threshold (sum of r, g, b).
QRect inkBox(const QImage& image, int threshold = 600) {
  // The box starts null and uniting it with a pixel yields that pixel, so a page without ink
  // returns a null rectangle. Callers test for that with isNull().
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // White sums to 765 and the comparison is strict, so a threshold of 765 catches the faintest
      // mark, while the default 600 skips light edge pixels.
      if (qRed(p) + qGreen(p) + qBlue(p) < threshold) box |= QRect(x, y, 1, 1);
    }
  return box;
}

TEST(PaintPageNumber, InkStandsInTheChosenCorner) {
  struct Case {
    NumberPosition position;
    bool left, top;
  };
  for (const Case c : {Case{NumberPosition::topLeft, true, true}, Case{NumberPosition::bottomRight, false, false},
                       Case{NumberPosition::bottomLeft, true, false}, Case{NumberPosition::topRight, false, true}}) {
    QImage page = whitePage(400, 560);
    {
      // The inner scope ends the painter before the page's pixels are read.
      QPainter canvas(&page);
      paintPageNumber(canvas, page.size(), c.position, QStringLiteral("12"), 0.05);
    }
    const QRect ink = inkBox(page);
    ASSERT_FALSE(ink.isNull()) << toString(c.position).toStdString();
    if (c.left) {
      // The side margin is 0.06 * 400 = 24 pixels; the small allowances here and below absorb
      // glyph bearings and smoothed edges.
      EXPECT_GE(ink.left(), 24 - 2);
      EXPECT_LT(ink.right(), 200);
    } else {
      EXPECT_LE(ink.right(), 400 - 24 + 1);
      EXPECT_GT(ink.left(), 200);
    }
    if (c.top) {
      // The margin is 0.04 * 560 = 22.4 and the text size 0.05 * 560 = 28. Ink must therefore lie
      // between row 21 and 22.4 + 42 = 64.4; the bottom case mirrors this.
      EXPECT_GE(ink.top(), int(0.04 * 560) - 1);
      EXPECT_LT(ink.bottom(), 0.04 * 560 + 0.05 * 560 * 1.5);
    } else {
      EXPECT_LE(ink.bottom(), 560 - int(0.04 * 560) + 1);
      EXPECT_GT(ink.top(), 560 - 0.04 * 560 - 0.05 * 560 * 1.5);
    }
    // Dark grey, not black.
    const QRgb darkest = [&] {
      // Smoothed edges blend with the white page, so only the darkest pixel shows the real text
      // colour.
      QRgb d = qRgb(255, 255, 255);
      for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
          if (qGray(page.pixel(x, y)) < qGray(d)) d = page.pixel(x, y);
      return d;
    }();
    EXPECT_EQ(qRed(darkest), 0x22);
  }
}

TEST(PaintPageNumber, ZeroSizeFactorPaintsNothing) {
  QImage page = whitePage(100, 100);
  {
    QPainter canvas(&page);
    paintPageNumber(canvas, page.size(), NumberPosition::topLeft, QStringLiteral("7"), 0);
  }
  EXPECT_TRUE(inkBox(page, 765).isNull());
}

TEST(PaintWatermark, CentredLevelStampAndBlankText) {
  QImage page = whitePage(600, 400);
  {
    QPainter canvas(&page);
    // The first flag chooses the diagonal and the second tiling; the last two numbers are opacity
    // and size factor.
    paintWatermark(canvas, page.size(), false, QStringLiteral("DRAFT"), false, 1.0, 0.1);
  }
  const QRect ink = inkBox(page);
  ASSERT_FALSE(ink.isNull());
  EXPECT_NEAR(ink.center().x(), 300, 6);
  EXPECT_NEAR(ink.center().y(), 200, 8);
  EXPECT_LT(ink.height(), 60);  // level: no taller than the text

  QImage blank = whitePage(200, 200);
  {
    QPainter canvas(&blank);
    // Spaces alone must leave no mark even when tiled at full opacity, hence the strictest
    // threshold below.
    paintWatermark(canvas, blank.size(), true, QStringLiteral("   "), true, 1.0, 0.1);
  }
  EXPECT_TRUE(inkBox(blank, 765).isNull());
}

TEST(PaintWatermark, DiagonalRisesToTheRight) {
  QImage page = whitePage(600, 600);
  {
    QPainter canvas(&page);
    paintWatermark(canvas, page.size(), true, QStringLiteral("CONFIDENTIAL"), false, 1.0, 0.08);
  }
  // The ink of the left part stands lower than that of the right part.
  auto inkCentreY = [&](int x0, int x1) {
    // Averages the rows of the ink pixels between two columns. A band without ink gives -1, which
    // the assertions below reject before the heights are compared.
    double sum = 0;
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = x0; x < x1; ++x)
        if (qGray(page.pixel(x, y)) < 200) sum += y, ++count;
    return count ? sum / count : -1.0;
  };
  const double leftY = inkCentreY(0, 250), rightY = inkCentreY(350, 600);
  ASSERT_GT(leftY, 0);
  ASSERT_GT(rightY, 0);
  // Image rows count downwards, so a larger mean on the left means the text climbs to the right.
  EXPECT_GT(leftY, rightY + 40);
}

TEST(PaintWatermark, OpacityIsClampedNotZero) {
  auto darkest = [](double opacity) {
    QImage page = whitePage(300, 200);
    {
      QPainter canvas(&page);
      // Large, broad letters give pixels that are fully covered; with thin strokes, smoothing
      // would lift the darkest value above the true colour.
      paintWatermark(canvas, page.size(), false, QStringLiteral("MMMM"), false, opacity, 0.3);
    }
    int d = 255;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) d = std::min(d, qGray(page.pixel(x, y)));
    return d;
  };
  const int faint = darkest(0), full = darkest(3), half = darkest(0.5);
  EXPECT_LT(faint, 255);                 // alpha 0.02 still leaves a trace
  // At alpha 0.02 the grey is 255 - 0.02 * (255 - 68) = 251.3, so the trace is expected between
  // 250 and 254.
  EXPECT_GE(faint, 250);
  EXPECT_EQ(full, 0x44);                 // fully opaque 0xFF444444
  EXPECT_NEAR(half, (255 + 0x44) / 2, 3);
}

TEST(PaintWatermark, TiledCoversThePage) {
  QImage page = whitePage(400, 400);
  {
    QPainter canvas(&page);
    paintWatermark(canvas, page.size(), true, QStringLiteral("COPY"), true, 1.0, 0.05);
  }
  // Ink reaches every quarter of the page.
  for (const QRect quarter : {QRect(0, 0, 200, 200), QRect(200, 0, 200, 200), QRect(0, 200, 200, 200),
                              QRect(200, 200, 200, 200)})
    EXPECT_FALSE(inkBox(page.copy(quarter)).isNull()) << quarter.x() << "," << quarter.y();
}

}  // namespace
