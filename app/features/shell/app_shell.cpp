/*
 * Draws and runs the frame around the routed screens in two forms: a sidebar and top bar when
 * wide, an app bar, floating bar and round add button when narrow. AppShell creates both sets once
 * and switches their visibility. The current path enters through AppShell::setLocation and is
 * handed down to the tiles and bar items, so a click asks the router to navigate and the selection
 * changes when the new path comes back. Open documents come from a shared provider, which the chip
 * strip listens to. Texts and colours are refreshed in place when uiChanges() fires, without
 * rebuilding the frame.
 */
#include "features/shell/app_shell.h"

#include "core/platform/accessibility.h"
#include "core/state/scope.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/badges.h"
#include "core/widgets/brand.h"
#include "core/widgets/haptics.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/modal_overlay.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "core/widgets/tool_tile.h"
#include "core/widgets/wash_icon_button.h"
#include "features/account/account_button.h"
#include "features/editor/domain/editor_args.h"
#include "features/home/tool_catalogue.h"
#include "features/recents/recent_files_notifier.h"
#include "features/shell/tour_targets.h"
#include "features/viewer/open/open_documents.h"
#include "features/viewer/open/pdf_openers.h"
#include "l10n/app_localizations.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace zarn {
namespace {

// Must equal the path of the viewer route. DocChip pushes it together with a ViewerArgs, the type
// that route's redirect tests for.
const QString kViewerPath = QStringLiteral("/viewer");

// A soft drop shadow under a rounded box: a stack of widening outlines whose alphas add
// up to the colour's alpha near the box, fading out over the blur.
void paintSoftShadow(QPainter& p, const QRectF& box, double radius, const QColor& colour,
                     double blur, double dy) {
  // A fully transparent colour or a blur of zero or less draws nothing.
  if (colour.alpha() == 0 || blur <= 0) return;
  p.save();
  p.setPen(Qt::NoPen);
  // One step for two pixels of blur, but at least four: a blur of 18 gives 9 steps and a blur of 8
  // gives 4.
  const int steps = std::max(4, int(blur / 2));
  // Runs from the widest box to the narrowest. The boxes are filled and overlap, so the shade
  // builds up towards the middle.
  for (int i = steps; i >= 1; --i) {
    const double grow = blur / 2.0 * i / steps;
    QColor c = colour;
    // The weight falls as the box grows. With four steps, the boxes from the inside out get 0.5,
    // 0.375, 0.25 and 0.125 of the colour's alpha.
    c.setAlphaF(colour.alphaF() * 2.0 / steps * (1.0 - double(i - 1) / steps));
    p.setBrush(c);
    // The radius grows with the box, so the corners of the stacked boxes share the same centres.
    p.drawRoundedRect(box.translated(0, dy).adjusted(-grow, -grow, grow, grow), radius + grow,
                      radius + grow);
  }
  p.restore();
}

// Runs an animation of a value from its present state to a target, or sets it at once
// when motion is reduced.
void animateTo(QObject* owner, QVariantAnimation*& anim, double from, double to, int ms,
               std::function<void(double)> apply) {
  // A running animation is stopped where it is. Callers pass their present value as the start, so
  // a change of direction goes on from there without a jump.
  if (anim) anim->stop();
  if (platform::reduceMotion() || from == to) {
    apply(to);
    return;
  }
  // The pointer is a reference to the owner's field: the object is made on first use, reused
  // afterwards and deleted with its owner.
  if (!anim) anim = new QVariantAnimation(owner);
  // Drops the connection left by the previous run. Without this, each run would add one more
  // handler, and the old ones would keep applying values.
  anim->disconnect(owner);
  anim->setStartValue(from);
  anim->setEndValue(to);
  anim->setDuration(ms);
  anim->setEasingCurve(QEasingCurve::InOutCubic);
  QObject::connect(anim, &QVariantAnimation::valueChanged, owner,
                   [apply](const QVariant& v) { apply(v.toDouble()); });
  anim->start();
}

// Goes to a location of the shell, reporting nothing when it cannot.
void goTo(const QString& location) {
  // Called from click handlers, where Qt does not support an exception leaving the slot. The
  // failure is logged and the user stays where they are.
  try {
    appRouter().go(location);
  } catch (const std::exception& e) {
    qWarning("Navigation to %s failed: %s", qPrintable(location), e.what());
  }
}

// Unlike goTo, this pushes, and it can carry a typed argument to the route. Failures are logged in
// the same way.
void pushTo(const QString& location, std::any argument = {}) {
  try {
    appRouter().push(location, std::move(argument));
  } catch (const std::exception& e) {
    qWarning("Navigation to %s failed: %s", qPrintable(location), e.what());
  }
}

// A glyph drawn in a palette colour.
class GlyphView : public QWidget {
public:
  using ColourFn = std::function<QColor(const ZarnColors&)>;
  // The colour is a function of the palette and is called at each paint, so after a theme change a
  // repaint is enough to pick up the new colour.
  GlyphView(MaterialIcon icon, int size, ColourFn colour, QWidget* parent)
      : QWidget(parent), icon_(icon), size_(size), colour_(std::move(colour)) {
    setFixedSize(size, size);
    // Mouse events pass through to the button the glyph sits on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setColour(ColourFn colour) {
    colour_ = std::move(colour);
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintMaterialIcon(p, rect(), icon_, size_, colour_(rc(this)));
  }

private:
  MaterialIcon icon_;
  int size_;
  ColourFn colour_;
};

// The sidebar's brand header: logo, word mark and tagline; it goes home.
class BrandHeader : public QAbstractButton {
public:
  // The children let mouse events through, so the whole header hovers and presses as one button.
  // What a click does is connected by ShellSidebar.
  explicit BrandHeader(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* logo = new ZarnLogo(48, this);
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(logo, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* mark = new ZarnWordmark(26, this);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(mark, 0, Qt::AlignLeft);
    tagline = new TextView(l10n().shellTagline(), 10.5, 400,
                           [](const ZarnColors& c) { return c.textTertiary; }, this);
    tagline->setWordWrap(true);
    tagline->setMaxLines(2);
    tagline->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(tagline);
    row->addLayout(column, 1);
    setAccessibleName(QStringLiteral("Zarn"));
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }
  // Public so that ShellSidebar::retext can replace the text when the language changes. The widget
  // belongs to this header.
  TextView* tagline = nullptr;

protected:
  void paintEvent(QPaintEvent*) override {
    // Nothing is drawn at rest. Hovering lays a 4 percent wash of the text colour behind the
    // content, and pressing raises it to 8 percent.
    if (!underMouse() && !isDown()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, withOpacity(rc(this).textPrimary, isDown() ? 0.08 : 0.04));
  }
};

// Shared by the sidebar tiles and the add sheet. Exceptions end here in the log, since the callers
// are click handlers.
void runNavAction(QWidget* context, NavAction action) {
  try {
    switch (action) {
      case NavAction::pickAndOpenPdf: pickAndOpenPdf(context); break;
      case NavAction::editText: pickAndOpenEditor(context, EditorTool::text); break;
      case NavAction::editSignature: pickAndOpenEditor(context, EditorTool::signature); break;
      case NavAction::none: break;
    }
  } catch (const std::exception& e) {
    qWarning("The sidebar action failed: %s", e.what());
  }
}

}  // namespace

// --- SidebarTile ---

SidebarTile::SidebarTile(NavItem item, QWidget* parent)
    : QAbstractButton(parent), item_(std::move(item)) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::TabFocus);
  // Being checkable exposes the selection as the button's checked state, which assistive tools can
  // read.
  setCheckable(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(12, 10, 12, 10);
  row_->setSpacing(12);
  label_ = new TextView(item_.label, 14, 500, [](const ZarnColors& c) { return c.textPrimary; },
                        this);
  label_->setMaxLines(1);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Ignoring the text's own width lets the label take what the row leaves, so a long translation
  // cannot force the tile wider.
  label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Needs row_ and label_ to exist already, because it recolours the label and inserts into the
  // row.
  rebuildGlyph();
  row_->addWidget(label_, 1);
  setAccessibleName(item_.label);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // A checkable button has already flipped its checked state by the time clicked is emitted, so
    // the real selection is restored first.
    setChecked(selected_);  // the selection follows the location, not the click
    run();
  });
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    rebuildGlyph();
    update();
  });
}

