#pragma once
// Stamping and cropping pages: each chosen page is rendered, painted over (or cut) on the
// calling thread and replaced by the resulting JPEG. Stamped and cropped pages become
// pictures; the input bytes are never changed. Start these on a thread with an event loop
// (the UI thread): painters and progress callbacks are called there.
#include "features/pdf_tools/domain/pdf_operations.h"

#include <QFuture>
#include <QSet>
#include <QSizeF>

#include <functional>
#include <optional>

class QPainter;

namespace zarn::pdf {

// Draws on a page in page pixel coordinates; receives the page's pixel size, its 1-based
// number and the document's page count.
using StampPainter = std::function<void(QPainter& canvas, QSizeF size, int page, int pageCount)>;

struct StampOptions {
  ProgressCallback onProgress;   // (pages stamped, pages to stamp)
  std::optional<QSet<int>> pages;  // all pages when absent; numbers outside are ignored
  double scale = 2.2;            // pixels per point
};

// Stamps the chosen pages (ascending) with JPEG quality 90; the other pages are kept.
// With nothing to stamp the input bytes come back.
QFuture<QByteArray> stampPages(const PdfSource& source, StampPainter painter,
                               StampOptions options = {});

// Cuts the margins (fractions of each page's width: left, right; of its height: top,
// bottom) off every page. RangeError "Crop leaves no page" when left + right or top + bottom
// reaches 0.9; ArgumentError for a margin that is negative or not a number.
QFuture<QByteArray> cropPages(const PdfSource& source, ProgressCallback onProgress, double left,
                              double top, double right, double bottom);

}  // namespace zarn::pdf
