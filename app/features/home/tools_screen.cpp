/*
 * Shows the tool catalogue as four cards, made once and then refilled or hidden. Typing in the
 * search box stores the query and calls refresh(), which builds the catalogue anew, filters it,
 * groups it into sections and hands each section to the card of the same position. A language
 * change takes the same path through retext(). A refill replaces the tiles of a card, so pointers
 * to tiles must not be kept across a refresh. A click on a tile runs the closure of its entry with
 * the whole screen as context.
 */
#include "features/home/tools_screen.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/badges.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/motion.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "features/home/home_widgets.h"
#include "l10n/app_localizations.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zarn {
namespace {

QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

}  // namespace

// --- ToolsScreenTile ---

ToolsScreenTile::ToolsScreenTile(const ToolEntry& entry, QWidget* parent)
    : QAbstractButton(parent), entry_(entry) {
  setCursor(Qt::PointingHandCursor);
  // Makes Qt repaint the tile when the pointer enters or leaves; the hover tint in paintEvent()
  // depends on it.
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::TabFocus);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 10, 12);
  row->setSpacing(12);
  auto* art = new ToolArt(entry_.icon, QColor::fromRgba(entry_.color), entry_.art, 48, this);
  art->setFixedSize(48, 48);
  // The child views let mouse events through, so a press anywhere on the tile reaches the button
  // itself. A new child needs the same flag.
  art->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(art, 0, Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  if (entry_.isNew) {
    auto* chip = new NewChip(l10n().newChipLabel(), this);
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(chip, 0, Qt::AlignLeft);
    column->addSpacing(2);
  }
  auto* title = new TextView(entry_.title, 15, 600, primaryText, this);
  title->setWordWrap(true);
  title->setMaxLines(2);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(title);
  auto* subtitle = new TextView(entry_.subtitle, 12.5, 400, secondaryText, this);
  subtitle->setWordWrap(true);
  subtitle->setMaxLines(2);
  subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(subtitle);
  row->addLayout(column, 1);
  // An empty widget that reserves a 20 x 20 place in the row. The arrow itself is drawn by
  // paintEvent(), which finds this place by its object name; under another name the arrow would
  // silently not be drawn.
  auto* chevron = new QWidget(this);
  chevron->setFixedSize(20, 20);
  chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
  chevron->installEventFilter(this);
  row->addWidget(chevron, 0, Qt::AlignVCenter);
  chevron->setObjectName(QStringLiteral("chevron"));
  // The tile is read as one button: its title, ". " and its subtitle.
  setAccessibleName(entry_.title + QStringLiteral(". ") + entry_.subtitle);
  connect(this, &QAbstractButton::clicked, this, [this] {
    try {
      // The entry runs with the tools screen as its context.
      QWidget* context = this;
      // Walks up to the enclosing screen, because this tile can be deleted by the next refresh
      // while the screen stays. A tile used outside a ToolsScreen passes itself.
      for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<ToolsScreen*>(w)) {
          context = w;
          break;
        }
      }
      // An entry may carry no action; calling an empty std::function would throw.
      if (entry_.onTap) entry_.onTap(context);
    } catch (const std::exception& e) {
      qWarning("The tool could not open: %s", e.what());
    }
  });
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

int ToolsScreenTile::heightForWidth(int width) const {
  // The layout's height already includes the margins. Short tiles are raised to 72: a layout that
  // needs 66 gives 72, and one that needs 90 keeps 90.
  return std::max(72, layout()->heightForWidth(width));
}

QSize ToolsScreenTile::sizeHint() const { return QSize(300, heightForWidth(300)); }

void ToolsScreenTile::focusInEvent(QFocusEvent* e) {
  // Remembers whether focus came by Tab or Shift+Tab, since the focus ring is drawn for those
  // alone. Focus that returns with the window has another reason and clears the flag.
  keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  QAbstractButton::focusInEvent(e);
}

void ToolsScreenTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  // Half a pixel of inset puts the 1-px pen on whole pixels: in a 300-wide tile the edges lie at
  // 0.5 and 299.5, so the border fills the first and last pixel columns instead of blurring across
  // two.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(box, 12, 12);
  p.fillPath(path, c.background);
  if (underMouse() || isDown()) p.fillPath(path, withOpacity(c.textPrimary, isDown() ? 0.07 : 0.035));
  p.setPen(QPen(c.border, 1));
  p.drawPath(path);
  if (QWidget* chevron = findChild<QWidget*>(QStringLiteral("chevron"))) {
    paintMaterialIcon(p, QRectF(chevron->geometry()), icons::chevron_right, 20, c.textSecondary);
  }
  if (hasFocus() && keyboardFocus_) paintFocusRing(p, QRectF(rect()), 12, c.info);
}

// --- ToolSectionCard ---

