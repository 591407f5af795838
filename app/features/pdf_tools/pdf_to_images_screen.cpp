/*
 * Exports chosen pages of a PDF as PNG or JPG files. The choices live in fields of the screen; the
 * setters change them and call refresh(), which brings the widgets and the action panel in line
 * with the state. load() stores a document and builds the option widgets the first time, so
 * refresh() has to work without them until then. exportImages() takes a copy of the choices,
 * renders the pages and returns the named pictures for saving, while reportProgress() and cancel()
 * connect the running job with the screen.
 */
#include "features/pdf_tools/pdf_to_images_screen.h"

#include "core/files/formatting.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/domain/page_images.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>

namespace zarn {
namespace {

// Handed to TextView as a function, so the colour comes from whichever ZarnColors it is called
// with.
QColor primaryText(const ZarnColors& c) { return c.textPrimary; }

// The options card: rounded, in the surface colour.
class ImagesOptionsCard : public SurfacePanel {
public:
  ImagesOptionsCard() : SurfacePanel(16) {
    column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(18);
  }
  // Public so that buildOptions() can add its groups; the layout belongs to the panel.
  QVBoxLayout* column;
};

// One titled group of chips: the title, 8 pixels, the chips.
QWidget* segmented(const QString& title, ChoiceWrap* chips) {
  auto* group = new QWidget;
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(new TextView(title, 15, 600, primaryText, group));
  // The chips come without a parent; adding them to the group's layout makes the group their
  // owner.
  column->addWidget(chips);
  return group;
}

}  // namespace

// The factor is passed to the renderer as its scale. A value outside the enum gets the same 2.0 as
// medium.
double resolutionScale(ImageResolution resolution) {
  switch (resolution) {
    case ImageResolution::low: return 1.0;
    case ImageResolution::medium: return 2.0;
    case ImageResolution::high: return 3.0;
  }
  return 2.0;
}

// Only the exact lower-case "jpg" and "png" choose a format; any other text leaves the default of
// format_.
PdfToImagesScreen::PdfToImagesScreen(const QString& to, QWidget* parent) : OwnToolScreen(parent) {
  setObjectName(QStringLiteral("pdf-to-images-screen"));
  setAccent(QColor::fromRgba(0xFF16845B));
  if (to == QStringLiteral("jpg")) format_ = pdf::PageImageFormat::jpg;
  if (to == QStringLiteral("png")) format_ = pdf::PageImageFormat::png;
  actionPanel()->setIcon(icons::photo_library);
  actionPanel()->setOnCancel([this] { cancel(); });
  // The option labels are set when the widgets are built, so refresh() alone would leave the old
  // texts; the card is built anew from the current fields. Before a document is loaded there is no
  // card to rebuild.
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    if (isLoaded()) buildOptions();
    refresh();
  });
  refresh();
}

void PdfToImagesScreen::resizeEvent(QResizeEvent* e) {
  OwnToolScreen::resizeEvent(e);
  // Wide: 28 pixels at the sides and 20 between the columns; narrow: 16 and 14.
  const bool wide = frameColumns().isWide();
  frameColumns().columns()->setContentsMargins(wide ? 28 : 16, 8, wide ? 28 : 16, 32);
  frameColumns().columns()->setSpacing(wide ? 20 : 14);
  frameColumns().mainColumn()->setSpacing(wide ? 16 : 14);
}

// Choices cannot change while an export runs, which matches the disabled chips in refresh(). The
// same holds for the next two setters.
void PdfToImagesScreen::setFormat(pdf::PageImageFormat format) {
  if (busy_) return;
  format_ = format;
  refresh();
}

void PdfToImagesScreen::setResolution(ImageResolution resolution) {
  if (busy_) return;
  resolution_ = resolution;
  refresh();
}

void PdfToImagesScreen::setAllPages(bool all) {
  if (busy_) return;
  allPages_ = all;
  refresh();
}

// Only raises a flag, which the renderer polls through isCancelled and the export checks once more
// when the pictures arrive. Outside a run it does nothing.
void PdfToImagesScreen::cancel() {
  if (busy_) cancelled_ = true;
}

std::optional<QList<int>> PdfToImagesScreen::selectedPages() const {
  return pdf::exportPages(allPages_, pagesText_, pageCount_);
}

// Runs on the first load and again when the interface changes. Every widget pointer is replaced
// here, and the widgets start from the fields, so the choices survive a rebuild.
void PdfToImagesScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  auto* card = new ImagesOptionsCard;
  card->setObjectName(QStringLiteral("pdf-to-images-options"));
  formatChoice_ = choiceWrap<pdf::PageImageFormat>(
      format_, {{pdf::PageImageFormat::png, QStringLiteral("PNG")}, {pdf::PageImageFormat::jpg, QStringLiteral("JPG")}},
      [this](pdf::PageImageFormat f) { setFormat(f); });
  card->column->addWidget(segmented(t.convOutputFormat(), formatChoice_));
  QList<std::pair<ImageResolution, QString>> resolutions;
  for (ImageResolution r : {ImageResolution::low, ImageResolution::medium, ImageResolution::high})
    resolutions.append({r, t.imagesResolutionLabel(int(r))});
  resolutionChoice_ =
      choiceWrap<ImageResolution>(resolution_, resolutions, [this](ImageResolution r) { setResolution(r); });
  card->column->addWidget(segmented(t.imagesResolution(), resolutionChoice_));
  // ChoiceWrap works with integers, so all pages is 1 and chosen pages is 0; the callback turns it
  // back into a bool.
  pagesChoice_ = new ChoiceWrap(allPages_ ? 1 : 0, {{1, t.imagesAllPages()}, {0, t.imagesChoosePages()}},
                                [this](int v) { setAllPages(v == 1); });
  pagesGroup_ = segmented(t.toolPagesCard(), pagesChoice_);
  pagesField_ = new ToolTextField(pagesText_, t.splitExtractHint(), [this](const QString& text) {
    pagesText_ = text;
    refresh();
  });
  pagesField_->setObjectName(QStringLiteral("pdf-to-images-pages"));
  pagesGroup_->layout()->addWidget(pagesField_);
  card->column->addWidget(pagesGroup_);
  setOptions(card);
}

