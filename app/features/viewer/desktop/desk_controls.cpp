/*
 * Draws and sizes the desktop viewer's small controls with QPainter. Setters that change the look
 * store a value and ask for a repaint; paintEvent then combines that state with hover, focus and
 * the palette from rc(this), so colours are looked up while painting and not kept in the widgets.
 * Clicks are not acted on here: the buttons inherit clicked() from QAbstractButton and their
 * owners connect to it. Where a control shows text, its sizeHint() and paintEvent() rely on the
 * same font weight and the same fixed offsets, so change the two together.
 */
#include "features/viewer/desktop/desk_controls.h"

#include "core/platform/accessibility.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/badges.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_style.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>

namespace zarn {

namespace {

constexpr MaterialIcon kClose{0xe5cd};
constexpr MaterialIcon kFullscreenExit{0xe5d1};

}  // namespace

// The colours are written into the string, so it has to be built and applied again when the
// palette changes. QColor::name() gives #rrggbb and drops any alpha. The zero-sized add-line and
// sub-line rules remove the arrow buttons.
QString deskScrollBarStyle(const ZarnColors& c) {
  return QStringLiteral(
             "QScrollBar:horizontal { height: 6px; background: transparent; margin: 0; }"
             "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
             "QScrollBar::handle { background: %1; border-radius: 3px; min-width: 24px; min-height: 24px; }"
             "QScrollBar::handle:hover { background: %2; }"
             "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
             "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
      .arg(c.border.name(), c.textTertiary.name());
}

namespace {

// Event filter that turns wheel movement into horizontal scrolling. The row is its QObject parent,
// so the filter is deleted with it and row_ needs no check.
class SidewaysWheel : public QObject {
public:
  explicit SidewaysWheel(QAbstractScrollArea* row) : QObject(row), row_(row) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // A sideways delta wins; a plain wheel reports only y, which is used instead.
    const int delta = wheel->angleDelta().x() != 0 ? wheel->angleDelta().x() : wheel->angleDelta().y();
    QScrollBar* bar = row_->horizontalScrollBar();
    // With nothing to scroll, the event goes on to its usual handling instead of being swallowed.
    if (bar->maximum() <= 0) return false;
    // One notch of an ordinary wheel is 120, so turning it up moves the row 60 pixels towards its
    // start. setValue() keeps the result within the bar's range.
    bar->setValue(bar->value() - delta / 2);
    return true;
  }

private:
  QAbstractScrollArea* row_;
};

}  // namespace

// The filter sits on the viewport because that is the widget in a scroll area that receives the
// wheel events.
void scrollSidewaysWithWheel(QAbstractScrollArea* row) { row->viewport()->installEventFilter(new SidewaysWheel(row)); }

// ---------------------------------------------------------------------------

DeskCard::DeskCard(QWidget* parent, double radius) : QWidget(parent), radius_(radius) {}

void DeskCard::setRaised(bool raised) {
  raised_ = raised;
  update();
}

void DeskCard::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in, so the 1-pixel border centred on this outline falls on whole pixels and is
  // not cut off at the widget's edge.
  QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (raised_) {
    // The raised card shrinks to leave room for its shadow: 8 left, 4 top, 2 right, 8 bottom. The
    // widest ring (i = 6) reaches 6 left, 4 up and 8 down, just inside those margins. The faint
    // rings overlap, so the shadow is darkest at the card's edge.
    r = QRectF(rect()).adjusted(8, 4, -2, -8);
    for (int i = 6; i >= 1; --i) {  // a soft shadow below and to the left
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 0, 6));
      p.drawRoundedRect(r.adjusted(-i, -i + 2, i, i + 2), radius_ + i, radius_ + i);
    }
  }
  p.setBrush(c.surface);
  p.setPen(QPen(c.border, 1));
  p.drawRoundedRect(r, radius_, radius_);
}

// ---------------------------------------------------------------------------