// Swaps the text and icon but keeps the selection and the fill, so a language change does not
// disturb the marked tile.
void SidebarTile::setItem(NavItem item) {
  item_ = std::move(item);
  label_->setText(item_.label);
  setAccessibleName(item_.label);
  rebuildGlyph();
}

// Recolours the label and replaces the icon widget according to selected_, which callers must
// therefore update first.
void SidebarTile::rebuildGlyph() {
  const bool white = selected_;
  auto colour = [white](const ZarnColors& c) { return white ? QColor(Qt::white) : c.textPrimary; };
  label_->setColour(colour);
  // The old glyph leaves the layout and the screen at once, while its deletion waits for the event
  // loop.
  if (glyph_) {
    row_->removeWidget(glyph_);
    glyph_->hide();
    glyph_->deleteLater();
    glyph_ = nullptr;
  }
  if (const auto key = toolArtForIcon(item_.icon)) {
    // ToolArt receives a finished colour, not a function of the palette. That is why a theme
    // change has to rebuild the glyph and not merely repaint it.
    glyph_ = new ToolArt(item_.icon, colour(rc(this)), key, 24, this);
    glyph_->setFixedSize(24, 24);
    glyph_->setAttribute(Qt::WA_TransparentForMouseEvents);
  } else {
    glyph_ = new GlyphView(item_.icon, 20, colour, this);
  }
  row_->insertWidget(0, glyph_, 0, Qt::AlignVCenter);
  // A child created after its parent became visible starts out hidden, so it is shown explicitly.
  glyph_->show();
}

