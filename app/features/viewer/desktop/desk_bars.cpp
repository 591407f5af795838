/*
 * Builds the top bar and the status bar of the desktop viewer, both working on one ViewerScreen
 * held by reference. Clicks go out by calling the screen, or by changing its state and asking for
 * a redraw; sync() brings the state back into the widgets. Each constructor creates its widgets
 * first and calls retext() last, because retext() uses them through their pointers. Each bar
 * remembers what it last showed (the tab keys, the page text), so that a sync without a relevant
 * change does not rebuild the tabs or overwrite typing.
 */
#include "features/viewer/desktop/desk_bars.h"

#include "core/router/router.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/brand.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "features/viewer/open/open_documents.h"
#include "features/viewer/open/pdf_openers.h"
#include "features/viewer/viewer_controls.h"
#include "features/viewer/viewer_screen.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>

namespace zarn {

namespace {

// The logo and the product name: the "Home" button.
class HomeButton : public QAbstractButton {
public:
  explicit HomeButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 10, 0);
    row->setSpacing(8);
    auto* logo = new ZarnLogo(30, this);
    // The logo and the name cover most of the button; letting the mouse through makes hover and
    // clicks reach the button itself.
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(logo);
    auto* name = new TextView(QStringLiteral("Zarn"), 16, 700, [](const ZarnColors& c) { return c.textPrimary; }, this);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name);
    setFixedHeight(40);
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
  void paintEvent(QPaintEvent*) override {
    // The fill appears under the mouse or with keyboard focus; otherwise nothing is painted and
    // the bar shows through.
    if (!underMouse() && !hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rc(this).mutedFill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  }
  // Painting depends on underMouse(), so entering and leaving must each request a repaint.
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
};

QWidget* divider(QWidget* parent, int height = 22) {
  auto* line = new QWidget(parent);
  line->setFixedSize(1, height);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, rc(parent).border);
  line->setPalette(palette);
  return line;
}

}  // namespace

// ---------------------------------------------------------------------------
// Top bar

DeskTopBar::DeskTopBar(ViewerScreen& screen, QWidget* parent) : DeskCard(parent), screen_(screen) {
  setObjectName(QStringLiteral("desk-top-bar"));
  setFixedHeight(56);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(4);

  close_ = new DeskIconButton(viewerIcon("arrow_back"), this, 40, 22);
  close_->setIconColour([](const ZarnColors& c) { return c.textPrimary; });
  connect(close_, &QAbstractButton::clicked, this, [this] { screen_.closeViewer(); });
  row->addWidget(close_);
  home_ = new HomeButton(this);
  connect(home_, &QAbstractButton::clicked, this, [] { ViewerScreen::navigation().go(QStringLiteral("/")); });
  row->addWidget(home_);
  row->addSpacing(6);

  tabScroll_ = new QScrollArea(this);
  tabScroll_->setObjectName(QStringLiteral("desk-tabs"));
  tabScroll_->setFrameShape(QFrame::NoFrame);
  tabScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tabScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The row is stretched to at least the width of the viewport, and its closing stretch takes the
  // spare room, which keeps the tabs and the add button at the left.
  tabScroll_->setWidgetResizable(true);
  tabScroll_->viewport()->setAutoFillBackground(false);
  tabScroll_->setFixedHeight(40);
  scrollSidewaysWithWheel(tabScroll_);
  tabRow_ = new QWidget;
  tabLayout_ = new QHBoxLayout(tabRow_);
  tabLayout_->setContentsMargins(0, 2, 0, 2);
  tabLayout_->setSpacing(6);
  add_ = new DeskIconButton(viewerIcon("add"), tabRow_, 32, 20);
  add_->setObjectName(QStringLiteral("desk-open"));
  connect(add_, &QAbstractButton::clicked, this, [this] { pickAndOpenPdf(&screen_); });
  tabLayout_->addWidget(add_);
  tabLayout_->addStretch(1);
  // The row was created without a parent; the scroll area takes ownership of it here, after its
  // layout is in place.
  tabScroll_->setWidget(tabRow_);
  tabRow_->setAutoFillBackground(false);
  row->addWidget(tabScroll_, 1);

  // Creates one icon button and appends it to the row, so the order of the calls below is the
  // order on screen. The action is copied into the connection and lives as long as that does.
  auto make = [this, row](const char* icon, const char* name, std::function<void()> action) {
    auto* b = new DeskIconButton(viewerIcon(icon), this, 40, 22);
    b->setObjectName(QString::fromLatin1(name));
    b->setIconColour([](const ZarnColors& c) { return c.textPrimary; });
    connect(b, &QAbstractButton::clicked, this, [action] { action(); });
    row->addWidget(b);
    return b;
  };
  search_ = make("search", "desk-search", [this] { screen_.openSearchDialog(); });
  toolsPanel_ = make("vertical_split", "desk-tools-panel", [this] { screen_.toggleToolsPanel(); });
  preferences_ = make("settings", "desk-preferences", [] { ViewerScreen::navigation().push(QStringLiteral("/preferences")); });
  row->addWidget(divider(this));
  print_ = make("print", "desk-print", [this] { screen_.print(); });
  export_ = make("download", "desk-export", [this] { screen_.openToolWithDocument(QStringLiteral("/convert-pdf")); });
  // share_ is read through this at the click, not when the lambda is made, so it is already set by
  // then.
  share_ = make("ios_share", "desk-share", [this] { screen_.share(share_); });
  retext();
}

