/*
 * Builds a clickable card from child widgets in one vertical column and paints the frame, hover
 * wash, press ripple and focus ring beneath them. The constructor settles the regular or compact
 * arrangement once, and the click signal runs the stored callback. The mouse, focus and hover
 * handlers record state or start the ripple and ask for a repaint; paintEvent then draws from that
 * state.
 */
#include "core/widgets/tool_tile.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/platform/accessibility.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/badges.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"

namespace zarn {
namespace {
// Shared by the border, the clip path and the focus ring, so their corners agree.
constexpr double kRadius = 12;
constexpr int kIconSize = 44;
}

ToolTile::ToolTile(MaterialIcon icon, const QColor& colour, const QString& title,
                   const QString& subtitle, std::function<void()> onTap, bool compact,
                   const QString& newLabel, QWidget* parent)
    : QAbstractButton(parent), compact_(compact), onTap_(std::move(onTap)) {
  capTextScale(this);
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // One button for accessibility, named by its texts.
  setText(subtitle.isEmpty() || compact ? title : title + QStringLiteral(". ") + subtitle);
  // A regular tile with title "Merge" and subtitle "Join files" is named "Merge. Join files"; a
  // compact one is named by its title alone, as it shows no subtitle.
  setAccessibleName(text());

  auto* col = new QVBoxLayout(this);
  const int pad = compact ? 10 : 12;
  col->setContentsMargins(pad, pad, pad, pad);
  col->setSpacing(0);
  icon_ = new ToolIcon(icon, colour, kIconSize, false, this);
  if (compact) {
    col->addSpacing(2);
    col->addWidget(icon_, 0, Qt::AlignHCenter);
    col->addSpacing(8);
    title_ = new TextView(title, 12, 500, [](const ZarnColors& c) { return c.textPrimary; }, this);
    title_->setWordWrap(true);
    title_->setMaxLines(2);
    title_->setLineHeight(1.2);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    col->addWidget(title_);
  } else {
    col->addWidget(icon_, 0, Qt::AlignLeft);
    col->addSpacing(12);
    title_ = new TextView(title, 15, 600, [](const ZarnColors& c) { return c.textPrimary; }, this);
    title_->setMaxLines(1);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    col->addWidget(title_);
    if (!subtitle.isEmpty()) {
      col->addSpacing(2);
      subtitle_ =
          new TextView(subtitle, 12, 400, [](const ZarnColors& c) { return c.textSecondary; }, this);
      subtitle_->setWordWrap(true);
      subtitle_->setMaxLines(2);
      subtitle_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      col->addWidget(subtitle_);
    }
  }
  // Spare height collects at the bottom, so the content stays at the top when a tile is stretched.
  col->addStretch(1);
  if (!newLabel.isEmpty()) chip_ = new NewChip(newLabel, this);
  // Mouse input over the icon, texts or chip must land on the tile itself. The loop covers only
  // children that exist by now, so add new ones above it.
  for (QWidget* w : findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);

  connect(this, &QAbstractButton::clicked, this, [this] {
    if (!onTap_) return;
    // The call runs on a copy, so the callable stays alive even if the tap destroys this tile.
    auto tap = onTap_;
    try {
      tap();
    } catch (...) {
      // A failing tap never escapes into the event loop.
    }
  });
  connect(uiChanges(), &UiChanges::changed, this, [this] { update(); });
}

void ToolTile::resizeEvent(QResizeEvent* e) {
  QAbstractButton::resizeEvent(e);
  if (chip_) {
    chip_->adjustSize();
    // The chip is outside the layout and is pinned 8 px from the top and right edges: in a 160-px
    // tile a 40-px chip starts at x = 112.
    chip_->move(width() - 8 - chip_->width(), 8);
    chip_->raise();
  }
}

void ToolTile::mousePressEvent(QMouseEvent* e) {
  QAbstractButton::mousePressEvent(e);
  // Without a ripple, paintEvent falls back to a flat fill while the tile is held down.
  if (e->button() != Qt::LeftButton || platform::reduceMotion()) return;
  rippleOrigin_ = e->position();
  if (!ripple_) {
    ripple_ = new QVariantAnimation(this);
    ripple_->setStartValue(0.0);
    ripple_->setEndValue(1.0);
    ripple_->setDuration(350);
    ripple_->setEasingCurve(QEasingCurve::OutCubic);
    connect(ripple_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The last value arrives while the animation still counts as running, so one more repaint is
    // needed to clear the ripple.
    connect(ripple_, &QVariantAnimation::finished, this, [this] { update(); });
  }
  // start() does nothing on a running animation, so a quick second press needs the stop to begin
  // again from zero.
  ripple_->stop();
  ripple_->start();
}

void ToolTile::focusInEvent(QFocusEvent* e) {
  // The ring marks focus that the keyboard moved here.
  keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
                   e->reason() == Qt::ShortcutFocusReason;
  QAbstractButton::focusInEvent(e);
  update();
}

void ToolTile::focusOutEvent(QFocusEvent* e) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(e);
  update();
}

bool ToolTile::event(QEvent* e) {
  if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) update();
  return QAbstractButton::event(e);
}

void ToolTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  // A 1-px pen straddles its path; the half-pixel inset keeps the whole border inside the widget.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(c.border, 1));
  p.setBrush(c.surface);
  p.drawRoundedRect(r, kRadius, kRadius);

  QPainterPath clip;
  clip.addRoundedRect(r, kRadius, kRadius);
  p.setClipPath(clip);
  p.setPen(Qt::NoPen);
  if (underMouse()) {
    p.setBrush(withOpacity(c.textPrimary, 0.04));
    p.drawRect(r);
  }
  const bool rippling = ripple_ && ripple_->state() == QAbstractAnimation::Running;
  if (rippling) {
    const double t = ripple_->currentValue().toDouble();
    // The final radius reaches the corner farthest from the press: in a 100 x 80 tile pressed at
    // (30, 20) it is hypot(70, 60), about 92.
    const double maxR = std::hypot(qMax(rippleOrigin_.x(), width() - rippleOrigin_.x()),
                                   qMax(rippleOrigin_.y(), height() - rippleOrigin_.y()));
    // The ripple keeps its full 0.10 opacity while the button is held and fades with t once
    // released, for example 0.05 at t = 0.5.
    p.setBrush(withOpacity(c.textPrimary, 0.10 * (isDown() ? 1.0 : 1.0 - t)));
    p.drawEllipse(rippleOrigin_, maxR * t, maxR * t);
  } else if (isDown()) {
    p.setBrush(withOpacity(c.textPrimary, 0.08));
    p.drawRect(r);
  }
  // The ring follows the full widget rectangle, which is larger than the clip, so clipping must
  // end first.
  p.setClipping(false);
  if (hasFocus() && keyboardFocus_) paintFocusRing(p, QRectF(rect()), kRadius, c.info);
}

}  // namespace zarn
