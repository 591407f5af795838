/*
 * Drives the common life of a tool that reads one PDF and writes one: load, options, run, save.
 * The state lives in a few members, and most steps end in refresh, which rewrites the views from
 * them and asks the tool's virtual methods for the rest. Setting up takes two stages, since those
 * methods belong to a derived object that is not yet built in this constructor; until initFrame
 * runs, refresh does nothing. run chains process, saving and endRun, so busy_ covers the saving as
 * well, and failures meet in endRun.
 */
#include "features/pdf_tools/single_pdf_tool.h"

#include "core/files/formatting.h"
#include "core/files/save_files.h"
#include "core/platform/drops.h"
#include "core/platform/file_dialogs.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/widgets/layout_rules.h"
#include "features/pdf_tools/stamp_preview.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_frame.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace zarn {

QString toolBaseName(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? fileName.left(dot) : fileName;
}

QString toolOutputName(const QString& fileName, const QString& suffix, const QString& extension) {
  // "scan.PDF" with the suffix "_new" gives "scan_new.pdf": the extension comes from the argument,
  // not from the input.
  return toolBaseName(fileName) + suffix + QLatin1Char('.') + extension;
}

SinglePdfToolState::SinglePdfToolState(QWidget* parent) : QWidget(parent) {
  frame_ = std::make_unique<ToolColumns>(this, ToolColumns::Options{kActionColumnWidth});
  QWidget* page = frame_->page();
  documentColumn_ = frame_->mainColumn();
  actionColumn_ = frame_->actionColumn();

  // The texts stay empty for now: titleA() and its companions are pure virtual and cannot be
  // called from this constructor.
  header_ = new ToolHeader(QString(), QString(), QString(), nullptr, page);
  documentColumn_->addWidget(header_);
  PdfFileCard::Options card;
  card.onPick = [this] { pick(); };
  fileCard_ = new PdfFileCard(card, page);
  documentColumn_->addWidget(fileCard_);
  preview_ = new StampPreview(page);
  preview_->hide();
  documentColumn_->addWidget(preview_);
  documentSpacer_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  documentColumn_->addSpacerItem(documentSpacer_);
  frame_->setNarrowAnchor(documentSpacer_);
  panel_ = new ToolActionPanel(frame_->actionHolder());
  actionColumn_->addWidget(panel_);
  actionSpacer_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  actionColumn_->addSpacerItem(actionSpacer_);

  drop_ = platform::watchFileDrops(this, dragging_, [this] { if (initialised_) refresh(); },
                                   [this](const QStringList& paths) { dropFiles(paths); });
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    if (initialised_) retext();
  });
}

// Defined here and not in the header because unique_ptr needs the complete ToolColumns to delete
// it, and the header only declares that class.
SinglePdfToolState::~SinglePdfToolState() = default;

void SinglePdfToolState::initFrame() {
  // Must come first, since refresh returns at once while it is false.
  initialised_ = true;
  relayout();
  retext();
}

pdf::PdfSource SinglePdfToolState::source() const {
  return pdf::PdfSource{fileName_.value_or(QString()), bytes_.value_or(QByteArray())};
}

void SinglePdfToolState::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
  takeToolInputOnce(this, [this](const NamedBytes& handed) { load(handed.name, handed.bytes); });
}

void SinglePdfToolState::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

bool SinglePdfToolState::isWide() const { return frame_->isWide(); }

void SinglePdfToolState::relayout() { frame_->relayout(); }

void SinglePdfToolState::retext() {
  header_->setTexts(titleA(), titleB(), subtitle());
  // Comparing locale names tells a language change from other UI changes, which keep the options
  // view and its state.
  if (options_ && optionsLanguage_ != l10n().localeName()) {
    // The options are built in the language in force; a change of language builds them again.
    options_->hide();
    // Deletion waits for the event loop, since the change may have started in a handler of this
    // very view; hiding it takes it off the screen meanwhile.
    options_->deleteLater();
    options_ = nullptr;
  }
  refresh();
}

void SinglePdfToolState::refresh() {
  if (!initialised_) return;
  const AppLocalizations& t = l10n();
  const bool loaded = isLoaded();

  PdfFileCard::Options card = fileCard_->options();
  card.compact = loaded;
  card.accent = toolColor();
  card.prompt = t.toolDropPrompt();
  card.onPick = [this] { pick(); };
  card.fileName = fileName_;
  card.detail = loaded ? std::optional<QString>(t.toolPagesDetail(pageCount_, formatBytes(bytes_->size())))
                       : std::nullopt;
  card.dragging = dragging_;
  card.busy = busy_;
  fileCard_->setOptions(card);

  if (loaded && !options_) {
    // Must precede syncOptions, which works on the finished view. A tool may return null: then
    // nothing is inserted and syncOptions is not called. Index 0 below puts the options above the
    // run panel.
    options_ = buildOptions();
    optionsLanguage_ = t.localeName();
    if (options_) actionColumn_->insertWidget(0, options_);
  } else if (!loaded && options_) {
    options_->hide();
    options_->deleteLater();
    options_ = nullptr;
  }
  if (loaded && options_) syncOptions();

  std::optional<PreviewSpec> spec = loaded ? previewSpec() : std::nullopt;
  if (spec) {
    preview_->setContent(source(), spec->painter, spec->key);
    preview_->show();
  } else {
    preview_->hide();
  }

  panel_->setStatus(loaded ? *fileName_ : t.toolNoPdfYet());
  // A total of 0, as beginRun(true) leaves it, means no progress has been reported yet, so no
  // count is shown.
  panel_->setDetail(busy_ && progressTotal_ > 0 ? std::optional<QString>(progressText(progressDone_, progressTotal_))
                                                : std::nullopt);
  panel_->setLabel(actionLabel());
  panel_->setIcon(actionIcon());
  panel_->setBusy(busy_);
  // busy_ is not part of this test; run turns away a second call itself.
  const bool runnable = loaded && canRun();
  panel_->setOnPressed(runnable ? std::function<void()>([this] { run(); }) : std::function<void()>{});
}