// The checked state is written even when nothing changed, which keeps it in step with selected_.
// The early return then avoids a needless rebuild and animation.
void SidebarTile::setSelected(bool selected) {
  setChecked(selected);
  if (selected == selected_) return;
  selected_ = selected;
  rebuildGlyph();
  // Starts from the current fill_: a tile deselected when its fill has reached 0.4 fades from 0.4
  // to 0.
  animateTo(this, anim_, fill_, selected ? 1.0 : 0.0, 200, [this](double v) {
    fill_ = v;
    update();
  });
}

// Two vertical margins of 10 plus a 24 pixel glyph make 44. The vertical size policy is fixed, so
// this is the tile's height.
QSize SidebarTile::sizeHint() const { return QSize(220, 20 + 24); }

// An action takes precedence over a route, and an item with neither shows the coming-soon notice.
void SidebarTile::run() {
  if (item_.action != NavAction::none) {
    runNavAction(this, item_.action);
  } else if (item_.route) {
    goTo(*item_.route);
  } else {
    showComingSoon(this, item_.label);
  }
}

void SidebarTile::focusInEvent(QFocusEvent* e) {
  // The focus ring is meant for keyboard users. Focus that arrives for another reason, such as the
  // window becoming active again, clears the flag and hides the ring.
  keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  QAbstractButton::focusInEvent(e);
}

void SidebarTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  const QRectF box = QRectF(rect());
  QPainterPath path;
  path.addRoundedRect(box, 10, 10);
  // A selected tile gets no hover wash; its brand fill marks it instead.
  if (!selected_ && (underMouse() || isDown())) {
    p.fillPath(path, withOpacity(c.textPrimary, isDown() ? 0.08 : 0.04));
  }
  // The opacity follows the animation, so the brand colour fades in and out over 200 milliseconds.
  if (fill_ > 0) p.fillPath(path, withOpacity(c.brand, fill_));
  if (hasFocus() && keyboardFocus_) paintFocusRing(p, box, 10, c.info);
}

// --- ShellSidebar ---

ShellSidebar::ShellSidebar(QWidget* parent) : QWidget(parent) {
  setFixedWidth(kWidth);
  auto* column = new QVBoxLayout(this);
  // The extra pixel on the right keeps the content off the border line that paintEvent draws
  // there.
  column->setContentsMargins(14, 20, 14 + 1, 14);
  column->setSpacing(0);

  auto* brand = new BrandHeader(this);
  brand_ = brand;
  tagline_ = brand->tagline;
  connect(brand_, &QAbstractButton::clicked, this, [] { goTo(QStringLiteral("/")); });
  column->addWidget(brand_);
  column->addSpacing(20);

  const SidebarTable table = sidebarTable(l10n());
  navList_ = new QScrollArea(this);
  preparePageScroll(navList_);
  // Both the area and its viewport are made transparent, otherwise they would cover the surface
  // colour painted by the sidebar.
  navList_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  navList_->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
  markTourTarget(navList_, tour_targets::menu);
  auto* list = new QWidget;
  list->setAutoFillBackground(false);
  list->setAttribute(Qt::WA_TranslucentBackground);
  auto* entries = new QVBoxLayout(list);
  entries->setContentsMargins(0, 0, 0, 0);
  entries->setSpacing(0);
  // Appends to tiles_ in creation order: main entries, PDF tools, then settings. retext matches
  // tiles to items by index, so the two orders must stay the same. The layout gives the new tile
  // its parent.
  auto addTile = [this](QVBoxLayout* into, const NavItem& item) {
    auto* tile = new SidebarTile(item);
    tiles_.append(tile);
    into->addWidget(tile);
    into->addSpacing(2);
    return tile;
  };
  for (const NavItem& item : table.main) addTile(entries, item);
  entries->addSpacing(16);
  section_ = new TextView(l10n().navPdfToolsSection(), 12, 600,
                          [](const ZarnColors& c) { return c.textTertiary; }, list);
  section_->setLetterSpacing(0.4);
  section_->setMaxLines(1);
  section_->setContentsMargins(12, 0, 12, 6);
  entries->addWidget(section_);
  for (const NavItem& item : table.pdfTools) addTile(entries, item);
  entries->addStretch(1);
  // The list already has its layout and entries when it is handed over, as QScrollArea expects,
  // and the area owns it from here on.
  navList_->setWidget(list);
  column->addWidget(navList_, 1);

  column->addSpacing(8);
  profile_ = new SidebarProfile(this);
  column->addWidget(profile_);
  column->addSpacing(2);
  // Added to the outer column, not the scrolled list, so it stays in view below the menu while
  // still being part of tiles_.
  SidebarTile* settings = addTile(column, table.settings);
  markTourTarget(settings, tour_targets::settings);

  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
}

// Fetches the table again in the current language and updates the tiles whose label differs.
// Colours need no work here, because the tiles listen for changes themselves.
void ShellSidebar::retext() {
  const SidebarTable table = sidebarTable(l10n());
  std::vector<NavItem> all = table.main;
  all.insert(all.end(), table.pdfTools.begin(), table.pdfTools.end());
  all.push_back(table.settings);
  // Bounded by both lists, so a difference in length leaves the surplus untouched.
  for (int i = 0; i < tiles_.size() && i < int(all.size()); ++i) {
    if (tiles_[i]->item().label != all[size_t(i)].label) tiles_[i]->setItem(all[size_t(i)]);
  }
  tagline_->setText(l10n().shellTagline());
  section_->setText(l10n().navPdfToolsSection());
  update();
}

