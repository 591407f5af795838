/*
 * Builds the viewer page, with phone bars and a desktop frame around one PDF view, and runs its
 * document, search and file actions. Handlers change state_ and call redraw(), which gathers
 * requests into one redrawNow() that writes the state into the widgets and gives the view new
 * parameters. Opening goes from openDocument() to onReady(), which loads the form, makes the
 * searcher and places the first page. Slow work runs in futures whose continuations check a weak
 * pointer and disposing_ before touching the screen. File actions that need the bytes go through
 * guarded(), one at a time.
 */
#include "features/viewer/viewer_screen.h"

#include "core/files/atomic_file.h"
#include "core/state/ui_context.h"
#include "core/state/ui_future.h"

#include "core/files/save_files.h"
#include "core/pdf_writer/pdf_document.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/printing.h"
#include "core/platform/sharing.h"
#include "core/router/router.h"
#include "core/state/scope.h"
#include "core/state/unsaved_work.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/discard_dialog.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/recents/recent_files_notifier.h"
#include "features/viewer/desktop/desk_bars.h"
#include "features/viewer/desktop/desk_panels.h"
#include "features/viewer/desktop/desk_ribbon.h"
#include "features/viewer/desktop/desk_search_dialog.h"
#include "features/viewer/file_actions/file_action_dialogs.h"
#include "features/viewer/file_actions/file_rules.h"
#include "features/viewer/file_menu/file_menu_overlay.h"
#include "features/home/tool_catalogue.h"
#include "features/pdf_tools/tool_input.h"
#include "features/viewer/forms/form_field_views.h"
#include "features/viewer/layout/bookmarks_dialog.h"
#include "features/viewer/forms/form_view_rules.h"
#include "features/viewer/layout/page_layouts.h"
#include "features/viewer/layout/viewer_zoom.h"
#include "features/viewer/open/open_documents.h"
#include "features/viewer/open/pdf_openers.h"
#include "features/viewer/viewer_controls.h"
#include "features/viewer/viewer_menu_actions.h"
#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QFuture>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace zarn {

namespace {

const QColor kBannerFill(0xE8, 0xF1, 0xFC);
const QColor kBannerBlue(0x1F, 0x6F, 0xD6);
const QColor kBannerInk(0x1B, 0x2A, 0x41);

// One hook for the process, shared by the screens. As a local static it has its default before the
// first screen asks for it.
ViewerScreen::FitWindow& fitWindowHook() {
  // Fitting the window belongs to the incoming-files handler's host call; until it is
  // wired in, the viewer is told that the window was left as it was.
  static ViewerScreen::FitWindow fit = [](double, double) { return QtFuture::makeReadyFuture(false); };
  return fit;
}

// A plain strip that paints one colour and an optional line on one edge.
class Bar : public QWidget {
public:
  // The fill is a function of the theme, not a colour, so a repaint after a theme change picks up
  // the new one.
  Bar(std::function<QColor(const ZarnColors&)> fill, Qt::Edge line, QWidget* parent = nullptr)
      : QWidget(parent), fill_(std::move(fill)), line_(line) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const ZarnColors& c = rc(this);
    p.fillRect(rect(), fill_(c));
    p.setPen(c.border);
    if (line_ == Qt::TopEdge) p.drawLine(0, 0, width(), 0);
    // The last pixel row is height() - 1; a line at height() would fall outside the widget.
    if (line_ == Qt::BottomEdge) p.drawLine(0, height() - 1, width(), height() - 1);
  }

private:
  std::function<QColor(const ZarnColors&)> fill_;
  Qt::Edge line_;
};

// One icon glyph in a fixed colour.
class Glyph : public QWidget {
public:
  Glyph(MaterialIcon icon, int size, QColor colour, QWidget* parent) : QWidget(parent), icon_(icon), colour_(colour) {
    setFixedSize(size, size);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintMaterialIcon(p, rect(), icon_, height(), colour_);
  }

private:
  MaterialIcon icon_;
  QColor colour_;
};

// The error view: a centred sentence and an outlined "Retry".
class ErrorView : public QWidget {
public:
  ErrorView(QWidget* parent, std::function<void()> retry) : QWidget(parent) {
    setObjectName(QStringLiteral("viewer-error"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    text_ = new TextView(l10n().viewerOpenError(), 15, 500, [](const ZarnColors& c) { return c.textSecondary; }, this);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(text_, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    button_ = new ViewerOutlinedButton(viewerIcon("refresh"), l10n().viewerRetry(), this);
    button_->setObjectName(QStringLiteral("viewer-retry"));
    button_->setFixedSize(button_->sizeHint());
    connect(button_, &QAbstractButton::clicked, this, [retry] { retry(); });
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addStretch(1);
  }
  // The sentence takes the lines it needs at the width it is given (at most 420).
  void fitText() {
    // The 48 are the two side margins of 24. At 400 wide the text gets 352, at 800 it gets 420;
    // the lower bound of 1 keeps a very narrow window from giving a negative width.
    const int width = std::max(1, std::min(kTextWidth, this->width() - 48));
    text_->setFixedSize(width, text_->heightForWidth(width));
  }
  // Open to the screen, because retext() writes a new translation into the text and the button.
  TextView* text_;
  ViewerOutlinedButton* button_;

protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // The height of wrapped text depends on its width, so the fixed size has to be worked out
    // again after a resize.
    fitText();
  }

private:
  static constexpr int kTextWidth = 420;
};

}  // namespace

namespace {

// Null means the application's router. The pointer is only borrowed, so whoever sets it must keep
// the router alive or set null again.
Router*& routerOverride() {
  static Router* router = nullptr;
  return router;
}

// Looks the override up on each call, so setRouter() also takes effect for screens that are
// already open.
Router& router() { return routerOverride() ? *routerOverride() : appRouter(); }

}  // namespace

void ViewerScreen::setRouter(Router* router) { routerOverride() = router; }

void ViewerScreen::setFitWindow(FitWindow fit) {
  // An empty function restores the default, so the hook can be called without a check.
  fitWindowHook() = fit ? std::move(fit) : [](double, double) { return QtFuture::makeReadyFuture(false); };
}

QString ViewerScreen::filledCopyName(const QString& name, const QString& suffix) {
  // Only the last extension goes: "a.b.pdf" with the suffix "_x" becomes "a.b_x.pdf". A dot at
  // position 0 does not count, so ".notes" keeps its whole name.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot > 0 ? name.left(dot) : name;
  return base + suffix + QStringLiteral(".pdf");
}

// ---------------------------------------------------------------------------
// Making and dropping the screen

ViewerScreen::ViewerScreen(ViewerArgs args, QWidget* parent) : QWidget(parent), routeArgs_(std::move(args)) {
  setObjectName(QStringLiteral("ViewerScreen"));
  setFocusPolicy(Qt::StrongFocus);
  // Must be set before build(), which reads the name and the controller. routeArgs_ keeps what the
  // screen was opened with, while state_.args moves on with the tabs.
  state_.args = routeArgs_;
  state_.viewerController = new PdfViewController(this);
  state_.pageIndicatorTimer = new QTimer(this);
  state_.pageIndicatorTimer->setSingleShot(true);
  state_.pageIndicatorTimer->setInterval(kPageIndicatorMs);
  // Runs out once the page has stayed the same for the interval, since onPageChanged() restarts
  // the timer.
  connect(state_.pageIndicatorTimer, &QTimer::timeout, this, [this] {
    state_.pageIndicatorVisible = false;
    redraw();
  });
  build();
  buildShortcuts();
  // Closing the window with a changed form asks first.
  UnsavedWork::add(this, [self = QPointer<ViewerScreen>(this)] {
    // True lets the window close. The session is looked up when the question comes up, so the
    // answer fits the tab shown then.
    if (!self || self->disposing_ || !self->state_.formSession || !self->state_.formSession->dirty())
      return QtFuture::makeReadyFuture(true);
    const AppLocalizations& t = l10n();
    return DiscardDialog::ask(self, t.unsavedFormTitle(), t.unsavedFormMessage(), t.unsavedDiscard(),
                              t.unsavedKeep());
  });
  // The box also moves and resizes when a panel opens beside it, without a resize of the screen;
  // eventFilter() then places the overlays again.
  viewerBox_->installEventFilter(this);
  // The tabs follow the open-documents list; the status bar's zoom follows every zoom,
  // also one made with Ctrl and the wheel.
  connect(&read(openDocumentsProvider), &OpenDocumentsNotifier::changed, this, [this] { redraw(); });
  connect(state_.viewerController, &PdfViewController::viewChanged, this, [this] {
    // Only the status bar is brought up to date here. A full redraw for each step of a zoom or a
    // scroll would rewrite the whole frame.
    if (!disposing_ && statusBox_->isVisible()) statusBar_->sync();
  });
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    // retext() writes the fixed labels and palettes; the redraw after it covers the texts that
    // depend on the state, such as the page number.
    retext();
    redraw();
    update();
  });
  openDocument();
  // Done at once instead of through redraw(), so that the first painted frame already has the
  // right bars.
  redrawNow();
}

ViewerScreen::~ViewerScreen() {
  // Comes first: weak pointers to this screen are still set while this body runs, so the flag is
  // what stops callbacks that arrive in the meantime.
  disposing_ = true;
  // The children go after this body; their last events must not reach the frame's code.
  viewerBox_->removeEventFilter(this);
  // The search dialog lies over the window, not inside this screen: it goes with it.
  if (searchDialog_) delete searchDialog_.data();
  ViewerMenuActions::clearIfOwner(this);
  UnsavedWork::remove(this);
  // The session is disposed before it is deleted, in the same order as when it is replaced.
  if (state_.formSession) {
    state_.formSession->dispose();
    delete state_.formSession.data();
  }
  state_.pageIndicatorTimer->stop();
  if (state_.searcher) {
    // Disconnected first, so that a last changed() cannot ask for a redraw. The searcher goes here
    // while the controller it was made with, a child of the screen, is still alive.
    disconnect(state_.searcher, nullptr, this, nullptr);
    delete state_.searcher;
    state_.searcher = nullptr;
  }
  // The view outlives this body briefly; it must not call back into a screen going away.
  view_->setParams(PdfViewParams{});
  view_->setPasswordProvider({});
}

void ViewerScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The screen's focus proxy is the view, so this hands the keys to the pages.
  setFocus(Qt::OtherFocusReason);
  // The viewer on screen takes the menu commands, also when it comes back into view after
  // a viewer above it has closed.
  if (!disposing_) registerCommands();
  if (shownOnce_) return;
  // The rest is done for the first show only; coming back into view just takes the commands and
  // the focus again.
  shownOnce_ = true;
  loadFileInfo();
  // After the first frame: the document joins the open-documents list.
  QTimer::singleShot(0, this, [this] {
    if (!disposing_) read(openDocumentsProvider).add(state_.args);
  });
}

void ViewerScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (disposing_) return;
  const bool wide = isWideLayout(this);
  // Only crossing the border between the phone and the desktop layout needs a redraw; other sizes
  // are left to the layouts.
  if (wide != lastWide_) {
    lastWide_ = wide;
    redraw();
  }
  // The indicator lies over the pages in no layout, so it is centred by hand here and in
  // redrawNow().
  if (indicator_) indicator_->move((viewerArea_->width() - indicator_->width()) / 2, 12);
  placeOverlays();
}

// ---------------------------------------------------------------------------
// The frame

void ViewerScreen::build() {
  // Makes the phone and the desktop parts once; layoutDesktop() later shows or hides them. Labels
  // start out empty and are filled by retext() at the end, so that a language change takes the
  // same path as the start.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The desktop frame's busy line, top bar and ribbon (shown on wide windows).
  busyBar_ = new DeskBusyBar(this);
  busyBar_->setObjectName(QStringLiteral("desk-busy"));
  column->addWidget(busyBar_);
  deskHead_ = new QWidget(this);
  auto* head = new QVBoxLayout(deskHead_);
  head->setContentsMargins(10, 8, 10, 0);
  head->setSpacing(8);
  deskTop_ = new DeskTopBar(*this, deskHead_);
  head->addWidget(deskTop_);
  ribbon_ = new DeskRibbon(*this, deskHead_);
  head->addWidget(ribbon_);
  column->addWidget(deskHead_);

  // Top bar: close, title or search bar, search, fit page, more.
  topBar_ = new Bar([](const ZarnColors& c) { return c.surface; }, Qt::BottomEdge, this);
  topBar_->setFixedHeight(56);
  auto* top = new QHBoxLayout(topBar_);
  top->setContentsMargins(6, 0, 6, 0);
  top->setSpacing(2);
  back_ = new ViewerIconButton(icons::arrow_back, QString(), topBar_);
  connect(back_, &QAbstractButton::clicked, this, [] {
    if (router().canPop()) router().pop();
  });
  top->addWidget(back_);
  title_ = new TextView(state_.args.name, 16, 600, [](const ZarnColors& c) { return c.textPrimary; }, topBar_);
  title_->setMaxLines(1);
  // The width the name asks for is ignored, so a long file name is cut instead of widening the
  // window.
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  top->addWidget(title_, 1);

  searchBar_ = new QWidget(topBar_);
  auto* search = new QHBoxLayout(searchBar_);
  search->setContentsMargins(0, 0, 0, 0);
  search->setSpacing(2);
  searchField_ = new QLineEdit(searchBar_);
  searchField_->setFrame(false);
  searchField_->setObjectName(QStringLiteral("viewer-search-field"));
  connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // redrawNow() writes state_.searchText back into the field, which emits this signal too. The
    // comparison keeps that from starting the search again.
    if (text == state_.searchText) return;
    state_.searchText = text;
    runSearch();
    redraw();
  });
  connect(searchField_, &QLineEdit::returnPressed, this, [this] {
    // The searcher is made in onReady(), so it is null until a document has opened for the first
    // time.
    if (state_.searcher) state_.searcher->goToNextMatch();
  });
  search->addWidget(searchField_, 1);
  searchLabel_ = new TextView(QString(), 13, 400, [](const ZarnColors& c) { return c.textSecondary; }, searchBar_);
  searchLabel_->setMaxLines(1);
  search->addWidget(searchLabel_);
  prevMatch_ = new ViewerIconButton(viewerIcon("keyboard_arrow_up"), QString(), searchBar_);
  connect(prevMatch_, &QAbstractButton::clicked, this, [this] {
    if (state_.searcher) state_.searcher->goToPrevMatch();
  });
  nextMatch_ = new ViewerIconButton(viewerIcon("keyboard_arrow_down"), QString(), searchBar_);
  connect(nextMatch_, &QAbstractButton::clicked, this, [this] {
    if (state_.searcher) state_.searcher->goToNextMatch();
  });
  search->addWidget(prevMatch_);
  search->addWidget(nextMatch_);
  top->addWidget(searchBar_, 1);

  searchToggle_ = new ViewerIconButton(icons::search, QString(), topBar_);
  connect(searchToggle_, &QAbstractButton::clicked, this, [this] { toggleSearch(); });
  fitPageButton_ = new ViewerIconButton(viewerIcon("fit_screen"), QString(), topBar_);
  connect(fitPageButton_, &QAbstractButton::clicked, this, [this] { fitPage(); });
  more_ = new ViewerIconButton(viewerIcon("more_vert"), QString(), topBar_);
  connect(more_, &QAbstractButton::clicked, this, [this] { showMoreMenu(); });
  top->addWidget(searchToggle_);
  top->addWidget(fitPageButton_);
  top->addWidget(more_);
  column->addWidget(topBar_);

  // The form banner.
  banner_ = new Bar([](const ZarnColors&) { return kBannerFill; }, Qt::BottomEdge, this);
  banner_->setObjectName(QStringLiteral("viewer-form-banner"));
  auto* bannerRow = new QHBoxLayout(banner_);
  bannerRow->setContentsMargins(14, 8, 10, 8);
  bannerRow->setSpacing(10);
  auto* note = new Glyph(viewerIcon("sticky_note_2"), 22, kBannerBlue, banner_);
  bannerRow->addWidget(note, 0, Qt::AlignVCenter);
  bannerText_ = new TextView(QString(), 13, 500, [](const ZarnColors&) { return kBannerInk; }, banner_);
  bannerText_->setWordWrap(true);
  bannerText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bannerRow->addWidget(bannerText_, 1);
  saveFilled_ = new ViewerCompactButton(viewerIcon("save"), QString(), banner_);
  connect(saveFilled_, &QAbstractButton::clicked, this, [this] { saveFilledForm(); });
  bannerRow->addWidget(saveFilled_, 0, Qt::AlignVCenter);
  banner_->hide();

  // The main row: the left panel, the viewer (with the form banner above it) and the
  // docked right panel; the floating right panel lies over the viewer's right edge.
  mainRow_ = new QWidget(this);
  auto* main = new QHBoxLayout(mainRow_);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  leftPanel_ = new DeskLeftPanel(*this, mainRow_);
  main->addWidget(leftPanel_);
  viewerBox_ = new QWidget(mainRow_);
  viewerBox_->setObjectName(QStringLiteral("viewer-box"));
  auto* box = new QVBoxLayout(viewerBox_);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  // The banner was made as a child of the screen. Inside the viewer box it takes height from the
  // pages only, not from the panels beside them.
  banner_->setParent(viewerBox_);
  box->addWidget(banner_);
  main->addWidget(viewerBox_, 1);
  rightDocked_ = new DeskRightPanel(*this, mainRow_);
  main->addWidget(rightDocked_);
  // A second panel of the same kind, left out of the row's layout so that it covers the pages
  // instead of pushing them aside; placeOverlays() gives it its place.
  rightFloating_ = new DeskRightPanel(*this, mainRow_);
  rightFloating_->setRaised(true);
  rightFloating_->setFixedWidth(310);
  rightFloating_->hide();
  column->addWidget(mainRow_, 1);

  // The viewer with the page indicator over it.
  viewerArea_ = new QWidget(viewerBox_);
  auto* area = new QVBoxLayout(viewerArea_);
  area->setContentsMargins(0, 0, 0, 0);
  view_ = new PdfView(state_.viewerController, viewerArea_);
  view_->setPasswordProvider([this] { return askPassword(); });
  area->addWidget(view_);
  // The keys of the page (Page Down, End, zoom) reach the view whenever the screen has
  // the focus.
  setFocusProxy(view_);
  // Made after the view and kept out of the layout, so that it lies on top of the pages and takes
  // no room from them.
  indicator_ = new PageIndicator(viewerArea_);
  box->addWidget(viewerArea_, 1);

  // The tool strip: a scrolling row on a bar with a line on top.
  auto* stripBar = new Bar([](const ZarnColors& c) { return c.surface; }, Qt::TopEdge, this);
  stripBar_ = stripBar;
  stripBar->setFixedHeight(64);
  auto* stripBox = new QVBoxLayout(stripBar);
  stripBox->setContentsMargins(0, 1, 0, 0);
  toolStrip_ = new QScrollArea(stripBar);
  toolStrip_->setObjectName(QStringLiteral("viewer-tool-strip"));
  toolStrip_->setFrameShape(QFrame::NoFrame);
  toolStrip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  toolStrip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The strip keeps its own width. If it followed the scroll area, the entries would be squeezed
  // and there would be nothing to scroll.
  toolStrip_->setWidgetResizable(false);
  toolStrip_->setAutoFillBackground(false);
  toolStrip_->viewport()->setAutoFillBackground(false);
  stripBox->addWidget(toolStrip_);
  auto* strip = new QWidget;
  strip->setAutoFillBackground(false);
  auto* stripRow = new QHBoxLayout(strip);
  stripRow->setContentsMargins(4, 0, 4, 0);
  stripRow->setSpacing(0);
  struct Entry {
    const char* icon;
    std::function<void(ViewerScreen*)> action;
  };
  // The order is tied to the label list in retext(), which pairs the two by index: a new entry
  // needs its label at the same place there.
  const QList<Entry> entries = {
      {"text_fields", [](ViewerScreen* s) { s->openEditor(EditorTool::text); }},
      {"border_color", [](ViewerScreen* s) { s->openEditor(EditorTool::highlight); }},
      {"gesture", [](ViewerScreen* s) { s->openEditor(EditorTool::ink); }},
      {"category", [](ViewerScreen* s) { s->openEditor(EditorTool::rect); }},
      {"draw", [](ViewerScreen* s) { s->openEditor(EditorTool::signature); }},
      {"hide_source", [](ViewerScreen* s) { s->openEditor(EditorTool::redact); }},
      {"compress", [](ViewerScreen* s) { s->openToolWithDocument(QStringLiteral("/compress")); }},
      {"lock", [](ViewerScreen* s) { s->openToolWithDocument(QStringLiteral("/protect")); }},
      {"transform", [](ViewerScreen* s) { s->openToolWithDocument(QStringLiteral("/convert-pdf")); }},
      {"document_scanner", [](ViewerScreen* s) { s->openToolWithDocument(QStringLiteral("/ocr")); }},
      {"view_module", [](ViewerScreen* s) { s->openToolWithDocument(QStringLiteral("/organize")); }},
  };
  for (const Entry& e : entries) {
    auto* entry = new ViewerToolEntry(viewerIcon(e.icon), QString(), strip);
    // Copied because e refers into a list that is gone when this function returns, long before a
    // click.
    const auto action = e.action;
    connect(entry, &QAbstractButton::clicked, this, [this, action] { action(this); });
    stripRow->addWidget(entry);
    toolEntries_.append(entry);
  }
  // Margins of 4 on both sides plus 76 for each entry, the fixed width of ViewerToolEntry: 11
  // entries give 844. The height is the bar's 64 less the row of its top line.
  strip->setFixedSize(8 + 76 * int(entries.size()), 63);
  toolStrip_->setWidget(strip);
  strip->setAutoFillBackground(false);  // setWidget() turns filling on; the bar paints the strip
  column->addWidget(stripBar);

  // The page bar.
  bottomBar_ = new Bar([](const ZarnColors& c) { return c.surface; }, Qt::TopEdge, this);
  bottomBar_->setFixedHeight(52);
  auto* bottom = new QHBoxLayout(bottomBar_);
  bottom->setContentsMargins(8, 0, 8, 0);
  bottom->addStretch(1);
  prevPage_ = new ViewerIconButton(icons::chevron_left, QString(), bottomBar_);
  // The neighbouring number is passed on unchecked; goToPage() deals with the ends of the
  // document.
  connect(prevPage_, &QAbstractButton::clicked, this, [this] { goToPage(state_.currentPage - 1); });
  pageLabel_ = new TextView(QString(), 14, 500, [](const ZarnColors& c) { return c.textPrimary; }, bottomBar_);
  pageLabel_->setAlignment(Qt::AlignCenter);
  pageLabel_->setMinimumWidth(140);
  nextPage_ = new ViewerIconButton(icons::chevron_right, QString(), bottomBar_);
  connect(nextPage_, &QAbstractButton::clicked, this, [this] { goToPage(state_.currentPage + 1); });
  bottom->addWidget(prevPage_);
  bottom->addWidget(pageLabel_);
  bottom->addWidget(nextPage_);
  bottom->addStretch(1);
  column->addWidget(bottomBar_);

  // The desktop status bar.
  statusBox_ = new QWidget(this);
  auto* status = new QVBoxLayout(statusBox_);
  status->setContentsMargins(10, 0, 10, 10);
  statusBar_ = new DeskStatusBar(*this, statusBox_);
  status->addWidget(statusBar_);
  column->addWidget(statusBox_);

  // Full screen: one button over the viewer near the top right corner.
  auto* exit = new DeskPillButton(this);
  exit->setObjectName(QStringLiteral("desk-exit-full-screen"));
  connect(exit, &QAbstractButton::clicked, this, [this] {
    state_.fullScreen = false;
    redraw();
  });
  // Kept out of the layouts: placeOverlays() puts it in the corner, and layoutDesktop() shows it
  // in full screen.
  exitFullScreen_ = exit;
  exit->hide();

  retext();
}

