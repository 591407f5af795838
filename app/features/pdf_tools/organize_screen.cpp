/*
 * A screen for reordering, turning and deleting the pages of one PDF and saving the result as a
 * new file. Edits touch only slots_, a list with one entry per remaining page, while document_ and
 * bytes_ keep the source as loaded; save() turns the slots into page edits and applies them to the
 * source. Picked, dropped and handed-over files all go through load(), which replaces the document
 * and the slots together. refresh() derives the view from these fields and has to follow each
 * change, and busy_ blocks editing while a save runs.
 */
#include "features/pdf_tools/organize_screen.h"

#include "core/files/formatting.h"
#include "core/files/save_files.h"
#include "core/platform/drops.h"
#include "core/platform/file_dialogs.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/primary_button.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/merge_screen.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_frame.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace zarn {
namespace {

const QColor kAccent = QColor::fromRgba(0xFF2F6FEB);

QScrollArea* plainScrollArea(QWidget* parent) {
  auto* area = new QScrollArea(parent);
  preparePageScroll(area);
  return area;
}

QPushButton* outlinedButton(const QString& name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setProperty("zarnKind", QStringLiteral("outlined"));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

OrganizeScreen::OrganizeScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("organize-screen"));
  // Two columns: the main one takes the spare width, the side one has a fixed width and is hidden
  // in a narrow layout or without a document.
  outer_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
  outer_->setSpacing(20);
  mainColumn_ = new QVBoxLayout;
  mainColumn_->setSpacing(12);
  outer_->addLayout(mainColumn_, 1);

  header_ = new ToolHeader(QString(), QString(), QString(), nullptr, this);
  mainColumn_->addWidget(header_);

  // This area and the page grid below occupy the same place in the main column, each with stretch
  // 1. refresh() shows exactly one of them, depending on whether a file is loaded.
  emptyArea_ = plainScrollArea(this);
  auto* emptyPage = new QWidget;
  emptyPage->setAutoFillBackground(false);
  auto* emptyColumn = new QVBoxLayout(emptyPage);
  emptyColumn->setContentsMargins(0, 0, 0, 0);
  PdfFileCard::Options card;
  card.accent = kAccent;
  card.onPick = [this] { pick(); };
  emptyCard_ = new PdfFileCard(card, emptyPage);
  emptyColumn->addWidget(emptyCard_);
  emptyColumn->addStretch(1);
  emptyArea_->setWidget(emptyPage);
  mainColumn_->addWidget(emptyArea_, 1);

  grid_ = new PageGrid(this);
  mainColumn_->addWidget(grid_, 1);

  narrowSave_ = new PrimaryButton(QString(), {}, materialIconNamed(QStringLiteral("save")));
  narrowSave_->setObjectName(QStringLiteral("organize-save-narrow"));
  narrowSave_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // refresh() shows and hides this holder through narrowSave_->parentWidget(), so the button must
  // remain its direct child.
  auto* saveHolder = new QWidget(this);
  auto* saveLine = new QVBoxLayout(saveHolder);
  saveLine->setContentsMargins(0, 10 - mainColumn_->spacing(), 0, 0);
  saveLine->addWidget(narrowSave_);
  narrowSave_->setParent(saveHolder);
  mainColumn_->addWidget(saveHolder);

