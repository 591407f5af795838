// The banded scroll bar: the plain scroll bar's pixels in every state, painted without
// waiting for Qt's thread pool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHoverEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/widgets/banded_scroll_bar.h"
#include "support/held_thread_pool.h"
#include "widgets_fixture.h"

using namespace zarn;

namespace {

// Puts a plain QScrollBar and a BandedScrollBar through the same input and compares their grabbed
// pictures pixel by pixel. The helpers give both bars the same geometry and values, find points on
// the handle and in the groove, and send hover events. Each case builds a fresh pair, so no hover
// or press carries over, and the banded bar is first grabbed while a HeldThreadPool exists.
void setUp(QScrollBar& bar, Qt::Orientation orientation) {
  bar.resize(orientation == Qt::Vertical ? QSize(16, 520) : QSize(520, 16));
  bar.setRange(0, 1000);
  bar.setPageStep(120);
  // Keeps the handle clear of both ends, which leaves free groove after it for grooveEnd to hit.
  bar.setValue(300);
  bar.show();
}

QPoint handleCentre(const QScrollBar& bar) {
  // Filled by hand because QScrollBar::initStyleOption is protected. The fields must mirror the
  // bar's state, or the style would compute the handle's rectangle for another position.
  QStyleOptionSlider opt;
  opt.initFrom(&bar);
  opt.orientation = bar.orientation();
  opt.minimum = bar.minimum();
  opt.maximum = bar.maximum();
  opt.sliderPosition = bar.sliderPosition();
  opt.sliderValue = bar.value();
  opt.pageStep = bar.pageStep();
  opt.singleStep = bar.singleStep();
  opt.upsideDown = bar.invertedAppearance();
  // initFrom knows nothing of orientation, and styles read this flag as well as the orientation
  // field.
  if (bar.orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, &bar).center();
}

// A point of the groove past the handle.
QPoint grooveEnd(const QScrollBar& bar) {
  return bar.orientation() == Qt::Vertical ? QPoint(bar.width() / 2, bar.height() - 30)
                                           : QPoint(bar.width() - 30, bar.height() / 2);
}

void hover(QScrollBar& bar, const QPoint& at) {
  // The old position lies one pixel away, so the event describes a real movement. sendEvent
  // delivers it at once, without a real pointer.
  QHoverEvent move(QEvent::HoverMove, at, bar.mapToGlobal(at), at - QPoint(1, 1));
  QApplication::sendEvent(&bar, &move);
}

// The first pixels that differ by more than `tolerance` in a channel, for the failure
// message; "" when there is none.
std::string differingPixels(const QImage& a, const QImage& b, int tolerance) {
  // Comes first because the loops read both images at the same coordinates, which must exist in
  // each.
  if (a.size() != b.size()) return "the sizes differ";
  const auto far = [tolerance](QRgb p, QRgb q) {
    return std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
           std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance;
  };
  std::string out;
  // Both loops stop at six differences, which keeps the message short when whole areas differ.
  int shown = 0;
  for (int y = 0; y < a.height() && shown < 6; ++y)
    for (int x = 0; x < a.width() && shown < 6; ++x)
      if (far(a.pixel(x, y), b.pixel(x, y))) {
        out += QStringLiteral("(%1,%2) %3 vs %4; ").arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16).toStdString();
        ++shown;
      }
  return out;
}

TEST(BandedScrollBar, DrawsWhatThePlainScrollBarDrawsInEveryState) {
  struct Case {
    const char* name;
    std::function<void(QScrollBar&)> act;
  };
  // Actions whose name ends in "pressed" leave the button down, and the loop below relies on that
  // ending to release it. The drag releases by itself.
  const QList<Case> cases = {
      {"at rest", [](QScrollBar&) {}},
      {"at the end", [](QScrollBar& b) { b.setValue(b.maximum()); }},
      {"pointer over the handle", [](QScrollBar& b) { hover(b, handleCentre(b)); }},
      {"pointer over the groove", [](QScrollBar& b) { hover(b, grooveEnd(b)); }},
      {"handle pressed", [](QScrollBar& b) { QTest::mousePress(&b, Qt::LeftButton, {}, handleCentre(b)); }},
      {"groove pressed", [](QScrollBar& b) { QTest::mousePress(&b, Qt::LeftButton, {}, grooveEnd(b)); }},
      {"handle dragged and let go",
       [](QScrollBar& b) {
         const QPoint from = handleCentre(b);
         QTest::mousePress(&b, Qt::LeftButton, {}, from);
         const QPoint to = from + (b.orientation() == Qt::Vertical ? QPoint(0, 40) : QPoint(40, 0));
         QTest::mouseMove(&b, to);
         QTest::mouseRelease(&b, Qt::LeftButton, {}, to);
       }},
  };
  for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (orientation == Qt::Vertical ? ", vertical" : ", horizontal"));
      QScrollBar plain(orientation);
      BandedScrollBar banded(orientation);
      setUp(plain, orientation);
      setUp(banded, orientation);
      c.act(plain);
      c.act(banded);
      // Asserted before the pictures, since a different value would move the handle and make the
      // pixel comparison meaningless.
      ASSERT_EQ(banded.value(), plain.value());
      ASSERT_EQ(banded.isSliderDown(), plain.isSliderDown());
      const QImage want = test::grabImage(&plain);
      QImage got;
      {
        // Covers the banded bar's grab only; the plain bar was grabbed before it.
        test::HeldThreadPool held;
        got = test::grabImage(&banded);
        EXPECT_TRUE(held.heldThroughout()) << "painted without the pool";
      }
      // Cut into columns, the handle's antialiased corners may round differently.
      const int tolerance = orientation == Qt::Vertical ? 0 : 24;
      // Vertical bars must match exactly. For horizontal ones a channel of 200 against 224 passes,
      // and 200 against 225 is reported.
      EXPECT_EQ(differingPixels(got, want, tolerance), "");
      if (std::string(c.name).ends_with("pressed")) {
        // The handle's centre is worked out anew for each bar, because a press in the groove may
        // have moved it.
        QTest::mouseRelease(&plain, Qt::LeftButton, {}, handleCentre(plain));
        QTest::mouseRelease(&banded, Qt::LeftButton, {}, handleCentre(banded));
        EXPECT_EQ(differingPixels(test::grabImage(&banded), test::grabImage(&plain), tolerance), "") << "after the release";
      }
    }
  }
}

}  // namespace
