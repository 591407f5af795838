/*
 * Builds the table of viewer commands and shows one tab of it as a row of tiles under a strip of
 * tab pills. ViewerState holds the selected tab and whether the commands are open; clicks on a
 * pill or on the toggle change that state and ask the screen to redraw. DeskRibbon::sync then
 * reads the state back, asks deskTabs for a fresh table and brings pills, tiles, actions and body
 * height in line with it. Tiles are widgets kept between syncs, while their looks and actions are
 * replaced each time, matched by position. The constructor leaves pills without text and the body
 * closed, so sync has to run before the ribbon shows anything useful.
 */
#include "features/viewer/desktop/desk_ribbon.h"

#include "core/platform/accessibility.h"
#include "core/theme/zarn_colors.h"
#include "features/viewer/viewer_controls.h"
#include "features/viewer/viewer_screen.h"
#include "l10n/app_localizations.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace zarn {

namespace {

// Height of the open body. Of the 88 pixels, 6 go to the top margin, 1 to the rule and 4 to the
// spacing, which leaves 77 for the scrolling row of tiles.
constexpr int kBodyHeight = 88;

// Goes through fromRgba because QColor's plain QRgb constructor drops the alpha byte. Values are
// written alpha first, so 0xFFE9A800 is fully opaque.
QColor argb(QRgb value) { return QColor::fromRgba(value); }

// A width or height of 0 leaves that direction to the layout: line(p, 1, 16) is a short upright
// separator, line(p, 0, 1) a rule as wide as its column. The colour is read once, when the line is
// made.
QWidget* line(QWidget* parent, int w, int h) {
  auto* l = new QWidget(parent);
  if (w > 0) l->setFixedWidth(w);
  if (h > 0) l->setFixedHeight(h);
  // A plain child widget does not fill itself with its Window colour unless told to, so without
  // this the line would be invisible.
  l->setAutoFillBackground(true);
  QPalette palette = l->palette();
  palette.setColor(QPalette::Window, rc(parent).border);
  l->setPalette(palette);
  l->setObjectName(QStringLiteral("desk-line"));
  return l;
}

}  // namespace

