#pragma once
// The live preview of a stamping tool: page 1 of the document, rendered once per document
// at 1.1 pixels per point, with the tool's painter drawn over it. A change of the paint key
// repaints it; of several repaints started in a burst only the latest one is shown.
#include "features/editor/domain/compositor.h"
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/pdf_tools/domain/render/render_records.h"

#include <QImage>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace zarn {

class Skeleton;

class StampPreview : public QWidget {
  Q_OBJECT
public:
  explicit StampPreview(QWidget* parent = nullptr);

  // Shows the document with the painter. A different document (other bytes) renders its
  // page 1 again, keeping the old picture until the new one is ready; the same document
  // repaints only when the key differs from the last one.
  void setContent(const pdf::PdfSource& source, pdf::Painter painter, const QVariant& paintKey);

  bool hasPage() const { return page_.has_value(); }
  // The picture on show (null before the first one).
  const QImage& picture() const { return picture_; }
  int generation() const { return generation_; }
  // The repaint whose picture is on show (0 before the first one).
  int shownGeneration() const { return shownGeneration_; }
  // The page's width over its height (0.707 before a page is rendered).
  double aspectRatio() const;
  // Where the page is drawn inside the view.
  QRect pageRect() const;

  QSize sizeHint() const override;

  static constexpr double kRenderScale = 1.1;
  static constexpr int kQuality = 80;
  static constexpr int kMaxPageHeight = 440;

signals:
  // A new picture is on show.
  void pictureShown();

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void loadPage();
  void redraw();

  QByteArray bytes_;
  QString name_;
  bool hasSource_ = false;
  pdf::Painter painter_;
  QVariant key_;
  std::optional<pdf::RenderedPage> page_;
  QImage picture_;
  int generation_ = 0;
  int shownGeneration_ = 0;
  int loads_ = 0;
  double aspect_ = 0.707;
  Skeleton* skeleton_ = nullptr;
};

}  // namespace zarn