// Covers the settings tile as well, since it is in tiles_ too. Tiles that were already in the
// right state return early.
void ShellSidebar::setLocation(const QString& location) {
  location_ = location;
  for (SidebarTile* tile : tiles_) tile->setSelected(isSidebarEntrySelected(tile->item().route, location));
}

// Returns the first tile with this route, or null. A tile without a route cannot match, because an
// empty optional does not equal a string.
SidebarTile* ShellSidebar::tileFor(const QString& route) const {
  for (SidebarTile* tile : tiles_) {
    if (tile->item().route == route) return tile;
  }
  return nullptr;
}

void ShellSidebar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const ZarnColors& c = rc(this);
  p.fillRect(rect(), c.surface);
  // A one pixel line on the right edge separates the sidebar from the content.
  p.fillRect(QRect(width() - 1, 0, 1, height()), c.border);
}

// --- ShellSearchField ---

ShellSearchField::ShellSearchField(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMaximumWidth(560);
  auto* row = new QHBoxLayout(this);
  // Room for the shadow around the pill, the glyph at the start and the text.
  row->setContentsMargins(12 + 14 + 22 + 10, 6, 12 + 16, 12);
  edit_ = new QLineEdit(this);
  edit_->setFrame(false);
  edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
  edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
  edit_->setFont(zarnFont(this, 14));
  edit_->setPlaceholderText(l10n().shellSearchHint());
  edit_->setAccessibleName(l10n().shellSearchHint());
  // The pill is painted by this widget but focus belongs to the line edit inside, so its focus
  // events have to be observed from here.
  edit_->installEventFilter(this);
  row->addWidget(edit_);
  // Each edit goes straight to the shared search query, with no delay and no need to press Enter.
  connect(edit_, &QLineEdit::textChanged, this, [](const QString& text) {
    try {
      read(searchQueryProvider).set(text);
    } catch (const std::exception& e) {
      qWarning("The search text could not be set: %s", e.what());
    }
  });
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    edit_->setPlaceholderText(l10n().shellSearchHint());
    edit_->setAccessibleName(l10n().shellSearchHint());
    update();
  });
}

// The 42 pixel pill plus 6 above and 12 below, the larger share being for the shadow, which falls
// downwards.
QSize ShellSearchField::sizeHint() const { return QSize(560, 6 + 42 + 12); }

bool ShellSearchField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    update();
  }
  // The event is only observed: it still reaches the line edit, which needs it to handle its own
  // focus.
  return QWidget::eventFilter(watched, event);
}

void ShellSearchField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  // At the preferred 560 by 60 the pill is 536 by 42, with a radius of 21 for fully round ends.
  const QRectF pill = QRectF(rect()).adjusted(12, 6, -12, -12);
  const double r = pill.height() / 2;
  paintSoftShadow(p, pill, r, QColor(0, 0, 0, int(0.06 * 255)), 18, 6);
  const bool focused = edit_->hasFocus();
  QPainterPath path;
  path.addRoundedRect(pill, r, r);
  p.fillPath(path, c.surface);
  const double w = focused ? 1.5 : 1.0;
  p.setPen(QPen(focused ? c.brand : c.border, w));
  p.setBrush(Qt::NoBrush);
  // A pen straddles its path, so the outline moves in by half its width, 0.75 when focused, and
  // stays within the filled pill.
  p.drawRoundedRect(pill.adjusted(w / 2, w / 2, -w / 2, -w / 2), r - w / 2, r - w / 2);
  // The glyph spans 26 to 48 pixels from the left edge of the widget. The text margin is 58, which
  // leaves a gap of 10.
  paintMaterialIcon(p, QRectF(pill.left() + 14, pill.center().y() - 11, 22, 22), icons::search, 22,
                    c.brandText);
}

// --- DocChip ---

DocChip::DocChip(ViewerArgs args, QWidget* parent) : QAbstractButton(parent), args_(std::move(args)) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::TabFocus);
  setMaximumWidth(kMaxWidth);
  // Chips keep their width; the row scrolls when they do not fit.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 8, 6);
  row->setSpacing(0);
  auto* badge = new PdfBadge(20, this);
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(badge);
  row->addSpacing(8);
  name_ = new TextView(args_.name, 14, 500, [](const ZarnColors& c) { return c.textPrimary; }, this);
  name_->setMaxLines(1);
  name_->setAttribute(Qt::WA_TransparentForMouseEvents);
  name_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // The name may be squeezed down to 24 pixels when fitChips narrows the chip, so the badge and
  // close button keep their room.
  name_->setMinimumWidth(24);
  row->addWidget(name_, 1);
  row->addSpacing(6);
  close_ = new WashIconButton(icons::close, 16, 20, this);
  row->addWidget(close_);
  setAccessibleName(args_.name);
  // The arguments travel inside a std::any holding ViewerArgs, which is what the viewer route
  // requires.
  connect(this, &QAbstractButton::clicked, this, [this] { pushTo(kViewerPath, args_); });
  connect(close_, &QAbstractButton::clicked, this, [this] {
    try {
      read(openDocumentsProvider).remove(args_);
    } catch (const std::exception& e) {
      qWarning("The document could not be closed: %s", e.what());
    }
  });
}