void ViewerScreen::retext() {
  // Rewrites what depends on the language and the theme but not on the document. It runs at the
  // end of build() and after each change of either, so it must be repeatable.
  const AppLocalizations& t = l10n();
  back_->setTip(t.viewerClose());
  searchToggle_->setTip(t.viewerSearchInDocument());
  fitPageButton_->setTip(t.viewerFitToPage());
  more_->setTip(t.viewerMoreActions());
  searchField_->setPlaceholderText(t.viewerSearchInDocument());
  prevMatch_->setTip(t.viewerPreviousMatch());
  nextMatch_->setTip(t.viewerNextMatch());
  bannerText_->setText(t.viewerFormBanner());
  saveFilled_->setText(t.viewerSaveFilledCopy());
  saveFilled_->setAccessibleName(t.viewerSaveFilledCopy());
  // The new text has to be in place before sizeHint() measures it, or the button would keep the
  // width of the old language.
  saveFilled_->setFixedSize(saveFilled_->sizeHint());
  prevPage_->setTip(t.viewerPreviousPage());
  nextPage_->setTip(t.viewerNextPage());
  // Same order as the entries in build(): the first label belongs to "text_fields", the last to
  // "view_module".
  const QStringList labels = {t.viewerToolAddText(), t.viewerToolHighlight(), t.viewerToolDraw(),
                              t.viewerToolShapes(), t.viewerToolSign(), t.viewerToolCover(),
                              t.viewerToolCompress(), t.viewerToolProtect(), t.viewerToolConvert(),
                              t.viewerToolOcr(), t.viewerToolOrganize()};
  // Bounded by both lists, so an entry without a label stays blank and no index runs past the end.
  for (int i = 0; i < toolEntries_.size() && i < labels.size(); ++i) {
    toolEntries_[i]->setText(labels[i]);
    toolEntries_[i]->setAccessibleName(labels[i]);
  }
  // There is an error view only while the view reports an error; otherwise the cast gives null and
  // the block is skipped.
  if (auto* error = dynamic_cast<ErrorView*>(errorView())) {
    error->text_->setText(t.viewerOpenError());
    error->fitText();
    error->button_->setText(t.viewerRetry());
    error->button_->setFixedSize(error->button_->sizeHint());
  }
  QFont field = zarnFont(this, 15);
  searchField_->setFont(field);
  QPalette palette = searchField_->palette();
  palette.setColor(QPalette::Text, rc(this).textPrimary);
  // Without a fill of its own the field shows the bar behind it.
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::PlaceholderText, rc(this).textTertiary);
  searchField_->setPalette(palette);
  QPalette own = this->palette();
  own.setColor(QPalette::Window, rc(this).background);
  setPalette(own);
  setAutoFillBackground(true);
  deskTop_->retext();
  ribbon_->retext();
  statusBar_->retext();
  leftPanel_->retext();
  rightDocked_->retext();
  rightFloating_->retext();
  // The member holds the button made in build(), but its declared type has no setText().
  static_cast<QAbstractButton*>(exitFullScreen_)->setText(t.deskExitFullScreen());
  exitFullScreen_->setAccessibleName(t.deskExitFullScreen());
  exitFullScreen_->resize(exitFullScreen_->sizeHint());
}

void ViewerScreen::redraw() {
  // Requests made in one turn of the event loop end in a single redrawNow(). Code that needs the
  // widgets right away, for example to give one the focus, calls redrawNow() itself.
  if (redrawPending_ || disposing_) return;
  redrawPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the work, so that a change made while redrawing can ask for another pass.
    redrawPending_ = false;
    if (!disposing_) redrawNow();
  });
}

void ViewerScreen::redrawNow() {
  // Writes the state into the widgets from scratch, whatever has changed, so a handler need not
  // know which widgets show the field it altered.
  const ZarnColors& c = rc(this);
  const AppLocalizations& t = l10n();
  lastWide_ = isWideLayout(this);
  layoutDesktop();

  title_->setText(state_.args.name);
  title_->setVisible(!state_.searchOpen);
  searchBar_->setVisible(state_.searchOpen);
  searchToggle_->setIcon(state_.searchOpen ? viewerIcon("search_off") : icons::search);
  // Setting equal text would still move the cursor to the end, in the middle of the user's typing.
  if (searchField_->text() != state_.searchText) searchField_->setText(state_.searchText);
  const QString query = state_.searchText.trimmed();
  const bool hasMatches = state_.searcher && !state_.searcher->matches().isEmpty();
  QString label;
  if (!query.isEmpty()) {
    // A running search shows only an ellipsis, as its count is not final. Afterwards the current
    // match is counted from 1; with none chosen, -1 + 1 gives 0.
    if (state_.searcher && state_.searcher->isSearching())
      label = QStringLiteral("…");
    else if (hasMatches)
      label = t.viewerMatchOf(state_.searcher->currentIndex().value_or(-1) + 1, int(state_.searcher->matches().size()));
    else
      label = t.viewerNoMatches();
  }
  searchLabel_->setText(label);
  searchLabel_->setVisible(!query.isEmpty());
  prevMatch_->setEnabled(hasMatches);
  nextMatch_->setEnabled(hasMatches);

  FormSession* session = state_.formSession;
  banner_->setVisible(session != nullptr);
  saveFilled_->setEnabled(!state_.busy);
  // The theme's brand colour marks a form with unsaved entries; the plain banner blue means that
  // nothing waits to be saved.
  saveFilled_->setFill(session && session->dirty() ? c.brand : kBannerBlue);

  indicator_->setText(QString::number(state_.currentPage) + QStringLiteral(" / ") + QString::number(state_.pageCount));
  // Comes after setText(), which resizes the label: "9 / 12" and "10 / 12" have different widths
  // and so different centres.
  indicator_->move((viewerArea_->width() - indicator_->width()) / 2, 12);
  indicator_->setShown(state_.pageIndicatorVisible && state_.pageCount > 0 && !isDesktop());
  indicator_->raise();

  pageLabel_->setText(state_.pageCount > 0 ? t.viewerPageOf(state_.currentPage, state_.pageCount) : QString());
  prevPage_->setEnabled(state_.currentPage >= 2);
  // Also false before a document is open, as page 1 is not below a count of 0.
  nextPage_->setEnabled(state_.currentPage < state_.pageCount);

  // Handed over on each redraw, so the background, the page layout, the search marks and the form
  // fields follow the state without calls of their own.
  view_->setParams(params());
}

