#pragma once
// Engine-side helpers shared by the rendering, stamping and cropping operations. The
// functions taking an EngineDocument run inside engine jobs only.
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/pdf_tools/domain/render/render_records.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QMap>

#include <functional>
#include <memory>

namespace zarn::pdf {

// One source opened once for all the steps of an operation; released on the engine
// worker when the last step lets go of it.
struct OpenedSource {
  std::shared_ptr<engine::EngineDocument> document;
  QList<engine::EnginePage> pages;
};

// Opens the source on the engine worker (failures as openSource).
QFuture<OpenedSource> openOnEngine(const PdfSource& source);

// Inside a job: draws page index (0-based) at exactly size pixels on white. A page that
// gives no picture throws PdfToolException(unreadable, source's name).
QImage renderPageImage(const engine::EngineDocument& document, int index, QSize size,
                       const QString& sourceName);

// Inside a job: draws the pages (0-based indices at their sizes in pixels) on white on every
// core and encodes each picture on the thread that drew it, as soon as it is drawn, so that
// no more pixels are held than the pages being drawn: one page per thread, at most
// `maxThreads` threads (0: one per core). Answers the encoded pictures in the order given.
// A page that gives no picture throws PdfToolException(unreadable, source's name), except
// after the document was interrupted, when the pages not drawn come back empty. A picture
// the codec cannot make throws StateError. A `transform` takes each encoded picture on the
// thread that made it (with its position in `pages`) and answers what is kept in its place.
using EncodedTransform = std::function<QByteArray(int position, QByteArray picture)>;
QList<QByteArray> renderEncodedPages(const engine::EngineDocument& document,
                                     const QList<engine::EngineDocument::PageSize>& pages, PageImageFormat format,
                                     int jpgQuality, const QString& sourceName, int maxThreads = 0,
                                     const EncodedTransform& transform = {});

// How many pages of `pageSize` pixels may be drawn at once so that their pixels stay within
// about 256 MB (at least one).
int pagesDrawnAtOnce(QSize pageSize);

// Inside a job: the rendered pixels as a RenderedPage (the bytes are copied).
RenderedPage toRenderedPage(const QImage& image, const engine::EnginePage& page);

// Inside a job: the document with the pages of the map (1-based) replaced by pages showing
// their JPEGs at the given sizes in points, every other page kept as it is.
struct ReplacementPage {
  QByteArray jpeg;
  double width = 0;
  double height = 0;
};
QByteArray rebuildWithPictures(const engine::EngineDocument& document,
                               const QMap<int, ReplacementPage>& pictures);

}  // namespace zarn::pdf