// Caps the layout's wish at kMaxWidth. fitChips measures chips through this, and since the value
// comes from the inner layout, an earlier fixed width does not affect it.
QSize DocChip::sizeHint() const {
  QSize s = layout()->sizeHint();
  return QSize(std::min(s.width(), int(kMaxWidth)), s.height());
}

void DocChip::focusInEvent(QFocusEvent* e) {
  keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  QAbstractButton::focusInEvent(e);
}

void DocChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  // Half of the 1.2 pixel pen, so the outline is not cut off at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
  QPainterPath path;
  path.addRoundedRect(box, 8, 8);
  p.fillPath(path, c.surface);
  if (underMouse() || isDown()) p.fillPath(path, withOpacity(c.brand, isDown() ? 0.10 : 0.05));
  p.setPen(QPen(c.brand, 1.2));
  p.drawPath(path);
  if (hasFocus() && keyboardFocus_) paintFocusRing(p, QRectF(rect()), 8, c.info);
}

// --- OpenDocsStrip ---

OpenDocsStrip::OpenDocsStrip(QWidget* parent) : QWidget(parent) {
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);
  box->addWidget(scroll_);
  // The scroll range is updated when the row is laid out, which can be after rebuild has returned.
  // Following the range is what brings the true end into view.
  connect(scroll_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
    if (stickToEnd_) scroll_->horizontalScrollBar()->setValue(max);
  });
  connect(&read(openDocumentsProvider), &Notifier::changed, this, [this] { rebuild(); });
  // The viewport's width is what the chips have to share, so its resizes are watched and not those
  // of the strip.
  scroll_->viewport()->installEventFilter(this);
  rebuild();
}

bool OpenDocsStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) fitChips();
  return QWidget::eventFilter(watched, event);
}

// Shares the visible width among the chips: they keep their natural width if all fit, otherwise a
// common cap applies.
void OpenDocsStrip::fitChips() {
  // Also guards the division by the number of chips below.
  if (chips_.isEmpty()) return;
  const int count = int(chips_.size());
  // rebuild puts 6 pixels in front of each chip, and these are not available to the chips.
  const int room = scroll_->viewport()->width() - 6 * count;
  int natural = 0;
  for (DocChip* chip : chips_) natural += chip->sizeHint().width();
  // With three chips in a 400 pixel viewport the room is 382. If their natural widths add up to
  // 500, the cap is 127, or kMinWidth if that is larger, in which case the row overflows and
  // scrolls.
  const int cap = natural <= room ? int(DocChip::kMaxWidth) : std::max(int(DocChip::kMinWidth), room / count);
  // A chip narrower than the cap keeps its own width and is not stretched.
  for (DocChip* chip : chips_) chip->setFixedWidth(std::min(chip->sizeHint().width(), cap));
}

void OpenDocsStrip::rebuild() {
  // A click on a chip's close button can lead here while that chip's handler is still running, so
  // the chips are hidden now and deleted later.
  for (DocChip* chip : chips_) {
    chip->hide();
    chip->deleteLater();
  }
  chips_.clear();
  const QList<ViewerArgs> docs = read(openDocumentsProvider).state();
  auto* row = new QWidget;
  row->setAutoFillBackground(false);
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  for (const ViewerArgs& doc : docs) {
    box->addSpacing(6);
    auto* chip = new DocChip(doc, row);
    chips_.append(chip);
    box->addWidget(chip, 0, Qt::AlignVCenter);
  }
  box->addStretch(1);
  // setWidget would delete the previous row immediately. Taking it out first passes ownership
  // back, so its deletion can wait as well.
  QWidget* old = scroll_->takeWidget();
  if (old) old->deleteLater();
  scroll_->setWidget(row);
  row_ = row;
  // With no open documents the strip hides, but its holder in the top bar keeps the space.
  setVisible(!docs.isEmpty());
  fitChips();
  // The newest chips stay in view.
  stickToEnd_ = true;
  // Covers the case where the range is already correct and no rangeChanged signal follows.
  scroll_->horizontalScrollBar()->setValue(scroll_->horizontalScrollBar()->maximum());
}

// --- ShellTopBar ---

