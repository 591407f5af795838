/*
 * Runs the guided tour: a start keeps the steps whose target is visible and lays one overlay over
 * the pages. Each step passes through retext() for its words, reveal() to scroll the target into
 * view and rebuild(), which measures the target again and places cut-out and bubble. Resizes,
 * interface changes and movements of the target lead back to rebuild(), so positions follow the
 * present layout. Closing hides the overlay, schedules its deletion and runs the finish callback,
 * which also empties the slot that admits one tour at a time.
 */
#include "features/onboarding/guided_tour.h"

#include "core/platform/accessibility.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/surface_panel.h"
#include "core/widgets/text_view.h"
#include "features/onboarding/app_overlays.h"
#include "l10n/app_localizations.h"

#include <QAccessible>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zarn {
namespace {

// The slot for the running tour. A QPointer empties itself when the overlay is destroyed along
// with its parent, so no dangling pointer is left to block the next start.
QPointer<TourOverlay>& onScreen() {
  static QPointer<TourOverlay> tour;
  return tour;
}

QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

// The layer the tour is drawn in: the pages of the app overlays (so the splash stays above
// it), else the whole window.
QWidget* tourLayer(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* overlays = qobject_cast<AppOverlays*>(w)) return overlays->child();
  }
  return context ? context->window() : nullptr;
}

// Finds the nearest scroll area whose content holds the target. An area that merely surrounds it,
// with the target outside the scrolled widget, is passed over because its scroll bar would not
// move the target.
QScrollArea* scrollAreaAround(QWidget* target) {
  for (QWidget* w = target ? target->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
      if (area->widget() && area->widget()->isAncestorOf(target)) return area;
    }
  }
  return nullptr;
}

// Wrapped text makes the height depend on the width, so the layout is asked for its height at the
// width the bubble will really get. The plain size hint belongs to another width and could cut off
// the last lines.
int heightFor(QWidget* w, int width) {
  QLayout* l = w->layout();
  if (l && l->hasHeightForWidth()) return l->totalHeightForWidth(width);
  return l ? l->totalSizeHint().height() : w->sizeHint().height();
}

}  // namespace

// A target scrolled out of its viewport still counts as visible in Qt, so its step is kept and
// reveal() can bring it into view. mapTo() needs the window to be an ancestor of the target.
std::optional<QRect> tourTargetRect(QWidget* window, const QString& label) {
  QWidget* target = findTourTarget(window, label);
  if (!target || !target->isVisible() || target->width() <= 0 || target->height() <= 0) {
    return std::nullopt;
  }
  return QRect(target->mapTo(window, QPoint(0, 0)), target->size());
}

// --- GuidedTour ---

void GuidedTour::start(QWidget* context, std::function<void()> onFinish, QList<TourStep> steps) {
  if (onScreen()) return;
  // Without a context no step passes the filter below, so the callback runs at once and no overlay
  // is made.
  QWidget* window = context ? context->window() : nullptr;
  QList<TourStep> kept;
  for (const TourStep& step : steps) {
    if (window && tourTargetRect(window, step.target)) kept.append(step);
  }
  if (kept.isEmpty()) {
    if (onFinish) onFinish();
    return;
  }
  // A std::function may be copied along with its captures. The shared pointer gives all copies the
  // same callback, and emptying it before the call limits it to one run.
  auto finish = std::make_shared<std::function<void()>>(std::move(onFinish));
  auto* overlay = new TourOverlay(window, std::move(kept), [finish] {
    // The slot is emptied before the callback runs, so the callback may itself start another tour.
    onScreen() = nullptr;
    if (*finish) {
      auto run = std::move(*finish);
      *finish = nullptr;
      run();
    }
  }, tourLayer(context));
  // The constructor only queues the work of reveal(), so a target that vanishes cannot end the
  // tour before the slot is filled.
  onScreen() = overlay;
}

bool GuidedTour::isShowing() { return onScreen() && !onScreen()->isClosed(); }

TourOverlay* GuidedTour::current() { return onScreen(); }

void GuidedTour::installLauncher() {
  TourLauncher launcher;
  launcher.isShowing = [] { return GuidedTour::isShowing(); };
  launcher.start = [](QWidget* context, const QList<HomeTourStep>& steps,
                      std::function<void()> onFinish) {
    GuidedTour::start(context, std::move(onFinish), steps);
  };
  setTourLauncher(std::move(launcher));
}

