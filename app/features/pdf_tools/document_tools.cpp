/*
 * Three tools for a single PDF: flattening it, inserting blank pages and extracting its text. Each
 * supplies its texts, its options and a process() that turns the source into the bytes of the
 * result, and leaves the rest to the shared base. The blank pages tool keeps its choices in
 * where_, afterPage_ and amount_: the widgets write them and call refresh(), and syncOptions()
 * writes them back to the widgets. Text extraction also replaces run(), sending the text through a
 * scratch file whose shared holder must outlive the saving step.
 */
#include "features/pdf_tools/document_tools.h"

#include "core/state/ui_future.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zarn {

// --- Flatten ---

FlattenPdfScreen::FlattenPdfScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString FlattenPdfScreen::titleA() const { return l10n().flattenTitleA(); }
QString FlattenPdfScreen::titleB() const { return l10n().toolTitlePdf(); }
QString FlattenPdfScreen::subtitle() const { return l10n().flattenSubtitle(); }
QString FlattenPdfScreen::actionLabel() const { return l10n().flattenAction(); }

QWidget* FlattenPdfScreen::buildOptions() {
  return new OptionCard(l10n().toolHowItWorks(), toolNote(l10n().flattenNote()));
}

QFuture<std::optional<QByteArray>> FlattenPdfScreen::process(const pdf::PdfSource& source) {
  return someBytes(pdf::flattenPdf(source, progressCallback()));
}

// --- Insert blank pages ---

int blankInsertionPoint(BlankWhere where, int afterPage, int pageCount) {
  // The result is the number of pages that stay in front of the blank ones: 0 puts them first,
  // pageCount last. With 5 pages, "after 3" gives 3 and "after 12" is cut to 5, the same as the
  // end. The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when
  // the bounds are reversed.
  switch (where) {
    case BlankWhere::start: return 0;
    case BlankWhere::end: return pageCount;
    case BlankWhere::after: return std::clamp(afterPage, 1, std::max(1, pageCount));
  }
  return pageCount;
}

BlankPagesScreen::BlankPagesScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString BlankPagesScreen::titleA() const { return l10n().blankTitleA(); }
QString BlankPagesScreen::titleB() const { return l10n().blankTitleB(); }
QString BlankPagesScreen::subtitle() const { return l10n().blankSubtitle(); }
QString BlankPagesScreen::actionLabel() const { return l10n().blankAction(); }

// The page chosen for the last document may not exist in this one. Place and amount do not depend
// on the document and are kept.
void BlankPagesScreen::onLoaded() { afterPage_ = 1; }

QWidget* BlankPagesScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  whereChoice_ = choiceWrap<BlankWhere>(
      where_,
      {{BlankWhere::start, t.blankAtStart()}, {BlankWhere::end, t.blankAtEnd()}, {BlankWhere::after, t.blankAfterPage()}},
      [this](BlankWhere where) {
        where_ = where;
        refresh();
      });
  column->addWidget(whereChoice_);
  // The sliders work in doubles; label and stored value are rounded the same way, so the number
  // shown is the number used.
  auto whole = [](double v) { return QString::number(std::lround(v)); };
  // The range of 1 to 2 is just a start, as syncOptions() sets the real one from the page count.
  // The closing figure is the width of the range, one step per whole number: 1 here, 9 for the
  // amounts 1 to 10.
  afterSlider_ = new LabeledSlider({t.blankAfterPage(), double(afterPage_), 1, 2,
                                    [this](double v) {
                                      afterPage_ = int(std::lround(v));
                                      refresh();
                                    },
                                    whole, 1});
  column->addWidget(afterSlider_);
  amountSlider_ = new LabeledSlider({t.blankAmount(), double(amount_), 1, 10,
                                     [this](double v) {
                                       amount_ = int(std::lround(v));
                                       refresh();
                                     },
                                     whole, 9});
  column->addWidget(amountSlider_);
  return new OptionCard(t.blankWhere(), box);
}

void BlankPagesScreen::syncOptions() {
  // The widgets are used without a null check, so buildOptions() must have run before this.
  whereChoice_->setValue(int(where_));
  afterSlider_->setVisible(where_ == BlankWhere::after && pageCount() > 1);
  // For 8 pages the slider runs from 1 to 8 in 7 steps. With a single page the range would have no
  // width, so it is left alone and the slider stays hidden. The range is set before the value,
  // which is thus measured against the current document.
  if (pageCount() > 1) afterSlider_->setRange(1, pageCount(), pageCount() - 1);
  afterSlider_->setValue(afterPage_);
  amountSlider_->setValue(amount_);
}