ShellTopBar::ShellTopBar(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  // When the search field sets the row's height, the top margin of 8 and the field's own 6 put the
  // pill 14 pixels below the edge.
  row->setContentsMargins(28, 14 - 6, 28, 8 - 6);
  row->setSpacing(0);
  // Wraps a child in a holder that ignores its content's width, so the stretch factors alone
  // divide the space. The holder stays when its child is hidden, so the neighbours do not shift.
  auto share = [this](QWidget* child, Qt::Alignment align) {
    auto* holder = new QWidget(this);
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* box = new QHBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    if (child) box->addWidget(child, 1, align);
    return holder;
  };
  strip_ = new OpenDocsStrip;
  search_ = new ShellSearchField;
  // The strip fills its share; its row keeps the chips at the start.
  row->addWidget(share(strip_, Qt::AlignVCenter), 3);
  // The factors are 3, 5 and 1: of 900 shared pixels the strip gets 300, the search field 500 and
  // the empty holder 100.
  row->addWidget(share(search_, Qt::AlignCenter), 5);
  row->addWidget(share(nullptr, {}), 1);
  row->addSpacing(12);
  account_ = new AccountButton(false, this);
  row->addWidget(account_, 0, Qt::AlignVCenter);
}

// Hides the field and not its holder, so the strip and the account button stay in place.
void ShellTopBar::setShowSearch(bool show) { search_->setVisible(show); }

// --- ShellAppBar ---

ShellAppBar::ShellAppBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(new ZarnLogo(32, this), 0, Qt::AlignVCenter);
  row->addSpacing(10);
  auto* mark = new ZarnWordmark(24, this);
  // The word mark may shrink but not grow, which leaves the spare width to the stretch that pushes
  // the buttons to the right.
  mark->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  row->addWidget(mark, 0, Qt::AlignVCenter);
  row->addStretch(1);
  account_ = new AccountButton(true, this);
  row->addWidget(account_, 0, Qt::AlignVCenter);
  auto* settings = new WashIconButton(icons::settings, 24, 40, this);
  settings_ = settings;
  settings_->setToolTip(l10n().navSettings());
  settings_->setAccessibleName(l10n().navSettings());
  markTourTarget(settings_, tour_targets::settings);
  row->addWidget(settings_, 0, Qt::AlignVCenter);
  row->addSpacing(4);
  connect(settings_, &QAbstractButton::clicked, this, [] { pushTo(QStringLiteral("/settings")); });
  // The tooltip and accessible name are stored strings, so they must be set again when the
  // language changes.
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    settings_->setToolTip(l10n().navSettings());
    settings_->setAccessibleName(l10n().navSettings());
    update();
  });
}

void ShellAppBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), rc(this).background);
}

// --- BarItemButton ---

BarItemButton::BarItemButton(BarItem item, QWidget* parent)
    : QAbstractButton(parent), item_(std::move(item)) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setCheckable(true);
  setAccessibleName(item_.label);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // Undoes the toggle made by the click; the checked state changes for good when setSelected
    // receives the new location.
    setChecked(selected_);
    playHaptic(HapticKind::selectionClick);
    goTo(item_.route);
  });
  // The empty qOverload picks the update() without parameters, since QWidget has several.
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

// The label and icons are read from item_ while painting, so a repaint is enough here, unlike in
// SidebarTile.
void BarItemButton::setItem(BarItem item) {
  item_ = std::move(item);
  setAccessibleName(item_.label);
  update();
}

void BarItemButton::setSelected(bool selected) {
  setChecked(selected);
  if (selected == selected_) return;
  selected_ = selected;
  // Fades the tinted pill behind the icon from its present opacity; the icon, its colour and the
  // label's weight switch at once.
  animateTo(this, anim_, fill_, selected ? 1.0 : 0.0, 180, [this](double v) {
    fill_ = v;
    update();
  });
}

void BarItemButton::focusInEvent(QFocusEvent* e) {
  keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  QAbstractButton::focusInEvent(e);
}

void BarItemButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  const QFont font = zarnFont(this, 11, selected_ ? 600 : 500);
  const QFontMetricsF fm(font);
  // Icon pill, gap and label are centred as one block. A label 14 high makes the block 46, so in a
  // button 62 high it starts at 8.
  const double contentH = 30 + 2 + fm.height();
  const double top = (height() - contentH) / 2;
  const QRectF pill((width() - 52) / 2.0, top, 52, 30);
  if (fill_ > 0) {
    QPainterPath path;
    path.addRoundedRect(pill, 15, 15);
    p.fillPath(path, withOpacity(c.brandTint, fill_));
  }
  const QColor colour = selected_ ? c.brandText : c.textSecondary;
  paintMaterialIcon(p, pill, selected_ ? item_.selectedIcon : item_.icon, 24, colour);
  p.setFont(font);
  p.setPen(colour);
  const QRectF labelBox(2, pill.bottom() + 2, width() - 4, fm.height());
  // A label too long for its slot is cut with an ellipsis, with 2 pixels kept free on either side.
  p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop,
             fm.elidedText(item_.label, Qt::ElideRight, labelBox.width()));
  if (hasFocus() && keyboardFocus_) paintFocusRing(p, pill.adjusted(-2, -2, 2, 2), 17, c.info);
}

// --- FloatingBar ---

FloatingBar::FloatingBar(QWidget* parent) : QWidget(parent) {
  // The widget is taller than the visible bar by the bottom margin, which shows the background and
  // part of the shadow.
  setFixedHeight(kBarHeight + kBottomMargin);
  markTourTarget(this, tour_targets::menu);
  for (const BarItem& item : floatingBarItems(l10n())) {
    items_.append(new BarItemButton(item, this));
  }
  // Items are matched by index, so floatingBarItems has to keep its order between languages.
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    const std::vector<BarItem> all = floatingBarItems(l10n());
    for (int i = 0; i < items_.size() && i < int(all.size()); ++i) items_[i]->setItem(all[size_t(i)]);
    update();
  });
}