PdfViewParams ViewerScreen::params() {
  // The callbacks below capture this without a guard. They stay valid because the destructor gives
  // the view empty parameters before the screen goes.
  PdfViewParams p;
  p.margin = kMargin;
  p.backgroundColor = rc(this).surfaceVariant;
  // Mode 1 is two pages side by side and mode 2 a horizontal row; any other value leaves the
  // view's own layout in place.
  if (state_.layoutMode == 1) p.layoutPages = twoPageLayout;
  if (state_.layoutMode == 2) p.layoutPages = horizontalLayout;
  p.onReady = [this](const PdfViewDocument& document) { onReady(document); };
  p.onPageChanged = [this](std::optional<int> page) { onPageChanged(page); };
  p.pageOverlays = [this](int pageIndex, const QRectF& pageRect, QWidget* host) {
    updateFormOverlays(state_.formSession, pageIndex, pageRect, host, [this] {
      if (disposing_) return;
      // Runs when an overlay reports a change in the form. The redraw then recolours the save
      // button if the session has become dirty.
      ++state_.formRevision;
      redraw();
    });
  };
  // Paints the matches on the pages. It is missing until onReady() has made the searcher, and the
  // redraw asked for there brings it in.
  if (state_.searcher) p.pagePaintCallbacks.append(state_.searcher->pagePaintCallback());
  p.errorViewBuilder = [this](QWidget* parent, const QString&) { return buildErrorView(parent); };
  return p;
}

QWidget* ViewerScreen::buildErrorView(QWidget* parent) {
  auto* view = new ErrorView(parent, [this] { retry(); });
  errorView_ = view;
  return view;
}

QWidget* ViewerScreen::errorView() const {
  // Tied to the error, so a view left over from an earlier failure is not reported once a document
  // opens.
  if (!view_->error()) return nullptr;
  return view_->errorView();
}

void ViewerScreen::showMoreMenu() {
  const AppLocalizations& t = l10n();
  const ZarnColors& c = rc(this);
  auto* menu = new QMenu(this);
  // A new menu is made for each opening, with the current colours and language, so the old one
  // must free itself.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 6px; }"
                                     "QMenu::item { padding: 8px 18px; border-radius: 8px; }"
                                     "QMenu::item:selected { background: %4; }")
                          .arg(c.surface.name(), c.textPrimary.name(), c.border.name(), c.mutedFill.name()));
  menu->setFont(zarnFont(this, 14));
  menu->addAction(t.viewerShareFile(), this, [this] { share(); });
  menu->addAction(t.viewerPrint(), this, [this] { print(); });
  menu->addAction(t.viewerSaveAs(), this, [this] { saveCopy(); });
  // Lines up the right edges: a menu 200 wide under the 40 wide button starts at -160, so it opens
  // into the window and not past its side.
  menu->popup(more_->mapToGlobal(QPoint(more_->width() - menu->sizeHint().width(), more_->height())));
}

// ---------------------------------------------------------------------------
// Keys and menu commands

void ViewerScreen::buildShortcuts() {
  auto bind = [this](const QList<QKeySequence>& keys, std::function<void()> action) {
    // One shortcut object for each key sequence, all running the same action. The objects are
    // children of the screen and go with it.
    for (const QKeySequence& key : keys) {
      auto* shortcut = new QShortcut(key, this);
      // Active only while the focus is in this screen or its children, so another viewer in the
      // same window does not compete for the keys. This is why showEvent() takes the focus.
      shortcut->setContext(Qt::WidgetWithChildrenShortcut);
      connect(shortcut, &QShortcut::activated, this, [action] { action(); });
    }
  };
  // Qt's Ctrl is the Command key on macOS and Meta its Control key.
  bind({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::META | Qt::Key_F)}, [this] { focusSearch(); });
  bind({QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::META | Qt::Key_P)}, [this] { print(); });
  // Goes through the registry instead of calling a save method, so the key makes the same choice
  // as the menu between a filled form and a plain copy.
  bind({QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::META | Qt::Key_S)},
       [] { ViewerMenuActions::invoke(QStringLiteral("save")); });
  bind({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { fitWidth(); });
  bind({QKeySequence(Qt::CTRL | Qt::Key_9)}, [this] { fitPage(); });
  bind({QKeySequence(Qt::CTRL | Qt::Key_G)}, [this] {
    if (state_.searcher) state_.searcher->goToNextMatch();
  });
  bind({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}, [this] {
    if (state_.searcher) state_.searcher->goToPrevMatch();
  });
  // Closes one layer for each press, the topmost first. In full screen with the search open, the
  // first press leaves full screen and the second closes the search.
  bind({QKeySequence(Qt::Key_Escape)}, [this] {
    if (state_.fileMenuOpen) {
      // The file menu covers the screen; Escape closes it, not the viewer.
      state_.fileMenuOpen = false;
      redrawNow();
    } else if (state_.fullScreen) {
      state_.fullScreen = false;
      redraw();
    } else if (state_.searchOpen) {
      toggleSearch();
    } else if (router().canPop()) {
      // Like every pushed page, the viewer is left with Escape.
      router().pop();
    }
  });
}

void ViewerScreen::registerCommands() {
  // The registry can hold these actions longer than the screen lives, so they carry a weak pointer
  // and not this.
  QPointer<ViewerScreen> self(this);
  // Wraps an action so that it does nothing once the screen is gone or going; the commands below
  // then need no check of their own.
  auto on = [self](std::function<void(ViewerScreen*)> action) {
    return [self, action] {
      if (self && !self->disposing_) action(self);
    };
  };
  ViewerMenuActions::Commands commands;
  // A form with unsaved entries is saved with its values; in any other case the document's bytes
  // are saved as they are.
  commands.insert(QStringLiteral("save"), on([](ViewerScreen* s) {
                    if (s->state_.formSession && s->state_.formSession->dirty())
                      s->saveFilledForm();
                    else
                      s->saveCopy();
                  }));
  commands.insert(QStringLiteral("print"), on([](ViewerScreen* s) { s->print(); }));
  commands.insert(QStringLiteral("zoomIn"), on([](ViewerScreen* s) { s->zoomStep(true); }));
  commands.insert(QStringLiteral("zoomOut"), on([](ViewerScreen* s) { s->zoomStep(false); }));
  commands.insert(QStringLiteral("zoomWidth"), on([](ViewerScreen* s) { s->fitWidth(); }));
  commands.insert(QStringLiteral("zoomFit"), on([](ViewerScreen* s) { s->fitPage(); }));
  commands.insert(QStringLiteral("find"), on([](ViewerScreen* s) { s->focusSearch(); }));
  commands.insert(QStringLiteral("findNext"), on([](ViewerScreen* s) {
                    if (s->state_.searcher) s->state_.searcher->goToNextMatch();
                  }));
  commands.insert(QStringLiteral("findPrev"), on([](ViewerScreen* s) {
                    if (s->state_.searcher) s->state_.searcher->goToPrevMatch();
                  }));
  commands.insert(QStringLiteral("copy"), on([](ViewerScreen* s) {
                    PdfViewController* c = s->state_.viewerController;
                    // A document that forbids copying is respected here as well, since the menu
                    // reaches this action without passing through the page view.
                    if (c->isReady() && c->copyAllowed() && c->hasSelection()) c->copySelection();
                  }));
  commands.insert(QStringLiteral("selectAll"), on([](ViewerScreen* s) {
                    if (s->state_.viewerController->isReady()) s->state_.viewerController->selectAll();
                  }));
  // Replaces the whole table, so the viewer shown last answers the menu.
  ViewerMenuActions::registerCommands(this, std::move(commands));
}

// ---------------------------------------------------------------------------
// Opening the document

void ViewerScreen::openDocument() {
  // Shared by the start, a retry, a revert and a change of tab. The caller must have set
  // state_.args and raised reloadKey beforehand.
  const ViewerArgs& args = state_.args;
  const PdfViewSource source = args.path ? PdfViewSource::fromPath(*args.path)
                                         : PdfViewSource::fromBytes(args.bytes.value_or(QByteArray()), args.name);
  // The callbacks must be in place before open(), or an early onReady or error would find none.
  view_->setParams(params());
  // The number makes the key new for the same file: a retry turns "…#0" into "…#1", so the request
  // differs from the last one.
  view_->open(source, viewerKey(args) + QStringLiteral("#") + QString::number(state_.reloadKey));
}

QFuture<std::optional<QString>> ViewerScreen::askPassword() {
  if (disposing_) return QtFuture::makeReadyFuture(std::optional<QString>());
  // The first question for a document is a plain one; from the second on the dialog is told that
  // an earlier answer did not open it.
  const bool retry = state_.passwordAttempts > 0;
  ++state_.passwordAttempts;
  QPointer<ViewerScreen> self(this);
  return askPdfPassword(this, state_.args.name, retry)
      .then(this, [self](const std::optional<QString>& password) {
        // Kept because the form engine opens the bytes by itself and needs the password again to
        // read and to save. A cancelled dialog leaves the stored one untouched and passes the
        // empty answer on.
        if (self && password) self->state_.password = password;
        return password;
      });
}

void ViewerScreen::retry() {
  // Starts the count again, so the next password question is not shown as a failed attempt.
  state_.passwordAttempts = 0;
  ++state_.reloadKey;
  openDocument();
  redraw();
}

