/*
 * Hands out the pending document by copying it first and then clearing the state, which is left
 * untouched when nothing is pending.
 */
#include "features/pdf_tools/tool_input.h"

namespace zarn {

std::optional<NamedBytes> ToolInputNotifier::take() {
  std::optional<NamedBytes> pending = state();
  if (pending) setState(std::nullopt);
  return pending;
}

const Provider<ToolInputNotifier> toolInputProvider(
    QStringLiteral("toolInputProvider"), [](Scope&) { return std::make_shared<ToolInputNotifier>(); });

}  // namespace zarn
