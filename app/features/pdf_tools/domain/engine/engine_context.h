#pragma once
// The engine context of the worker thread. Internal to the engine layer.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <QString>

namespace zarn::engine {

// Created and dropped by the worker thread around its job loop.
void openEngineContext();
void closeEngineContext();

// The worker's context; only valid on the worker thread.
fz_context* engineContext();

// The last error message of the context, as text.
QString engineErrorMessage(fz_context* ctx);

}  // namespace zarn::engine