void ViewerScreen::onReady(const PdfViewDocument& document) {
  if (disposing_) return;
  // A document that has just opened takes the keys, unless the user is typing elsewhere.
  QWidget* focused = window()->focusWidget();
  if (!focused || focused == this || focused == view_ || !isAncestorOf(focused)) view_->setFocus(Qt::OtherFocusReason);
  // The form is read from the bytes on its own, next to the view's work; the pages are shown
  // without waiting for it.
  loadForm();
  state_.document = document;
  state_.pageCount = document.pageCount();
  // Made once and then kept for later documents, because it belongs to the controller, which also
  // stays. switchTo() empties it between tabs.
  if (!state_.searcher) {
    state_.searcher = new PdfTextSearcher(state_.viewerController, this);
    connect(state_.searcher, &PdfTextSearcher::changed, this, [this] { redraw(); });
  }
  redraw();
  // After the next frame: size the window for the first document of the run, then show
  // page 1 at its width.
  QTimer::singleShot(0, this, [this] {
    // A turn of the event loop has passed, in which the tab may have changed or the document
    // closed.
    if (disposing_ || !state_.viewerController->isReady() || state_.pageCount <= 0) return;
    // The document counts pages from 0 and the controller from 1: pageSize(0) and
    // fitWidthPosition(1) mean the same page.
    const QSizeF first = state_.document.pageSize(0);
    QPointer<ViewerScreen> self(this);
    auto fitFirstWidth = [self] {
      if (!self || self->disposing_ || !self->state_.viewerController->isReady()) return;
      const QString key = viewerKey(self->state_.args);
      // take() uses the saved place up, so reloading the same document later starts at page 1
      // unless the tab was left again.
      if (self->savedPositions_.contains(key)) {
        self->state_.viewerController->goTo(self->savedPositions_.take(key));
        return;
      }
      if (auto position = self->state_.viewerController->fitWidthPosition(1))
        self->state_.viewerController->goTo(*position);
    };
    // A failure of the hook counts as a window left alone, so the first page is placed in any
    // case.
    fitWindowHook()(first.width(), first.height())
        .onFailed([] { return false; })
        .then(this, [this, fitFirstWidth](bool fitted) {
          // The window has just changed its size; the wait lets the new width reach the view
          // before the fit is worked out from it.
          if (fitted)
            QTimer::singleShot(300, this, fitFirstWidth);
          else
            fitFirstWidth();
        });
  });
}

void ViewerScreen::onPageChanged(std::optional<int> page) {
  // No page means that none is current; the last known number stays on display.
  if (disposing_ || !page) return;
  state_.currentPage = *page;
  state_.pageIndicatorVisible = true;
  state_.pageField = QString::number(*page);
  // Starting a running timer begins its interval anew, so the indicator stays visible during a
  // long scroll.
  state_.pageIndicatorTimer->start();
  redraw();
}

void ViewerScreen::loadForm() {
  // The key and the password are taken now, since the tab may change while the bytes are read.
  const QString key = viewerKey(state_.args);
  const std::optional<QString> password = state_.password;
  QPointer<ViewerScreen> self(this);
  // Two steps in a row: the bytes, then the fields found in them. unwrap() flattens the future
  // that the first step returns, so the handler at the end catches a failure of either.
  readBytes()
      .then(this, [self, password](const QByteArray& bytes) { return onUi(self, PdfFormEngine::read(bytes, password)); })
      .unwrap()
      .then(this,
            [self, key](const QList<PdfFormField>& fields) {
              // The result may belong to a tab that has been left; setting it would put its fields
              // on another document's pages.
              if (!self || self->disposing_ || viewerKey(self->state_.args) != key) return;
              auto* session = new FormSession(fields, self);
              // A document without fields to fill in gets no session, and so no banner and no
              // question on closing.
              if (!session->hasFillable()) {
                session->dispose();
                delete session;
                return;
              }
              self->replaceFormSession(session);
            })
      .onFailed([](const std::exception&) {
        // A form that cannot be read leaves the document without a banner.
      });
}

void ViewerScreen::replaceFormSession(FormSession* session) {
  // The old session is closed at once but freed from the event loop, after the code that is
  // running now has returned.
  if (FormSession* old = state_.formSession) {
    old->dispose();
    old->deleteLater();
  }
  state_.formSession = session;
  ++state_.formRevision;
  redraw();
}

QFuture<QByteArray> ViewerScreen::readBytes() const {
  // Bytes held in memory are ready at once, so callers treat both kinds of document alike. A
  // missing byte array counts as empty.
  if (!state_.args.path) return QtFuture::makeReadyFuture(state_.args.bytes.value_or(QByteArray()));
  const QString path = *state_.args.path;
  // The worker gets its own copy of the path and never touches the screen. An exception thrown
  // there arrives as a failed future, which guarded() turns into a message.
  return onUi(const_cast<ViewerScreen*>(this), QtConcurrent::run([path] {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly)) throw StateError(QStringLiteral("Cannot read ") + path);
                return file.readAll();
              }));
}

void ViewerScreen::loadFileInfo() {
  if (state_.args.path) {
    const QString path = *state_.args.path;
    QPointer<ViewerScreen> self(this);
    // Continued on the process-long UI context: a screen closed while the file is looked
    // at must not be posted to after its end.
    QtConcurrent::run([path] { return QFileInfo(path); })
        .then(uiContext(), [self](const QFileInfo& info) {
          if (!self || self->disposing_) return;
          // A file that is gone has no size and no date, which is not the same as a size of 0.
          self->state_.fileSize = info.exists() ? std::optional<qint64>(info.size()) : std::nullopt;
          self->state_.modified = info.exists() ? std::optional<QDateTime>(info.lastModified()) : std::nullopt;
        });
  } else if (state_.args.bytes) {
    // Needs no disk access, so the size is there at once; a document in memory has no date of
    // change.
    state_.fileSize = state_.args.bytes->size();
    state_.modified.reset();
  }
}

void ViewerScreen::switchTo(const ViewerArgs& other) {
  // A click on the active tab must not reload the document and lose its form entries.
  if (viewerKey(other) == viewerKey(state_.args)) return;
  // Each tab comes back at the page and zoom it was left at.
  if (state_.viewerController->isReady())
    savedPositions_.insert(viewerKey(state_.args), PdfViewPosition{state_.viewerController->currentZoom(),
                                                                   state_.viewerController->visibleRect().topLeft()});
  // The searcher outlives the change of tab, so the matches of the old document have to be dropped
  // here.
  if (state_.searcher) state_.searcher->resetTextSearch();
  state_.searchText.clear();
  state_.args = other;
  // From here until onReady() there is no document: the empty handle and the count of 0 keep page
  // jumps and the outline from using the old one.
  state_.document = PdfViewDocument();
  state_.pageCount = 0;
  state_.currentPage = 1;
  state_.outline.clear();
  state_.outlineLoaded = false;
  state_.fileSize.reset();
  state_.modified.reset();
  // Closed without a question. A caller has to settle unsaved entries first, as closeTab() does
  // through leaveAfterAsking().
  if (FormSession* old = state_.formSession) {
    old->dispose();
    old->deleteLater();
  }
  state_.formSession = nullptr;
  state_.password.reset();
  state_.passwordAttempts = 0;
  // Gives the view a new key and makes an outline still being loaded for the earlier opening
  // recognisable as stale.
  ++state_.reloadKey;
  state_.pageField = QStringLiteral("1");
  openDocument();
  redraw();
  loadFileInfo();
}

// ---------------------------------------------------------------------------
// Navigation, zoom, search

void ViewerScreen::goToPage(int pageNumber) {
  // With no pages there is no range to clamp to. Otherwise clampPageNumber() gets the number and
  // the count, so callers may pass one below or above the current page.
  if (!state_.viewerController->isReady() || state_.pageCount == 0) return;
  state_.viewerController->goToPage(clampPageNumber(pageNumber, state_.pageCount));
}

void ViewerScreen::fitWidth() {
  if (!state_.viewerController->isReady()) return;
  // Without a position for this page the view simply stays where it is.
  if (auto position = state_.viewerController->fitWidthPosition(state_.currentPage))
    state_.viewerController->goTo(*position);
}

void ViewerScreen::fitPage() {
  if (!state_.viewerController->isReady()) return;
  if (auto position = state_.viewerController->fitPagePosition(state_.currentPage))
    state_.viewerController->goTo(*position);
}

void ViewerScreen::zoomStep(bool in) {
  if (!state_.viewerController->isReady()) return;
  if (in)
    state_.viewerController->zoomUp();
  else
    state_.viewerController->zoomDown();
}

int ViewerScreen::zoomPercent() const {
  const PdfViewController* c = state_.viewerController;
  // The prefix is needed: inside the class the plain name means this method, which takes no
  // arguments.
  return zarn::zoomPercent(c->isReady(), c->currentZoom(), c->coverScale());
}

void ViewerScreen::runSearch() {
  // Text typed before the searcher exists stays in state_.searchText, but no search starts for it
  // here.
  if (!state_.searcher) return;
  // Trimmed in the same way as in redrawNow(), so text of spaces alone neither searches nor shows
  // a match label.
  state_.searcher->startTextSearch(state_.searchText.trimmed());
}

void ViewerScreen::toggleSearch() {
  state_.searchOpen = !state_.searchOpen;
  if (state_.searchOpen) {
    // Immediate, because the field is still hidden and a later redraw would come after the call
    // that gives it the focus.
    redrawNow();
    searchField_->setFocus(Qt::ShortcutFocusReason);
  } else {
    if (state_.searcher) state_.searcher->resetTextSearch();
    // Cleared before the redraw. When redrawNow() then empties the field, the handler finds equal
    // text and starts no search.
    state_.searchText.clear();
    redrawNow();
    setFocus(Qt::OtherFocusReason);
  }
}

void ViewerScreen::focusSearch() {
  if (isDesktop())
    openSearchDialog();
  else
    toggleSearch();
}

