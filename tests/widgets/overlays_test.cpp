// Snack bars, the bottom sheet and dialog frame, and tooltips.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/widgets/modal_overlay.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/tooltip.h"
#include "widgets_fixture.h"

using namespace zarn;

namespace {

// A shown top-level window with one nested widget. Tests mostly pass the nested widget to the
// controls, which proves that they find the window around it by themselves. The nested widget is a
// child of the top one and is freed with it.
struct Window {
  QWidget top;
  QWidget* inner;
  Window(int w = 800, int h = 600) {
    top.resize(w, h);
    auto* col = new QVBoxLayout(&top);
    inner = new QWidget;
    col->addWidget(inner);
    top.show();
  }
  int liveSnackBars() const {
    int n = 0;
    // Adds 1 for a bar still in use and 0 for a dismissed one. The test is needed because a
    // dismissed bar may still be a child of the window.
    for (auto* bar : top.findChildren<SnackBar*>()) n += !bar->isDismissed();
    return n;
  }
};

}  // namespace

TEST(SnackBar, ShowingOneReplacesTheOneOnScreen) {
  test::UiScope ui(false);
  Window w;
  SnackBar* first = showSnackBar(w.inner, QStringLiteral("First"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(currentSnackBar(w.inner), first);
  // Connected before the second bar is shown, so the signal is not missed. The count is read right
  // after the call, so the first bar must be dismissed within it, not later.
  QSignalSpy gone(first, &SnackBar::dismissed);
  SnackBar* second = showSnackBar(w.inner, QStringLiteral("Second"));
  EXPECT_EQ(gone.count(), 1);
  // Asked through the window itself this time: the nested widget and its window must lead to the
  // same bar.
  EXPECT_EQ(currentSnackBar(&w.top)->text(), QStringLiteral("Second"));
  EXPECT_EQ(w.liveSnackBars(), 1);
  EXPECT_TRUE(second->isVisible());
  // It floats over the window's foot, not as a window of its own.
  EXPECT_FALSE(second->isWindow());
  // QRect::bottom() is the last row inside the rectangle, hence the extra 1: in a window 600 high,
  // a gap of 10 px gives 589.
  EXPECT_EQ(second->geometry().bottom(), w.top.height() - 10 - 1);
  hideSnackBar(w.inner);
  EXPECT_EQ(currentSnackBar(w.inner), nullptr);
}

TEST(SnackBar, ColoursInvertPerTheme) {
  const struct { bool dark; QRgb background; QRgb text; } cases[] = {
      {false, 0xFF26262B, 0xFFFFFFFF}, {true, 0xFFEDEDF1, 0xFF171719}};
  for (const auto& c : cases) {
    test::UiScope ui(c.dark);
    Window w;
    SnackBar* bar = showSnackBar(w.inner, QStringLiteral("Saved"));
    EXPECT_EQ(bar->backgroundColour().rgba(), c.background);
    EXPECT_EQ(bar->textColour().rgba(), c.text);
    // As drawn in the window: the inverted colour, with rounded corners.
    const QImage img = w.top.grab().toImage();
    const QRect r = bar->geometry();
    // Samples near the top edge, in the middle of the width, to stay clear of the text. The corner
    // pixel below must differ, because rounding leaves it outside the bar's shape.
    EXPECT_EQ(img.pixelColor(r.center().x(), r.top() + 3).rgba(), c.background);
    EXPECT_NE(img.pixelColor(r.topLeft()).rgba(), c.background);
  }
}

TEST(SnackBar, ActionClosesThenRunsAndTimeoutsDismiss) {
  test::UiScope ui(false);
  Window w;
  int runs = 0;
  bool closedFirst = false;
  SnackBar* bar = showSnackBar(w.inner, QStringLiteral("Pick it again."),
                               {QStringLiteral("Choose"), [&] {
                                  // Recorded inside the callback, the only moment that tells
                                  // whether the bar was closed before the action ran or after it.
                                  closedFirst = currentSnackBar(w.inner) == nullptr;
                                  ++runs;
                                }, 0});
  EXPECT_EQ(bar->actionLabel(), QStringLiteral("Choose"));
  QTest::qWait(60);
  EXPECT_EQ(currentSnackBar(w.inner), bar);  // no time limit: it stays
  bar->triggerAction();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(closedFirst);

  // Empty label and callback mean no action; the 40 is the time limit in milliseconds.
  SnackBar* brief = showSnackBar(w.inner, QStringLiteral("Gone soon"), {{}, {}, 40});
  EXPECT_FALSE(brief->hasAction());
  EXPECT_TRUE(QTest::qWaitFor([&] { return currentSnackBar(w.inner) == nullptr; }, 2000));
}

TEST(SnackBar, FollowsWindowResize) {
  Window w(800, 600);
  SnackBar* bar = showSnackBar(w.inner, QStringLiteral("Hello"));
  w.top.resize(500, 400);
  // Delivers the events caused by the resize before the bar's new place is read.
  QCoreApplication::processEvents();
  // The same 10 px gap in the new height: 400 - 10 - 1 = 389. The width may be at most 470, and
  // the middle must be at half of 500, give or take 1 for halved odd widths.
  EXPECT_EQ(bar->geometry().bottom(), 400 - 10 - 1);
  EXPECT_LE(bar->width(), 500 - 30);
  EXPECT_LE(std::abs(bar->geometry().center().x() - 250), 1);
}

TEST(ModalOverlay, SheetAndDialogBlockTheWindowAndClose) {
  test::UiScope ui(false);
  Window w(800, 600);
  int behindClicks = 0;
  auto* behind = new QPushButton(QStringLiteral("Behind"), w.inner);
  QObject::connect(behind, &QPushButton::clicked, [&] { ++behindClicks; });
  behind->setGeometry(10, 10, 100, 30);
  behind->show();

  // Pass 0 builds a bottom sheet and pass 1 a dialog; the base class pointer lets both go through
  // the same checks.
  for (int kind = 0; kind < 2; ++kind) {
    ModalOverlay* overlay = nullptr;
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 16, 16, 16);
    auto* a = new PrimaryButton(QStringLiteral("One"), [] {});
    auto* b = new PrimaryButton(QStringLiteral("Two"), [] {});
    col->addWidget(a);
    col->addWidget(b);
    if (kind == 0) {
      auto* sheet = new BottomSheet(w.inner);
      sheet->setSheetContent(content);
      overlay = sheet;
    } else {
      auto* dialog = new DialogFrame(w.inner);
      dialog->setContent(content);
      overlay = dialog;
    }
    QSignalSpy finished(overlay, &ModalOverlay::finished);
    overlay->open();
    // The overlay was given the nested widget but must cover the whole window, or parts of it
    // would stay clickable.
    EXPECT_EQ(overlay->geometry(), w.top.rect());
    const QRect panel = overlay->panel()->geometry();
    if (kind == 0) {
      // The sheet touches the window's foot, its last row being 599, and may take at most 82 % of
      // the height, about 492 px. The dialog is centred instead and has a minimum width.
      EXPECT_EQ(panel.bottom(), w.top.height() - 1);
      EXPECT_LE(panel.height(), int(600 * 0.82));
    } else {
      EXPECT_EQ(panel.center(), w.top.rect().center());
      EXPECT_GE(panel.width(), DialogFrame::kMinWidth);
    }
    // Keyboard focus stays inside: Tab cycles between the panel's two buttons.
    EXPECT_TRUE(a->hasFocus() || overlay->hasFocus() || !w.top.isActiveWindow());
    // Four presses go round the two buttons twice, so the wrap from the last one back to the first
    // is covered.
    for (int i = 0; i < 4; ++i) {
      // Keys go to the widget that has the focus; the overlay stands in when there is none, as can
      // happen if the window is not active.
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : overlay,
                      Qt::Key_Tab);
      EXPECT_FALSE(behind->hasFocus());
    }
    // A click on the content behind goes to the overlay, which closes as rejected.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(behindClicks, 0);
    // ASSERT rather than EXPECT, because first() on an empty list is not allowed.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toInt(), ModalOverlay::Rejected);
    // Deletes the closed overlay before the next pass opens another one in the same window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST(ModalOverlay, EscapeAcceptAndNonDismissible) {
  test::UiScope ui(false);
  Window w;
  {
    auto* dialog = new DialogFrame(w.inner);
    dialog->setContent(new PrimaryButton(QStringLiteral("Ok"), [] {}));
    QSignalSpy finished(dialog, &ModalOverlay::finished);
    dialog->open();
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toInt(), ModalOverlay::Rejected);
  }
  {
    auto* dialog = new DialogFrame(w.inner);
    // Keeps the dialog alive after it closes, so that it can still be asked whether it is visible;
    // in return the test has to delete it.
    dialog->setDeleteOnClose(false);
    dialog->setDismissible(false);
    dialog->setContent(new PrimaryButton(QStringLiteral("Ok"), [] {}));
    QSignalSpy finished(dialog, &ModalOverlay::finished);
    dialog->open();
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    // Neither Escape nor a click outside the panel may close it now; an explicit accept() still
    // does.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(dialog->isOpen());
    dialog->accept();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toInt(), ModalOverlay::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
  }
}

