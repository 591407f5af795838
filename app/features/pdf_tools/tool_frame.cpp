/*
 * Builds the scrolling page of a one-document tool screen and carries its flows: taking a document
 * in, arranging the columns for the current width, and running work whose result gets saved. A
 * document that is picked, dropped or handed over ends up in the subclass's load(). A run goes
 * through runToSaveFiles(), which sets busy_, calls the subclass's refresh() so the view follows,
 * and clears busy_ again when the work and the save have ended. Continuations that touch the
 * screen use it as their context object, so they run on its thread and are dropped once it is
 * destroyed.
 */
#include "features/pdf_tools/tool_frame.h"

#include "core/files/named_bytes.h"
#include "core/files/save_files.h"
#include "core/platform/drops.h"
#include "core/platform/file_dialogs.h"
#include "core/state/ui_future.h"
#include "core/widgets/layout_rules.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace zarn {

ToolColumns::ToolColumns(QWidget* screen, Options options) : screen_(screen), options_(options) {
  auto* outer = new QVBoxLayout(screen);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(screen);
  preparePageScroll(scroll_);
  outer->addWidget(scroll_);
  page_ = new QWidget;
  page_->setAutoFillBackground(false);
  columns_ = new QBoxLayout(QBoxLayout::LeftToRight, page_);
  columns_->setContentsMargins(options_.margins);
  columns_->setSpacing(options_.spacing);
  main_ = new QVBoxLayout;
  main_->setSpacing(options_.mainSpacing);
  columns_->addLayout(main_, 1);
  actionHolder_ = new QWidget(page_);
  action_ = new QVBoxLayout(actionHolder_);
  action_->setContentsMargins(0, 0, 0, 0);
  action_->setSpacing(options_.actionSpacing);
  scroll_->setWidget(page_);
}

bool ToolColumns::relayout() {
  const bool wide = isWideLayout(screen_);
  // wide_ starts as false, so placed_ is what lets the first call through on a screen that opens
  // narrow; without it the action column would stay out of both layouts.
  if (wide == wide_ && placed_) return false;
  wide_ = wide;
  placed_ = true;
  // Removing a widget from a layout that doesn't hold it does nothing, so both are asked instead
  // of tracking which one has it.
  main_->removeWidget(actionHolder_);
  columns_->removeWidget(actionHolder_);
  if (wide) {
    columns_->addWidget(actionHolder_, 0, Qt::AlignTop);
    actionHolder_->setFixedWidth(options_.actionWidth);
  } else {
    // An index of -1 makes insertWidget() append. With header, file card and anchor at 0, 1 and 2,
    // the holder goes in at 2 and pushes the anchor to 3.
    const int at = anchor_ ? main_->indexOf(anchor_) : -1;
    main_->insertWidget(at, actionHolder_);
    // setFixedWidth() in the wide branch sets both the minimum and the maximum width, so both have
    // to be released for the column to fill the page.
    actionHolder_->setMinimumWidth(0);
    actionHolder_->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  return true;
}

void takeToolInputOnce(QWidget* screen, std::function<void(const NamedBytes&)> load) {
  static const char* const kTook = "zarnTookToolInput";
  if (screen->property(kTook).toBool()) return;
  // Marked before the timer is queued, so another show event that arrives before it fires can't
  // queue a second take.
  screen->setProperty(kTook, true);
  // The zero timer waits for control to return to the event loop. With the screen as context it is
  // dropped if the screen dies first, and the document then stays pending in the holder.
  QTimer::singleShot(0, screen, [load = std::move(load)] {
    std::optional<NamedBytes> handed = read(toolInputProvider).take();
    if (handed) load(*handed);
  });
}

QFuture<void> countPagesThenLoad(QWidget* screen, const QString& name, const QByteArray& bytes,
                                 std::function<void(int pageCount)> loaded) {
  QFuture<int> counting;
  try {
    // The call can throw before there is a future to attach to, so this path reports the failure
    // itself and returns a finished future.
    counting = pdf::readPageCount(pdf::PdfSource{name, bytes});
  } catch (...) {
    showToolMessage(screen, toolFailureMessage(l10n(), std::current_exception()));
    return QtFuture::makeReadyFuture();
  }
  // Taking the future instead of its int makes this step run after a failed count too; result()
  // then rethrows the stored exception into the catch below.
  return counting.then(screen, [screen, loaded = std::move(loaded)](QFuture<int> done) {
    try {
      loaded(done.result());
    } catch (...) {
      showToolMessage(screen, toolFailureMessage(l10n(), std::current_exception()));
    }
  });
}

// --- OwnToolScreen ------------------------------------------------------------------

OwnToolScreen::OwnToolScreen(QWidget* parent)
    : QWidget(parent), columns_(std::make_unique<ToolColumns>(this, ToolColumns::Options{})) {
  QWidget* page = columns_->page();
  QVBoxLayout* main = columns_->mainColumn();
  header_ = new ToolHeader(QString(), QString(), QString(), nullptr, page);
  main->addWidget(header_);
  PdfFileCard::Options card;
  card.onPick = [this] { pick(); };
  fileCard_ = new PdfFileCard(card, page);
  main->addWidget(fileCard_);
  // The expanding spacer soaks up spare height below the cards. As the anchor it must be set
  // before the relayout() at the end, or a narrow first placement would put the action panel
  // beneath it.
  auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  main->addSpacerItem(spacer);
  columns_->setNarrowAnchor(spacer);
  panel_ = new ToolActionPanel(columns_->actionHolder());
  columns_->actionColumn()->addWidget(panel_);
  columns_->actionColumn()->addStretch(1);

  drop_ = platform::watchFileDrops(this, dragging_, [this] { refresh(); },
                                   [this](const QStringList& paths) { dropFiles(paths); });
  columns_->relayout();
}

OwnToolScreen::~OwnToolScreen() = default;

void OwnToolScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  columns_->relayout();
  takeToolInputOnce(this, [this](const NamedBytes& handed) { load(handed.name, handed.bytes); });
}

void OwnToolScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  columns_->relayout();
}

void OwnToolScreen::refreshCard(const std::optional<QString>& detail) {
  // Starts from the card's current options so that fields not assigned here, such as showChange
  // and promptHighlight, keep their values.
  PdfFileCard::Options card = fileCard_->options();
  card.compact = false;
  card.accent = accent_;
  card.prompt = l10n().toolDropPrompt();
  card.onPick = [this] { pick(); };
  card.fileName = fileName_;
  card.detail = detail;
  card.dragging = dragging_;
  card.busy = busy_;
  fileCard_->setOptions(card);
}

void OwnToolScreen::setOptions(QWidget* options) {
  if (options_) {
    options_->hide();
    options_->deleteLater();
  }
  options_ = options;
  // Index 2 is right after the header and the file card. In the narrow arrangement this also keeps
  // the options above the action column, which moves down by one.
  if (options_) columns_->mainColumn()->insertWidget(2, options_);
}

void OwnToolScreen::showMessage(const QString& text) { showToolMessage(this, text); }

QFuture<void> OwnToolScreen::runToSave(const std::function<QFuture<std::optional<NamedBytes>>()>& work,
                                       const QString& savedMessage,
                                       std::function<bool(std::exception_ptr)> onFailure) {
  // The optional file becomes a list of one or none, so a single-file run shares the busy, save
  // and failure handling below; the count is ignored because the message is fixed.
  return runToSaveFiles(
      [work]() {
        return work().then([](const std::optional<NamedBytes>& file) {
          return file ? QList<NamedBytes>{*file} : QList<NamedBytes>{};
        });
      },
      [savedMessage](int) { return savedMessage; }, std::move(onFailure));
}

QFuture<void> OwnToolScreen::runToSaveFiles(const std::function<QFuture<QList<NamedBytes>>()>& work,
                                            std::function<QString(int written)> savedMessage,
                                            std::function<bool(std::exception_ptr)> onFailure) {
  auto fail = [this, onFailure = std::move(onFailure)](std::exception_ptr error) {
    if (!onFailure || !onFailure(error)) showMessage(toolFailureMessage(l10n(), error));
  };
  busy_ = true;
  refresh();
  QFuture<QList<NamedBytes>> working;
  try {
    working = work();
  } catch (...) {
    // Cleared before the failure is reported, so onFailure already sees an idle screen.
    busy_ = false;
    fail(std::current_exception());
    refresh();
    return QtFuture::makeReadyFuture();
  }
  // The next step returns the future of the save, and unwrap() flattens it so that the last step
  // waits for the save as well. An exception from the work skips the middle step and arrives in
  // the last one.
  return onUi(this, working)
      .then(this,
            [this, savedMessage](const QList<NamedBytes>& files) -> QFuture<void> {
              if (files.isEmpty()) return QtFuture::makeReadyFuture();
              return saveFiles(files).then(this, [this, savedMessage](const SaveOutcome& outcome) {
                // A save that wrote nothing, with a count of 0, ends without a saved dialog.
                if (outcome.count > 0) showSaved(this, describeSave(l10n(), outcome, savedMessage(outcome.count)));
              });
            })
      .unwrap()
      .then(this, [this, fail](QFuture<void> done) {
        busy_ = false;
        try {
          // The future has already finished, so this doesn't block; it is called to rethrow an
          // exception stored anywhere along the chain.
          done.waitForFinished();
        } catch (...) {
          fail(std::current_exception());
        }
        refresh();
      });
}

QFuture<void> OwnToolScreen::pick() {
  if (busy_) return QtFuture::makeReadyFuture();
  return ToolFilePicker::pickAndLoad(this, platform::FileType::custom, {QStringLiteral("pdf")},
                                     [this](const QString& name, const QByteArray& bytes) { return load(name, bytes); });
}

void OwnToolScreen::dropFiles(const QStringList& paths) {
  // The drag is over whatever the paths turn out to be, so the highlight goes before loading
  // starts and also when no PDF is among them.
  dragging_ = false;
  refresh();
  ToolFilePicker::loadFirstDropped(this, paths, {QStringLiteral("pdf")},
                                   [this](const QString& name, const QByteArray& bytes) { return load(name, bytes); });
}

}  // namespace zarn