// The visible bar in this widget's own coordinates. Painting, item placement and the add button's
// position in AppShell all rely on it. The width stops at zero when the widget is narrower than
// its two margins.
QRect FloatingBar::barRect() const {
  return QRect(kSideMargin, 0, std::max(0, width() - 2 * kSideMargin), kBarHeight);
}

void FloatingBar::setLocation(const QString& location) {
  for (BarItemButton* item : items_) item->setSelected(isBarItemSelected(item->item().route, location));
}

// Returns null when no item has this route.
BarItemButton* FloatingBar::itemFor(const QString& route) const {
  for (BarItemButton* item : items_) {
    if (item->item().route == route) return item;
  }
  return nullptr;
}

void FloatingBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeItems();
}

// Splits the bar into five equal slots and leaves the middle one free for the add button, which
// AppShell lays over it.
void FloatingBar::placeItems() {
  const QRect bar = barRect();
  const double slot = bar.width() / 5.0;
  const int slotOf[] = {0, 1, 3, 4};
  for (int i = 0; i < items_.size() && i < 4; ++i) {
    // Both edges are rounded from the same slot positions, so neighbours meet without gap or
    // overlap. In a bar 343 wide a slot is 68.6: the first item runs from 0 to 69 and the second
    // from 69 to 137.
    const int left = bar.left() + int(std::round(slotOf[i] * slot));
    const int right = bar.left() + int(std::round((slotOf[i] + 1) * slot));
    // One pixel is left free above and below, so the items do not cover the bar's border.
    items_[i]->setGeometry(left, bar.top() + 1, right - left, bar.height() - 2);
  }
}

void FloatingBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  p.fillRect(rect(), c.background);
  // The half pixel inset centres the one pixel border on whole pixels, which keeps it sharp.
  const QRectF bar = QRectF(barRect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // A shadow shows less against a dark background, so the dark palette gets a much stronger one.
  const double alpha = isDarkPalette(c) ? 0.40 : 0.08;
  paintSoftShadow(p, bar, 24, QColor(0, 0, 0, int(alpha * 255)), 24, 8);
  QPainterPath path;
  path.addRoundedRect(bar, 24, 24);
  p.fillPath(path, c.surface);
  p.setPen(QPen(c.border, 1));
  p.drawPath(path);
}

// --- AddButton ---

AddButton::AddButton(QWidget* parent) : QAbstractButton(parent) {
  // Room around the circle for its shadow.
  setFixedSize(FloatingBar::kAddDiameter + 12, FloatingBar::kAddDiameter + 12);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
  setAccessibleName(l10n().shellAdd());
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    setAccessibleName(l10n().shellAdd());
    update();
  });
}

void AddButton::focusInEvent(QFocusEvent* e) {
  keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  QAbstractButton::focusInEvent(e);
}

void AddButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  const double d = FloatingBar::kAddDiameter;
  // The widget is 12 pixels larger than the circle. That leaves 6 on either side, 3 above and 9
  // below, where the shadow falls.
  const QRectF circle((width() - d) / 2, 3, d, d);
  paintSoftShadow(p, circle, d / 2, QColor(0, 0, 0, 50), 8, 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(isDown() ? c.brandPressed : underMouse() ? c.brandHover : c.brand);
  p.drawEllipse(circle);
  paintMaterialIcon(p, circle, icons::add, 30, Qt::white);
  // The ring lies 3 pixels outside the circle and so just reaches the top edge of the widget.
  if (hasFocus() && keyboardFocus_) paintFocusRing(p, circle.adjusted(-3, -3, 3, 3), d / 2 + 3, c.info);
}

// --- The add sheet ---