void DeskTopBar::retext() {
  const AppLocalizations& t = l10n();
  close_->setTip(t.viewerClose());
  home_->setToolTip(t.deskHome());
  home_->setAccessibleName(t.deskHome());
  add_->setTip(t.deskOpenPdf());
  search_->setTip(t.deskSearchDialogHint());
  toolsPanel_->setTip(t.deskToolsPanel());
  preferences_->setTip(t.deskPreferences());
  print_->setTip(t.viewerPrint());
  export_->setTip(t.deskExport());
  share_->setTip(t.deskShare());
}

// Replaces every tab with a new one for the screen's current documents. The old tabs are deleted
// through the event loop, since a click on one of them may be what led here and its signal must be
// able to finish.
void DeskTopBar::rebuildTabs() {
  for (DeskDocTab* tab : tabs_) {  // gone from the row at once, deleted later
    tab->hide();
    tabLayout_->removeWidget(tab);
    tab->deleteLater();
  }
  tabs_.clear();
  const ViewerState& s = screen_.state();
  const QString activeKey = viewerKey(s.args);
  // Counting from 0 puts the tabs in document order before the add button and the stretch: with
  // two documents they take places 0 and 1, and the add button moves to 2.
  int at = 0;
  for (const ViewerArgs& doc : screen_.tabsDocs()) {
    const bool active = viewerKey(doc) == activeKey;
    auto* tab = new DeskDocTab(doc.name, active, tabRow_);
    tab->setObjectName(active ? QStringLiteral("desk-tab-active") : QStringLiteral("desk-tab"));
    // The document and its active flag are copied into the handlers. They stay right because
    // sync() rebuilds the tabs when the list or the active document changes.
    connect(tab, &QAbstractButton::clicked, this, [this, doc, active] {
      if (!active) screen_.switchTo(doc);
    });
    connect(tab->closeButton(), &QAbstractButton::clicked, this, [this, doc, active] { screen_.closeTab(doc, active); });
    tabLayout_->insertWidget(at++, tab);
    tabs_.append(tab);
    if (active) {  // the shown document's tab is scrolled into view once laid out
      QPointer<DeskDocTab> shown(tab);
      // A new tab has no final position until the layout has run, so scrolling waits for the event
      // loop. Another rebuild may delete the tab before then, hence the guarded pointer.
      QTimer::singleShot(0, this, [this, shown] {
        if (shown) tabScroll_->ensureWidgetVisible(shown, 8, 0);
      });
    }
  }
}

// Brings the tabs and the two state-dependent icon colours in line with the screen; cheap to
// repeat, as the tabs are rebuilt only when their keys differ.
void DeskTopBar::sync() {
  const ViewerState& s = screen_.state();
  QStringList keys;
  for (const ViewerArgs& doc : screen_.tabsDocs()) keys.append(viewerKey(doc) + QLatin1Char('\n') + doc.name);
  // The active key goes last, so a mere switch also counts as a change: with documents a and b,
  // going from a to b alters only this final element. A new name alters that document's own
  // element.
  keys.append(viewerKey(s.args));
  if (keys != tabKeys_) {
    tabKeys_ = keys;
    rebuildTabs();
  }
  // A search text of spaces alone does not count as a search, so the icon keeps its normal colour.
  const bool querying = !s.searchText.trimmed().isEmpty();
  search_->setIconColour([querying](const ZarnColors& c) { return querying ? c.brand : c.textPrimary; });
  const bool panel = s.rightPanelOpen || s.rightPanelFloating;
  toolsPanel_->setIconColour([panel](const ZarnColors& c) { return panel ? c.brandText : c.textPrimary; });
}