// ---------------------------------------------------------------------------
// File actions

void ViewerScreen::guarded(const std::function<QFuture<void>()>& action) {
  // A second action asked for while one runs is dropped, not queued, so two saves or prints cannot
  // overlap.
  if (state_.busy) return;
  state_.busy = true;
  redraw();
  QPointer<ViewerScreen> self(this);
  auto finish = [self] {
    if (!self || self->disposing_) return;
    self->state_.busy = false;
    self->redraw();
  };
  // Ends in finish() like success does, so the busy flag is released either way. The handler for
  // unknown exceptions exists for this too: without it such a failure would leave the file actions
  // blocked.
  auto fail = [self, finish](const QString& why) {
    qDebug().noquote() << "Viewer action failed: " + why;
    if (self && !self->disposing_) {
      // An older message is taken away first, so that the failure is seen now.
      hideSnackBar(self);
      showSnackBar(self, l10n().viewerActionFailed());
    }
    finish();
  };
  QFuture<void> running;
  // The action may throw before it has a future to return; this path must release the flag as
  // well.
  try {
    running = action();
  } catch (const std::exception& error) {
    fail(QString::fromUtf8(error.what()));
    return;
  }
  // Continued from the event loop even when the action is done already: the flag holds
  // until then, so a second click in the same turn is ignored.
  onUi(this, running)
      .then(this, [finish] { finish(); })
      .onFailed(this, [fail](const std::exception& error) { fail(QString::fromUtf8(error.what())); })
      .onFailed(this, [fail] { fail(QStringLiteral("unknown failure")); });
}

void ViewerScreen::saveCopy() {
  QPointer<ViewerScreen> self(this);
  guarded([this, self]() -> QFuture<void> {
    const QString name = state_.args.name;
    return readBytes()
        .then(this, [self, name](const QByteArray& bytes) { return onUi(self, saveFiles({NamedBytes{name, bytes}})); })
        .unwrap()
        .then(this, [self](const SaveOutcome& outcome) {
          // Nothing was written, for example after a cancelled dialog, so there is nothing to
          // announce.
          if (!self || self->disposing_ || outcome.count <= 0) return;
          showSaved(self, describeSave(l10n(), outcome, l10n().viewerFileSaved()));
        });
  });
}

void ViewerScreen::saveFilledForm() {
  if (!state_.formSession) return;
  QPointer<ViewerScreen> self(this);
  guarded([this, self]() -> QFuture<void> {
    // Looked up again inside the action and held weakly: a change of tab during the save may free
    // the session.
    QPointer<FormSession> session = state_.formSession;
    if (!session) return QtFuture::makeReadyFuture();
    // Runs before the fields are read, so that the list handed to the engine already holds what it
    // commits. The list is a copy, so later typing does not reach this save.
    session->commit();
    const QList<PdfFormField> fields = session->fields();
    const std::optional<QString> password = state_.password;
    const QString name = filledCopyName(state_.args.name, l10n().viewerFilledSuffix());
    return readBytes()
        .then(this,
              [self, fields, password](const QByteArray& bytes) {
                return onUi(self, PdfFormEngine::save(bytes, fields, password));
              })
        .unwrap()
        .then(this, [self, name](const QByteArray& filled) { return onUi(self, saveFiles({NamedBytes{name, filled}})); })
        .unwrap()
        .then(this, [self, session](const SaveOutcome& outcome) {
          if (!self || self->disposing_ || outcome.count <= 0) return;
          // Cleared only after something was saved. A cancelled or failed save leaves the form
          // dirty, and closing still asks.
          if (session) session->setDirty(false);
          ++self->state_.formRevision;
          self->redraw();
          showSaved(self, describeSave(l10n(), outcome, l10n().viewerFileSaved()));
        });
  });
}

void ViewerScreen::print() {
  QPointer<ViewerScreen> self(this);
  guarded([this, self]() -> QFuture<void> {
    const QString name = state_.args.name;
    // Handle and count are copied together with the name, so a change of tab while the bytes are
    // read does not mix two documents in one job.
    const PdfViewDocument document = state_.document;
    const int pages = state_.pageCount;
    return readBytes()
        .then(this,
              [self, name, document, pages](const QByteArray& bytes) {
                if (!self || self->disposing_) return QtFuture::makeReadyFuture(false);
                platform::PrintRequest request;
                request.jobName = name;
                request.pdf = bytes;
                request.pageCount = pages > 0 ? pages : 1;
                // Builds a smaller PDF for a page range. Indices count from 0 and the edits from
                // 1, so index 0 becomes page 1. The bytes are captured by value because the call
                // can come much later.
                request.extractPages = [name, bytes](const QList<int>& indices) {
                  QList<pdf::PageEdit> edits;
                  for (int index : indices) edits.append(pdf::PageEdit{index + 1, 0});
                  return pdf::rearrangePdf(pdf::PdfSource{name, bytes}, edits);
                };
                // Without an open document the request goes out with no page renderer, and only
                // the bytes are there to print from.
                if (document)
                  request.renderPage = [document](int index, QSize pixels) {
                    const QSizeF page = document.pageSize(index);
                    // Fits the page into the wanted area and keeps its shape: a page of 600 × 800
                    // in 1000 × 1000 pixels becomes 750 × 1000. An empty page size would give no
                    // shape, so the area is used as it is.
                    const QSize shown = page.isEmpty() ? pixels : page.toSize().scaled(pixels, Qt::KeepAspectRatio);
                    return document.renderPage(index, shown.width(), shown.height());
                  };
                // The last step below drops the answer, so a print that the user cancels is not
                // reported as a failure.
                return onUi(self, platform::printing().printPdf(self, request));
              })
        .unwrap()
        .then([](bool) {});
  });
}

void ViewerScreen::share(QWidget* anchor) {
  // The anchor is taken before anything else.
  const int w = window()->width();
  // Used when there is no visible anchor: an area near the top right corner. In a window 1000 wide
  // it spans 860 to 980 across and 56 to 96 down.
  QRect at(QPoint(w - 140, 56), QPoint(w - 20, 96));
  if (anchor && anchor->isVisible() && anchor->width() > 0)
    at = QRect(anchor->mapTo(window(), QPoint(0, 0)), anchor->size());
  QPointer<ViewerScreen> self(this);
  guarded([this, self, at]() -> QFuture<void> {
    const QString name = state_.args.name;
    // Launch::Async moves the copy to a worker thread, so writing a large document does not freeze
    // the window. Only values are captured there, never the screen.
    QFuture<QString> copied = readBytes().then(QtFuture::Launch::Async, [name](const QByteArray& bytes) {
      // The temporary folder is shared with every user: the copy goes into a folder of
      // our own there, and never through a link someone planted.
      const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
      const QString folder = QDir(temp).filePath(QStringLiteral("zarn-share-%1").arg(::geteuid()));
      if (!files::ensurePrivateFolder(folder)) throw StateError(QStringLiteral("Cannot make ") + folder);
      // The document's name becomes part of a path here, so it goes through safeFileName() first.
      // The share sheet still gets the original name.
      const QString path = QDir(folder).filePath(safeFileName(name));
      // The result is a reason when something went wrong and empty on success. Mode 0600 lets only
      // the owner read the copy.
      if (const std::optional<QString> why = files::replaceFile(path, bytes, 0600))
        throw StateError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + *why);
      return path;
    });
    return onUi(this, copied)
        .then(this,
              [self, name, at](const QString& path) {
                if (!self || self->disposing_) return QtFuture::makeReadyFuture();
                return onUi(self, platform::sharing().shareFile(path, QStringLiteral("application/pdf"), name, at));
              })
        .unwrap();
  });
}

void ViewerScreen::openToolWithDocument(const QString& route) {
  QPointer<ViewerScreen> self(this);
  guarded([this, self, route]() -> QFuture<void> {
    const QString name = state_.args.name;
    return readBytes().then(this, [self, name, route](const QByteArray& bytes) {
      // Has to be set before the route changes, or the tool would open without its input.
      read(toolInputProvider).set(NamedBytes{name, bytes});
      // The tool takes the document when it opens; the viewer closes.
      if (self && !self->disposing_) router().go(route);
    });
  });
}

void ViewerScreen::openEditor(EditorTool tool) {
  // Pushed on top, so the viewer stays below and comes back when the editor closes. The editor
  // gets the source of the document, not the bytes read from it.
  router().push(QStringLiteral("/edit"), EditorArgs{state_.args, tool});
}

}  // namespace zarn