BottomSheet* showAddSheet(QWidget* context) {
  // The callbacks below run later, when the shell or the sheet may be gone. These guarded pointers
  // turn null in that case and the step is skipped.
  QPointer<QWidget> caller = context;
  auto* sheet = new BottomSheet(context, 0.82);
  QPointer<BottomSheet> guard = sheet;
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 20, 16, 16);
  column->setSpacing(0);
  auto* title = new TextView(l10n().addSheetTitle(), 18, 700,
                             [](const ZarnColors& c) { return c.textPrimary; }, content);
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  title->setAccessibleDescription(QStringLiteral("heading"));
  column->addWidget(title);
  column->addSpacing(14);
  auto* open = new PrimaryButton(
      l10n().addSheetOpenPdf(),
      [guard, caller] {
        // The sheet closes before the action starts, and the action is given the caller as its
        // context, not the sheet.
        if (guard) guard->reject();
        if (caller) runNavAction(caller, NavAction::pickAndOpenPdf);
      },
      icons::folder_open, false, content);
  open->setObjectName(QStringLiteral("addSheetOpenPdf"));
  column->addWidget(open);
  column->addSpacing(16);
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(10);
  const QList<ToolEntry> entries = buildToolCatalog();
  for (int i = 0; i < entries.size(); ++i) {
    const ToolEntry& entry = entries[i];
    // The callback is copied because the catalogue list is local and no longer exists when a tile
    // is tapped.
    auto onTap = entry.onTap;
    auto* tile = new ToolTile(
        entry.icon, QColor::fromRgba(entry.color), entry.title, QString(),
        [guard, caller, onTap] {
          if (guard) guard->reject();
          if (caller && onTap) {
            try {
              onTap(caller);
            } catch (const std::exception& e) {
              qWarning("The tool could not open: %s", e.what());
            }
          }
        },
        true, QString(), content);
    tile->setFixedHeight(104);
    // Together with the equal column stretch below, ignoring the tile's own width makes the three
    // columns equal whatever the length of the titles.
    tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Fills row by row with three tiles in each: entry 4 lands in row 1, column 1, counted from
    // zero.
    grid->addWidget(tile, i / 3, i % 3);
  }
  for (int col = 0; col < 3; ++col) grid->setColumnStretch(col, 1);
  column->addLayout(grid);
  sheet->setSheetContent(content);
  sheet->open();
  return sheet;
}

// --- AppShell ---

AppShell::AppShell(QWidget* parent) : ShellFrame(parent) {
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  sidebar_ = new ShellSidebar(this);
  root->addWidget(sidebar_);
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  topBar_ = new ShellTopBar(this);
  appBar_ = new ShellAppBar(this);
  contentHolder_ = new QWidget(this);
  auto* holder = new QVBoxLayout(contentHolder_);
  holder->setContentsMargins(0, 0, 0, 0);
  holder->setSpacing(0);
  floatingBar_ = new FloatingBar(this);
  // The layout can move the bar after the shell's own resize event. Watching the bar lets the add
  // button follow it.
  floatingBar_->installEventFilter(this);
  column->addWidget(topBar_);
  column->addWidget(appBar_);
  column->addWidget(contentHolder_, 1);
  column->addWidget(capTextScale(floatingBar_));
  root->addLayout(column, 1);
  // The add button is in no layout, because it overlaps the bar and the content. placeOverlays
  // positions it by hand.
  add_ = new AddButton(this);
  capTextScale(add_);
  connect(add_, &QAbstractButton::clicked, this, [this] {
    try {
      showAddSheet(this);
    } catch (const std::exception& e) {
      qWarning("The add sheet could not open: %s", e.what());
    }
  });
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
  // Comes last because it shows, hides and places the widgets created above.
  applyLayout();
}

// The layout makes the holder the navigator's parent, so it fills the space between the bars in
// both forms.
void AppShell::setContent(QWidget* navigator) {
  content_ = navigator;
  contentHolder_->layout()->addWidget(navigator);
}

// Updates both navigation forms, including the hidden one, so the selection is already right when
// the width switches between them.
void AppShell::setLocation(const QString& path) {
  location_ = path;
  sidebar_->setLocation(path);
  floatingBar_->setLocation(path);
  topBar_->setShowSearch(showsSearchField(path));
}

void AppShell::applyLayout() {
  const bool wide = isWideLayout(this);
  // laidOut_ forces the first pass, when wide_ does not yet describe anything. Later calls do
  // nothing until the layout class changes.
  if (laidOut_ && wide == wide_) return;
  laidOut_ = true;
  wide_ = wide;
  sidebar_->setVisible(wide);
  topBar_->setVisible(wide);
  appBar_->setVisible(!wide);
  floatingBar_->setVisible(!wide);
  add_->setVisible(!wide);
  placeOverlays();
}

void AppShell::placeOverlays() {
  // isHidden reflects what applyLayout set, not whether the shell is on screen, so the button can
  // be placed before the window is first shown.
  if (add_->isHidden()) return;
  // barRect is relative to the floating bar, which may sit inside a wrapper, so it is translated
  // into the shell's coordinates.
  const QRect bar = floatingBar_->barRect().translated(floatingBar_->mapTo(this, QPoint(0, 0)));
  // The centre of the third of five slots, matching the gap left by FloatingBar::placeItems. A bar
  // 343 wide gives an offset of 172.
  const int centreX = bar.left() + int(std::round(bar.width() * 2.5 / 5.0));
  // The circle starts 3 pixels below the top of its widget. Subtracting them makes the circle
  // itself rise kAddRise above the bar.
  add_->move(centreX - add_->width() / 2, bar.top() - FloatingBar::kAddRise - 3);
  // Keeps the button above the siblings it overlaps, both for painting and for clicks.
  add_->raise();
}

void AppShell::resizeEvent(QResizeEvent* e) {
  ShellFrame::resizeEvent(e);
  applyLayout();
  // applyLayout returns early when the form stays the same, so the button has to be placed again
  // here for ordinary resizes.
  placeOverlays();
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
  if (watched == floatingBar_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                  event->type() == QEvent::Show)) {
    placeOverlays();
  }
  return ShellFrame::eventFilter(watched, event);
}

void AppShell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), rc(this).background);
}

}  // namespace zarn
