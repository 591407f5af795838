#pragma once
// The engine context of the worker thread and the guard around engine calls.
// Internal to the engine layer.
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "features/pdf_tools/domain/engine/pdf_engine.h"

#include <QString>

namespace zarn::engine {

// Created and dropped by the worker thread around its job loop.
void openEngineContext();
void closeEngineContext();

// A context of its own for a helper thread, dropped by its user with fz_drop_context.
// Null when the engine cannot make one.
fz_context* newHelperContext();

// The worker's context. Throws StateError outside the worker thread.
fz_context* engineContext();

// The message of the error just caught.
QString engineErrorMessage(fz_context* ctx);

// Runs engine calls under the engine's own error handling and turns an engine error
// into E. The body may only hold engine calls and trivially destructible locals: an
// engine error unwinds it by a long jump, which skips C++ destructors.
template <typename E = EngineError, typename F>
void guarded(fz_context* ctx, F&& body) {
  bool failed = false;
  fz_try(ctx) { body(); }
  fz_catch(ctx) { failed = true; }
  if (failed) throw E(engineErrorMessage(ctx));
}

// Runs engine calls like guarded() but answers false instead of throwing.
template <typename F>
bool attempt(fz_context* ctx, F&& body) {
  bool ok = true;
  fz_try(ctx) { body(); }
  fz_catch(ctx) { ok = false; }
  return ok;
}

}  // namespace zarn::engine
