/*
 * Keeps the list of open documents free of duplicates by viewerKey and replaces it as a whole
 * through setState on a change.
 */
#include "features/viewer/open/open_documents.h"

namespace zarn {

void OpenDocumentsNotifier::add(const ViewerArgs& args) {
  const QString key = viewerKey(args);
  for (const ViewerArgs& open : state()) {
    // The entry already listed stays as it is, and the state is not set again.
    if (viewerKey(open) == key) return;
  }
  QList<ViewerArgs> next = state();
  next.append(args);
  setState(std::move(next));
}

// Sets a new list even when no document matched.
void OpenDocumentsNotifier::remove(const ViewerArgs& args) {
  const QString key = viewerKey(args);
  QList<ViewerArgs> next;
  for (const ViewerArgs& open : state()) {
    if (viewerKey(open) != key) next.append(open);
  }
  setState(std::move(next));
}

const Provider<OpenDocumentsNotifier> openDocumentsProvider(
    QStringLiteral("openDocuments"), [](Scope&) { return std::make_shared<OpenDocumentsNotifier>(); });

}  // namespace zarn