  side_ = plainScrollArea(this);
  side_->setObjectName(QStringLiteral("organize-side"));
  side_->setFixedWidth(kSideColumnWidth);
  auto* sidePage = new QWidget;
  sidePage->setAutoFillBackground(false);
  auto* sideColumn = new QVBoxLayout(sidePage);
  sideColumn->setContentsMargins(0, 0, 0, 0);
  sideColumn->setSpacing(12);
  // The side card starts from the same accent and pick handler and differs only in being compact.
  PdfFileCard::Options compact = card;
  compact.compact = true;
  sideCard_ = new PdfFileCard(compact, sidePage);
  sideColumn->addWidget(sideCard_);
  panel_ = new ToolActionPanel(sidePage);
  panel_->setIcon(materialIconNamed(QStringLiteral("save")));
  auto* extra = new QWidget;
  auto* buttons = new QHBoxLayout(extra);
  buttons->setContentsMargins(0, 4, 0, 0);
  buttons->setSpacing(8);
  rotateAll_ = outlinedButton(QStringLiteral("organize-rotate-all"), extra);
  reset_ = outlinedButton(QStringLiteral("organize-reset"), extra);
  connect(rotateAll_, &QPushButton::clicked, this, [this] { rotateAll(); });
  connect(reset_, &QPushButton::clicked, this, [this] { reset(); });
  buttons->addWidget(rotateAll_);
  buttons->addWidget(reset_);
  buttons->addStretch(1);
  panel_->setExtra(extra);
  sideColumn->addWidget(panel_);
  sideColumn->addStretch(1);
  side_->setWidget(sidePage);
  outer_->addWidget(side_);

  drop_ = platform::watchFileDrops(this, dragging_, [this] { refresh(); },
                                   [this](const QStringList& paths) { dropFiles(paths); });
  connect(uiChanges(), &UiChanges::changed, this, [this] { refresh(); });
  // Both calls come last because they end up in refresh(), which uses every widget made above
  // without null checks.
  relayout();
  refresh();
}

OrganizeScreen::~OrganizeScreen() = default;

void OrganizeScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
  // A document handed to this screen takes the same path as a picked or dropped one.
  takeToolInputOnce(this, [this](const NamedBytes& handed) { load(handed.name, handed.bytes); });
}

void OrganizeScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

void OrganizeScreen::relayout() {
  const bool wide = isWideLayout(this);
  // Resizing that does not cross between wide and narrow changes nothing here, so the full refresh
  // is skipped. placed_ makes sure that the first call sets the margins whatever wide_ starts as.
  if (wide == wide_ && placed_) return;
  wide_ = wide;
  placed_ = true;
  if (wide) outer_->setContentsMargins(28, 8, 28, 24);
  else outer_->setContentsMargins(16, 8, 16, 12);
  // wide_ decides which save control is visible, so the view has to be brought up to date.
  refresh();
}

void OrganizeScreen::showMessage(const QString& text) { showToolMessage(this, text); }

