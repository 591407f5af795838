#pragma once
// Where the main window first appears.
#include <QRect>
#include <QSize>

namespace zarn::runner {

// The content area's first rectangle: the preferred size, reduced to fit the screen's
// available area but never below the minimum, centred in that area. When even the minimum
// does not fit, the rectangle starts at the area's top-left corner so the window's top stays
// on screen. Without an area (no screen) it is the preferred size at the origin.
QRect initialContentRect(QSize preferred, QSize minimum, QRect available);

}  // namespace zarn::runner