// ---------------------------------------------------------------------------
// Status bar

DeskStatusBar::DeskStatusBar(ViewerScreen& screen, QWidget* parent) : DeskCard(parent), screen_(screen) {
  setObjectName(QStringLiteral("desk-status-bar"));
  setFixedHeight(52);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 10, 6);
  row->setSpacing(2);
  auto icon = [this, row](const char* glyph, std::function<void()> action) {
    auto* b = new DeskIconButton(viewerIcon(glyph), this);
    connect(b, &QAbstractButton::clicked, this, [action] { action(); });
    row->addWidget(b);
    return b;
  };
  // The handlers below keep a reference to this state object beyond the constructor, so the screen
  // must keep the same object in place while the bar can be clicked.
  ViewerState& s = screen_.state();
  // Acts as a toggle only when the pages tab is already showing. With the panel closed, or open on
  // bookmarks, it opens the panel on tab 0 instead.
  pages_ = icon("grid_view", [this, &s] {
    if (s.leftPanelOpen && s.leftPaneTab == 0) {
      s.leftPanelOpen = false;
    } else {
      s.leftPanelOpen = true;
      s.leftPaneTab = 0;
    }
    screen_.redraw();
  });
  bookmarks_ = icon("bookmarks", [this, &s] {
    if (s.leftPanelOpen && s.leftPaneTab == 1) {
      s.leftPanelOpen = false;
      screen_.redraw();
      return;
    }
    s.leftPanelOpen = true;
    s.leftPaneTab = 1;
    // The panel is shown before the outline is requested; the closing branch above returns early
    // and requests nothing.
    screen_.redraw();
    screen_.loadOutline();
  });
  row->addStretch(1);
  previous_ = icon("chevron_left", [this, &s] { screen_.goToPage(s.currentPage - 1); });
  pageField_ = new QLineEdit(this);
  pageField_->setObjectName(QStringLiteral("desk-page-field"));
  pageField_->setFixedSize(52, 32);
  pageField_->setAlignment(Qt::AlignCenter);
  // Return is signalled only for input the validator accepts, so an empty field does nothing. The
  // number is passed to goToPage as typed, without a comparison with the page count here.
  pageField_->setValidator(new QIntValidator(0, 999999, pageField_));
  pageField_->setInputMethodHints(Qt::ImhDigitsOnly);
  connect(pageField_, &QLineEdit::returnPressed, this, [this] {
    bool ok = false;
    const int page = pageField_->text().trimmed().toInt(&ok);
    if (ok) screen_.goToPage(page);
  });
  row->addWidget(pageField_);
  row->addSpacing(6);
  pageCount_ = new TextView(QString(), 13, 500, [](const ZarnColors& c) { return c.textSecondary; }, this);
  pageCount_->setObjectName(QStringLiteral("desk-page-count"));
  row->addWidget(pageCount_);
  row->addSpacing(4);
  next_ = icon("chevron_right", [this, &s] { screen_.goToPage(s.currentPage + 1); });
  row->addSpacing(10);
  // The position in layouts_ is the layout mode: sync() marks the button whose index equals the
  // mode, and retext() sets the tips by index. Keep all three in the same order.
  layouts_.append(icon("view_agenda", [this] { screen_.setLayoutMode(0); }));
  layouts_.append(icon("menu_book", [this] { screen_.setLayoutMode(1); }));
  layouts_.append(icon("view_week", [this] { screen_.setLayoutMode(2); }));
  row->addStretch(1);
  zoomOut_ = icon("remove", [this] {
    screen_.zoomStep(false);
    screen_.redraw();
  });
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("desk-zoom-slider"));
  slider_->setRange(kMinZoom, kMaxZoom);
  slider_->setFixedWidth(150);
  slider_->setFocusPolicy(Qt::TabFocus);
  // Only a change made by the user may set the zoom; sync() also moves the slider and raises
  // syncing_ meanwhile.
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    if (!syncing_) screen_.setZoomPercent(value);
  });
  row->addWidget(slider_);
  zoomIn_ = icon("add", [this] {
    screen_.zoomStep(true);
    screen_.redraw();
  });
  percent_ = new TextView(QStringLiteral("100%"), 13, 600, [](const ZarnColors& c) { return c.textPrimary; }, this);
  percent_->setObjectName(QStringLiteral("desk-zoom-percent"));
  // The fixed width keeps the neighbouring buttons still when the number gains or loses a digit.
  percent_->setFixedWidth(48);
  percent_->setAlignment(Qt::AlignCenter);
  row->addWidget(percent_);
  fullScreen_ = icon("fullscreen", [this, &s] {
    s.fullScreen = true;
    screen_.redraw();
  });
  retext();
}