// The order of the tabs is part of the contract: ViewerState::ribbonTab is an index into this
// list, and the ribbon makes exactly ten pills for it. Active marks and enabled states are worked
// out during the call, so a table describes only the moment it was built. Its closures hold a
// plain pointer to the screen and must not be run after the screen is gone.
QList<DeskTab> deskTabs(ViewerScreen& s) {
  const AppLocalizations& t = l10n();
  ViewerState& st = s.state();
  ViewerScreen* v = &s;
  // Returns a closure for a command's onTap, so nothing opens while the table is being built. The
  // pointer and the tool are captured by value because both locals end with their calls.
  auto editor = [v](EditorTool tool) { return [v, tool] { v->openEditor(tool); }; };
  // Copies the route into a QString owned by the closure, which may run long after this call has
  // returned.
  auto tool = [v](const char* route) { return [v, r = QString::fromLatin1(route)] { v->openToolWithDocument(r); }; };
  auto cmd = [](const char* icon, const QString& label, std::function<void()> tap, bool active = false,
                std::optional<QColor> accent = std::nullopt) {
    return DeskCommand{viewerIcon(icon), label, std::move(tap), active, accent};
  };
  const auto zoomOut = [v] { v->zoomStep(false); };
  const auto zoomIn = [v] { v->zoomStep(true); };
  const auto fitPage = [v] { v->fitPage(); };
  const auto search = [v] { v->focusSearch(); };
  const auto print = [v] { v->print(); };
  const auto saveAs = [v] { v->saveCopy(); };
  // Pages count from 1. On page 1 of 5 back is false and forward is true; on page 1 of 1 both are
  // false. These flags only decide whether the commands are enabled: previous and next read
  // currentPage again when clicked.
  const bool back = st.currentPage >= 2;
  const bool forward = st.currentPage < st.pageCount;
  // An empty function is how the table says "disabled": sync turns bool(onTap) into the tile's
  // enabled argument, and the click handler skips empty actions.
  auto when = [](bool enabled, std::function<void()> tap) { return enabled ? tap : std::function<void()>(); };

  QList<DeskTab> tabs;
  tabs.append(DeskTab{t.deskTabHome(),
                      {DeskGroup{{cmd("zoom_out", t.deskZoomOut(), zoomOut), cmd("zoom_in", t.deskZoomIn(), zoomIn),
                                  cmd("fit_screen", t.viewerFitToPage(), fitPage),
                                  cmd("fullscreen", t.deskFullScreen(), [v] {
                                    v->state().fullScreen = true;
                                    v->redraw();
                                  })}},
                       DeskGroup{{cmd("border_color", t.viewerToolHighlight(), editor(EditorTool::highlight), false,
                                      argb(0xFFE9A800)),
                                  cmd("format_underlined", t.deskUnderline(), editor(EditorTool::underline)),
                                  cmd("strikethrough_s", t.deskStrikeout(), editor(EditorTool::strikeout))}},
                       DeskGroup{{cmd("sticky_note_2", t.deskNote(), editor(EditorTool::note), false, argb(0xFFE9A800)),
                                  cmd("category", t.viewerToolShapes(), editor(EditorTool::rect), false, argb(0xFFE5202A)),
                                  cmd("text_fields", t.viewerToolAddText(), editor(EditorTool::text)),
                                  cmd("image", t.deskImage(), editor(EditorTool::image))}},
                       DeskGroup{{cmd("search", t.viewerSearchInDocument(), search)}},
                       DeskGroup{{cmd("print", t.viewerPrint(), print), cmd("download", t.viewerSaveAs(), saveAs)}}}});
  // Exactly one of the three layout commands is marked while layoutMode is 0, 1 or 2; the same
  // numbers are passed to setLayoutMode.
  tabs.append(DeskTab{
      t.deskTabView(),
      {DeskGroup{{cmd("zoom_in", t.deskZoomIn(), zoomIn), cmd("zoom_out", t.deskZoomOut(), zoomOut),
                  cmd("fit_screen", t.viewerFitToPage(), fitPage), cmd("width_full", t.deskFitWidth(), [v] { v->fitWidth(); })}},
       DeskGroup{{cmd("view_agenda", t.deskContinuous(), [v] { v->setLayoutMode(0); }, st.layoutMode == 0),
                  cmd("menu_book", t.deskTwoPages(), [v] { v->setLayoutMode(1); }, st.layoutMode == 1),
                  cmd("view_week", t.deskHorizontal(), [v] { v->setLayoutMode(2); }, st.layoutMode == 2)}},
       DeskGroup{{cmd("first_page", t.deskFirst(), when(back, [v] { v->goToPage(1); })),
                  cmd("chevron_left", t.viewerPreviousPage(), when(back, [v] { v->goToPage(v->state().currentPage - 1); })),
                  cmd("chevron_right", t.viewerNextPage(), when(forward, [v] { v->goToPage(v->state().currentPage + 1); })),
                  cmd("last_page", t.deskLast(), when(forward, [v] { v->goToPage(v->state().pageCount); }))}},
       DeskGroup{{cmd("view_sidebar", t.deskPages(),
                      [v] {
                        v->state().leftPanelOpen = !v->state().leftPanelOpen;
                        v->redraw();
                        // Tested after the flip, so the outline is loaded only when the click
                        // opened the panel and pane tab 1 is the one on show, not when the click
                        // closed it.
                        if (v->state().leftPanelOpen && v->state().leftPaneTab == 1) v->loadOutline();
                      },
                      st.leftPanelOpen),
                  cmd("vertical_split", t.deskToolsPanel(),
                      [v] {
                        v->state().rightPanelOpen = !v->state().rightPanelOpen;
                        v->redraw();
                      },
                      st.rightPanelOpen),
                  cmd("bookmarks", t.bookmarksTitle(), [v] {
                    // Sets the panel open instead of flipping it, so a second click keeps the
                    // bookmarks in view. The pane tab is set before the redraw so that both
                    // changes appear together.
                    v->state().leftPanelOpen = true;
                    v->state().leftPaneTab = 1;
                    v->redraw();
                    v->loadOutline();
                  })}}}});
  // Several tools appear in more than one tab under the same label. Labels are therefore unique at
  // most within a tab, which is why DeskRibbon::tile searches only the tiles of the selected one.
  tabs.append(DeskTab{t.deskTabComment(),
                      {DeskGroup{{cmd("text_fields", t.viewerToolAddText(), editor(EditorTool::text)),
                                  cmd("border_color", t.viewerToolHighlight(), editor(EditorTool::highlight)),
                                  cmd("format_underlined", t.deskUnderline(), editor(EditorTool::underline)),
                                  cmd("strikethrough_s", t.deskStrikeout(), editor(EditorTool::strikeout)),
                                  cmd("sticky_note_2", t.deskNote(), editor(EditorTool::note))}},
                       DeskGroup{{cmd("gesture", t.viewerToolDraw(), editor(EditorTool::ink)),
                                  cmd("horizontal_rule", t.deskLine(), editor(EditorTool::line)),
                                  cmd("north_east", t.deskArrow(), editor(EditorTool::arrow)),
                                  cmd("crop_square", t.deskRectangle(), editor(EditorTool::rect)),
                                  cmd("circle", t.deskEllipse(), editor(EditorTool::ellipse))}},
                       DeskGroup{{cmd("approval", t.deskStamp(), editor(EditorTool::stamp), false, argb(0xFFE5202A)),
                                  cmd("cleaning_services", t.deskEraser(), editor(EditorTool::eraser))}}}});
  tabs.append(DeskTab{t.deskTabEdit(),
                      {DeskGroup{{cmd("edit_note", t.deskEditText(), editor(EditorTool::editText), false, argb(0xFFE5202A))}},
                       DeskGroup{{cmd("text_fields", t.viewerToolAddText(), editor(EditorTool::text)),
                                  cmd("image", t.deskImage(), editor(EditorTool::image)),
                                  cmd("draw", t.viewerToolSign(), editor(EditorTool::signature), false, argb(0xFF2D62D9))}},
                       DeskGroup{{cmd("pin", t.deskPageNumbers(), tool("/page-numbers")),
                                  cmd("vertical_split", t.deskHeaderFooter(), tool("/header-footer")),
                                  cmd("branding_watermark", t.deskWatermark(), tool("/watermark")),
                                  cmd("crop", t.deskCropPdf(), tool("/crop"))}}}});
  tabs.append(DeskTab{t.deskTabOrganize(),
                      {DeskGroup{{cmd("view_module", t.viewerToolOrganize(), tool("/organize")),
                                  cmd("rotate_right", t.deskRotatePdf(), tool("/rotate")),
                                  cmd("delete_sweep", t.deskDeletePages(), tool("/delete-pages")),
                                  cmd("swap_vert", t.deskReversePages(), tool("/reverse")),
                                  cmd("copy_all", t.deskDuplicatePages(), tool("/duplicate-pages"))}},
                       DeskGroup{{cmd("call_split", t.deskSplitPdf(), tool("/split")),
                                  cmd("call_merge", t.deskMergePdf(), tool("/merge")),
                                  cmd("build_circle", t.deskRepairPdf(), tool("/repair"))}}}});
  tabs.append(DeskTab{t.deskTabConvert(),
                      {DeskGroup{{cmd("swap_horiz", t.viewerToolConvert(), tool("/convert-pdf")),
                                  cmd("photo_library", t.deskPdfToImage(), tool("/pdf-to-images"))}},
                       DeskGroup{{cmd("compress", t.viewerToolCompress(), tool("/compress")),
                                  cmd("invert_colors", t.deskGrayscale(), tool("/grayscale")),
                                  cmd("document_scanner", t.viewerToolOcr(), tool("/ocr"))}}}});
  // The cover command opens an editor tool on the open document, while the others in this tab go
  // to a tool route with the document.
  tabs.append(DeskTab{t.deskTabProtect(),
                      {DeskGroup{{cmd("lock", t.viewerToolProtect(), tool("/protect")),
                                  cmd("lock_open", t.deskRemovePassword(), tool("/unlock")),
                                  cmd("hide_source", t.viewerToolCover(), editor(EditorTool::redact)),
                                  cmd("manage_search", t.deskFindRedact(), tool("/find-redact"))}},
                       DeskGroup{{cmd("cleaning_services", t.deskCleanMetadata(), tool("/clean-metadata")),
                                  cmd("compare", t.deskComparePdf(), tool("/compare"))}}}});
  tabs.append(DeskTab{t.deskTabSign(),
                      {DeskGroup{{cmd("draw", t.viewerToolSign(), editor(EditorTool::signature)),
                                  cmd("approval", t.deskStamp(), editor(EditorTool::stamp))}}}});
  tabs.append(DeskTab{t.deskTabOcr(),
                      {DeskGroup{{cmd("document_scanner", t.viewerToolOcr(), tool("/ocr")),
                                  cmd("search", t.viewerSearchInDocument(), search)}}}});
  tabs.append(DeskTab{t.deskTabMore(),
                      {DeskGroup{{cmd("ios_share", t.deskShare(), [v] { v->share(); }), cmd("print", t.viewerPrint(), print),
                                  cmd("download", t.viewerSaveAs(), saveAs)}},
                       DeskGroup{{cmd("pin", t.deskWordCount(), [v] { v->countWords(); }),
                                  cmd("bookmarks", t.deskShowBookmarks(), [v] { v->showBookmarks(); }),
                                  // The properties pane, not the open pane: the entry says what it shows.
                                  cmd("info", t.deskDocumentProperties(), [v] { v->openFileMenu(true); })}}}});
  return tabs;
}

