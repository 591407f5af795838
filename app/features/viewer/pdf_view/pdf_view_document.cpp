// The shared document handle of the PDF view and the page view for thumbnails.
#include "core/state/ui_future.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/viewer/pdf_view/pdf_view.h"
#include "features/viewer/pdf_view/pdf_view_data.h"
#include "features/viewer/pdf_view/pdf_view_rules.h"

#include <QFile>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace zarn {

// Opens PDFs and renders their pages on the engine worker, and draws a single page as a widget.
// Document handles share one data block, filled in completely by open() before any handle to it
// exists, so page counts and sizes are answered without engine work, while images, text and
// outline come back as futures. The widget is driven by painting: a paint draws what it has and
// queues a request, and the arriving image triggers another paint. A generation number, raised
// whenever the shown document or page is reset, lets late results be recognised and ignored.
PdfViewSource PdfViewSource::fromPath(const QString& path) {
  PdfViewSource source;
  source.path = path;
  source.name = QFileInfo(path).fileName();
  return source;
}

// Leaves `path` unset, which is how open() knows to use the bytes; if both are set, the path wins.
PdfViewSource PdfViewSource::fromBytes(const QByteArray& bytes, const QString& sourceName) {
  PdfViewSource source;
  source.bytes = bytes;
  source.name = sourceName;
  return source;
}

PdfViewDocument::PdfViewDocument() = default;
PdfViewDocument::PdfViewDocument(std::shared_ptr<Data> d) : d_(std::move(d)) {}

// Also true for a data block without an engine, whereas the getters below look only at the data
// block.
bool PdfViewDocument::isNull() const { return !d_ || !d_->engine; }
int PdfViewDocument::pageCount() const { return d_ ? static_cast<int>(d_->pageSizes.size()) : 0; }
QList<QSizeF> PdfViewDocument::pageSizes() const { return d_ ? d_->pageSizes : QList<QSizeF>{}; }
QSizeF PdfViewDocument::pageSize(int index) const {
  // An index out of range gives an invalid size, whose isEmpty() is true; PdfPageView relies on
  // this for a null document or a page number outside it.
  if (!d_ || index < 0 || index >= d_->pageSizes.size()) return {};
  return d_->pageSizes[index];
}
bool PdfViewDocument::copyAllowed() const { return d_ && d_->copyAllowed; }
const QString& PdfViewDocument::sourceName() const {
  // Static because the getter returns a reference, which must still be valid after the call on a
  // null handle.
  static const QString none;
  return d_ ? d_->name : none;
}

QFuture<QImage> PdfViewDocument::renderPage(int index, int pixelWidth, int pixelHeight) const {
  // The job holds its own reference to the engine document, so the document stays open until the
  // job is done even if every handle goes meanwhile. A null handle is reported from inside the
  // job, so the caller meets the error in the future's result. The other engine calls below do the
  // same.
  auto engineDoc = d_ ? d_->engine : nullptr;
  return engine::engineWorker().run([engineDoc, index, pixelWidth, pixelHeight]() -> QImage {
    if (!engineDoc) throw StateError(QStringLiteral("No document"));
    return engineDoc->render(index, pixelWidth, pixelHeight);
  });
}

QFuture<QList<QImage>> PdfViewDocument::renderPages(const QList<int>& indices, const QList<QSize>& pixelSizes) const {
  auto engineDoc = d_ ? d_->engine : nullptr;
  return engine::engineWorker().run([engineDoc, indices, pixelSizes]() -> QList<QImage> {
    if (!engineDoc) throw StateError(QStringLiteral("No document"));
    // Checked before the loop, which reads both lists with the same index.
    if (indices.size() != pixelSizes.size()) throw ArgumentError(QStringLiteral("one size per page"));
    QList<engine::EngineDocument::PageSize> pages;
    pages.reserve(indices.size());
    for (qsizetype i = 0; i < indices.size(); ++i)
      pages.append({indices[i], pixelSizes[i].width(), pixelSizes[i].height()});
    return engineDoc->renderPages(pages);
  });
}