TEST(ModalOverlay, SheetScrollsWhenContentIsTallerThanItsShare) {
  Window w(600, 500);
  auto* sheet = new BottomSheet(w.inner);
  auto* content = new QWidget;
  content->setMinimumHeight(2000);
  sheet->setSheetContent(content);
  sheet->open();
  // The content asks for 2000 px, so the panel stops at its limit of 82 % of 500, about 410 px.
  EXPECT_EQ(sheet->panel()->height(), int(500 * 0.82));
  sheet->reject();
}

TEST(ToolTip, ShowsOurBubbleAfterThePointerRests) {
  test::UiScope ui(false);
  installToolTips();
  Window w;
  auto* button = new QPushButton(QStringLiteral("?"), w.inner);
  button->setGeometry(100, 100, 40, 40);
  button->setToolTip(QStringLiteral("Settings"));
  button->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.top));
  auto* tips = ToolTipController::instance();

  QTest::mouseMove(button, QPoint(20, 20));
  // Half of the delay, which leaves a wide margin before the bubble is due.
  QTest::qWait(250);
  EXPECT_EQ(tips->shownBubble(), nullptr);  // not yet: it waits 500 ms
  EXPECT_TRUE(QTest::qWaitFor([&] { return tips->shownBubble() != nullptr; }, 1500));
  ToolTipBubble* bubble = tips->shownBubble();
  EXPECT_EQ(bubble->text(), QStringLiteral("Settings"));
  // The bubble is a child inside the same window, not a window of its own.
  EXPECT_EQ(bubble->window(), &w.top);
  // The button's position is relative to the nested widget, so it is mapped to the window before
  // the two are compared.
  EXPECT_GT(bubble->y(), button->mapTo(&w.top, QPoint(0, 0)).y());
  const QImage img = test::grabImage(bubble);
  EXPECT_EQ(img.pixelColor(img.width() / 2, 2).rgba(), 0xFF26262Bu);
  // Pressing hides it.
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
  // Checked with no wait in between: the press itself must remove the bubble.
  EXPECT_EQ(tips->shownBubble(), nullptr);
  // Pairs the press, so the button is not left held down.
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
}
