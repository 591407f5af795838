/*
 * Runs one loaded PDF through recompression and shows what came of it. run() fixes the document
 * and the level's settings, starts the work and, unless it was cancelled or failed, keeps the
 * outcome in result_; save() is a separate step that writes those bytes out. buildOptions()
 * creates the widgets once per options panel, and syncOptions() fills them from level_, result_
 * and the busy state, so handlers change state and call refresh() rather than touching labels.
 * cancelRequested_ is the link between the cancel button and the running compression, which reads
 * it through a callback.
 */
#include "features/pdf_tools/compress_screen.h"

#include "core/files/formatting.h"
#include "core/state/ui_future.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/split_screen.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace zarn {
namespace {

constexpr MaterialIcon kSave{0xe161};

// Given to TextView as functions of the palette, not as fixed colours.
QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

}  // namespace

CompressSettings compressSettings(CompressLevel level) {
  switch (level) {
    case CompressLevel::high: return {85, 2.0};
    case CompressLevel::balanced: return {70, 1.5};
    case CompressLevel::max: return {50, 1.0};
  }
  // Reached only by a value outside the enum; the struct's defaults (70, 1.5) equal the balanced
  // level.
  return {};
}

int savedPercent(qint64 inputSize, qint64 outputSize) {
  // Avoids dividing by zero. Otherwise 2000 bytes down to 1500 gives 25, a tiny gain such as 1000
  // to 999 rounds to 0, and an output that grew gives a negative figure: 1000 to 1200 is -20.
  if (inputSize <= 0) return 0;
  return int(std::lround(100.0 * double(inputSize - outputSize) / double(inputSize)));
}

CompressScreen::CompressScreen(QWidget* parent) : SinglePdfToolState(parent) {
  actionPanel()->setOnCancel([this] { cancel(); });
  initFrame();
}

QString CompressScreen::titleA() const { return l10n().compressTitleA(); }
QString CompressScreen::titleB() const { return l10n().toolTitlePdf(); }
QString CompressScreen::subtitle() const { return l10n().compressSubtitle(); }
QString CompressScreen::actionLabel() const { return l10n().compressAction(); }
QString CompressScreen::progressText(int done, int total) const { return l10n().protectExporting(done, total); }

void CompressScreen::setLevel(CompressLevel level) {
  // The level is fixed for the length of a run, so the marked option matches the settings in use.
  if (isBusy()) return;
  level_ = level;
  refresh();
}

// Only raises the flag. The compression sees it through the callback passed in run(), and the flag
// stays up until the next run lowers it.
void CompressScreen::cancel() { cancelRequested_ = true; }

void CompressScreen::onLoaded() {
  // A result belongs to the document it was made from, so a newly loaded one must not show or save
  // the former's.
  result_.reset();
  refresh();
}

QWidget* CompressScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* levels = new QWidget;
  auto* levelColumn = new QVBoxLayout(levels);
  levelColumn->setContentsMargins(0, 0, 0, 0);
  levelColumn->setSpacing(8);
  // The list must hold just the options built below, since syncOptions() walks it.
  levelOptions_.clear();
  // Keep this in the enum's order: syncOptions() compares a list position with int(level_), and
  // the same number picks the texts (high 0, balanced 1, max 2).
  for (CompressLevel level : {CompressLevel::high, CompressLevel::balanced, CompressLevel::max}) {
    auto* option = new SplitModeOption(levels);
    option->setTexts(t.compressLevelTitle(int(level)), t.compressLevelSubtitle(int(level)));
    connect(option, &QAbstractButton::clicked, this, [this, level] { setLevel(level); });
    levelColumn->addWidget(option);
    levelOptions_.append(option);
  }
  column->addWidget(new OptionCard(t.compressLevelCard(), levels, holder));

  resultCard_ = new QWidget;
  auto* result = new QVBoxLayout(resultCard_);
  result->setContentsMargins(0, 0, 0, 0);
  result->setSpacing(6);
  auto* sizes = new QHBoxLayout;
  // Takes the pointer by reference, so one helper fills both before_ and after_; the equal stretch
  // gives both columns the same share of the row.
  auto sizeBox = [&](const QString& caption, TextView*& value) {
    auto* box = new QVBoxLayout;
    box->setSpacing(2);
    box->addWidget(new TextView(caption, 12, 400, secondaryText, resultCard_));
    value = new TextView(QString(), 20, 700, primaryText, resultCard_);
    box->addWidget(value);
    sizes->addLayout(box, 1);
  };
  sizeBox(t.compressBefore(), before_);
  auto* arrow = new TextView(QStringLiteral("→"), 20, 400, secondaryText, resultCard_);
  sizes->addWidget(arrow);
  sizes->addSpacing(12);
  sizeBox(t.compressAfter(), after_);
  result->addLayout(sizes);
  verdict_ = new TextView(QString(), 14, 600, primaryText, resultCard_);
  verdict_->setWordWrap(true);
  result->addWidget(verdict_);
  replaced_ = new TextView(QString(), 12, 400, secondaryText, resultCard_);
  replaced_->setWordWrap(true);
  result->addWidget(replaced_);
  save_ = new QPushButton(t.compressSave(), resultCard_);
  save_->setObjectName(QStringLiteral("compress-save"));
  save_->setProperty("zarnKind", QStringLiteral("outlined"));
  save_->setIcon(materialQIcon(kSave, 18, rc(this).textPrimary));
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  result->addWidget(save_);
  column->addWidget(new OptionCard(t.compressResult(), resultCard_, holder));
  return holder;
}