namespace zarn {

// ---------------------------------------------------------------------------
// The desktop frame

namespace {

// Quitting goes through a replaceable function, so that exitApp() can run without ending the
// process.
std::function<void(int)>& exitHook() {
  static std::function<void(int)> hook = [](int code) { QCoreApplication::exit(code); };
  return hook;
}

}  // namespace

void ViewerScreen::setExitHook(std::function<void(int)> exit) {
  exitHook() = exit ? std::move(exit) : [](int code) { QCoreApplication::exit(code); };
}

Router& ViewerScreen::navigation() { return router(); }

bool ViewerScreen::isDesktop() const { return isWideLayout(this); }
// Measures the window, not this widget, so the choice does not depend on how much room the screen
// gets inside it.
bool ViewerScreen::isDocked() const { return window()->width() >= kDockedWidth; }

DeskRightPanel* ViewerScreen::deskRightPanel() const {
  // The two cannot show together: layoutDesktop() ties one to a docked width and the other to its
  // opposite.
  if (rightDocked_->isVisible()) return rightDocked_;
  if (rightFloating_->isVisible()) return rightFloating_;
  return nullptr;
}

void ViewerScreen::layoutDesktop() {
  // Three shapes come out of two questions: phone bars on a narrow window, the desktop frame on a
  // wide one, and the pages alone in full screen. Full screen needs a wide window, so narrowing it
  // brings the phone bars back.
  const bool desk = isDesktop();
  const bool full = desk && state_.fullScreen;
  const bool frame = desk && !full;
  const bool docked = isDocked();
  topBar_->setVisible(!desk);
  stripBar_->setVisible(!desk);
  bottomBar_->setVisible(!desk);
  busyBar_->setVisible(frame && state_.busy);
  deskHead_->setVisible(frame);
  statusBox_->setVisible(frame);
  leftPanel_->setVisible(frame && state_.leftPanelOpen);
  // The docked and the floating panel have a flag each, so opening one on a small window does not
  // change what a large one shows.
  rightDocked_->setVisible(frame && docked && state_.rightPanelOpen);
  rightFloating_->setVisible(frame && !docked && state_.rightPanelFloating);
  mainRow_->layout()->setContentsMargins(frame ? QMargins(10, 8, 10, 8) : QMargins());
  mainRow_->layout()->setSpacing(frame ? 10 : 0);
  exitFullScreen_->setVisible(full);
  // Hidden parts are not brought up to date; they catch up here as soon as the frame shows again.
  if (frame) {
    deskTop_->sync();
    ribbon_->sync();
    statusBar_->sync();
    // isVisible() is false as long as the window itself is hidden, as in the first pass from the
    // constructor. isVisibleTo() asks whether the panel would show, so it is filled in time.
    if (leftPanel_->isVisibleTo(this)) leftPanel_->sync();
    if (rightDocked_->isVisibleTo(this)) rightDocked_->sync();
    if (rightFloating_->isVisibleTo(this)) rightFloating_->sync();
  }
  placeOverlays();

  // The overlay follows the flag: it is made when the flag is set and dropped when it is cleared.
  // Its contents are collected at that moment, so it shows the file details as they were on
  // opening.
  if (state_.fileMenuOpen && !fileMenu_) {
    fileMenu_ = new FileMenuOverlay(this, fileActions(), documentInfo(), [this] {
      state_.fileMenuOpen = false;
      redrawNow();
    }, fileMenuPane_ == 1 ? FileMenuOverlay::Pane::properties : FileMenuOverlay::Pane::open);
    fileMenu_->show();
    fileMenu_->raise();
    fileMenu_->setFocus(Qt::OtherFocusReason);
  } else if (!state_.fileMenuOpen && fileMenu_) {
    // This can run inside the overlay's own close callback, so it is hidden now and deleted from
    // the event loop.
    fileMenu_->hide();
    fileMenu_->deleteLater();
    fileMenu_ = nullptr;
    setFocus(Qt::OtherFocusReason);
  }
}

void ViewerScreen::placeOverlays() {
  const QRect box = viewerBox_->geometry();
  // The desktop frame shows the pages in an area with round corners (radius 16).
  if (deskHead_->isVisibleTo(this) && !box.isEmpty()) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(box.size())), 16, 16);
    // The mask clips the children as well, which a rounded background would not do: the pages
    // inside would still paint square corners.
    viewerBox_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
  } else {
    // A mask left over from the desktop frame would keep cutting the pages to the old size and
    // shape.
    viewerBox_->clearMask();
  }
  if (rightFloating_->isVisible()) {
    // QRect::right() is the last pixel inside, hence the + 1. A box 800 wide at 10 ends at 809, so
    // the 310 wide panel starts at 500 and ends with it.
    rightFloating_->setGeometry(box.right() + 1 - rightFloating_->width(), box.top(), rightFloating_->width(), box.height());
    rightFloating_->raise();
  }
  if (state_.fullScreen) {
    exitFullScreen_->resize(exitFullScreen_->sizeHint());
    exitFullScreen_->move(width() - 24 - exitFullScreen_->width(), 14);
    exitFullScreen_->raise();
  }
  if (fileMenu_) {
    fileMenu_->setGeometry(rect());
    fileMenu_->raise();
  }
}

