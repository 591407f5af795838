#pragma once
// Pages to pixels and pixels back to pages: one page rendered for painting, listed pages
// rendered to picture files, and the whole-document operations built on them (flattening,
// compressing, comparing).
//
// Every operation returns at once and completes later; it must be started on a thread with
// an event loop (the UI thread), where its cancel tests and progress callbacks are called.
// Engine work runs on the engine worker, encoding and the pixel comparison on short-lived
// background workers. Each operation opens its documents once.
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/pdf_tools/domain/render/render_records.h"

#include <QFuture>
#include <QList>

#include <functional>

namespace zarn::pdf {

using CancelTest = std::function<bool()>;

// Renders one page on white at scale pixels per point; each side is rounded and, when the
// page would exceed 12000 pixels a side, both shrink alike so the page keeps its shape.
// Fails with PdfToolException or RangeError "Page <p> outside 1..<n>".
QFuture<RenderedPage> renderPageBgra(const PdfSource& source, int page, double scale);

struct RenderPagesOptions {
  CancelTest isCancelled;  // asked before every page; true stops with the pictures made so far
  int jpgQuality = 90;
  ProgressCallback onProgress;  // (entries done, entries listed)
  // When set, each picture passes through it on the thread that drew it as soon as it is
  // encoded (entry: its 0-based position in the list), and what it answers is delivered in
  // the picture's place. Called from several threads at once.
  std::function<QByteArray(int entry, QByteArray picture)> transform;
  // When set, each picture is handed to it as it is delivered, in list order on the
  // caller's thread (before onProgress counts it), and is not kept: the operation then
  // completes with an empty list.
  std::function<void(int entry, QByteArray picture)> take;
};

// Renders the listed pages (in list order, repeats allowed) to PNG or JPEG files. A page
// whose longer side would exceed 8000 pixels is drawn with that side at about 8000.
QFuture<QList<QByteArray>> renderPdfPages(const PdfSource& source, const QList<int>& pages,
                                          PageImageFormat format, double scale,
                                          RenderPagesOptions options = {});

// Every page replaced by its picture (JPEG, quality 88, 2 pixels per point) at its size.
QFuture<QByteArray> flattenPdf(const PdfSource& source, ProgressCallback onProgress);

// Replaces each page whose JPEG (quality, scale) is below 0.85 of its one-page PDF by that
// picture, and keeps the result only when it is smaller than the input. A cancel stops the
// loop; the pages chosen before it are still applied.
QFuture<CompressResult> compressPdf(const PdfSource& source, CancelTest isCancelled,
                                    ProgressCallback onProgress, int quality, double scale);

// One PageDifference per page of the longer document, pages rendered at one pixel per point.
QFuture<QList<PageDifference>> comparePdfs(const PdfSource& first, const PdfSource& second,
                                           ProgressCallback onProgress);

}  // namespace zarn::pdf