// --- TourOverlay ---

TourOverlay::TourOverlay(QWidget* window, QList<TourStep> steps, std::function<void()> onClose,
                         QWidget* parent)
    : QWidget(parent), window_(window), steps_(std::move(steps)), onClose_(std::move(onClose)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::StrongFocus);

  auto* bubble = new SurfacePanel(16, false, this);
  bubble_ = bubble;
  auto* shadow = new QGraphicsDropShadowEffect(bubble_);
  shadow->setBlurRadius(24);
  shadow->setOffset(0, 8);
  shadow->setColor(QColor(0, 0, 0, 51));  // black at 20 %
  bubble_->setGraphicsEffect(shadow);
  auto* col = new QVBoxLayout(bubble_);
  col->setContentsMargins(16, 16, 16, 16);
  col->setSpacing(0);
  counter_ = new TextView(QString(), 12, 500, secondaryText, bubble_);
  col->addWidget(counter_);
  col->addSpacing(4);
  title_ = new TextView(QString(), 16, 600, primaryText, bubble_);
  title_->setWordWrap(true);
  col->addWidget(title_);
  col->addSpacing(4);
  body_ = new TextView(QString(), 14, 400, secondaryText, bubble_);
  body_->setWordWrap(true);
  col->addWidget(body_);
  col->addSpacing(14);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  skip_ = new QPushButton(bubble_);
  skip_->setProperty("zarnKind", QStringLiteral("text"));
  skip_->setCursor(Qt::PointingHandCursor);
  connect(skip_, &QPushButton::clicked, this, [this] { close(); });
  row->addWidget(skip_);
  row->addStretch(1);
  next_ = new FilledButton(QString(), [this] { next(); }, bubble_);
  row->addWidget(next_);
  col->addLayout(row);

  // New words can change the bubble's height, so rebuild() has to come after retext().
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    retext();
    rebuild();
  });
  // Both are watched because the overlay fills its parent while targets are measured against the
  // window; either can change size.
  if (window_) window_->installEventFilter(this);
  if (parent) {
    parent->installEventFilter(this);
    setGeometry(parent->rect());
  }
  retext();
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
  reveal();
}

TourOverlay::~TourOverlay() {
  // The animations are children and are deleted only after this class's members are gone. Stopped
  // here, they cannot call back into those members.
  if (move_) move_->stop();
  if (scroll_) scroll_->stop();
}

bool TourOverlay::isMoving() const { return move_ && move_->state() == QAbstractAnimation::Running; }

// Turns window coordinates into the overlay's own, which painting and the bubble use. With the
// overlay at y 40 in the window, a target at y 100 becomes y 60.
QRectF TourOverlay::windowRectOf(const QRect& inWindow) const {
  if (!window_) return QRectF(inWindow);
  const QPoint origin = mapTo(window_, QPoint(0, 0));
  return QRectF(inWindow.translated(-origin));
}

bool TourOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (closed_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::Resize && watched != watched_) {
    if (watched == parentWidget()) setGeometry(parentWidget()->rect());
    // The cut-out follows its target once the new layout has settled.
    queueRebuild();
  } else if (watched == watched_ && (event->type() == QEvent::Hide || event->type() == QEvent::Move ||
                                     event->type() == QEvent::Resize)) {
    // The target went away or moved (its page was left, its section rebuilt).
    queueRebuild();
  }
  // The overlay only observes here. The event is not swallowed, so the window or target still
  // handles its own resize, move or hide.
  return QWidget::eventFilter(watched, event);
}

// Gathers a burst of layout events into one rebuild on the next pass of the event loop. The flag
// is cleared before rebuild() runs, so a change that comes during it can queue another.
void TourOverlay::queueRebuild() {
  if (rebuildQueued_) return;
  rebuildQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    rebuildQueued_ = false;
    rebuild();
  });
}

