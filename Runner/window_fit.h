#pragma once
// Sizing the main window to suit a document's first page.
#include <QRect>
#include <QSizeF>

namespace zarn::runner {

// The content size for a page of `page` points on a screen whose available area is
// `visible`: the width is at least 900 and at most 92 % of the screen, the height follows
// the page's shape (with room for the bars around it) but is at least 620 and leaves 40 of
// the screen free. The result never goes under `minimum`, even on a screen too small for it.
QSizeF fitContentSize(QSizeF page, QSizeF visible, QSizeF minimum);

// The window's new frame for a content area of `content`: the frame adds `extra` (what the
// window puts around its content: decorations and the menu bar) to it, keeps the current
// frame's top edge, is centred horizontally in `visible` and then moved up so its bottom
// stays inside `visible`, and down so its top does.
QRect fittedFrame(QRect currentFrame, QSize extra, QSize content, QRect visible);

}  // namespace zarn::runner
