#pragma once
// The documents open in the viewer, in the order they were added. Lives for the run and is
// never stored; the shell's chips and the viewer's tabs watch it.
#include "core/state/notifier.h"
#include "core/state/scope.h"
#include "features/viewer/viewer_args.h"

#include <QList>

namespace zarn {

class OpenDocumentsNotifier : public StateNotifier<QList<ViewerArgs>> {
  Q_OBJECT
public:
  OpenDocumentsNotifier() : StateNotifier<QList<ViewerArgs>>({}) {}

  // Appends the document unless one with the same viewerKey is listed.
  void add(const ViewerArgs& args);
  // Keeps the documents whose viewerKey differs from that of args, in order.
  void remove(const ViewerArgs& args);
};

extern const Provider<OpenDocumentsNotifier> openDocumentsProvider;

}  // namespace zarn
