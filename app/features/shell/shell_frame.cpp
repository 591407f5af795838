/*
 * Stacks the navigator it is given into a vertical layout without margins or spacing, so it fills
 * the frame.
 */
#include "features/shell/shell_frame.h"

#include <QVBoxLayout>

namespace zarn {

PassThroughShellFrame::PassThroughShellFrame(QWidget* parent) : ShellFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void PassThroughShellFrame::setContent(QWidget* navigator) { layout()->addWidget(navigator); }

}  // namespace zarn
