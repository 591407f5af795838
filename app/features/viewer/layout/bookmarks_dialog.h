#pragma once
// The document's bookmarks: the flattened outline and the dialog that lists it.
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace zarn::engine {
struct OutlineEntry;
}

namespace zarn {

// One bookmark: its title, its page (1-based; 0 without a destination page) and its
// depth (0 for a top-level bookmark).
struct OutlineItem {
  QString title;
  int page = 0;
  int depth = 0;
  bool operator==(const OutlineItem&) const = default;
};

// Depth first, each bookmark before its children, children one level deeper.
QList<OutlineItem> flattenOutline(const QList<engine::OutlineEntry>& outline);

// Indentation of a bookmark row: 8 + 18 × depth pixels.
int bookmarkIndent(int depth);

// Opens the "Bookmarks" dialog over the window of anyWidgetInWindow (without waiting).
// A tap on a row with a page closes it and calls goToPage with that page. Returns the
// dialog (it deletes itself when closed).
QWidget* showBookmarksDialog(QWidget* anyWidgetInWindow, const QList<OutlineItem>& items,
                             std::function<void(int page)> goToPage);

}  // namespace zarn
