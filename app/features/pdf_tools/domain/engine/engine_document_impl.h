#pragma once
// What an engine document and a document builder own. Internal to the engine layer.
#include "features/pdf_tools/domain/engine/engine_context.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace zarn::engine {

// A context and a document of its own for drawing pages on a helper thread.
struct RenderHelper;

struct EngineDocument::Impl {
  fz_context* ctx = nullptr;
  pdf_document* doc = nullptr;
  // The engine reads from these bytes for as long as the document is open.
  QByteArray bytes;
  int pageCount = 0;
  bool neededPassword = false;
  // The page index, built once at open: the page objects in document order (kept), so
  // that measuring a page never walks the page tree.
  std::vector<pdf_obj*> pages;
  // The engine's own map of the page tree, kept for the document's life so that loading
  // page n is not a walk over the n pages before it. Nothing changes the tree of an open
  // document.
  bool pageTreeMapped = false;
  // Turned by interrupt(): stops the runs of this document's pages.
  std::shared_ptr<RunStop> stop = std::make_shared<RunStop>();
  // Helpers that draw pages beside the worker, opened from the same bytes on first use and
  // kept while the document is open (see renderPages).
  std::vector<std::unique_ptr<RenderHelper>> renderHelpers;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl();
  void checkIndex(int index) const;
  // The page object of a checked index.
  pdf_obj* pageObject(int index) const { return pages[size_t(index)]; }
};

// 0, 90, 180 or 270, normalised the way the engine draws a /Rotate value.
int normalizedRotation(int degrees);

// The bytes held by an engine buffer.
QByteArray bufferBytes(fz_context* ctx, fz_buffer* buffer);

// Page `index` of a document whose page tree is mapped (every document we open), looked
// up (a borrowed object) or loaded (dropped with fz_drop_page). With the map held, the
// engine (1.21) looks a page up by loading its object with a reference of its own that
// nothing gives back, so each lookup and each load would keep the page object, and all
// it holds, alive past its document. These give that reference back, when a second
// lookup shows that one is taken. Engine errors are thrown: call inside guarded().
pdf_obj* lookupPageObject(fz_context* ctx, pdf_document* doc, int index);
pdf_page* loadPage(fz_context* ctx, pdf_document* doc, int index);

// A full, non-incremental copy of the document; `encrypt` is a PDF_ENCRYPT_ value and
// `sizeHint` the bytes the file is likely to take (0: unknown).
QByteArray writeDocument(fz_context* ctx, pdf_document* doc, int encrypt, qsizetype sizeHint = 0);

}  // namespace zarn::engine
