#pragma once
// The PDF-to-images tool at "/pdf-to-images": every page, or the typed pages, rendered to
// PNG or JPG files at 72, 144 or 216 dpi, with progress and cancelling, one file per page.
#include "features/pdf_tools/domain/render/render_records.h"
#include "features/pdf_tools/tool_frame.h"

#include <QList>
#include <QString>

#include <optional>

namespace zarn {

class ChoiceWrap;
class ToolTextField;

// The resolution of the page pictures, with its scale in pixels per point.
enum class ImageResolution { low, medium, high };
double resolutionScale(ImageResolution resolution);

class PdfToImagesScreen : public OwnToolScreen {
  Q_OBJECT
public:
  // `to` is the route's query parameter "to": "jpg" or "png" choose the format.
  explicit PdfToImagesScreen(const QString& to = QString(), QWidget* parent = nullptr);

  QFuture<void> load(const QString& name, const QByteArray& bytes) override;
  // Renders the selected pages and saves them; completes when the export has ended.
  QFuture<void> exportImages();
  void cancel();

  int pageCount() const { return pageCount_; }
  pdf::PageImageFormat format() const { return format_; }
  void setFormat(pdf::PageImageFormat format);
  ImageResolution resolution() const { return resolution_; }
  void setResolution(ImageResolution resolution);
  bool allPages() const { return allPages_; }
  void setAllPages(bool all);
  QString pagesText() const { return pagesText_; }
  // The pages the export would cover now, or none.
  std::optional<QList<int>> selectedPages() const;
  int progressDone() const { return progressDone_; }
  int progressTotal() const { return progressTotal_; }

  // The option views, for tests (null while nothing is loaded).
  ChoiceWrap* formatChoice() const { return formatChoice_; }
  ChoiceWrap* resolutionChoice() const { return resolutionChoice_; }
  ChoiceWrap* pagesChoice() const { return pagesChoice_; }
  ToolTextField* pagesField() const { return pagesField_; }

protected:
  void refresh() override;
  void resizeEvent(QResizeEvent*) override;

private:
  void buildOptions();
  void reportProgress(int done);

  int pageCount_ = 0;
  pdf::PageImageFormat format_ = pdf::PageImageFormat::png;
  ImageResolution resolution_ = ImageResolution::medium;
  bool allPages_ = true;
  QString pagesText_;
  bool cancelled_ = false;
  int progressDone_ = 0;
  int progressTotal_ = 0;
  ChoiceWrap* formatChoice_ = nullptr;
  ChoiceWrap* resolutionChoice_ = nullptr;
  ChoiceWrap* pagesChoice_ = nullptr;
  ToolTextField* pagesField_ = nullptr;
  QWidget* pagesGroup_ = nullptr;
};

}  // namespace zarn
