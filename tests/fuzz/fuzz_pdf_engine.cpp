// Feeds arbitrary bytes through the engine layer. Every failure must come back as one
// of our exceptions; crashes, leaks, hangs and memory errors are findings.
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/viewer/layout/page_layouts.h"
#include "features/viewer/layout/viewer_zoom.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace zarn;
using namespace zarn::engine;

namespace {

// The viewer lays out whatever pages the engine reports, none included: every layout of
// them, at its default zoom in views of several sizes, must bring scroll bars that settle.
void layOut(const QList<QSizeF>& pages) {
  const QSizeF rooms[] = {{800, 600}, {420, 760}, {1, 1}};
  for (const PageLayoutFunction& layout : {PageLayoutFunction(continuousLayout),
                                           PageLayoutFunction(twoPageLayout),
                                           PageLayoutFunction(horizontalLayout)}) {
    const PageLayout laid = layout(pages, 14);
    if (laid.pageRects.size() != pages.size()) __builtin_trap();
    for (const QSizeF& room : rooms) {
      const double cover = settledCoverScale(room, laid.documentSize, 14);
      if (!std::isfinite(cover) || cover < 0) __builtin_trap();
      if (cover > 0 && !settledScrollBars(room, laid.documentSize * cover, 14)) __builtin_trap();
    }
  }
}

void exercise(const QByteArray& bytes) {
  EngineDocument doc = EngineDocument::openBytes(bytes, [] { return std::optional<QString>(QStringLiteral("a")); });
  const int n = std::min(doc.pageCount(), 3);
  // Documents of no pages go through everything below as well: they are what repairing a
  // damaged file most often gives.
  QList<QSizeF> sizes;
  for (const EnginePage& page : doc.pages()) sizes.append(QSizeF(page.width, page.height));
  if (sizes.size() != doc.pageCount()) __builtin_trap();
  layOut(sizes);
  EngineDocumentBuilder builder;
  for (int i = 0; i < n; ++i) {
    const EnginePage page = doc.page(i);
    const int w = std::clamp(int(page.width * 0.15), 1, 160);
    const int h = std::clamp(int(page.height * 0.15), 1, 160);
    doc.render(i, w, h);
    const EnginePageText text = doc.text(i);
    if (text.boxes.size() != text.text.size()) __builtin_trap();
    builder.addPage(doc, i, i);
  }
  QList<int> all;
  for (int i = 0; i < std::min(doc.pageCount(), 64); ++i) all.append(i);
  doc.texts(all);
  doc.outline();
  const QByteArray copy = builder.save();
  EngineDocument again = EngineDocument::openBytes(copy);
  if (again.pageCount() != n) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (initPdfEngine(), true);
  (void)started;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QFuture<void> job = engineWorker().run([bytes] {
    try {
      exercise(bytes);
    } catch (const ZarnError&) {
      // Our exceptions are the expected outcome for bad input.
    }
  });
  job.waitForFinished();
  return 0;
}