QFuture<std::optional<QByteArray>> BlankPagesScreen::process(const pdf::PdfSource& source) {
  return someBytes(pdf::insertBlankPages(source, blankInsertionPoint(where_, afterPage_, pageCount()), amount_));
}

// --- Extract text ---

ExtractTextScreen::ExtractTextScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString ExtractTextScreen::titleA() const { return l10n().extractTitleA(); }
QString ExtractTextScreen::titleB() const { return l10n().extractTitleB(); }
QString ExtractTextScreen::subtitle() const { return l10n().extractSubtitle(); }
QString ExtractTextScreen::actionLabel() const { return l10n().extractAction(); }

QWidget* ExtractTextScreen::buildOptions() {
  return new OptionCard(l10n().toolHowItWorks(), toolNote(l10n().extractNote()));
}

// The text in memory, for the frame's process; the tool's own run streams it instead.
QFuture<std::optional<QByteArray>> ExtractTextScreen::process(const pdf::PdfSource& source) {
  QPointer<ExtractTextScreen> self(this);
  return onUi(this, pdf::readAllText(source, progressCallback())).then(this, [self](const QString& text) {
    // A document without any text gives a message and no bytes, not an empty file.
    if (text.isEmpty()) {
      if (self) self->showMessage(l10n().extractNoText());
      return std::optional<QByteArray>();
    }
    return std::optional<QByteArray>(text.toUtf8());
  });
}

namespace {

// A file of ours in the temporary folder, removed when the last holder lets it go.
class ScratchFile {
public:
  // Creates the file under a unique name, the XXXXXX being replaced on opening, and keeps just its
  // path: the handle is closed when the constructor ends, and the file stays for others to write
  // and read.
  explicit ScratchFile(const QString& extension) {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zarn-XXXXXX.") + extension);
    // Otherwise the local object would delete the file at the end of the constructor. Removal is
    // left to the destructor.
    file.setAutoRemove(false);
    // The name is final only once the file is open. If this throws, the destructor does not run,
    // and there is no file to remove.
    if (!file.open()) throw ZarnError(QStringLiteral("No scratch file: ") + file.errorString());
    path_ = file.fileName();
  }
  ~ScratchFile() { QFile::remove(path_); }
  // A copy would hold the same path, and the first of the two to go would delete the file under
  // the other. It is shared through a shared_ptr instead.
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const QString& path() const { return path_; }

private:
  QString path_;
};

}  // namespace

QFuture<void> ExtractTextScreen::run() {
  if (!isLoaded() || isBusy()) return QtFuture::makeReadyFuture();
  // The file is named when the run starts, from the document it reads.
  const QString outputName = toolOutputName(*fileName(), QString(), QStringLiteral("txt"));
  const pdf::PdfSource input = source();
  beginRun(false);  // the previous count shows until the first report
  // The text goes page by page into a scratch file as it is read, so the text of a long
  // document is never held whole, and is copied from there to where the user saves it.
  // The scratch file goes with the last step that holds it, however the run ends.
  std::shared_ptr<ScratchFile> scratch;
  QFuture<qint64> writing;
  // Both creating the scratch file and starting the writer can throw; the run has already begun,
  // so it must be ended here.
  try {
    scratch = std::make_shared<ScratchFile>(QStringLiteral("txt"));
    writing = pdf::writeAllText(input, scratch->path(), progressCallback());
  } catch (...) {
    endRun(std::current_exception());
    return QtFuture::makeReadyFuture();
  }
  // The first step returns a future of its own for the saving, and unwrap() flattens the two, so
  // the last step waits until saving is over and not merely started.
  return onUi(this, writing)
      .then(this,
            [this, outputName, scratch](QFuture<qint64> done) -> QFuture<void> {
              done.waitForFinished();  // rethrows a failure
              // A cancelled future finishes without a result, and asking it for one would not be
              // allowed. The run then ends quietly.
              if (done.resultCount() == 0) return QtFuture::makeReadyFuture();
              // Nothing was written, so the user gets the message and no save is started.
              if (done.result() == 0) {
                showMessage(l10n().extractNoText());
                return QtFuture::makeReadyFuture();
              }
              return saveWrittenAndReport(outputName, scratch->path(), l10n().toolFileSaved());
            })
      .unwrap()
      .then(this, [this, scratch](QFuture<void> done) {
        // Failures of writing and of saving both arrive here, so the run is ended in one place.
        // This step also holds the scratch file: saving is given only the path, and without this
        // holder the file could be deleted while it is still being copied.
        try {
          done.waitForFinished();
          endRun(nullptr);
        } catch (...) {
          endRun(std::current_exception());
        }
      });
}

}  // namespace zarn