// Every change of state ends here, so a new field that the widgets show has to be handled here
// too.
void PdfToImagesScreen::refresh() {
  const AppLocalizations& t = l10n();
  header()->setTexts(t.imagesTitleA(), t.imagesTitleB(), t.imagesSubtitle());
  const std::optional<QString> detail =
      isLoaded() ? std::optional<QString>(t.toolPagesDetail(pageCount_, formatBytes(bytes_->size()))) : std::nullopt;
  refreshCard(detail);
  const std::optional<QList<int>> pages = selectedPages();
  // Stands for all the option widgets, which buildOptions() creates together; before the first
  // load they are all null.
  if (formatChoice_) {
    formatChoice_->setValue(int(format_));
    formatChoice_->setChipsEnabled(!busy_);
    resolutionChoice_->setValue(int(resolution_));
    resolutionChoice_->setChipsEnabled(!busy_);
    pagesChoice_->setValue(allPages_ ? 1 : 0);
    pagesChoice_->setChipsEnabled(!busy_);
    pagesField_->setVisible(!allPages_);
    pagesField_->setEnabled(!busy_);
    // A blank field is not marked as wrong, since nothing has been typed yet, but it names no
    // pages and so keeps the export from being ready.
    const bool wrong = !allPages_ && !pagesText_.trimmed().isEmpty() && !pages;
    pagesField_->setError(wrong ? std::optional<QString>(t.splitInvalid(pageCount_)) : std::nullopt);
  }
  ToolActionPanel* panel = actionPanel();
  panel->setStatus(detail.value_or(t.toolNoPdfYet()));
  panel->setDetail(busy_ ? std::optional<QString>(t.protectExporting(progressDone_, progressTotal_)) : std::nullopt);
  panel->setLabel(t.imagesExport(pages ? int(pages->size()) : 0));
  panel->setBusy(busy_);
  const bool ready = isLoaded() && pages && !pages->isEmpty() && !busy_;
  // An empty function leaves the panel without an action; it is set anew on each refresh, so it
  // follows the state.
  panel->setOnPressed(ready ? std::function<void()>([this] { exportImages(); }) : std::function<void()>{});
}

QFuture<void> PdfToImagesScreen::load(const QString& name, const QByteArray& bytes) {
  return countPagesThenLoad(this, name, bytes, [this, name, bytes](int count) {
    // Must be read before the fields below are filled, as it decides whether the option widgets
    // still have to be built.
    const bool first = !isLoaded();
    fileName_ = name;
    bytes_ = bytes;
    pageCount_ = count;
    // A new document starts again from every page; format and resolution stay.
    pagesText_.clear();
    allPages_ = true;
    if (first) {
      buildOptions();
    } else if (pagesField_) {
      pagesField_->setText(QString());
    }
    refresh();
  });
}

// Only the count of finished pages moves; the total is fixed when the export starts.
void PdfToImagesScreen::reportProgress(int done) {
  progressDone_ = done;
  refresh();
}

QFuture<void> PdfToImagesScreen::exportImages() {
  const std::optional<QList<int>> pages = selectedPages();
  // The panel offers no action in these cases, but the method can also be called directly, so it
  // checks again and returns a finished future.
  if (!isLoaded() || busy_ || !pages || pages->isEmpty()) return QtFuture::makeReadyFuture();
  // The whole export works on what is chosen now: a document loaded meanwhile changes
  // neither its pages nor the names of its files.
  const pdf::PdfSource source{*fileName_, *bytes_};
  const pdf::PageImageFormat format = format_;
  const double scale = resolutionScale(resolution_);
  // Made from the same page list as the pictures, so the name at an index belongs to the picture
  // at that index.
  const QStringList names = pdf::pageImageNames(toolBaseName(*fileName_), *pages, format);
  // Clears the flag of an earlier run, which would otherwise stop this one at once.
  cancelled_ = false;
  progressDone_ = 0;
  progressTotal_ = int(pages->size());
  // The job may outlive the screen. Its callbacks go through this pointer: once the screen is
  // gone, isCancelled answers true and progress is ignored.
  QPointer<PdfToImagesScreen> self(this);
  return runToSaveFiles(
      [this, self, source, chosen = *pages, format, scale, names]() {
        pdf::RenderPagesOptions options;
        options.isCancelled = [self] { return !self || self->cancelled_; };
        options.onProgress = [self](int done, int) {
          if (self) self->reportProgress(done);
        };
        return onUi(this, pdf::renderPdfPages(source, chosen, format, scale, options))
            .then(this, [this, names](const QList<QByteArray>& pictures) {
              QList<NamedBytes> files;
              if (cancelled_) {
                // Whatever was rendered is dropped.
                showMessage(l10n().toolCancelled());
                return files;
              }
              // Stops at the shorter list, so fewer pictures than names cause no read past the
              // end: 3 pictures for 5 names give 3 files.
              for (qsizetype i = 0; i < pictures.size() && i < names.size(); ++i)
                files.append(NamedBytes{names[i], pictures[i]});
              return files;
            });
      },
      [](int written) { return l10n().convFilesSaved(written); });
}

}  // namespace zarn