ToolSectionCard::ToolSectionCard(int position, QWidget* parent)
    : QWidget(parent), position_(position) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 18, 18, 18);
  column->setSpacing(14);
  auto* head = new QHBoxLayout;
  head->setSpacing(14);
  iconHolder_ = new QWidget(this);
  iconHolder_->setFixedSize(44, 44);
  new QHBoxLayout(iconHolder_);
  iconHolder_->layout()->setContentsMargins(0, 0, 0, 0);
  head->addWidget(iconHolder_, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  title_ = new TextView(QString(), 18, 700, primaryText, this);
  title_->setMaxLines(1);
  title_->setAccessibleDescription(QStringLiteral("heading"));
  subtitle_ = new TextView(QString(), 13, 400, secondaryText, this);
  subtitle_->setWordWrap(true);
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  head->addLayout(texts, 1);
  column->addLayout(head);
  grid_ = new TileGrid(toolsGridColumns, kToolsGridSpacing, 0, this);
  column->addWidget(grid_);
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

void ToolSectionCard::setSection(const ToolSection& section) {
  title_->setText(section.title);
  subtitle_->setText(section.subtitle);
  // The old icon is deleted when control returns to the event loop. On the first call there is
  // none.
  if (icon_) icon_->deleteLater();
  icon_ = new ToolIcon(section.icon, QColor::fromRgba(section.colour), 44, false, iconHolder_);
  iconHolder_->layout()->addWidget(icon_);
  QList<QWidget*> tiles;
  for (const ToolEntry& e : section.entries) tiles.append(new ToolsScreenTile(e));
  grid_->setTiles(tiles);
}

QList<ToolsScreenTile*> ToolSectionCard::tiles() const {
  QList<ToolsScreenTile*> out;
  // The cast is unchecked and relies on the grid holding nothing but ToolsScreenTile objects,
  // which is what setSection() puts in.
  for (QWidget* w : grid_->tiles()) out.append(static_cast<ToolsScreenTile*>(w));
  return out;
}

void ToolSectionCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(box, 18, 18);
  p.fillPath(path, c.surface);
  p.setPen(QPen(c.border, 1));
  p.drawPath(path);
}

// --- ToolsScreen ---

ToolsScreen::ToolsScreen(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  preparePageScroll(scroll_);
  outer->addWidget(scroll_);

  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  auto* centre = new QHBoxLayout(page);
  centre->setContentsMargins(0, 0, 0, 0);
  auto* body = new QWidget(page);
  body->setMaximumWidth(kMaxContentWidth);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  body->setSizePolicy(policy);
  // The content is centred and at most 1100 wide.
  centre->addStretch(1);
  // The huge stretch gives the body practically the whole width until its maximum stops it; the
  // rest is then split between the outer stretches. At 1500 px the body takes 1100 and each side
  // 200.
  centre->addWidget(body, 100000);
  centre->addStretch(1);
  column_ = new QVBoxLayout(body);
  column_->setSpacing(0);

  title_ = new TextView(QString(), 26, 700, primaryText);
  title_->setAccessibleDescription(QStringLiteral("heading"));
  column_->addWidget(new FadeSlideIn(title_, 0, 420));
  column_->addSpacing(4);
  line_ = new TextView(QString(), 14, 400, secondaryText, body);
  line_->setWordWrap(true);
  column_->addWidget(line_);
  column_->addSpacing(16);
  search_ = new SearchBox(SearchBox::Look{12, true, true}, body);
  column_->addWidget(search_);
  column_->addSpacing(16);
  notice_ = new TextView(QString(), 14, 400, secondaryText, body);
  notice_->setAlignment(Qt::AlignCenter);
  notice_->setWordWrap(true);
  notice_->setContentsMargins(0, 32, 0, 32);
  column_->addWidget(notice_);
  // The loop index is the card's position, which refresh() compares with ToolSection::position. A
  // card and its entrance wrapper share an index in the two lists, so both lists have to grow
  // together.
  for (int i = 0; i < 4; ++i) {
    auto* card = new ToolSectionCard(i);
    auto* entrance = new FadeSlideIn(card, toolSectionDelayMs(i), 420);
    cards_.append(card);
    entrances_.append(entrance);
    column_->addWidget(entrance);
    column_->addSpacing(14);
  }
  column_->addStretch(1);
  scroll_->setWidget(page);

  connect(search_, &SearchBox::textChanged, this, [this](const QString& text) {
    query_ = text;
    refresh();
  });
  // Dragging the page puts the keyboard away.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (search_->lineEdit()->hasFocus()) search_->lineEdit()->clearFocus();
  });
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    // The signal also arrives for changes that leave the language alone, and those need no new
    // texts or tiles.
    if (l10n().localeName() != language_) retext();
  });
  // Comes after the views are made, because it writes to them and ends in refresh(), which fills
  // the cards.
  retext();
  applyMargins();
}

void ToolsScreen::retext() {
  const AppLocalizations& t = l10n();
  language_ = t.localeName();
  title_->setText(t.toolsTitle());
  line_->setText(t.toolsLine());
  search_->setHint(t.toolsSearchHint());
  notice_->setText(t.toolsNoMatch());
  refresh();
}

void ToolsScreen::refresh() {
  try {
    const QList<ToolSection> sections =
        toolSections(filterToolCatalog(buildToolCatalog(), query_), l10n());
    for (int i = 0; i < cards_.size(); ++i) {
      const ToolSection* found = nullptr;
      for (const ToolSection& s : sections) {
        // The pointer refers into the local list, which outlives the loop; iterating by value
        // would leave it dangling.
        if (s.position == i) found = &s;
      }
      if (found) cards_[i]->setSection(*found);
      // The wrapper is hidden rather than the card, so that the layout gives up its place. A
      // hidden card keeps its old tiles until a section for it turns up again.
      entrances_[i]->setVisible(found != nullptr);
      entrances_[i]->updateGeometry();
    }
    notice_->setVisible(sections.isEmpty());
  } catch (const std::exception& e) {
    qWarning("The tools could not be listed: %s", e.what());
  }
}

void ToolsScreen::applyMargins() {
  const int side = isWideLayout(this) ? 28 : 16;
  column_->setContentsMargins(side, 8, side, 32);
}

void ToolsScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  applyMargins();
  // The wrapped texts change height with the width, so the layout has to ask the entrances for
  // their size again.
  for (FadeSlideIn* f : entrances_) f->updateGeometry();
}

}  // namespace zarn