// Rebuilds texts, visibility and handlers from the state. It can be called at any time, with or
// without a document, and does not change the state itself.
void OrganizeScreen::refresh() {
  const AppLocalizations& t = l10n();
  const bool loaded = bytes_.has_value();
  header_->setTexts(t.organizeTitleA(), t.toolTitlePages(), loaded ? t.organizeDragHint() : t.organizeSubtitle());

  emptyArea_->setVisible(!loaded);
  // The card's current options are copied, altered and handed back, which keeps the accent set in
  // the constructor. The side card further down is treated the same way and so stays compact.
  PdfFileCard::Options empty = emptyCard_->options();
  empty.prompt = t.toolDropPrompt();
  empty.onPick = [this] { pick(); };
  empty.dragging = dragging_;
  empty.busy = false;
  emptyCard_->setOptions(empty);

  grid_->setVisible(loaded);
  PageGrid::Options grid;
  grid.document = document_;
  grid.pageSlots = slots_;
  grid.busy = busy_;
  grid.onMove = [this](int from, int to) { move(from, to); };
  // The index given to these handlers is a position in slots_, not a page number of the source
  // file; after a move or a deletion the two differ.
  grid.onRotate = [this](int index, int turns) { rotate(index, turns); };
  grid.onDelete = [this](int index) { remove(index); };
  grid.turnLeftTip = t.rotateLeft();
  grid.turnRightTip = t.rotateRight();
  grid.deleteTip = t.organizeDeletePage();
  grid.emptyText = t.organizeNoPagesLeft();
  grid_->setOptions(grid);

  // Deleting every page leaves the document loaded but with nothing to save, so both save controls
  // lose their action.
  const bool canSave = loaded && !slots_.isEmpty();
  // With a document loaded, just one save control is visible: this button in a narrow layout, the
  // side panel in a wide one.
  narrowSave_->parentWidget()->setVisible(loaded && !wide_);
  narrowSave_->setLabel(t.organizeSave());
  narrowSave_->setBusy(busy_);
  narrowSave_->setAction(canSave && !busy_ ? std::function<void()>([this] { save(); }) : std::function<void()>{});

  side_->setVisible(loaded && wide_);
  PdfFileCard::Options side = sideCard_->options();
  side.prompt = t.toolDropPrompt();
  side.onPick = [this] { pick(); };
  side.fileName = fileName_;
  // The detail describes the source file, while the panel's status counts the remaining slots:
  // after deleting 2 of 10 pages, the card still says 10 and the panel 8. bytes_ is read only when
  // loaded.
  side.detail = loaded ? std::optional<QString>(t.toolPagesDetail(document_.pageCount(), formatBytes(bytes_->size())))
                       : std::nullopt;
  side.dragging = false;
  side.busy = busy_;
  sideCard_->setOptions(side);
  panel_->setStatus(t.organizeResultCount(int(slots_.size())));
  panel_->setDetail(std::nullopt);
  panel_->setLabel(t.organizeSave());
  panel_->setBusy(busy_);
  panel_->setOnPressed(canSave ? std::function<void()>([this] { save(); }) : std::function<void()>{});
  // The icons are made again at each refresh so that they take the current theme's text colour.
  const QColor iconColour = rc(this).textPrimary;
  rotateAll_->setText(t.organizeRotateAll());
  rotateAll_->setIcon(materialQIcon(icons::rotate_right, 16, iconColour));
  rotateAll_->setEnabled(!busy_);
  reset_->setText(t.organizeReset());
  reset_->setIcon(materialQIcon(materialIconNamed(QStringLiteral("restart_alt")), 16, iconColour));
  reset_->setEnabled(!busy_);
}

QFuture<void> OrganizeScreen::load(const QString& name, const QByteArray& bytes) {
  // The page count passed to the callback is ignored; the slots are made from the count of the
  // document opened for viewing.
  return countPagesThenLoad(this, name, bytes, [this, name, bytes](int) {
    onUi(this, PdfViewDocument::open(PdfViewSource::fromBytes(bytes, QStringLiteral("organize:") + name)))
        .then(this, [this, name, bytes](QFuture<PdfViewDocument> done) {
          std::exception_ptr failure;
          try {
            // result() throws if opening failed, so the fields below change only after success,
            // and a failed load leaves the earlier document and its edits in place.
            PdfViewDocument opened = done.result();
            // The document shown before goes with its last handle (closed on the engine worker).
            document_ = std::move(opened);
            fileName_ = name;
            bytes_ = bytes;
            // A new document starts with fresh slots, which discards the edits made to the one
            // before.
            slots_ = slotsForPages(document_.pageCount());
            refresh();
            return;
          } catch (const engine::EnginePasswordError&) {
            // Engine errors are translated into the tools' own exception carrying the file name,
            // the form used for the failure message below.
            failure = std::make_exception_ptr(pdf::PdfToolException(pdf::PdfToolFailure::protectedByPassword, name));
          } catch (const engine::EngineError&) {
            failure = std::make_exception_ptr(pdf::PdfToolException(pdf::PdfToolFailure::unreadable, name));
          } catch (...) {
            failure = std::current_exception();
          }
          showMessage(toolFailureMessage(l10n(), failure));
        });
  });
}

QFuture<void> OrganizeScreen::pick() {
  if (busy_) return QtFuture::makeReadyFuture();
  return ToolFilePicker::pickAndLoad(this, platform::FileType::custom, {QStringLiteral("pdf")},
                                     [this](const QString& name, const QByteArray& bytes) { return load(name, bytes); });
}

