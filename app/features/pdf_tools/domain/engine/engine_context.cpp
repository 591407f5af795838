// The worker's one engine context.
#include "features/pdf_tools/domain/engine/engine_context.h"


namespace zarn::engine {

namespace {

// Set only on the worker thread.
thread_local fz_context* g_context = nullptr;

// The engine reports repairs and recoverable damage as warnings; they are not ours to
// print, and the failures that matter come back as exceptions.
void quietMessage(void*, const char*) {}

void quieten(fz_context* ctx) {
  fz_set_warning_callback(ctx, quietMessage, nullptr);
  fz_set_error_callback(ctx, quietMessage, nullptr);
}

}  // namespace

void openEngineContext() {
  g_context = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (g_context) quieten(g_context);
}

fz_context* newHelperContext() {
  // Independent of the worker's context: no shared caches, hence no locks to contend
  // for (the engine would take one on every allocation).
  fz_context* ctx = fz_new_context(nullptr, nullptr, 64 << 20);
  if (ctx) quieten(ctx);
  return ctx;
}

void closeEngineContext() {
  if (!g_context) return;
  fz_drop_context(g_context);
  g_context = nullptr;
}

fz_context* engineContext() {
  if (!g_context)
    throw StateError(QStringLiteral("Engine documents are used only inside engine worker jobs"));
  return g_context;
}

QString engineErrorMessage(fz_context* ctx) { return QString::fromUtf8(fz_caught_message(ctx)); }

}  // namespace zarn::engine
