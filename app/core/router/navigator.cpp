/*
 * Keeps a stack of page widgets in one area and moves them by fractions of that area's size while
 * a single transition runs. Entering a page or leaving the top one first settles the running
 * transition, then changes the stack at once, and only then starts an animation. So `top()`
 * already names the new page while the old picture is still moving. The end callback of a
 * transition puts the pages back at the origin and hides all but the top one, and `settle` runs
 * that same callback early.
 */
#include "core/router/navigator.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace zarn {

Navigator::Navigator(QWidget* parent) : QWidget(parent) {
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

QWidget* Navigator::top() const { return pages_.empty() ? nullptr : pages_.back(); }

// The page keeps the navigator's full size; only its corner moves. At a width of 900, x = -1/3
// puts the left edge at -300. Null is accepted because the animation frames pass guarded pointers
// whose page may have been deleted meanwhile.
void Navigator::place(QWidget* page, double x, double y) {
  if (!page) return;
  page->setGeometry(QRect(QPoint(qRound(x * width()), qRound(y * height())), size()));
}

void Navigator::showOnlyTop() {
  for (QWidget* p : pages_) {
    place(p, 0, 0);
    p->setVisible(p == top());
  }
  // The page on screen takes the keys when nothing shown holds them, so that its keys
  // (and the back keys) work without a click first.
  QWidget* page = top();
  if (!page || !isVisible()) return;
  QWidget* focused = window()->focusWidget();
  if (!focused || !focused->isVisible()) page->setFocus(Qt::OtherFocusReason);
}

void Navigator::settle() {
  if (!animation_) return;
  QVariantAnimation* running = animation_;
  // Cleared before `stop`, so that a `finished` signal raised by stopping finds another
  // `animation_` and returns instead of settling twice.
  animation_ = nullptr;
  running->stop();
  running->deleteLater();
  // The callback is moved out before it runs, so it cannot run a second time and may itself start
  // a new transition.
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done();
}

void Navigator::start(int durationMs, std::function<void(double)> frame,
                      std::function<void()> done) {
  auto* anim = new QVariantAnimation(this);
  anim->setStartValue(0.0);
  anim->setEndValue(1.0);
  anim->setDuration(durationMs);  // linear; the frames apply their own curve
  connect(anim, &QVariantAnimation::valueChanged, this,
          [frame](const QVariant& v) { frame(v.toDouble()); });
  connect(anim, &QVariantAnimation::finished, this, [this, anim] {
    if (animation_ != anim) return;
    settle();
  });
  animation_ = anim;
  done_ = std::move(done);
  // The first frame is applied by hand, so the pages stand at their starting positions before the
  // animation begins.
  frame(0.0);
  anim->start();
}

void Navigator::enter(QWidget* page, PageKind kind, bool animate) {
  // Must come before the push: the old transition's end callback hides everything but `top()`,
  // which still has to be the old page.
  settle();
  QPointer<QWidget> below = top();
  pages_.push_back(page);
  page->setParent(this);
  place(page, 0, 0);
  page->show();
  page->raise();
  if (!animate) {
    showOnlyTop();
    return;
  }
  QPointer<QWidget> entering = page;
  if (kind == PageKind::fade) {
    auto* effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    start(
        kFadePageMs,
        [this, entering, effect](double t) {
          // The page owns the effect, so this check covers both pointers.
          if (!entering) return;
          const FadeFrame f = fadePageFrame(t);
          effect->setOpacity(f.opacity);
          place(entering, 0, f.rise);
        },
        [this, entering] {
          if (entering) entering->setGraphicsEffect(nullptr);
          showOnlyTop();
        });
  } else {
    start(
        kStackedPageMs,
        [this, entering, below](double t) {
          const SlideFrame f = stackedPageFrame(t);
          place(entering, f.page, 0);
          place(below, f.covered, 0);
        },
        [this] { showOnlyTop(); });
  }
}

void Navigator::exitTop(PageKind kind, bool animate) {
  settle();
  if (pages_.empty()) return;
  QPointer<QWidget> leaving = pages_.back();
  pages_.pop_back();
  QPointer<QWidget> revealed = top();
  if (revealed) revealed->show();
  if (!animate || kind == PageKind::fade) {
    if (leaving) {
      leaving->hide();
      leaving->deleteLater();
    }
    showOnlyTop();
    return;
  }
  leaving->raise();
  start(
      kStackedPageMs,
      [this, leaving, revealed](double t) {
        // Reversed time: at t = 0 the leaving page is at 0 and the revealed one at -1/3; at t = 1
        // they are at 1 and 0.
        const SlideFrame f = stackedPageFrame(1.0 - t);
        place(leaving, f.page, 0);
        place(revealed, f.covered, 0);
      },
      [this, leaving] {
        if (leaving) {
          leaving->hide();
          leaving->deleteLater();
        }
        showOnlyTop();
      });
}

void Navigator::remove(QWidget* page) {
  if (!page) return;
  const bool wasTop = page == top();
  // Taking away a covered page lets a running transition go on.
  if (wasTop) settle();
  pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
  page->hide();
  page->deleteLater();
  if (wasTop) showOnlyTop();
}

void Navigator::resizeEvent(QResizeEvent*) {
  // During a transition the next frame places the moving pages at the new size, and the end
  // callback lays out the rest.
  if (!animation_) showOnlyTop();
}

void Navigator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), rc(this).background);
}

}  // namespace zarn
