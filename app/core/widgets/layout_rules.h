#pragma once
// Layout rules shared by every screen.

class QScrollArea;
class QWidget;

namespace zarn {

inline constexpr int kWideLayoutMinWidth = 900;

// True for a window at least 900 logical pixels wide.
bool isWideLayoutWidth(int windowWidth);
// The wide-layout test for the window that holds the widget.
bool isWideLayout(const QWidget* context);

// The upload box's minimum height: the window's height minus 330, kept between 340 and 640.
int uploadPromptMinHeight(int windowHeight);

// Sets up a scroll area for a page of a screen: no frame, the content as wide as the view
// (no horizontal bar), and nothing filled, so that the background behind shows through.
void preparePageScroll(QScrollArea* scroll);

}  // namespace zarn