DeskIconButton::DeskIconButton(MaterialIcon icon, QWidget* parent, int size, int iconSize)
    : QAbstractButton(parent), icon_(icon), size_(size), iconSize_(iconSize) {
  setCursor(Qt::PointingHandCursor);
  // Focus comes by keyboard only; a click leaves it where it was.
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(size, size);
}

void DeskIconButton::setTip(const QString& tip) {
  setToolTip(tip);
  setAccessibleName(tip);
}

void DeskIconButton::setMarked(bool marked) {
  // An unchanged mark costs no repaint, so this can be called on each sync.
  if (marked == marked_) return;
  marked_ = marked;
  update();
}

void DeskIconButton::setIcon(MaterialIcon icon) {
  icon_ = icon;
  update();
}

void DeskIconButton::setIconColour(std::function<QColor(const ZarnColors&)> colour) {
  // A function is kept instead of a colour so that it is evaluated against the current palette at
  // each paint.
  colour_ = std::move(colour);
  update();
}

void DeskIconButton::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.setPen(Qt::NoPen);
  // The mark takes precedence over the hover fill, and also over the custom icon colour below.
  if (marked_) {
    p.setBrush(c.brandTint);
    p.drawRoundedRect(r, 10, 10);
  } else if (isEnabled() && (underMouse() || isDown())) {
    p.setBrush(c.mutedFill);
    p.drawRoundedRect(r, 10, 10);
  }
  if (hasFocus()) paintFocusRing(p, r, 10, c.info);
  QColor colour = marked_ ? c.brandText : (colour_ ? colour_(c) : c.textSecondary);
  if (!isEnabled()) colour.setAlphaF(0.38);
  paintMaterialIcon(p, rect(), icon_, iconSize_, colour);
}

// ---------------------------------------------------------------------------

