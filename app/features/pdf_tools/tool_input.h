#pragma once
// The one-shot hand-over of a document to a tool screen.
//
// Whoever hands a document over (the viewer's "open in a tool" actions, the image
// converter) sets the holder's state and then navigates to the tool's route:
//
//   read(toolInputProvider).set(NamedBytes{name, bytes});
//   appRouter().go(QStringLiteral("/rotate"));
//
// The tool screen calls take() once, after its first frame, and loads what it gets as if
// the user had picked that file; a document is therefore taken by exactly one screen.
#include "core/files/named_bytes.h"
#include "core/state/notifier.h"
#include "core/state/scope.h"

#include <optional>

namespace zarn {

class ToolInputNotifier : public StateNotifier<std::optional<NamedBytes>> {
  Q_OBJECT
public:
  ToolInputNotifier() : StateNotifier(std::nullopt) {}

  // Makes the document the pending one (replacing one still pending).
  void set(NamedBytes document) { setState(std::move(document)); }
  // The pending document, or none; the holder is empty afterwards.
  std::optional<NamedBytes> take();
};

// The app-wide holder, made on first use and kept for the whole run; nothing is stored.
extern const Provider<ToolInputNotifier> toolInputProvider;

}  // namespace zarn