QFuture<engine::EnginePageText> PdfViewDocument::loadPageText(int index) const {
  auto engineDoc = d_ ? d_->engine : nullptr;
  return engine::engineWorker().run([engineDoc, index]() -> engine::EnginePageText {
    if (!engineDoc) throw StateError(QStringLiteral("No document"));
    return engineDoc->text(index);
  });
}

QFuture<QList<engine::OutlineEntry>> PdfViewDocument::loadOutline() const {
  auto engineDoc = d_ ? d_->engine : nullptr;
  return engine::engineWorker().run([engineDoc]() -> QList<engine::OutlineEntry> {
    if (!engineDoc) throw StateError(QStringLiteral("No document"));
    return engineDoc->outline();
  });
}

QFuture<PdfViewDocument> PdfViewDocument::open(const PdfViewSource& source, const std::optional<QString>& password) {
  return engine::engineWorker().run([source, password]() -> PdfViewDocument {
    // The file is read here, inside the job, so slow storage does not hold up the caller.
    QByteArray bytes = source.bytes;
    if (source.path) {
      QFile file(*source.path);
      if (!file.open(QIODevice::ReadOnly)) throw engine::EngineFormatError(QStringLiteral("The file could not be read"));
      bytes = file.readAll();
    }
    // No password and an empty one are different: an empty string that is present still goes to
    // the overload taking a password.
    auto engineDoc = std::make_shared<engine::EngineDocument>(
        password ? engine::EngineDocument::openBytes(bytes, *password) : engine::EngineDocument::openBytes(bytes));
    auto data = std::make_shared<Data>();
    data->name = source.name;
    // Judged from the raw bytes, not from the opened engine document, so `bytes` must still hold
    // the whole file here.
    data->copyAllowed = pdfAllowsCopy(bytes);
    const QList<engine::EnginePage> pages = engineDoc->pages();
    // A document without pages (what repairing a badly damaged file often leaves) has
    // nothing to show: it is as unreadable as a file that does not open.
    if (pages.isEmpty()) throw engine::EngineFormatError(QStringLiteral("The document has no pages"));
    data->pageSizes.reserve(pages.size());
    for (const engine::EnginePage& page : pages) data->pageSizes.append(QSizeF(page.width, page.height));
    data->engine = std::move(engineDoc);
    return PdfViewDocument(std::move(data));
  });
}

// ---------------------------------------------------------------------------
// PdfPageView

PdfPageView::PdfPageView(QWidget* parent) : QWidget(parent) {}
PdfPageView::~PdfPageView() = default;

void PdfPageView::setDocument(const PdfViewDocument& document, int pageNumber) {
  // Skips only when the image is already there. The same page without an image starts over, which
  // also clears an earlier failure and allows a new try.
  if (document == document_ && pageNumber == pageNumber_ && !image_.isNull()) return;
  document_ = document;
  pageNumber_ = pageNumber;
  image_ = QImage();
  requested_ = QSize();
  failed_ = false;
  // Disowns renders and opens still under way: their continuations compare the number they
  // captured with this one.
  ++generation_;
  updateGeometry();
  update();
}

void PdfPageView::setSource(const PdfViewSource& source, int pageNumber, const std::optional<QString>& password) {
  // Resets to a null document first, so the old page disappears at once. The generation must be
  // read after this call, because the call raises it.
  setDocument(PdfViewDocument(), pageNumber);
  const quint64 generation = generation_;
  onUi(this, PdfViewDocument::open(source, password)).then(this, [this, generation, pageNumber](QFuture<PdfViewDocument> f) {
    if (generation != generation_) return;
    try {
      // result() rethrows a failed open, which ends in the catch below. On success setDocument()
      // raises the generation again and schedules the paint that leads to the first render.
      setDocument(f.result(), pageNumber);
    } catch (...) {
      failed_ = true;
      update();
    }
  });
}