// Renews the tips and also the field's font and both style sheets. The theme colours are written
// into those sheets as text, so a theme change takes effect here only by calling this again.
void DeskStatusBar::retext() {
  const AppLocalizations& t = l10n();
  pages_->setTip(t.deskPages());
  bookmarks_->setTip(t.bookmarksTitle());
  previous_->setTip(t.viewerPreviousPage());
  next_->setTip(t.viewerNextPage());
  layouts_[0]->setTip(t.deskContinuous());
  layouts_[1]->setTip(t.deskTwoPages());
  layouts_[2]->setTip(t.deskHorizontal());
  zoomOut_->setTip(t.deskZoomOut());
  zoomIn_->setTip(t.deskZoomIn());
  fullScreen_->setTip(t.deskFullScreen());
  slider_->setAccessibleName(t.deskZoomIn());
  const ZarnColors& c = rc(this);
  pageField_->setFont(zarnFont(this, 13, 500));
  pageField_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; }"
                                           "QLineEdit:focus { border: 2px solid %4; }")
                                .arg(c.background.name(), c.textPrimary.name(), c.border.name(), c.info.name()));
  // The handle is 14 high on a groove of 4, so a margin of -5 above and below centres it: 4 + 5 +
  // 5 = 14.
  slider_->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 4px; background: %1; border-radius: 2px; }"
                                        "QSlider::sub-page:horizontal { background: %2; border-radius: 2px; }"
                                        "QSlider::handle:horizontal { background: %2; width: 14px; height: 14px;"
                                        " margin: -5px 0; border-radius: 7px; }")
                             .arg(c.mutedFill.name(), c.brand.name()));
}

void DeskStatusBar::sync() {
  const ViewerState& s = screen_.state();
  pages_->setMarked(s.leftPanelOpen && s.leftPaneTab == 0);
  bookmarks_->setMarked(s.leftPanelOpen && s.leftPaneTab == 1);
  // Pages count from 1: in a document of 5 pages, page 1 disables the previous button and page 5
  // the next one.
  previous_->setEnabled(s.currentPage >= 2);
  next_->setEnabled(s.currentPage < s.pageCount);
  // The field follows the page (and a switch of documents), not every redraw, so typing
  // in it is not undone by unrelated changes.
  if (s.pageField != shownPageField_ || !pageField_->hasFocus()) {
    // With "3" shown and "12" being typed, a redraw after a zoom skips this, as the state still
    // says "3"; a move to page 4 replaces the typed text. Without focus the field always returns
    // to the state's text.
    shownPageField_ = s.pageField;
    // Setting an equal text would still move the cursor, so it is skipped.
    if (pageField_->text() != s.pageField) pageField_->setText(s.pageField);
  }
  // A dash stands in for the total while the page count is 0.
  pageCount_->setText(QStringLiteral("/ ") + (s.pageCount > 0 ? QString::number(s.pageCount) : QStringLiteral("–")));
  for (int i = 0; i < layouts_.size(); ++i) layouts_[i]->setMarked(s.layoutMode == i);
  // setValue emits valueChanged before it returns; without the flag the clamped, whole-number
  // value would be sent back to the screen as a new zoom.
  syncing_ = true;
  slider_->setValue(std::clamp(screen_.zoomPercent(), kMinZoom, kMaxZoom));
  syncing_ = false;
  // Read from the slider, so the label and the handle agree.
  percent_->setText(QString::number(slider_->value()) + QLatin1Char('%'));
}

}  // namespace zarn