// ---------------------------------------------------------------------------

DeskRibbon::DeskRibbon(ViewerScreen& screen, QWidget* parent) : DeskCard(parent), screen_(screen) {
  // Builds the fixed parts once. Tiles are not made here, because they depend on the selected tab.
  setObjectName(QStringLiteral("desk-ribbon"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 6);
  column->setSpacing(0);
  auto* first = new QHBoxLayout;
  first->setSpacing(6);
  file_ = new DeskIconButton(viewerIcon("folder_open"), this, 36, 22);
  file_->setObjectName(QStringLiteral("desk-file"));
  file_->setIconColour([](const ZarnColors& c) { return c.brandText; });
  connect(file_, &QAbstractButton::clicked, this, [this] { screen_.openFileMenu(false); });
  first->addWidget(file_);
  tabScroll_ = new QScrollArea(this);
  tabScroll_->setFrameShape(QFrame::NoFrame);
  tabScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tabScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The strip grows to the width of the viewport, and the stretch at the end of its layout then
  // keeps the pills to the left.
  tabScroll_->setWidgetResizable(true);
  tabScroll_->setFixedHeight(34);
  scrollSidewaysWithWheel(tabScroll_);
  tabScroll_->viewport()->setAutoFillBackground(false);
  auto* strip = new QWidget;
  tabLayout_ = new QHBoxLayout(strip);
  tabLayout_->setContentsMargins(0, 1, 0, 1);
  tabLayout_->setSpacing(2);
  // The count has to match deskTabs, as do the limits 0 and 9 in the click handler. With fewer
  // pills a tab could not be reached; sync leaves surplus pills without a label. Every pill but
  // the first gets a separator before it.
  for (int i = 0; i < 10; ++i) {
    if (i > 0) tabLayout_->addWidget(line(strip, 1, 16), 0, Qt::AlignVCenter);
    auto* pill = new DeskTabPill(QString(), strip);
    pill->setObjectName(QStringLiteral("desk-ribbon-tab"));
    connect(pill, &QAbstractButton::clicked, this, [this, i] {
      ViewerState& s = screen_.state();
      // Clamped the same way as in sync, so a stored index out of range counts as the tab that is
      // really on show.
      const int selected = std::clamp(s.ribbonTab, 0, 9);
      // Clicking the selected tab folds or unfolds its commands; clicking another selects it and
      // always unfolds. With tab 2 open, a click on pill 2 closes the body, and a click on pill 4
      // then opens it with tab 4.
      if (i == selected) {
        s.ribbonExpanded = !s.ribbonExpanded;
      } else {
        s.ribbonTab = i;
        s.ribbonExpanded = true;
      }
      screen_.redraw();
    });
    tabLayout_->addWidget(pill);
    pills_.append(pill);
  }
  tabLayout_->addStretch(1);
  tabScroll_->setWidget(strip);
  // Has to come after setWidget, because QScrollArea turns autoFillBackground on for the widget it
  // is given. Set earlier, it would be undone and the strip would cover the card's own background.
  strip->setAutoFillBackground(false);
  first->addWidget(tabScroll_, 1);
  expand_ = new DeskIconButton(viewerIcon("expand_more"), this, 32, 20);
  expand_->setObjectName(QStringLiteral("desk-ribbon-toggle"));
  connect(expand_, &QAbstractButton::clicked, this, [this] {
    screen_.state().ribbonExpanded = !screen_.state().ribbonExpanded;
    screen_.redraw();
  });
  first->addWidget(expand_);
  column->addLayout(first);

  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("desk-ribbon-body"));
  auto* bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(0, 6, 0, 0);
  bodyColumn->setSpacing(4);
  bodyColumn->addWidget(line(body_, 0, 1));
  groupScroll_ = new QScrollArea(body_);
  groupScroll_->setFrameShape(QFrame::NoFrame);
  groupScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  groupScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  groupScroll_->setWidgetResizable(true);
  groupScroll_->viewport()->setAutoFillBackground(false);
  scrollSidewaysWithWheel(groupScroll_);
  bodyColumn->addWidget(groupScroll_, 1);
  // Starts closed to agree with expandedShown_, which begins as false. If the state says expanded,
  // the first sync sees the difference and opens the body.
  body_->setFixedHeight(0);
  body_->hide();
  column->addWidget(body_);

  grow_ = new QVariantAnimation(this);
  grow_->setDuration(180);
  grow_->setEasingCurve(QEasingCurve::OutCubic);
  // Each step of the animation passes through setBodyHeight, so the body is shown on the first
  // step above 0 and hidden when it reaches 0.
  connect(grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setBodyHeight(value.toInt()); });
  // Comes last because it uses file_ and groupScroll_, which must exist by now.
  retext();
}