bool ViewerScreen::eventFilter(QObject* watched, QEvent* event) {
  // Only listens: the event goes on to its receiver whatever happens here.
  if (!disposing_ && watched == viewerBox_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
    placeOverlays();
  return QWidget::eventFilter(watched, event);
}

void ViewerScreen::setZoomPercent(double percent) {
  PdfViewController* c = state_.viewerController;
  if (!c->isReady()) return;
  const double cover = c->coverScale();
  // Without a usable scale there is no size that 100 percent could stand for.
  if (cover <= 0) return;
  // The percentage is relative to the cover scale: at a scale of 0.8, 150 percent sets a zoom of
  // 1.2.
  c->setZoom(cover * percent / 100.0);
  redraw();
}

void ViewerScreen::setLayoutMode(int mode) {
  state_.layoutMode = mode;
  // The view lays its pages out again with the new settings.
  redrawNow();
}

QList<ViewerArgs> ViewerScreen::tabsDocs() const {
  QList<ViewerArgs> docs = read(openDocumentsProvider).state();
  // The document joins the shared list only after the first frame. Until then it is added to the
  // answer here, so its tab is there from the start.
  const QString key = viewerKey(state_.args);
  for (const ViewerArgs& doc : docs)
    if (viewerKey(doc) == key) return docs;
  docs.append(state_.args);
  return docs;
}

void ViewerScreen::closeTab(const ViewerArgs& document, bool active) {
  // Taken before the removal, so that the remaining tabs can be worked out afterwards in the order
  // the user saw.
  const QList<ViewerArgs> before = tabsDocs();
  auto close = [this, document, active, before] {
    read(openDocumentsProvider).remove(document);
    // A tab in the background has no open form and nothing on screen, so leaving the list is
    // enough.
    if (!active) return;
    QList<ViewerArgs> rest;
    for (const ViewerArgs& doc : before)
      if (viewerKey(doc) != viewerKey(document)) rest.append(doc);
    // The last remaining tab takes over: with A, B and C open, closing B shows C. With none left
    // the viewer itself closes.
    if (!rest.isEmpty())
      switchTo(rest.last());
    else if (router().canPop())
      router().pop();
  };
  if (active)
    leaveAfterAsking(close);
  else
    close();
}

void ViewerScreen::toggleToolsPanel() {
  // The flag to turn over depends on the width, because the two kinds of panel remember their
  // state separately.
  if (isDocked())
    state_.rightPanelOpen = !state_.rightPanelOpen;
  else
    state_.rightPanelFloating = !state_.rightPanelFloating;
  redraw();
}

void ViewerScreen::openMore() {
  state_.ribbonExpanded = true;
  state_.ribbonTab = 9;
  redraw();
}

void ViewerScreen::openFileMenu(bool propertiesPane) {
  // Read when the overlay is made, so it has to be set before the redraw. A menu that is already
  // open keeps its pane.
  fileMenuPane_ = propertiesPane ? 1 : 0;
  state_.fileMenuOpen = true;
  redrawNow();
}

// A dialog that has closed but is not yet freed counts as none, so a new one can be opened.
QWidget* ViewerScreen::searchDialog() const { return searchDialog_ && searchDialog_->isOpen() ? searchDialog_.data() : nullptr; }

void ViewerScreen::openSearchDialog() {
  if (searchDialog()) return;
  auto* dialog = new DeskSearchDialog(*this);
  searchDialog_ = dialog;
  QPointer<ViewerScreen> self(this);
  // The screen takes the keys back when the dialog ends. The redraw brings the match label and the
  // buttons in line with what was searched there.
  connect(dialog, &ModalOverlay::finished, this, [self] {
    if (!self || self->disposing_) return;
    self->redraw();
    self->setFocus(Qt::OtherFocusReason);
  });
  dialog->open();
}

namespace {

QList<ViewerOutlineEntry> flattenForPanel(const QList<engine::OutlineEntry>& outline) {
  QList<ViewerOutlineEntry> entries;
  for (const OutlineItem& item : flattenOutline(outline)) entries.append(ViewerOutlineEntry{item.title, item.page, item.depth});
  return entries;
}

}  // namespace

void ViewerScreen::loadOutline() {
  if (!state_.document || state_.outlineLoaded) return;
  // Set before the result is there, so that repeated calls while it loads do not start it again. A
  // failed load stays marked too; revert() and a change of tab clear the mark.
  state_.outlineLoaded = true;
  state_.outlineFailed = false;
  const QString key = viewerKey(state_.args);
  // The document's key alone cannot tell a reverted file from its earlier opening, as the path is
  // the same; the counter can.
  const int reload = state_.reloadKey;
  QPointer<ViewerScreen> self(this);
  onUi(this, state_.document.loadOutline())
      .then(this,
            [self, key, reload](const QList<engine::OutlineEntry>& outline) {
              // A late outline from another tab or an earlier opening is dropped without touching
              // the current one.
              if (!self || self->disposing_ || viewerKey(self->state_.args) != key || self->state_.reloadKey != reload)
                return;
              self->state_.outline = flattenForPanel(outline);
              self->redraw();
            })
      .onFailed(this, [self, key](const std::exception& error) {
        qDebug().noquote() << "Viewer outline failed: " + QString::fromUtf8(error.what());
        if (!self || self->disposing_ || viewerKey(self->state_.args) != key) return;
        // Told apart from a document without bookmarks.
        self->state_.outline.clear();
        self->state_.outlineFailed = true;
        self->redraw();
      });
}

void ViewerScreen::showBookmarks() {
  if (!state_.document) return;
  QPointer<ViewerScreen> self(this);
  // Loads the outline for the dialog itself and leaves state_.outline alone, so it also works when
  // the panel has not asked for one.
  onUi(this, state_.document.loadOutline())
      .then(this,
            [self](const QList<engine::OutlineEntry>& outline) {
              if (!self || self->disposing_) return;
              // The dialog may call back long after this step, so the jump checks for the screen
              // again.
              showBookmarksDialog(self, flattenOutline(outline), [self](int page) {
                if (self) self->goToPage(page);
              });
            })
      .onFailed(this, [self](const std::exception& error) {
        qDebug().noquote() << "Viewer outline failed: " + QString::fromUtf8(error.what());
        if (self && !self->disposing_) showSnackBar(self, l10n().deskBookmarksUnreadable());
      });
}

// ---------------------------------------------------------------------------
// File actions

void ViewerScreen::newDocument() {
  writer::PdfWriterDocument writer;
  writer.addPage(595.28, 841.89);
  const QByteArray bytes = writer.saveBytes();
  if (disposing_) return;
  // Opens in a viewer of its own with bytes and no path. It therefore counts as a document in
  // memory, known by its name and length, and offers no rename, move or delete.
  router().push(QStringLiteral("/viewer"), ViewerArgs{l10n().fileNewDocumentName(), std::nullopt, bytes});
}

namespace {

// The snack bar for a file change that did not happen; nothing for one that did.
void tellFileChange(QWidget* screen, FileChange change, const QString& target) {
  const AppLocalizations& t = l10n();
  // Removes an older message in any case, also when the change brings no new one.
  hideSnackBar(screen);
  if (change == FileChange::nameTaken) showSnackBar(screen, t.fileNameTaken(QFileInfo(target).fileName()));
  if (change == FileChange::gone) showSnackBar(screen, t.fileGoneMeanwhile());
  if (change == FileChange::failed) showSnackBar(screen, t.fileFolderPermissions());
}

}  // namespace

void ViewerScreen::renameFile() {
  if (!state_.args.path) return;
  const QString path = *state_.args.path;
  QPointer<ViewerScreen> self(this);
  askNewFileName(this, baseNameWithoutExtension(path)).then(this, [self, path](const std::optional<QString>& name) {
    // A cancelled dialog and an empty name both leave the file alone.
    if (!self || self->disposing_ || !name || name->isEmpty()) return;
    const QString target = renameTarget(path, *name);
    // The prefix picks the free function that changes the file; the plain name would mean this
    // method.
    const FileChange change = zarn::renameFile(path, target);
    if (change == FileChange::unchanged) return;
    if (change != FileChange::done) return tellFileChange(self, change, target);
    // The old path is dropped only after the rename has worked, and reopenAt() then records the
    // new one. In the other order a failure would lose the entry.
    read(recentFilesProvider).remove(path);
    self->reopenAt(target);
  });
}

void ViewerScreen::moveFile() {
  if (!state_.args.path) return;
  const QString path = *state_.args.path;
  QPointer<ViewerScreen> self(this);
  platform::fileDialogs().pickFolder().then(this, [self, path](const std::optional<QString>& folder) {
    // No folder means that the dialog was cancelled.
    if (!self || self->disposing_ || !folder || folder->isEmpty()) return;
    const QString target = moveTarget(path, *folder);
    const FileChange change = zarn::moveFile(path, target);
    if (change == FileChange::unchanged) return;
    // The target goes along because the message about a taken name shows it.
    if (change != FileChange::done) return tellFileChange(self, change, target);
    read(recentFilesProvider).remove(path);
    self->reopenAt(target);
  });
}

void ViewerScreen::deleteFile() {
  if (!state_.args.path) return;
  const QString path = *state_.args.path;
  const AppLocalizations& t = l10n();
  QPointer<ViewerScreen> self(this);
  confirmAction(this, t.fileDeleteTitle(), t.fileDeleteText(QFileInfo(path).fileName()), t.fileMenuDelete(), true)
      .then(this, [self, path](bool confirmed) {
        if (!self || self->disposing_ || !confirmed) return;
        const FileChange change = zarn::deleteFile(path);
        // The viewer stays open when the file could not be deleted, with a message that tells why.
        if (change != FileChange::done) return tellFileChange(self, change, path);
        read(recentFilesProvider).remove(path);
        // The screen is checked once more, since the list of recent files has just changed and its
        // listeners have run.
        if (self && !self->disposing_ && router().canPop()) router().pop();
      });
}

void ViewerScreen::reopenAt(const QString& path) {
  // Looked up after the change on disk, so the name and the size recorded are those of the file at
  // its new place.
  const QFileInfo info(path);
  read(recentFilesProvider).record(info.fileName(), path, info.size());
  if (disposing_) return;
  // A path is the document's identity, so a new viewer replaces this one instead of this one
  // changing its path. Going back does not lead to the old name.
  router().pushReplacement(QStringLiteral("/viewer"), ViewerArgs{info.fileName(), path, std::nullopt});
}

namespace {

// Reads the pages in order on the engine worker, from the document on screen, and shows
// the sums when the last page is counted. Each next page is asked for on a later turn of
// the event loop, so a long document does not grow the stack.
struct WordCounter : std::enable_shared_from_this<WordCounter> {
  // Weak, so closing the viewer ends the count at the next step without a message.
  QPointer<ViewerScreen> screen;
  PdfViewDocument document;
  int pages = 0;
  WordCount total;

  void next(int page) {
    if (!screen) return;
    // Pages count from 0: with three pages the calls run 0, 1, 2, and the call with 3 shows the
    // sums. A count without pages gets there at once.
    if (page >= pages || !document) {
      const AppLocalizations& t = l10n();
      showMessageDialog(screen, t.deskWordCount(), t.fileWordCountText(total.words, total.characters, pages), t.fileDone());
      return;
    }
    // Held by the pending continuation, as nothing else keeps the counter once countWords() has
    // returned. This needs a counter made with make_shared().
    auto self = shared_from_this();
    onUi(screen.data(), document.loadPageText(page)).then(screen.data(), [self, page](const engine::EnginePageText& text) {
      self->total += zarn::countWords(text.text);
      if (self->screen)
        QMetaObject::invokeMethod(self->screen, [self, page] { self->next(page + 1); }, Qt::QueuedConnection);
    });
  }
};

}  // namespace

void ViewerScreen::countWords() {
  auto counter = std::make_shared<WordCounter>();
  counter->screen = this;
  // A copy of the handle: a change of tab during the count does not switch to another document's
  // pages.
  counter->document = state_.document;
  counter->pages = state_.pageCount;
  counter->next(0);
}

void ViewerScreen::revert() {
  // Opens the same source again. The password is kept, unlike in switchTo(), so the form can be
  // read without a new question; the form session is replaced once the document is ready.
  state_.passwordAttempts = 0;
  ++state_.reloadKey;
  state_.outline.clear();
  // Lets the panel load the outline again, as the file may have changed on disk.
  state_.outlineLoaded = false;
  openDocument();
  redraw();
  loadFileInfo();
}

void ViewerScreen::leaveAfterAsking(std::function<void()> leave) {
  // Without unsaved entries the action runs before this method returns; otherwise it runs later or
  // not at all. A caller must not rely on either.
  if (!state_.formSession || !state_.formSession->dirty()) {
    leave();
    return;
  }
  const AppLocalizations& t = l10n();
  QPointer<ViewerScreen> self(this);
  confirmAction(this, t.fileDiscardTitle(), t.fileDiscardText(), t.fileDiscard(), true).then(this, [self, leave](bool yes) {
    // Cancelling leaves everything as it was. As the screen is checked first, an action that
    // captures this may use it.
    if (self && !self->disposing_ && yes) leave();
  });
}

void ViewerScreen::closeViewer() {
  leaveAfterAsking([this] {
    // The document leaves the list before the page closes, so its tab does not show up in another
    // viewer.
    read(openDocumentsProvider).remove(state_.args);
    if (router().canPop()) router().pop();
  });
}

void ViewerScreen::closeAll() {
  // Goes to the start page instead of popping once, so that viewers below this one are left too.
  // The list of open documents is not changed here.
  leaveAfterAsking([] { router().go(QStringLiteral("/")); });
}

void ViewerScreen::exitApp() {
  leaveAfterAsking([] { exitHook()(0); });
}

FileMenuActions ViewerScreen::fileActions() {
  // The file menu keeps these actions while the screen may close under it, so they are guarded in
  // the same way as the registered commands.
  QPointer<ViewerScreen> self(this);
  auto on = [self](std::function<void(ViewerScreen*)> action) {
    return [self, action] {
      if (self && !self->disposing_) action(self);
    };
  };
  FileMenuActions a;
  a.open = on([](ViewerScreen* s) { pickAndOpenPdf(s); });
  a.openRecent = [self](const QString& path) {
    if (self && !self->disposing_) openPdfPath(self, path);
  };
  a.newDocument = on([](ViewerScreen* s) { s->newDocument(); });
  a.saveAs = on([](ViewerScreen* s) { s->saveCopy(); });
  a.print = on([](ViewerScreen* s) { s->print(); });
  a.exportDocument = on([](ViewerScreen* s) { s->openToolWithDocument(QStringLiteral("/convert-pdf")); });
  a.share = [self](QWidget* anchor) {
    if (self && !self->disposing_) self->share(anchor);
  };
  a.revert = on([](ViewerScreen* s) { s->revert(); });
  // For a document in memory these three stay empty, as there is no file to act on.
  if (state_.args.path) {
    a.rename = on([](ViewerScreen* s) { s->renameFile(); });
    a.move = on([](ViewerScreen* s) { s->moveFile(); });
    a.remove = on([](ViewerScreen* s) { s->deleteFile(); });
  }
  // Leaves the page but keeps the document in the list of open ones, which is how it differs from
  // closeViewer().
  a.close = on([](ViewerScreen* s) {
    s->leaveAfterAsking([] {
      if (router().canPop()) router().pop();
    });
  });
  a.closeAll = on([](ViewerScreen* s) { s->closeAll(); });
  // Needs neither the screen nor a question: the page is pushed on top and the form below keeps
  // its entries.
  a.preferences = [] { router().push(QStringLiteral("/preferences")); };
  a.exit = on([](ViewerScreen* s) { s->exitApp(); });
  return a;
}

DocumentInfo ViewerScreen::documentInfo() const {
  DocumentInfo info;
  info.name = state_.args.name;
  info.path = state_.args.path;
  info.size = state_.fileSize;
  info.modified = state_.modified;
  info.pages = state_.pageCount;
  // The size is that of the first page, so there has to be one; without it the field stays empty.
  if (state_.document && state_.document.pageCount() > 0) info.pageSize = pageSizeText(state_.document.pageSize(0));
  return info;
}

}  // namespace zarn
