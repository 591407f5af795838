/*
 * Builds the what's-new card and lays it over its parent. The constructor assembles a header, a
 * scrolling list of lines from whatsNewItems() and a footer button; place() then measures these
 * parts and centres the card, and runs again on each resize. The overlay never hides itself: the
 * button calls dismiss() on the notifier, and closing follows from that state. Texts are read from
 * l10n() during construction, so another language needs a new overlay.
 */
#include "features/whatsnew/whats_new_overlay.h"

#include "core/state/scope.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/brand.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/motion.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/surface_panel.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "features/whatsnew/domain/whats_new_state.h"
#include "l10n/app_localizations.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarn {
namespace {

// These two are handed to TextView as functions, not as colours, so the palette is chosen by
// whoever calls them.
QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

// A 1-high line in the border colour.
class Divider : public QWidget {
public:
  explicit Divider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    // paintEvent() looks the border colour up each time, so a repaint is enough to pick up a new
    // theme. qOverload<> selects the update() without arguments.
    connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
  }

protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), rc(this).border); }
};

// Builds one line: the icon at the top left and, in the remaining width, the title above its text.
// Both texts wrap, so the row's height depends on its width, which is why place() measures with
// heightFor().
QWidget* lineView(const WhatsNewItem& item, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 8, 0, 8);
  h->setSpacing(14);
  auto* icon = new ToolIcon(item.icon, rc(parent).brand, 40, false, row);
  h->addWidget(icon, 0, Qt::AlignTop);
  auto* col = new QVBoxLayout;
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  auto* title = new TextView(item.title, 16, 600, primaryText, row);
  title->setWordWrap(true);
  auto* text = new TextView(item.text, 13, 400, secondaryText, row);
  text->setWordWrap(true);
  col->addWidget(title);
  col->addWidget(text);
  h->addLayout(col, 1);
  return row;
}

// A plain size hint does not know the final width, so wrapped text would be measured wrongly. A
// layout that supports it is asked for its height at this width, margins included; otherwise the
// size hint has to do.
int heightFor(QWidget* w, int width) {
  QLayout* l = w->layout();
  if (l && l->hasHeightForWidth()) return l->totalHeightForWidth(width);
  return l ? l->totalSizeHint().height() : w->sizeHint().height();
}

}  // namespace

QList<WhatsNewItem> whatsNewItems() {
  const AppLocalizations& t = l10n();
  return {
      {icons::edit_note, t.whatsNewFormsTitle(), t.whatsNewFormsText()},
      {icons::lock_open, t.whatsNewPasswordTitle(), t.whatsNewPasswordText()},
  };
}

WhatsNewOverlay::WhatsNewOverlay(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::StrongFocus);
  const AppLocalizations& t = l10n();

  // Made without a parent; it is handed to entrance_ below, once its contents are complete.
  card_ = new SurfacePanel(20, false);
  auto* col = new QVBoxLayout(card_);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  header_ = new QWidget(card_);
  auto* head = new QVBoxLayout(header_);
  head->setContentsMargins(24, 24, 24, 8);
  head->setSpacing(0);
  head->addWidget(new ZarnLogo(56, header_), 0, Qt::AlignHCenter);
  head->addSpacing(12);
  auto* title = new TextView(t.whatsNewTitle(), 18, 700, primaryText, header_);
  title->setAlignment(Qt::AlignCenter);
  title->setAccessibleName(t.whatsNewTitle());
  title->setAccessibleDescription(QStringLiteral("heading"));
  head->addWidget(title);
  head->addSpacing(4);
  auto* version = new TextView(t.appVersion(), 13, 400, secondaryText, header_);
  version->setAlignment(Qt::AlignCenter);
  head->addWidget(version);
  col->addWidget(header_);

  lines_ = new QScrollArea(card_);
  preparePageScroll(lines_);
  linesBody_ = new QWidget;
  linesBody_->setAutoFillBackground(false);
  auto* list = new QVBoxLayout(linesBody_);
  list->setContentsMargins(24, 8, 24, 8);
  list->setSpacing(0);
  for (const WhatsNewItem& item : whatsNewItems()) list->addWidget(lineView(item, linesBody_));
  lines_->setWidget(linesBody_);
  linesBody_->setAutoFillBackground(false);  // setWidget turned it on: the card shows through
  // The stretch of 1 gives the lines the height that header and footer leave over.
  col->addWidget(lines_, 1);

  col->addWidget(new Divider(card_));
  footer_ = new QWidget(card_);
  auto* foot = new QVBoxLayout(footer_);
  foot->setContentsMargins(32, 18, 32, 26);
  // Captures nothing and looks the notifier up at the click. An exception must not escape into
  // Qt's event handling, so it is logged here. The future from dismiss() is not waited for.
  auto* gotIt = new PrimaryButton(t.whatsNewGotIt(), [] {
    try {
      read(whatsNewProvider).dismiss();
    } catch (const std::exception& e) {
      qWarning("The what's-new card could not be dismissed: %s", e.what());
    }
  });
  gotIt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  gotIt_ = gotIt;
  foot->addWidget(gotIt);
  col->addWidget(footer_);

  entrance_ = new FadeSlideIn(card_, 0, 420, 24, this);
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
  if (parent) setGeometry(parent->rect());
  // Needed even after setGeometry(): Qt holds back the resize event of a hidden widget until it is
  // shown, and without a parent no geometry was set.
  place();
}

void WhatsNewOverlay::place() {
  // The card: 20 from every side, at most 460 wide and 82 % of the window's height, as
  // tall as its content; the lines scroll when the card reaches its limit.
  const int width = qMax(0, qMin(kMaxCardWidth, this->width() - 2 * kMargin));
  // The 1 is the divider's height. In a window of 1000 x 720 the width is 460 and the limit 590.
  // With fixed at 250, lines of 200 give a card 450 high at (270, 135); lines of 500 would need
  // 750, so the card stops at 590 and 340 is left for scrolling.
  const int fixed = heightFor(header_, width) + 1 + heightFor(footer_, width);
  const int linesHeight = heightFor(linesBody_, width);
  const int limit = qMax(0, qMin(int(height() * kMaxHeightFraction), height() - 2 * kMargin));
  // Taking at least fixed keeps header and button at full height in a very low window; the lines
  // give way first.
  const int cardHeight = qMin(fixed + linesHeight, qMax(limit, fixed));
  const QRect box((this->width() - width) / 2, (height() - cardHeight) / 2, width, cardHeight);
  entrance_->setGeometry(box);
  card_->resize(box.size());
}

void WhatsNewOverlay::resizeEvent(QResizeEvent*) { place(); }

void WhatsNewOverlay::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor(0, 0, 0, 153));  // black at 60 %
}

// The backdrop takes every press and wheel turn, doing nothing with them.
void WhatsNewOverlay::mousePressEvent(QMouseEvent* e) { e->accept(); }
// Accepting ends the event here; Qt would pass an ignored one on to the parent widget.
void WhatsNewOverlay::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void WhatsNewOverlay::wheelEvent(QWheelEvent* e) { e->accept(); }

}  // namespace zarn