// Observes one target at a time. The former one is detached first, or its later hiding would still
// disturb the current step; if it was destroyed, the QPointer is already null and there is nothing
// to detach.
void TourOverlay::watchTarget(QWidget* target) {
  if (target == watched_) return;
  if (watched_) {
    watched_->removeEventFilter(this);
    disconnect(watched_, &QObject::destroyed, this, nullptr);
  }
  watched_ = target;
  if (!target) return;
  target->installEventFilter(this);
  // The target is still being torn down when this signal arrives, so the search waits for the
  // event loop. A new view under the same label is then found and the step goes on.
  connect(target, &QObject::destroyed, this, [this] { queueRebuild(); });
}

void TourOverlay::retext() {
  const AppLocalizations& t = l10n();
  if (index_ >= steps_.size()) return;
  const TourStep& step = steps_[index_];
  const bool last = index_ == steps_.size() - 1;
  counter_->setText(t.tourCounter(index_ + 1, int(steps_.size())));
  title_->setText(step.title);
  body_->setText(step.body);
  skip_->setText(t.tourSkip());
  skip_->setVisible(!last);
  next_->setLabel(last ? t.tourDone() : t.tourNext());
  bubble_->setAccessibleName(counter_->text() + QStringLiteral(". ") + step.title);
  bubble_->setAccessibleDescription(step.body);
  // Changing the text moves no focus, so screen readers get an alert event to make them read the
  // new step. A bubble that is not on screen is not announced.
  if (bubble_->isVisible()) {
    QAccessibleEvent announce(bubble_, QAccessible::Alert);
    QAccessible::updateAccessibility(&announce);
  }
}

// Scrolls the current step's target to a comfortable place and then lays out the step. revealing_
// stays true until the last rebuild(): in the queued call when no animated scroll is needed,
// otherwise when the scroll ends.
void TourOverlay::reveal() {
  revealing_ = true;
  QPointer<TourOverlay> self(this);
  // After the next frame, if the tour is still shown.
  QTimer::singleShot(0, this, [self] {
    if (!self || self->closed_) return;
    const TourStep& step = self->steps_[self->index_];
    const QSizeF size = self->size();
    std::optional<QRectF> target;
    if (self->window_) {
      if (const auto r = tourTargetRect(self->window_, step.target)) target = self->windowRectOf(*r);
    }
    QWidget* view = self->window_ ? findTourTarget(self->window_, step.target) : nullptr;
    QScrollArea* area = scrollAreaAround(view);
    // With no target there is nothing to scroll, and the code falls through to rebuild(), which
    // ends the tour.
    if (!tourTargetComfortable(target, size) && view && area) {
      QScrollBar* bar = area->verticalScrollBar();
      const int inContent = view->mapTo(area->widget(), QPoint(0, 0)).y();
      // Aims to leave 12 % of the viewport above the target. For a target at 900 in a viewport 600
      // high that is 900 - 72 = 828, cut to 700 if the bar ends there.
      const int wanted = qBound(bar->minimum(),
                                inContent - int(area->viewport()->height() * 0.12), bar->maximum());
      if (wanted != bar->value()) {
        if (platform::reduceMotion()) {
          bar->setValue(wanted);
        } else {
          if (!self->scroll_) {
            self->scroll_ = new QVariantAnimation(self);
            self->scroll_->setDuration(kTourScrollMs);
            self->scroll_->setEasingCurve(QEasingCurve::OutCubic);
          }
          self->scroll_->stop();
          // The animation is reused from step to step, but its handlers hold the bar of one step.
          // Without this the earlier handlers would run too and move the former bar as well.
          self->scroll_->disconnect();
          QPointer<QScrollBar> scrollBar(bar);
          connect(self->scroll_, &QVariantAnimation::valueChanged, self,
                  [scrollBar](const QVariant& v) {
                    if (scrollBar) scrollBar->setValue(v.toInt());
                  });
          connect(self->scroll_, &QVariantAnimation::finished, self, [self] {
            if (!self) return;
            self->revealing_ = false;
            // Scrolling moves the content widget and not the target within it, so the event filter
            // sees no move of the target. This call is what brings the hole to the final place.
            self->rebuild();
          });
          self->scroll_->setStartValue(bar->value());
          self->scroll_->setEndValue(wanted);
          self->scroll_->start();
          // The new words may need another bubble height, so the step is laid out now rather than
          // after the scroll.
          self->rebuild();
          return;
        }
      }
    }
    self->revealing_ = false;
    self->rebuild();
  });
}

