// Sizing the window to a document's first page: the rule, and the window that follows it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <limits>

#include "Runner/host.h"
#include "Runner/incoming_channel.h"
#include "Runner/main_window.h"
#include "Runner/window_fit.h"

using namespace zarn;
using runner::fitContentSize;
using runner::fittedFrame;

TEST(FitContentSize, WorkedRowsAndTheMinimum) {
  const QSizeF minimum(420, 640);
  struct Case {
    QSizeF page, visible, expected;
  };
  const Case cases[] = {
      {{595.28, 841.89}, {1440, 875}, {900, 835}},
      {{612, 792}, {1920, 1055}, {900, 1015}},
      {{842, 595}, {1920, 1055}, {922, 785}},
      // 620 high by the rule, under the minimum content height of 640.
      {{300, 100}, {1440, 875}, {900, 640}},
      {{2000, 1000}, {1440, 875}, {1324.8, 812.4}},
      // 736 × 560 by the rule alone, which is under the window's minimum height.
      {{595, 842}, {800, 600}, {736, 640}},
      // A screen narrower than the minimum width keeps the minimum too.
      {{595, 842}, {400, 1000}, {420, 640}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1x%2 on %3x%4")
                     .arg(c.page.width()).arg(c.page.height())
                     .arg(c.visible.width()).arg(c.visible.height()).toStdString());
    const QSizeF got = fitContentSize(c.page, c.visible, minimum);
    EXPECT_NEAR(got.width(), c.expected.width(), 0.05);
    EXPECT_NEAR(got.height(), c.expected.height(), 0.05);
  }
}

TEST(FittedFrame, KeepsTheTopCentresAndStaysOnScreen) {
  const QRect visible(0, 30, 1440, 845);  // a panel of 30 at the top
  const QSize extra(0, 60);               // decorations and menu bar
  struct Case {
    const char* name;
    QRect current;
    QSize content;
    QRect expected;
  };
  const Case cases[] = {
      {"top kept, centred", QRect(100, 50, 1000, 700), QSize(900, 620), QRect(270, 50, 900, 680)},
      {"moved up so the bottom stays on screen", QRect(0, 400, 800, 600), QSize(900, 700),
       QRect(270, 115, 900, 760)},
      {"never above the top of the area", QRect(0, 0, 800, 600), QSize(900, 620),
       QRect(270, 30, 900, 680)},
      {"taller than the area: top at the area's top", QRect(0, 300, 800, 600), QSize(900, 900),
       QRect(270, 30, 900, 960)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fittedFrame(c.current, extra, c.content, visible), c.expected);
  }
}

TEST(FitWindowChannel, BadArgumentsAnswerFalseAndLeaveTheWindow) {
  const engine::MessageValue nan(std::nan(""));
  struct Case {
    const char* name;
    engine::MessageValue args;
  };
  const Case cases[] = {
      {"no argument", {}},
      {"a list", engine::MessageList{612.0, 792.0}},
      {"w alone", engine::MessageMap{{"w", 612.0}}},
      {"w as text", engine::MessageMap{{"w", "612"}, {"h", 792.0}}},
      {"w zero", engine::MessageMap{{"w", 0.0}, {"h", 800.0}}},
      {"h negative", engine::MessageMap{{"w", 612.0}, {"h", -1.0}}},
      {"NaN", engine::MessageMap{{"w", nan}, {"h", 792.0}}},
      {"infinite", engine::MessageMap{{"w", 612.0}, {"h", std::numeric_limits<double>::infinity()}}},
      {"keys that are not text", engine::MessageMap{{1, 612.0}, {2, 792.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(runner::fitWindowPageSize(c.args).has_value());
  }
  // Whole numbers are read as sizes too.
  EXPECT_EQ(runner::fitWindowPageSize(engine::MessageMap{{"w", 612}, {"h", 792.0}}),
            QSizeF(612, 792));

  runner::Host host({});
  host.start(nullptr);
  runner::MainWindow& window = host.window();
  window.show();  // without App's view it would wait for its fallback
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect before = window.geometry();
  engine::MethodChannel app(runner::IncomingChannel::kChannelName, host.engine().messenger());
  auto ask = [&](const engine::MessageValue& args) {
    QFuture<engine::MessageValue> f = app.invokeMethod("fitWindow", args);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.isFinished(); }, 3000));
    const engine::MessageValue result = f.result();
    const bool* answer = result.getIf<bool>();
    return answer && *answer;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ask(c.args));
    EXPECT_EQ(window.geometry(), before);
  }
  // A landscape page on the offscreen screen: the content follows the rule.
  ASSERT_TRUE(ask(engine::MessageMap{{"w", 842.0}, {"h", 595.0}}));
  const QSizeF expected = fitContentSize({842, 595}, window.screen()->availableGeometry().size(),
                                         QSizeF(runner::MainWindow::kMinimumContentSize));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.contentArea()->size() == expected.toSize(); }, 3000))
      << window.contentArea()->width() << "x" << window.contentArea()->height();
  // Maximised, the window stays as the user made it.
  window.showMaximized();
  EXPECT_FALSE(ask(engine::MessageMap{{"w", 612.0}, {"h", 792.0}}));
}
