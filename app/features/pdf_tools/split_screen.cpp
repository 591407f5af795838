/*
 * Splits one loaded PDF into several files, or into one file made of chosen pages, and shows the
 * screen for it. A picked, dropped or handed-over document goes through load(), which stores name,
 * bytes and page count together. The mode and the typed ranges then decide what isReady() and
 * outputCount() report, and refresh() rewrites the widgets from those fields, so code that changes
 * a field calls refresh() afterwards. run() turns the state into a SplitPlan, extracts the page
 * groups, saves the results under the planned names and holds busy_ until the chain ends.
 */
#include "features/pdf_tools/split_screen.h"

#include "core/errors.h"
#include "core/files/formatting.h"
#include "core/files/save_files.h"
#include "core/platform/drops.h"
#include "core/platform/file_dialogs.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_frame.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

namespace zarn {
namespace {

QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

}  // namespace

// Builds groups and names in step: names[i] belongs to groups[i], and run() pairs them by index.
// Pages are counted from 1 and both ends of a range are included. With base "doc", three pages in
// each mode give doc_p1.pdf to doc_p3.pdf, while the ranges 1-3 and 5 give doc_1-3.pdf with
// {1,2,3} and doc_5.pdf with {5}. The page count matters only to each, and the ranges only to the
// other two modes.
SplitPlan planSplit(SplitMode mode, const QString& base, int pageCount, const QList<pdf::PageRange>& ranges) {
  SplitPlan plan;
  switch (mode) {
    case SplitMode::each:
      for (int p = 1; p <= pageCount; ++p) {
        plan.groups.append(QList<int>{p});
        plan.names.append(QStringLiteral("%1_p%2.pdf").arg(base).arg(p));
      }
      break;
    case SplitMode::ranges:
      for (const pdf::PageRange& range : ranges) {
        QList<int> group;
        for (int p = range.start; p <= range.end; ++p) group.append(p);
        plan.groups.append(group);
        plan.names.append(range.start == range.end ? QStringLiteral("%1_%2.pdf").arg(base).arg(range.start)
                                                   : QStringLiteral("%1_%2-%3.pdf").arg(base).arg(range.start).arg(range.end));
      }
      break;
    // The ranges are joined end to end without sorting: 4-5 followed by 2 gives the single group
    // {4,5,2}. An empty range list still yields one group, with no pages in it.
    case SplitMode::extract: {
      QList<int> group;
      for (const pdf::PageRange& range : ranges) {
        for (int p = range.start; p <= range.end; ++p) group.append(p);
      }
      plan.groups.append(group);
      plan.names.append(base + QStringLiteral("_extracto.pdf"));
      break;
    }
  }
  return plan;
}

// --- SplitModeOption ---

SplitModeOption::SplitModeOption(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  auto* column = new QVBoxLayout(this);
  // The left margin leaves room for the radio mark that paintEvent() draws from x = 16 to 34, so
  // the texts start 12 pixels after it.
  column->setContentsMargins(46, 12, 14, 12);
  column->setSpacing(2);
  title_ = new TextView(QString(), 15, 600, primaryText, this);
  title_->setWordWrap(true);
  // The labels cover most of the button, so they let mouse events through; otherwise a click on
  // the text would not reach the button itself.
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);
  subtitle_ = new TextView(QString(), 13, 400, secondaryText, this);
  subtitle_->setWordWrap(true);
  subtitle_->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(title_);
  column->addWidget(subtitle_);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // The texts wrap, so a narrower option needs more height. The flag makes a parent layout ask
  // heightForWidth(), which passes the question on to the inner layout.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

void SplitModeOption::setTexts(const QString& title, const QString& subtitle) {
  title_->setText(title);
  subtitle_->setText(subtitle);
  setAccessibleName(title);
}

void SplitModeOption::setSelected(bool selected) {
  selected_ = selected;
  update();
}

QString SplitModeOption::title() const { return title_->text(); }

int SplitModeOption::heightForWidth(int width) const { return layout()->heightForWidth(width); }

// The preferred height is the wrapped height at the same 300 pixels that are given as the width,
// so the two values fit each other.
QSize SplitModeOption::sizeHint() const { return QSize(300, heightForWidth(300)); }

// Draws the whole button by hand: card, radio mark, then a veil when disabled. The veil comes last
// because it has to fade the mark as well as the card.
void SplitModeOption::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  QPainterPath path;
  // The inset is half of the 1.5 pixel pen, which is centred on the path, so the border stays
  // inside the widget and is not cut at the edges.
  path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
  if (selected_) {
    p.fillPath(path, withOpacity(c.brand, 0.07));
    p.setPen(QPen(c.brand, 1.5));
    p.drawPath(path);
  } else {
    p.fillPath(path, c.background);
  }
  // The radio mark.
  const QRectF mark(16, 14, 18, 18);
  p.setPen(QPen(selected_ ? c.brand : c.textTertiary, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(mark);
  if (selected_) {
    p.setPen(Qt::NoPen);
    p.setBrush(c.brand);
    // Taking 4.5 off each side of the 18 pixel ring leaves a centred dot 9 pixels wide.
    p.drawEllipse(mark.adjusted(4.5, 4.5, -4.5, -4.5));
  }
  if (!isEnabled()) p.fillPath(path, withOpacity(c.background, 0.4));
}

// --- SplitScreen ---

SplitScreen::SplitScreen(QWidget* parent) : QWidget(parent) {
  frame_ = std::make_unique<ToolColumns>(
      this, ToolColumns::Options{kActionColumnWidth, QMargins(24, 20, 24, 32), 24, 16, -1});
  QWidget* page = frame_->page();
  mainColumn_ = frame_->mainColumn();

  change_ = new QPushButton;
  change_->setProperty("zarnKind", QStringLiteral("outlined"));
  change_->setObjectName(QStringLiteral("split-change-pdf"));
  connect(change_, &QPushButton::clicked, this, [this] { pick(); });
  header_ = new ToolHeader(QString(), QString(), QString(), change_, page);
  mainColumn_->addWidget(header_);
  PdfFileCard::Options card;
  card.showChange = false;
  card.onPick = [this] { pick(); };
  card_ = new PdfFileCard(card, page);
  mainColumn_->addWidget(card_);

  optionsCard_ = new SurfacePanel(16, false, page);  // behind the split choices
  auto* options = new QVBoxLayout(optionsCard_);
  options->setContentsMargins(16, 14, 16, 16);
  options->setSpacing(10);
  optionsTitle_ = new TextView(QString(), 16, 600, primaryText, optionsCard_);
  options->addWidget(optionsTitle_);
  // The order must match the enum values and the texts array in refresh(), because refresh() finds
  // the chosen option by comparing int(mode_) with its index.
  for (SplitMode mode : {SplitMode::each, SplitMode::ranges, SplitMode::extract}) {
    auto* option = new SplitModeOption(optionsCard_);
    connect(option, &QAbstractButton::clicked, this, [this, mode] {
      // The busy check sits in the click handler; setMode() itself changes the mode at any time.
      if (!busy_) setMode(mode);
    });
    options->addWidget(option);
    options_.append(option);
  }
  pagesLabel_ = new TextView(QString(), 13, 600, secondaryText, optionsCard_);
  options->addWidget(pagesLabel_);
  pages_ = new QLineEdit(optionsCard_);
  // Each edit parses the ranges again, which updates the error line, the action label and whether
  // the action can be pressed.
  connect(pages_, &QLineEdit::textChanged, this, [this] { refresh(); });
  options->addWidget(pages_);
  pagesError_ = new TextView(QString(), 12, 400, [](const ZarnColors& c) { return c.error; }, optionsCard_);
  pagesError_->setWordWrap(true);
  options->addWidget(pagesError_);
  mainColumn_->addWidget(optionsCard_);
  spacer_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  mainColumn_->addSpacerItem(spacer_);
  frame_->setNarrowAnchor(spacer_);

  panel_ = new ToolActionPanel(frame_->actionHolder());
  panel_->setIcon(icons::call_split);
  frame_->actionColumn()->addWidget(panel_);
  frame_->actionColumn()->addStretch(1);

  // The drag flag is handed to the watcher together with refresh() as its callback, and refresh()
  // passes the flag on to the file card. dropFiles() clears it when a drop arrives.
  drop_ = platform::watchFileDrops(this, dragging_, [this] { refresh(); },
                                   [this](const QStringList& paths) { dropFiles(paths); });
  connect(uiChanges(), &UiChanges::changed, this, [this] { refresh(); });
  relayout();
  refresh();
}

// Defaulted here rather than in the header, because the unique_ptr needs the complete ToolColumns
// type to delete it and the header only declares that type.
SplitScreen::~SplitScreen() = default;

void SplitScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
  // A document handed over by this call goes through load() just like a picked one, so its pages
  // are counted and the ranges field is cleared.
  takeToolInputOnce(this, [this](const NamedBytes& handed) { load(handed.name, handed.bytes); });
}

void SplitScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

bool SplitScreen::isWide() const { return frame_->isWide(); }

void SplitScreen::relayout() { frame_->relayout(); }

// Parses the field anew on each call, so the answer cannot lag behind the text or the page count.
// Without a document there is no count to check against, so the result is none before any parsing.
// Only FormatError is turned into none; other exceptions pass through.
std::optional<QList<pdf::PageRange>> SplitScreen::parsedRanges() const {
  if (pageCount_ == 0) return std::nullopt;
  try {
    return pdf::parsePageRanges(pages_->text(), pageCount_);
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

// In each mode the loaded document is enough and leftover text in the hidden ranges field does not
// matter. The other two modes also need ranges that parse.
bool SplitScreen::isReady() const { return isLoaded() && (mode_ == SplitMode::each || parsedRanges().has_value()); }

int SplitScreen::outputCount() const {
  switch (mode_) {
    case SplitMode::extract: return 1;
    case SplitMode::each: return pageCount_;
    case SplitMode::ranges: {
      const std::optional<QList<pdf::PageRange>> ranges = parsedRanges();
      return ranges ? int(ranges->size()) : 0;
    }
  }
  return 0;
}

std::optional<QString> SplitScreen::pagesError() const {
  // isHidden() tells whether the label itself was hidden by refresh(). isVisible() would also be
  // false while the screen around it is not shown.
  if (pagesError_->isHidden()) return std::nullopt;
  return pagesError_->text();
}

void SplitScreen::setMode(SplitMode mode) {
  mode_ = mode;
  refresh();
}

void SplitScreen::showMessage(const QString& text) { showToolMessage(this, text); }

// Derives the whole view from the fields and changes none of them, so it can be called repeatedly
// and after any change of state.
void SplitScreen::refresh() {
  const AppLocalizations& t = l10n();
  const bool loaded = isLoaded();
  header_->setTexts(t.splitTitleA(), t.toolTitlePdf(), t.splitSubtitle());
  change_->setText(t.toolChangePdf());
  change_->setIcon(materialQIcon(icons::swap_horiz, 18, rc(this).textPrimary));
  change_->setVisible(loaded);
  change_->setEnabled(!busy_);

  const std::optional<QString> detail =
      loaded ? std::optional<QString>(t.toolPagesDetail(pageCount_, formatBytes(bytes_->size()))) : std::nullopt;
  PdfFileCard::Options card = card_->options();
  card.compact = loaded;
  card.accent = QColor::fromRgba(0xFFE0603F);
  card.prompt = t.toolDropPrompt();
  card.fileName = fileName_;
  card.detail = detail;
  card.dragging = dragging_;
  card.promptHighlight = false;  // only the card's border shows a drag
  card.busy = busy_;
  card_->setOptions(card);

  optionsCard_->setVisible(loaded);
  optionsTitle_->setText(t.splitHow());
  const std::pair<QString, QString> texts[] = {{t.splitEachTitle(), t.splitEachSubtitle()},
                                               {t.splitRangesTitle(), t.splitRangesSubtitle()},
                                               {t.splitExtractTitle(), t.splitExtractSubtitle()}};
  for (int i = 0; i < options_.size(); ++i) {
    options_[i]->setTexts(texts[i].first, texts[i].second);
    options_[i]->setSelected(int(mode_) == i);
    options_[i]->setEnabled(!busy_);
  }
  const bool typed = mode_ != SplitMode::each;
  pagesLabel_->setVisible(typed);
  pagesLabel_->setText(t.toolPagesCard());
  pages_->setVisible(typed);
  pages_->setEnabled(!busy_);
  pages_->setPlaceholderText(mode_ == SplitMode::ranges ? t.splitRangesHint() : t.splitExtractHint());
  // A blank field is not reported as an error, so the message does not appear before anything is
  // typed. Text that holds more than spaces and does not parse is.
  const bool bad = typed && !pages_->text().trimmed().isEmpty() && !parsedRanges();
  pagesError_->setVisible(bad);
  pagesError_->setText(t.splitInvalid(pageCount_));
  if (pages_->property("zarnError").toBool() != bad) {
    pages_->setProperty("zarnError", bad);
    // A style sheet rule that depends on a dynamic property is not applied again when the property
    // changes, so the field is unpolished and polished by hand. The comparison above keeps this
    // work to real changes, as refresh() also runs on each keystroke.
    pages_->style()->unpolish(pages_);
    pages_->style()->polish(pages_);
  }

  panel_->setStatus(detail.value_or(t.toolNoPdfYet()));
  panel_->setDetail(std::nullopt);
  switch (mode_) {
    case SplitMode::each: panel_->setLabel(t.splitEachAction(pageCount_)); break;
    case SplitMode::ranges: panel_->setLabel(t.splitCreate(outputCount())); break;
    case SplitMode::extract: panel_->setLabel(t.splitExtractTitle()); break;
  }
  panel_->setBusy(busy_);
  // An empty function is set while the input is incomplete, so the panel holds no action that
  // could start run().
  panel_->setOnPressed(isReady() ? std::function<void()>([this] { run(); }) : std::function<void()>{});
}

QFuture<void> SplitScreen::load(const QString& name, const QByteArray& bytes) {
  // The callback receives the page count and sets all three document fields at once, so the old
  // document stays in place until the new one has been counted. The mode is kept.
  return countPagesThenLoad(this, name, bytes, [this, name, bytes](int count) {
    fileName_ = name;
    bytes_ = bytes;
    pageCount_ = count;
    // Ranges typed for the previous document are dropped. Signals are blocked because clear()
    // would otherwise call refresh() through textChanged, just before the refresh() below.
    pages_->blockSignals(true);
    pages_->clear();
    pages_->blockSignals(false);
    refresh();
  });
}

QFuture<void> SplitScreen::pick() {
  return ToolFilePicker::pickAndLoad(this, platform::FileType::custom, {QStringLiteral("pdf")},
                                     [this](const QString& name, const QByteArray& bytes) { return load(name, bytes); });
}

void SplitScreen::dropFiles(const QStringList& paths) {
  // The highlight is cleared before the paths are looked at, so it goes away even if none of them
  // is loaded.
  dragging_ = false;
  refresh();
  ToolFilePicker::loadFirstDropped(this, paths, {QStringLiteral("pdf")},
                                   [this](const QString& name, const QByteArray& bytes) { return load(name, bytes); });
}

// Works on copies taken at the start: the plan, the name and the bytes. Returns a finished future
// at once when there is nothing to do or a run is in progress.
QFuture<void> SplitScreen::run() {
  if (!fileName_ || !isReady() || busy_) return QtFuture::makeReadyFuture();
  const std::optional<QList<pdf::PageRange>> ranges = parsedRanges();
  // In each mode the ranges may be missing, and an empty list stands in for them because
  // planSplit() does not read it there.
  const SplitPlan plan = planSplit(mode_, toolBaseName(*fileName_), pageCount_, ranges.value_or(QList<pdf::PageRange>{}));
  const pdf::PdfSource source{*fileName_, *bytes_};
  busy_ = true;
  refresh();
  // Shared end of the run for success and failure. busy_ must be cleared before refresh(), or the
  // controls would stay disabled.
  auto finish = [this](const std::exception_ptr& failure) {
    busy_ = false;
    refresh();
    if (failure) showMessage(toolFailureMessage(l10n(), failure));
  };
  QFuture<QList<QByteArray>> splitting;
  // The call can throw before it returns a future. That failure has to go through finish() too,
  // since no continuation exists yet to do it.
  try {
    splitting = pdf::extractPageGroups(source, plan.groups);
  } catch (...) {
    finish(std::current_exception());
    return QtFuture::makeReadyFuture();
  }
  return onUi(this, splitting)
      .then(this,
            [plan](QFuture<QList<QByteArray>> done) {
              const QList<QByteArray> documents = done.result();
              QList<NamedBytes> files;
              for (int i = 0; i < documents.size() && i < plan.names.size(); ++i)
                files.append(NamedBytes{plan.names[i], documents[i]});
              return saveFiles(files);
            })
      .unwrap()
      .then(this, [this, finish](QFuture<SaveOutcome> done) {
        try {
          const SaveOutcome outcome = done.result();
          // A count of 0 shows no saved message, but the run still ends normally through finish().
          if (outcome.count > 0) showSaved(this, describeSave(l10n(), outcome, l10n().splitSaved(outcome.count)));
          finish(nullptr);
        } catch (...) {
          finish(std::current_exception());
        }
      });
}

}  // namespace zarn