void TourOverlay::rebuild() {
  if (closed_ || index_ >= steps_.size()) return;
  const TourStep& step = steps_[index_];
  const std::optional<QRect> r = window_ ? tourTargetRect(window_, step.target) : std::nullopt;
  watchTarget(r ? findTourTarget(window_, step.target) : nullptr);
  if (!r) {
    // The target has gone: the tour ends.
    bubble_->hide();
    // The close waits for the event loop, so whoever called rebuild() still has an open tour when
    // it returns. Several queued requests do no harm, as the later ones stop at closed_.
    QTimer::singleShot(0, this, [this] { closeOnce(); });
    update();
    return;
  }
  const QSizeF size = this->size();
  const QRectF target = windowRectOf(*r);
  const QRectF hole = tourHole(target, size);
  moveCutOut(hole);

  const double w = tourBubbleWidth(size);
  const int bw = int(w);
  const int bh = heightFor(bubble_, bw);
  const double top = tourBubbleTop(hole, size);
  bubble_->setGeometry(int((size.width() - w) / 2), int(top), bw, bh);
  bubble_->show();
  bubble_->raise();
  update();
}

void TourOverlay::moveCutOut(const QRectF& to) {
  hole_ = to;
  // The first hole has no earlier place to come from and is set at once; an animation would make
  // it grow out of an empty rectangle. lastHole_ records that a hole has been placed.
  if (!lastHole_ || platform::reduceMotion()) {
    if (move_) move_->stop();
    cutOut_ = to;
    lastHole_ = to;
    update();
    return;
  }
  // rebuild() can run many times during one move. Starting again for the same end, say after 200
  // of the 280 ms, would give the rest of the way another full 280 ms.
  if (isMoving() && move_->endValue().toRectF() == to) return;
  if (!isMoving() && cutOut_ == to) {
    lastHole_ = to;
    return;
  }
  if (!move_) {
    move_ = new QVariantAnimation(this);
    move_->setDuration(kTourMoveMs);
    move_->setEasingCurve(QEasingCurve::Linear);
    connect(move_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      cutOut_ = v.toRectF();
      update();
    });
    connect(move_, &QVariantAnimation::finished, this, [this] {
      cutOut_ = move_->endValue().toRectF();
      lastHole_ = cutOut_;
      update();
    });
  }
  move_->stop();
  // A new aim in mid move starts from where the hole is drawn now, so it does not jump.
  move_->setStartValue(cutOut_);
  move_->setEndValue(to);
  move_->start();
}

void TourOverlay::next() {
  if (closed_) return;
  if (index_ < steps_.size() - 1) {
    ++index_;
    retext();
    reveal();
  } else {
    // The last step ends through the same call as the skip button, so the finish callback cannot
    // tell the two apart.
    close();
  }
}

void TourOverlay::closeOnce() {
  if (closed_) return;
  close();
}

// closed_ is set first, so events raised by hide() and rebuilds still queued return early.
// Deletion waits for the event loop because the call may come from a click on the overlay's own
// button. The callback is moved to a local before it runs, so a second run is impossible.
void TourOverlay::close() {
  if (closed_) return;
  closed_ = true;
  if (move_) move_->stop();
  if (scroll_) scroll_->stop();
  hide();
  deleteLater();
  if (onClose_) {
    auto run = std::move(onClose_);
    onClose_ = nullptr;
    run();
  }
}

void TourOverlay::paintEvent(QPaintEvent*) {
  // A hidden bubble means that the target is gone; the dimming is dropped too for the moment until
  // the tour closes.
  if (closed_ || !bubble_->isVisible()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath all;
  all.addRect(QRectF(rect()));
  QPainterPath hole;
  hole.addRoundedRect(cutOut_, 14, 14);
  // The drawn cutOut_ is taken out here, not hole_, which already holds the end of a running move.
  p.fillPath(all.subtracted(hole), QColor(0, 0, 0, 0xB3));
  p.setPen(QPen(QColor(255, 255, 255, 230), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(hole);
}

// The backdrop takes every click, the hole included, and does nothing with it.
void TourOverlay::mousePressEvent(QMouseEvent* e) { e->accept(); }
// An ignored mouse event would travel on to the parent, which holds the pages.
void TourOverlay::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void TourOverlay::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void TourOverlay::wheelEvent(QWheelEvent* e) { e->accept(); }

}  // namespace zarn
