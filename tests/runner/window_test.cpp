// The main window: title, content size, minimum, placement, and what App is handed.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include "Runner/main_window.h"
#include "Runner/window_geometry.h"

using zarn::runner::initialContentRect;
using zarn::runner::MainWindow;

// The size is the preferred one cut to the available area, but not below the minimum, and is then
// centred. Where the minimum is larger than the area, centring would give a negative offset, so
// the corner stays at the area's own top-left.
TEST(InitialContentRect, FitsCentresAndKeepsTheTopOnScreen) {
  const QSize preferred(1280, 820);
  const QSize minimum(420, 640);
  struct Case {
    const char* name;
    QRect available;
    QRect expected;
  };
  // On the offset screen, (2560 - 1280) / 2 = 640 and (1415 - 820) / 2 = 297 after integer
  // division, both added to the screen's origin. A null rectangle means no screen and gives the
  // preferred size at 0, 0.
  const Case cases[] = {
      {"large screen: preferred size, centred", QRect(0, 0, 1920, 1080),
       QRect(320, 130, 1280, 820)},
      {"screen with an offset and a panel", QRect(1920, 25, 2560, 1415),
       QRect(1920 + 640, 25 + 297, 1280, 820)},
      {"exactly the preferred size", QRect(0, 0, 1280, 820), QRect(0, 0, 1280, 820)},
      {"small laptop: shrunk to the available height", QRect(0, 0, 1366, 740),
       QRect(43, 0, 1280, 740)},
      {"smaller than the minimum: minimum at the top-left", QRect(10, 20, 400, 600),
       QRect(10, 20, 420, 640)},
      {"narrow but tall", QRect(0, 0, 500, 1000), QRect(0, 90, 500, 820)},
      {"no screen", QRect(), QRect(0, 0, 1280, 820)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(initialContentRect(preferred, minimum, c.available), c.expected);
  }
}

TEST(MainWindowSetup, TitleSizesAndContentArea) {
  MainWindow window;
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Zarn"));
  ASSERT_NE(window.contentArea(), nullptr);
  EXPECT_EQ(window.contentArea(), window.centralWidget());
  ASSERT_NE(window.contentArea()->layout(), nullptr);
  EXPECT_EQ(window.contentArea()->layout()->contentsMargins(), QMargins());

  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // Computed from the real screen, so the check holds on a display of a different size.
  const QRect expected = initialContentRect(MainWindow::kContentSize,
                                            MainWindow::kMinimumContentSize,
                                            screen->availableGeometry());
  EXPECT_EQ(window.contentArea()->size(), expected.size());
  EXPECT_EQ(window.pos(), expected.topLeft());

  // The content area never gets smaller than its minimum.
  window.resize(100, 100);
  EXPECT_GE(window.contentArea()->width(), 420);
  EXPECT_GE(window.contentArea()->height(), 640);
  // The literals pin both constants. The placement check above uses the same constants, so it
  // would still pass if they changed.
  EXPECT_EQ(MainWindow::kContentSize, QSize(1280, 820));
  EXPECT_EQ(MainWindow::kMinimumContentSize, QSize(420, 640));
}
