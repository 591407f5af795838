/*
 * Shows page 1 of a document with a tool's painter applied to it, without blocking the UI.
 * setContent() decides between loadPage(), which renders the bare page, and redraw(), which
 * composes the painter over the page already rendered. Both work through futures, and a finished
 * load starts a redraw itself. The counters loads_ and generation_ let a late result notice that a
 * newer request has replaced it.
 */
#include "features/pdf_tools/stamp_preview.h"

#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/motion.h"
#include "features/pdf_tools/domain/render/page_rendering.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zarn {

StampPreview::StampPreview(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The 32 pixels are the 16 pixel margins above and below, so the area inside is exactly
  // kMaxPageHeight tall.
  setFixedHeight(kMaxPageHeight + 32);
  skeleton_ = new Skeleton(4, this);
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

QSize StampPreview::sizeHint() const { return QSize(400, kMaxPageHeight + 32); }

double StampPreview::aspectRatio() const {
  return aspect_;
}

// Fits the page by height first and falls back to the width, keeping the aspect ratio, then
// centres it. At 0.707 a height of 440 asks for a width of about 311; if only 200 is free, the
// page becomes 200 by about 283.
QRect StampPreview::pageRect() const {
  const QRect inner = rect().adjusted(16, 16, -16, -16);
  double h = std::min<double>(kMaxPageHeight, inner.height());
  double w = h * aspectRatio();
  if (w > inner.width()) {
    w = inner.width();
    h = w / aspectRatio();
  }
  return QRect(int(inner.center().x() - w / 2 + 0.5), int(inner.center().y() - h / 2 + 0.5), int(w), int(h));
}

void StampPreview::setContent(const pdf::PdfSource& source, pdf::Painter painter, const QVariant& paintKey) {
  // Compares the buffers, not their contents, so the check costs the same for a large file. Equal
  // bytes in a separate buffer count as another document. Keeping bytes_ also keeps that buffer
  // alive, so its address cannot be reused by different data.
  const bool sameDocument = hasSource_ && source.bytes.isSharedWith(bytes_) && source.bytes.size() == bytes_.size();
  const bool keyChanged = !(paintKey == key_) || !hasSource_;
  // The painter is stored even if nothing is repainted now, so a page still loading is later
  // composed with the newest one.
  painter_ = std::move(painter);
  key_ = paintKey;
  if (!sameDocument) {
    bytes_ = source.bytes;
    name_ = source.name;
    hasSource_ = true;
    page_.reset();  // the old picture stays on show until the new one is ready
    loadPage();
    return;
  }
  if (keyChanged) redraw();
}

void StampPreview::loadPage() {
  const int load = ++loads_;
  QFuture<pdf::RenderedPage> rendering;
  try {
    rendering = pdf::renderPageBgra(pdf::PdfSource{name_, bytes_}, 1, kRenderScale);
  } catch (const std::exception& e) {
    qWarning("The preview could not be drawn: %s", e.what());
    return;
  }
  onUi(this, rendering).then(this, [this, load](QFuture<pdf::RenderedPage> done) {
    try {
      pdf::RenderedPage page = done.result();
      if (load != loads_) return;  // a later document took over
      page_ = std::move(page);
      if (page_->height > 0) aspect_ = double(page_->width) / page_->height;
      // The new aspect ratio moves the page rectangle, so the skeleton is placed again. The
      // handler ignores its event argument, which is why null works here.
      resizeEvent(nullptr);
      redraw();
    } catch (const std::exception& e) {
      qWarning("The preview could not be drawn: %s", e.what());
    } catch (...) {
    }
  });
}

void StampPreview::redraw() {
  if (!page_) return;
  const int generation = ++generation_;
  QFuture<QByteArray> composing;
  try {
    composing = pdf::compositeWithPainter(*page_, painter_, kQuality);
  } catch (const std::exception& e) {
    qWarning("The preview could not be drawn: %s", e.what());
    return;
  }
  onUi(this, composing).then(this, [this, generation](QFuture<QByteArray> done) {
    try {
      const QByteArray jpeg = done.result();
      if (generation != generation_) return;  // a later repaint was started
      QImage image = QImage::fromData(jpeg, "JPEG");
      // Data that does not decode leaves the previous picture and shownGeneration_ as they were.
      if (image.isNull()) return;
      picture_ = std::move(image);
      shownGeneration_ = generation;
      skeleton_->hide();
      update();
      emit pictureShown();
    } catch (const std::exception& e) {
      qWarning("The preview could not be drawn: %s", e.what());
    } catch (...) {
    }
  });
}

void StampPreview::resizeEvent(QResizeEvent*) {
  skeleton_->setGeometry(pageRect());
  skeleton_->setVisible(picture_.isNull());
  update();
}

void StampPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const ZarnColors& c = rc(this);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  p.fillPath(card, c.surfaceVariant);
  p.setPen(QPen(c.border, 1));
  p.drawPath(card);
  const QRect page = pageRect();
  // A soft shadow under the white page.
  for (int i = 1; i <= 6; ++i) {
    QPainterPath shadow;
    shadow.addRoundedRect(QRectF(page).adjusted(-i, -i + 3, i, i + 3), 4 + i, 4 + i);
    p.fillPath(shadow, QColor(0, 0, 0, 6));
  }
  p.fillRect(page, Qt::white);
  if (!picture_.isNull()) p.drawImage(page, picture_);
}

}  // namespace zarn
