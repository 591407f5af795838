/*
 * Turns window sizes into layout decisions and prepares scroll areas for pages.
 */
#include "core/widgets/layout_rules.h"

#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace zarn {

bool isWideLayoutWidth(int windowWidth) { return windowWidth >= kWideLayoutMinWidth; }

bool isWideLayout(const QWidget* context) {
  if (!context) return false;
  return isWideLayoutWidth(context->window()->width());
}

// A height of 800 gives 470; 600 would give 270 and is raised to 340.
int uploadPromptMinHeight(int windowHeight) { return std::clamp(windowHeight - 330, 340, 640); }

void preparePageScroll(QScrollArea* scroll) {
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setAutoFillBackground(false);
  // The viewport is a separate widget with its own background setting.
  scroll->viewport()->setAutoFillBackground(false);
}

}  // namespace zarn