QString SinglePdfToolState::progressText(int done, int total) const { return l10n().toolProcessing(done, total); }

void SinglePdfToolState::showMessage(const QString& text) { showToolMessage(this, text); }

QFuture<void> SinglePdfToolState::load(const QString& name, const QByteArray& bytes) {
  return countPagesThenLoad(this, name, bytes, [this, name, bytes](int count) {
    fileName_ = name;
    bytes_ = bytes;
    pageCount_ = count;
    // Comes before refresh so that a tool can set its fields for the new document and the options
    // are then built or synced from them.
    onLoaded();
    refresh();
  });
}

QFuture<void> SinglePdfToolState::pick() {
  return ToolFilePicker::pickAndLoad(this, platform::FileType::custom, {QStringLiteral("pdf")},
                                     [this](const QString& name, const QByteArray& bytes) { return load(name, bytes); });
}

void SinglePdfToolState::dropFiles(const QStringList& paths) {
  // Cleared before the paths are looked at, so the drag state ends even when none of them is a
  // PDF.
  dragging_ = false;
  refresh();
  ToolFilePicker::loadFirstDropped(this, paths, {QStringLiteral("pdf")},
                                   [this](const QString& name, const QByteArray& bytes) { return load(name, bytes); });
}

void SinglePdfToolState::reportProgress(int done, int total) {
  progressDone_ = done;
  progressTotal_ = total;
  refresh();
}

pdf::ProgressCallback SinglePdfToolState::progressCallback() {
  // A long operation can outlive the screen; the guarded pointer then drops the report. The
  // callback must run on the UI thread, as reportProgress updates widgets.
  QPointer<SinglePdfToolState> self(this);
  return [self](int done, int total) {
    if (self) self->reportProgress(done, total);
  };
}

void SinglePdfToolState::beginRun(bool resetProgress) {
  busy_ = true;
  if (resetProgress) {
    progressDone_ = 0;
    progressTotal_ = 0;
  }
  refresh();
}

void SinglePdfToolState::endRun(const std::exception_ptr& failure) {
  busy_ = false;
  refresh();
  if (failure) showMessage(toolFailureMessage(l10n(), failure));
}

QFuture<std::optional<QByteArray>> SinglePdfToolState::someBytes(QFuture<QByteArray> bytes) {
  return bytes.then([](const QByteArray& b) { return std::optional<QByteArray>(b); });
}

QFuture<void> SinglePdfToolState::saveAndReport(const QString& name, const QByteArray& bytes,
                                                const QString& message) {
  return reportSave(saveFiles({NamedBytes{name, bytes}}), message);
}

QFuture<void> SinglePdfToolState::saveWrittenAndReport(const QString& name, const QString& writtenPath,
                                                       const QString& message) {
  return reportSave(saveWrittenFile(name, writtenPath), message);
}

QFuture<void> SinglePdfToolState::reportSave(QFuture<SaveOutcome> saving, const QString& message) {
  // Runs only when saving succeeded; a failure passes into the returned future, where run's last
  // step picks it up. A count of 0 means nothing was saved, so no dialog follows.
  return saving.then(this, [this, message](const SaveOutcome& outcome) {
    if (outcome.count > 0) showSaved(this, describeSave(l10n(), outcome, message));
  });
}

QFuture<void> SinglePdfToolState::run() {
  if (!isLoaded() || busy_ || !canRun()) return QtFuture::makeReadyFuture();
  // The output is named from the document the run starts with, so a document dropped
  // while the run goes on cannot rename it.
  const QString outputName = toolOutputName(*fileName_, outputSuffix());
  const pdf::PdfSource input = source();
  beginRun(true);
  QFuture<std::optional<QByteArray>> processing;
  // An exception thrown by process before it returns a future never reaches the chain below, so
  // the run must be ended here or busy_ would stay set.
  try {
    processing = process(input);
  } catch (...) {
    endRun(std::current_exception());
    return QtFuture::makeReadyFuture();
  }
  // The first step returns the future of the save and unwrap flattens it, so the last step waits
  // for the save too. Both steps take the QFuture, not its value, because a continuation on the
  // value is skipped after a failure and busy_ would never be cleared.
  return onUi(this, processing)
      .then(this,
            [this, outputName](QFuture<std::optional<QByteArray>> done) -> QFuture<void> {
              const std::optional<QByteArray> result = done.result();  // rethrows a failure
              // No bytes means the tool stopped quietly: nothing is saved and the run ends without
              // a message.
              if (!result) return QtFuture::makeReadyFuture();
              return saveAndReport(outputName, *result, l10n().toolFileSaved());
            })
      .unwrap()
      .then(this, [this](QFuture<void> done) {
        try {
          done.waitForFinished();  // rethrows a failure
          endRun(nullptr);
        } catch (...) {
          endRun(std::current_exception());
        }
      });
}

}  // namespace zarn