// Refreshes the texts and colours that sync does not touch. Clearing builtFor_ makes the next sync
// rebuild the tiles even when tab and language are unchanged; until that sync the old tiles stay.
void DeskRibbon::retext() {
  const AppLocalizations& t = l10n();
  file_->setTip(t.deskFile());
  groupScroll_->setStyleSheet(deskScrollBarStyle(rc(this)));
  builtFor_.clear();
}

// Compares with the text the tiles carry now, so the label must be in the active language. The
// first match wins, and before the first sync there are no tiles and the result is null.
DeskRibbonTile* DeskRibbon::tile(const QString& label) const {
  for (DeskRibbonTile* t : tiles_)
    if (t->text() == label) return t;
  return nullptr;
}

// Height 0 also hides the body, which keeps the tiles inside it out of the keyboard's focus order
// while the ribbon is folded.
void DeskRibbon::setBodyHeight(int height) {
  body_->setFixedHeight(height);
  body_->setVisible(height > 0);
}

// Makes bare tiles, one for each command. Icon, label, state and action are missing until sync
// fills them in right after this call.
void DeskRibbon::rebuildTiles(const DeskTab& tab) {
  // takeWidget passes ownership back, so the old row has to be deleted here. deleteLater keeps it
  // alive until control is back in the event loop, in case one of its tiles is still handling the
  // click that led here.
  QWidget* old = groupScroll_->takeWidget();
  if (old) old->deleteLater();
  // These pointers belong to the old row and would dangle once it is deleted.
  tiles_.clear();
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (int g = 0; g < tab.groups.size(); ++g) {
    if (g > 0) {
      layout->addSpacing(6);
      layout->addWidget(line(row, 1, 52), 0, Qt::AlignVCenter);
      layout->addSpacing(6);
    }
    for (int i = 0; i < tab.groups[g].commands.size(); ++i) {
      auto* tile = new DeskRibbonTile(row);
      tile->setObjectName(QStringLiteral("desk-tile"));
      // Numbers the tiles straight through all groups: in the Home tab the first group holds 0 to
      // 3 and the highlight tile is 4. sync fills actions_ in the same order, and the two must
      // stay in step.
      const int index = int(tiles_.size());
      // Captures the index and not the action, so sync can replace the actions without connecting
      // the tiles again.
      connect(tile, &QAbstractButton::clicked, this, [this, index] {
        // Clicking a tile shows its checked state only through the table.
        if (index < tiles_.size()) tiles_[index]->setChecked(tiles_[index]->isActive());
        if (index < actions_.size() && actions_[index]) {
          // Runs a copy, because the action may lead to a sync that clears actions_ and would
          // destroy the function while it is still running.
          const auto action = actions_[index];
          action();
        }
      });
      layout->addWidget(tile);
      tiles_.append(tile);
    }
  }
  layout->addStretch(1);
  groupScroll_->setWidget(row);
  // After setWidget for the same reason as with the tab strip: setWidget switches the background
  // fill on.
  row->setAutoFillBackground(false);
  if (!platform::reduceMotion()) {  // the new tab's commands fade in
    auto* effect = new QGraphicsOpacityEffect(row);
    row->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", row);
    fade->setDuration(160);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Removing the effect deletes it, and the row is painted directly again instead of through an
    // effect. Effect and animation both belong to the row, so replacing the row during the fade
    // cleans them up too.
    connect(fade, &QPropertyAnimation::finished, row, [row] { row->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
  }
}

// Safe to repeat: texts, tiles and height change only where they differ from what is shown. Tiles
// are rebuilt before they are filled, because the loop below relies on one tile for each command
// of the selected tab.
void DeskRibbon::sync() {
  ViewerState& s = screen_.state();
  const QList<DeskTab> tabs = deskTabs(screen_);
  // Only the local index is clamped; the stored value stays as it was.
  const int selected = std::clamp(s.ribbonTab, 0, int(tabs.size()) - 1);
  for (int i = 0; i < pills_.size() && i < tabs.size(); ++i) {
    // A new label changes the width the pill needs, so the layout must be told. Skipping equal
    // labels saves a fresh layout on each redraw.
    if (pills_[i]->text() != tabs[i].label) {
      pills_[i]->setText(tabs[i].label);
      pills_[i]->setAccessibleName(tabs[i].label);
      pills_[i]->updateGeometry();
    }
    pills_[i]->setLook(i == selected, s.ribbonExpanded);
  }
  expand_->setIcon(viewerIcon(s.ribbonExpanded ? "expand_less" : "expand_more"));
  expand_->setTip(s.ribbonExpanded ? l10n().deskCollapseMenu() : l10n().deskShowMenu());

  // Tab 3 in a locale named "en" would give the key "3en". While the key stays the same the tile
  // widgets survive, so turning a page changes their states without another fade. The tiles are
  // built whether or not the body is open.
  const QString key = QString::number(selected) + l10n().localeName();
  if (key != builtFor_) {
    builtFor_ = key;
    rebuildTiles(tabs[selected]);
  }
  // Replaced on every sync, even when the tiles are kept, so that an action becomes empty as soon
  // as its command is disabled.
  actions_.clear();
  int index = 0;
  for (const DeskGroup& group : tabs[selected].groups) {
    for (const DeskCommand& command : group.commands) {
      if (index < tiles_.size())
        tiles_[index]->setCommand(command.icon, command.label, bool(command.onTap), command.active, command.accent);
      // Empty actions are appended too; leaving one out would shift the later tiles onto the wrong
      // commands.
      actions_.append(command.onTap);
      ++index;
    }
  }

  // Acts only when the expanded state has changed, so other redraws do not restart a running
  // animation.
  if (s.ribbonExpanded != expandedShown_) {
    expandedShown_ = s.ribbonExpanded;
    const int target = s.ribbonExpanded ? kBodyHeight : 0;
    // With reduced motion, or while the ribbon is not on screen, the body jumps straight to its
    // final height.
    if (platform::reduceMotion() || !isVisible()) {
      setBodyHeight(target);
    } else {
      grow_->stop();
      // Starts from the present height, so a reversal midway does not jump: if the body has
      // reached 40 when it is folded again, it runs from 40 to 0.
      grow_->setStartValue(body_->height());
      grow_->setEndValue(target);
      grow_->start();
    }
  }
}

}  // namespace zarn