DeskDocTab::DeskDocTab(const QString& name, bool active, QWidget* parent) : QAbstractButton(parent), active_(active) {
  setText(name);
  setAccessibleName(name);
  setToolTip(name);
  // The active state is fixed at construction, since there is no setter; switching documents takes
  // new tabs.
  setCursor(active ? Qt::ArrowCursor : Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setFixedHeight(36);
  close_ = new DeskIconButton(kClose, this, 22, 16);
  close_->setObjectName(QStringLiteral("desk-tab-close"));
  setMaximumWidth(kMaxWidth);
}

QSize DeskDocTab::sizeHint() const {
  // Measured in the weight that paintEvent() uses, which is heavier for the active tab.
  const int w = QFontMetrics(zarnFont(this, 13, active_ ? 600 : 500)).horizontalAdvance(text());
  // Left to right: 10 margin, 20 badge, 8 gap, the name, 4 slack, 8 gap, 22 close button, 6
  // margin. A name 100 wide gives 178; above 202 the tab stays at 280 and the name is elided.
  return {std::min(kMaxWidth, 10 + 20 + 8 + w + 4 + 8 + 22 + 6), 36};  // 4 of slack for rounding
}

void DeskDocTab::resizeEvent(QResizeEvent*) { close_->move(width() - 6 - close_->width(), (height() - close_->height()) / 2); }

void DeskDocTab::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (active_) {
    p.setBrush(c.background);
    p.setPen(QPen(c.brand, 1.5));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
  } else {
    p.setBrush(underMouse() ? c.mutedFill : Qt::transparent);
    p.setPen(QPen(c.border, 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }
  if (hasFocus()) paintFocusRing(p, QRectF(rect()), 10, c.info);
  PdfBadge::paintBadge(p, QRectF(10, (height() - 20) / 2.0, 20, 20), c.brand);
  p.setFont(zarnFont(this, 13, active_ ? 600 : 500));
  p.setPen(c.textPrimary);
  // The name starts after margin, badge and gap (10 + 20 + 8 = 38). At a width of 178 this leaves
  // 104, the 100 of the name plus the slack. The lower bound of 0 covers a tab squeezed narrower
  // than its fixed parts.
  const QRect textRect(38, 0, std::max(0, width() - 38 - 8 - close_->width() - 6), height());
  p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
             p.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

// ---------------------------------------------------------------------------

DeskRibbonTile::DeskRibbonTile(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(74, 66);
  setCursor(Qt::PointingHandCursor);
}

void DeskRibbonTile::setCommand(MaterialIcon icon, const QString& label, bool enabled, bool active,
                                std::optional<QColor> accent) {
  icon_ = icon;
  active_ = active;
  accent_ = accent;
  setText(label);
  setAccessibleName(label);
  setEnabled(enabled);
  // Must come before setChecked(), which does nothing on a button that is not checkable. A click
  // also toggles the checked state, but painting reads active_, so the look follows setCommand()
  // alone.
  setCheckable(true);
  setChecked(active);  // its selected state, for accessibility
  update();
}

void DeskRibbonTile::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) p.setOpacity(0.4);
  const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
  p.setPen(Qt::NoPen);
  if (active_) {
    p.setBrush(c.brandTint);
    p.drawRoundedRect(r, 10, 10);
  } else if (isEnabled() && (underMouse() || isDown())) {
    p.setBrush(c.mutedFill);
    p.drawRoundedRect(r, 10, 10);
  }
  if (hasFocus()) paintFocusRing(p, r, 10, c.info);
  // The accent colours only the icon, and only while the tile is not active.
  const QColor iconColour = active_ ? c.brandText : (accent_ ? *accent_ : c.textPrimary);
  const QColor labelColour = active_ ? c.brandText : c.textPrimary;
  paintMaterialIcon(p, QRectF(0, 6, width(), 28), icon_, 26, iconColour);
  // The label: 11.5-pixel type, line height 1.15, centred, at most two lines.
  const QFont font = zarnFont(this, 11.5, 500);
  p.setFont(font);
  p.setPen(labelColour);
  const QFontMetricsF fm(font);
  // At text scale 1 a line is about 13.2 high, so two lines from y = 38 end near 64.5, within the
  // tile's 66.
  const double line = 11.5 * textScaleFor(this) * 1.15;
  const double width = this->width() - 6;
  QTextLayout layout(text(), font);
  layout.beginLayout();
  QStringList lines;
  while (true) {
    QTextLine l = layout.createLine();
    if (!l.isValid()) break;
    l.setLineWidth(width);
    // A wrapped line keeps the space it broke at, which would push the centred text off centre.
    lines.append(text().mid(l.textStart(), l.textLength()).trimmed());
  }
  layout.endLayout();
  if (lines.size() > 2) {
    // Everything from the second line on is joined before eliding, so the ellipsis shows that text
    // was cut. This has to happen before the list is shortened.
    lines[1] = fm.elidedText(lines.mid(1).join(QLatin1Char(' ')), Qt::ElideRight, width);
    lines = lines.mid(0, 2);
  }
  double y = 38;
  for (const QString& l : lines) {
    // Elided once more because wrapping happens between words: a single word wider than the tile
    // stays whole on its line.
    p.drawText(QRectF(3, y, width, line), Qt::AlignHCenter | Qt::AlignVCenter, fm.elidedText(l, Qt::ElideRight, width));
    y += line;
  }
}

// ---------------------------------------------------------------------------

DeskTabPill::DeskTabPill(const QString& label, QWidget* parent) : QAbstractButton(parent) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setFixedHeight(32);
}

void DeskTabPill::setLook(bool selected, bool expanded) {
  selected_ = selected;
  expanded_ = expanded;
  setCheckable(true);
  setChecked(selected);
  update();
}

QSize DeskTabPill::sizeHint() const {
  // Always the semi-bold weight, so a pill keeps its width when it is selected; 28 is 14 on each
  // side.
  return {QFontMetrics(zarnFont(this, 13, 600)).horizontalAdvance(text()) + 28, 32};
}