void PdfPageView::setBackgroundColor(const std::optional<QColor>& color) {
  background_ = color;
  update();
}

void PdfPageView::setPagePaintCallbacks(const QList<PagePaintCallback>& callbacks) {
  paintCallbacks_ = callbacks;
  update();
}

QSize PdfPageView::sizeHint() const {
  const QSizeF page = document_.pageSize(pageNumber_ - 1);
  if (page.isEmpty()) return QSize(120, 160);
  // Keeps the page's shape at a width of 120: a 600 x 800 page gives 120 x 160. The lower bound of
  // 1 matters for very wide pages, where the height would round down to 0.
  return QSize(120, std::max(1, static_cast<int>(120 * page.height() / page.width())));
}

QRectF PdfPageView::pageRect() const {
  const QSizeF page = document_.pageSize(pageNumber_ - 1);
  if (page.isEmpty() || width() <= 0 || height() <= 0) return {};
  // The smaller ratio makes the whole page fit. A 600 x 800 page in a 300 x 300 widget has ratios
  // 0.5 and 0.375, so it is shown at 225 x 300 with 37.5 free on the left and right.
  const double scale = std::min(width() / page.width(), height() / page.height());
  const QSizeF shown = page * scale;
  return QRectF((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height());
}

void PdfPageView::requestImage() {
  const QRectF rect = pageRect();
  // A hidden widget asks for nothing; the paint that follows when it is shown leads back here.
  if (rect.isEmpty() || document_.isNull() || !isVisible()) return;
  const QSize pixels = renderPixelSize(rect.size(), 1.0, devicePixelRatioF(), 16'000'000);
  // Stops repeated requests for one size. `requested_` stays set after a failed render, so that
  // size is not tried again until the size changes or setDocument() clears it.
  if (pixels == requested_ || (!image_.isNull() && image_.size() == pixels)) return;
  requested_ = pixels;
  const quint64 generation = generation_;
  onUi(this, document_.renderPage(pageNumber_ - 1, pixels.width(), pixels.height()))
      .then(this, [this, generation](QFuture<QImage> f) {
        if (generation != generation_) return;
        try {
          QImage image = f.result();
          if (image.isNull()) {
            failed_ = true;
          } else {
            // Leaves the image's size() in device pixels, so the comparison with the wanted pixel
            // size above still works.
            image.setDevicePixelRatio(devicePixelRatioF());
            image_ = image;
          }
        } catch (...) {
          failed_ = true;
        }
        update();
        emit rendered();
      });
}

void PdfPageView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Asks for no image directly: the paint does so, and several resizes before it lead to one
  // request.
  update();
}

void PdfPageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_) painter.fillRect(rect(), *background_);
  const QRectF page = pageRect();
  if (page.isEmpty()) return;
  // White stands in for the page until an image arrives, and stays if rendering fails. After a
  // resize the old image is stretched into the new rectangle until its replacement comes.
  if (image_.isNull()) {
    painter.fillRect(page, Qt::white);
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(page, image_);
  }
  for (const PagePaintCallback& callback : paintCallbacks_) {
    if (!callback) continue;
    painter.save();
    // An exception must not leave a Qt event handler. Catching it here also lets the remaining
    // callbacks run, and restore() undoes whatever painter state this one changed.
    try {
      callback(painter, page, pageNumber_ - 1);
    } catch (...) {
    }
    painter.restore();
  }
  // Ask for an image at the size shown once painting is done.
  QPointer<PdfPageView> self(this);
  // Each paint queues this call and each finished render causes a paint; the cycle ends because
  // requestImage() returns early once the size has been requested.
  QMetaObject::invokeMethod(
      this, [self] { if (self) self->requestImage(); }, Qt::QueuedConnection);
}

}  // namespace zarn