void CompressScreen::syncOptions() {
  const AppLocalizations& t = l10n();
  for (int i = 0; i < levelOptions_.size(); ++i) {
    levelOptions_[i]->setSelected(int(level_) == i);
    levelOptions_[i]->setEnabled(!isBusy());
  }
  // Without a card the labels below are still null, as buildOptions() creates them together.
  if (!resultCard_) return;
  // The whole surrounding widget is hidden, not just its content, so no empty frame is left
  // without a result.
  QWidget* card = resultCard_->parentWidget();
  if (card) card->setVisible(result_.has_value());
  if (!result_) return;
  // Strictly smaller: an output of equal size counts as already optimized and is not offered for
  // saving.
  const bool smaller = result_->bytes.size() < result_->inputSize;
  before_->setText(formatBytes(result_->inputSize));
  after_->setText(formatBytes(result_->bytes.size()));
  after_->setColour(smaller ? TextView::ColourFn([](const ZarnColors& c) { return c.success; }) : TextView::ColourFn(primaryText));
  if (smaller) {
    verdict_->setText(t.compressYouSave(savedPercent(result_->inputSize, result_->bytes.size())));
    verdict_->setColour([](const ZarnColors& c) { return c.success; });
    replaced_->setText(t.compressReplaced(result_->replacedPages, result_->pageCount));
  } else {
    verdict_->setText(t.compressAlreadyOptimized());
    verdict_->setColour([](const ZarnColors& c) { return c.warning; });
    // Cleared, not just hidden, because resultTexts() decides by the text whether to list this
    // line.
    replaced_->setText(QString());
  }
  replaced_->setVisible(smaller);
  save_->setVisible(smaller && !isBusy());
}

QStringList CompressScreen::resultTexts() const {
  // before_ stands for all the card's labels, which are created together. The list has four
  // entries for a smaller copy and three otherwise.
  if (!result_ || !before_) return {};
  QStringList texts{before_->text(), after_->text(), verdict_->text()};
  if (!replaced_->text().isEmpty()) texts.append(replaced_->text());
  return texts;
}

QFuture<std::optional<QByteArray>> CompressScreen::process(const pdf::PdfSource&) {
  // The run is the tool's own (nothing is saved by it).
  return QtFuture::makeReadyFuture(std::optional<QByteArray>());
}

QFuture<void> CompressScreen::run() {
  if (!isLoaded() || isBusy()) return QtFuture::makeReadyFuture();
  const pdf::PdfSource input = source();
  const CompressSettings settings = compressSettings(level_);
  // Lowered before the start, or a cancel from an earlier run would stop this one at once.
  cancelRequested_ = false;
  result_.reset();
  beginRun(true);
  reportProgress(0, pageCount());
  // The callback may be asked after the screen is gone; a vanished screen then counts as a cancel.
  QPointer<CompressScreen> self(this);
  QFuture<pdf::CompressResult> compressing;
  // Starting can throw before there is a future to carry the error, and the run begun above must
  // still be ended.
  try {
    compressing = pdf::compressPdf(
        input, [self] { return !self || self->cancelRequested_; }, progressCallback(), settings.quality, settings.scale);
  } catch (...) {
    endRun(std::current_exception());
    return QtFuture::makeReadyFuture();
  }
  // The step takes the future itself, not its value, so that a failed compression also arrives
  // here and the run is ended.
  return onUi(this, compressing).then(this, [this](QFuture<pdf::CompressResult> done) {
    try {
      // A cancelled run keeps nothing, whatever it left behind.
      if (cancelRequested_) {
        endRun(nullptr);
        showMessage(l10n().toolCancelled());
        return;
      }
      // result() rethrows a failure into the catch below; result_ then stays empty, as run() left
      // it.
      result_ = done.result();
      endRun(nullptr);
    } catch (...) {
      endRun(std::current_exception());
    }
  });
}

QFuture<void> CompressScreen::save() {
  // The output name is built from the loaded file's name, so both a result and a name are needed.
  if (!result_ || !fileName() || isBusy()) return QtFuture::makeReadyFuture();
  return saveAndReport(toolOutputName(*fileName(), QStringLiteral("_comprimido")), result_->bytes, l10n().compressSave());
}

}  // namespace zarn