void OrganizeScreen::dropFiles(const QStringList& paths) {
  // Ends the drag highlight even if no PDF is among the dropped files.
  dragging_ = false;
  refresh();
  ToolFilePicker::loadFirstDropped(this, paths, {QStringLiteral("pdf")},
                                   [this](const QString& name, const QByteArray& bytes) { return load(name, bytes); });
}

void OrganizeScreen::move(int from, int to) {
  // moveListItem() would clamp a target out of range; here such a call is ignored instead, as is a
  // move onto the same place.
  if (busy_ || from == to || from < 0 || from >= slots_.size() || to < 0 || to >= slots_.size()) return;
  // The target is counted after the page was taken out: with A, B, C, D, move(0, 2) first leaves
  // B, C, D and then gives B, C, A, D.
  moveListItem(slots_, from, to);
  refresh();
}

void OrganizeScreen::rotate(int index, int quarterTurns) {
  if (busy_ || index < 0 || index >= slots_.size()) return;
  slots_[index] = turnedSlot(slots_[index], quarterTurns);
  refresh();
}

void OrganizeScreen::rotateAll() {
  if (busy_) return;
  // Turns each remaining page by one quarter on top of the turn it already has. Deleted pages have
  // no slot and are not affected.
  for (Slot& slot : slots_) slot = turnedSlot(slot, 1);
  refresh();
}

void OrganizeScreen::remove(int index) {
  if (busy_ || index < 0 || index >= slots_.size()) return;
  // Only the slot goes; the page stays in the source, which is what lets reset() bring it back.
  slots_.removeAt(index);
  refresh();
}

void OrganizeScreen::reset() {
  if (busy_ || document_.isNull()) return;
  // Building the slots anew from the page count undoes moves, turns and deletions at once.
  slots_ = slotsForPages(document_.pageCount());
  refresh();
}

QFuture<void> OrganizeScreen::save() {
  if (!fileName_ || !bytes_ || busy_) return QtFuture::makeReadyFuture();
  // Checked here as well as in refresh(), since a result without pages cannot be asked for; the
  // user is told instead, and busy_ is not yet set.
  if (slots_.isEmpty()) {
    showMessage(l10n().organizeNoPagesLeft());
    return QtFuture::makeReadyFuture();
  }
  // What is saved is fixed now: a document dropped during the run does not rename it.
  const QString name = toolOutputName(*fileName_, QStringLiteral("_organizado"));
  // Source, edits and page count are copied before the work starts, so loading another document
  // meanwhile affects neither the result nor the closing message.
  const pdf::PdfSource source{*fileName_, *bytes_};
  const QList<pdf::PageEdit> edits = pageEditsFor(slots_);
  const int pages = int(slots_.size());
  busy_ = true;
  refresh();
  // Called directly or from a step bound to this screen, so the plain this pointer is still valid.
  // It must run on each path after busy_ was set, or editing stays blocked.
  auto finish = [this](const std::exception_ptr& failure) {
    busy_ = false;
    refresh();
    if (failure) showMessage(toolFailureMessage(l10n(), failure));
  };
  QFuture<QByteArray> rearranging;
  // A failure to start the work is thrown here rather than delivered by the future, and is sent
  // through the same finish().
  try {
    rearranging = pdf::rearrangePdf(source, edits);
  } catch (...) {
    finish(std::current_exception());
    return QtFuture::makeReadyFuture();
  }
  return onUi(this, rearranging)
      .then(this, [name](const QByteArray& pdf) { return saveFiles({NamedBytes{name, pdf}}); })
      .unwrap()
      .then(this, [this, finish, pages](QFuture<SaveOutcome> done) {
        try {
          const SaveOutcome outcome = done.result();
          // With a count of 0 nothing was saved: no message is shown, but finish() still unlocks
          // the screen.
          if (outcome.count > 0) showSaved(this, describeSave(l10n(), outcome, l10n().organizeSaved(pages)));
          finish(nullptr);
        } catch (...) {
          finish(std::current_exception());
        }
      });
}

}  // namespace zarn