void DeskTabPill::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.setPen(Qt::NoPen);
  // Only a selected tab whose commands are showing is filled. With the ribbon collapsed, the
  // selected tab is told apart by its brand-text label.
  if (selected_ && expanded_) {
    p.setBrush(c.brand);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  } else if (underMouse()) {
    p.setBrush(c.mutedFill);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  }
  if (hasFocus()) paintFocusRing(p, r, r.height() / 2, c.info);
  p.setFont(zarnFont(this, 13, 600));
  p.setPen(selected_ ? (expanded_ ? QColor(Qt::white) : c.brandText) : c.textPrimary);
  p.drawText(rect(), Qt::AlignCenter, text());
}

// ---------------------------------------------------------------------------

DeskBusyBar::DeskBusyBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(3);
  sweep_ = new QVariantAnimation(this);
  sweep_->setStartValue(0.0);
  sweep_->setEndValue(1.0);
  sweep_->setDuration(1200);
  sweep_->setLoopCount(-1);
  // The animated value is not stored; paintEvent() reads it from the animation.
  connect(sweep_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void DeskBusyBar::showEvent(QShowEvent*) {
  // Runs only while shown, so a hidden bar causes no repaints. The reduced-motion setting is read
  // at each show.
  if (!platform::reduceMotion()) sweep_->start();
}
void DeskBusyBar::hideEvent(QHideEvent*) { sweep_->stop(); }

void DeskBusyBar::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.fillRect(rect(), withOpacity(c.brand, 0.18));
  // Without a running animation the block stands still at t = 0.3.
  const double t = sweep_->state() == QAbstractAnimation::Running ? sweep_->currentValue().toDouble() : 0.3;
  const double w = width() * 0.3;
  // For a bar 100 wide the block is 30 wide and moves from x = -30 to x = 100. It is out of sight
  // at both ends, so the restart of the loop does not show; the still block lies at x = 9.
  p.fillRect(QRectF(-w + t * (width() + w), 0, w, height()), c.brand);
}

// ---------------------------------------------------------------------------

DeskPillButton::DeskPillButton(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

QSize DeskPillButton::sizeHint() const {
  // The label starts at 40, after the icon at 14 to 32, and keeps 14 free on the right, which
  // leaves it 12 more than its measured width.
  return {QFontMetrics(zarnFont(this, 13, 600)).horizontalAdvance(text()) + 40 + 26, 38};
}

void DeskPillButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(Qt::NoPen);
  // Black and white are fixed instead of taken from the palette, so the pill looks the same in any
  // theme; hovering makes it more opaque.
  p.setBrush(QColor(0, 0, 0, qRound(255 * (underMouse() ? 0.82 : 0.72))));
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  if (hasFocus()) paintFocusRing(p, r, r.height() / 2, rc(this).info);
  paintMaterialIcon(p, QRectF(14, 0, 18, height()), kFullscreenExit, 18, Qt::white);
  p.setFont(zarnFont(this, 13, 600));
  p.setPen(Qt::white);
  p.drawText(QRectF(40, 0, width() - 54, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ---------------------------------------------------------------------------

DeskTextButton::DeskTextButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  // Takes focus on a click as well as by Tab.
  setFocusPolicy(Qt::StrongFocus);
  // Makes Qt repaint the button when the pointer enters or leaves, which the underMouse() fill in
  // paintEvent() depends on.
  setAttribute(Qt::WA_Hover);
}

QSize DeskTextButton::sizeHint() const {
  return {QFontMetrics(zarnFont(this, 14, 600)).horizontalAdvance(text()) + 32, 40};
}

void DeskTextButton::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (underMouse()) {
    p.setPen(Qt::NoPen);
    p.setBrush(c.brandTint);
    p.drawRoundedRect(r, 10, 10);
  }
  if (hasFocus()) paintFocusRing(p, r, 10, c.info);
  p.setFont(zarnFont(this, 14, 600));
  p.setPen(isEnabled() ? c.brandText : withOpacity(c.brandText, 0.4));
  p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace zarn
