/*
 * Shows the first-run pages in a sliding pager with dots, a skip button and a main button, and
 * tells the owner once when the user is through. Buttons and keys go through goToPage(), which
 * slides the pager; a drag is settled by the pager itself, which then reports its page by signal.
 * Both ways meet in setCurrent(), which updates the dots, the illustration and the words. The
 * pager's position is a fraction of a page, so one placement rule serves drags, slides and
 * resizes.
 */
#include "features/onboarding/onboarding_screen.h"

#include "core/platform/accessibility.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/brand.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/motion.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace zarn {
namespace {

QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

// The circle of the privacy page: 140 across, success at 12 %, the lock at 72.
class PrivacyBadge : public QWidget {
public:
  explicit PrivacyBadge(QWidget* parent) : QWidget(parent) {
    setFixedSize(140, 140);
    // The colours are read while painting, so a repaint is enough to follow a theme change.
    connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(c.success, 0.12));
    p.drawEllipse(QRectF(rect()));
    paintMaterialIcon(p, QRectF(rect()), icons::lock_outline, 72, c.success);
  }
};

// Builds a new illustration on every call, held in the middle by equal stretches on both sides.
// Any index other than 0 and 1 gets the privacy badge.
QWidget* illustration(int page, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* centre = new QHBoxLayout(box);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->setSpacing(16);
  centre->addStretch(1);
  switch (page) {
    case 0:
      centre->addWidget(new ZarnLogo(150, box), 0, Qt::AlignVCenter);
      break;
    case 1: {
      const struct {
        MaterialIcon icon;
        QRgb colour;
      } tools[] = {{icons::call_merge, 0xFF7A55E0},
                   {icons::call_split, 0xFFE0603F},
                   {icons::view_module, 0xFF2F6FEB},
                   {icons::image, 0xFF0F8E86}};
      for (const auto& t : tools) {
        centre->addWidget(new ToolIcon(t.icon, QColor::fromRgba(t.colour), 64, false, box), 0,
                          Qt::AlignVCenter);
      }
      break;
    }
    default:
      centre->addWidget(new PrivacyBadge(box), 0, Qt::AlignVCenter);
      break;
  }
  centre->addStretch(1);
  return box;
}

// One page: the illustration box, the title and the text, centred vertically.
class OnboardingPage : public QWidget {
public:
  OnboardingPage(int index, QWidget* parent) : QWidget(parent), index_(index) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addStretch(1);
    // The box stays empty here: showIllustration() fills it when the page comes up, and the screen
    // sets its height on each relayout.
    box_ = new QWidget(this);
    auto* boxLayout = new QVBoxLayout(box_);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    col->addWidget(box_);
    col->addSpacing(32);
    title_ = new TextView(QString(), 26, 700, primaryText, this);
    title_->setWordWrap(true);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    col->addWidget(title_);
    col->addSpacing(12);
    text_ = new TextView(QString(), 16, 400, secondaryText, this);
    text_->setWordWrap(true);
    text_->setLineHeight(1.4);
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    col->addWidget(text_);
    col->addStretch(1);
    retext();
  }

  void retext() {
    const AppLocalizations& t = l10n();
    // The page index reads straight into these arrays of three, so a further page needs a further
    // entry in both.
    const QString titles[] = {t.onboardingWelcomeTitle(), t.onboardingToolsTitle(),
                              t.onboardingPrivateTitle()};
    const QString texts[] = {t.onboardingWelcomeText(), t.onboardingToolsText(),
                             t.onboardingPrivateText()};
    title_->setText(titles[index_]);
    text_->setText(texts[index_]);
  }

  void setBoxHeight(int h) { box_->setFixedHeight(h); }
  QWidget* box() const { return box_; }

  // The illustration enters afresh each time the page is shown.
  void showIllustration() {
    QLayout* l = box_->layout();
    // takeAt() hands over the layout item alone, which has to be deleted here. The widget remains
    // a child of the box, so it is hidden at once, to keep it from showing behind the new one, and
    // deleted later.
    while (QLayoutItem* item = l->takeAt(0)) {
      if (QWidget* w = item->widget()) {
        w->hide();
        w->deleteLater();
      }
      delete item;
    }
    auto* entrance = new FadeSlideIn(illustration(index_, nullptr), 0, 420, 18, box_);
    l->addWidget(entrance);
    entrance->show();
  }

private:
  int index_;
  QWidget* box_ = nullptr;
  TextView* title_ = nullptr;
  TextView* text_ = nullptr;
};

// The cast is unchecked, so nothing but an OnboardingPage may be added to this screen's pager.
OnboardingPage* pageAt(OnboardingPager* pager, int i) {
  return static_cast<OnboardingPage*>(pager->page(i));
}

}  // namespace

// --- OnboardingScreen ---

OnboardingScreen::OnboardingScreen(std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), onDone_(std::move(onDone)) {
  // Focus rests on the screen itself so that the arrow keys and Escape reach keyPressEvent(). The
  // buttons take focus only by Tab, so clicking one leaves the keys working.
  setFocusPolicy(Qt::StrongFocus);
  // This attribute tells Qt not to clear the background, so paintEvent() must fill the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  column_ = new QWidget(this);
  auto* col = new QVBoxLayout(column_);
  col->setContentsMargins(24, 8, 24, 24);
  col->setSpacing(0);

  auto* skip = new QPushButton(column_);
  skip->setProperty("zarnKind", QStringLiteral("text"));
  skip->setCursor(Qt::PointingHandCursor);
  skip->setFocusPolicy(Qt::TabFocus);
  connect(skip, &QPushButton::clicked, this, [this] { done(); });
  skip_ = skip;
  col->addWidget(skip, 0, Qt::AlignRight);

  pager_ = new OnboardingPager(column_);
  for (int i = 0; i < kPages; ++i) pager_->addPage(new OnboardingPage(i, pager_));
  connect(pager_, &OnboardingPager::settled, this, [this](int i) { setCurrent(i); });
  col->addWidget(pager_, 1);

  dots_ = new PageDots(kPages, column_);
  col->addWidget(dots_, 0, Qt::AlignHCenter);
  col->addSpacing(24);
  main_ = new PrimaryButton(QString(), [this] { next(); });
  main_->setParent(column_);
  main_->setFocusPolicy(Qt::TabFocus);
  main_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  col->addWidget(main_);

  connect(uiChanges(), &UiChanges::changed, this, [this] {
    retext();
    update();
  });
  retext();
  relayout();
  // The opening page is not reached through setCurrent(), so its illustration needs a call of its
  // own.
  pageAt(pager_, 0)->showIllustration();
}

QWidget* OnboardingScreen::illustrationBox(int page) const {
  auto* p = pageAt(pager_, page);
  return p ? p->box() : nullptr;
}

void OnboardingScreen::retext() {
  const AppLocalizations& t = l10n();
  static_cast<QPushButton*>(skip_)->setText(t.onboardingSkip());
  main_->setLabel(index_ == kPages - 1 ? t.onboardingStart() : t.onboardingNext());
  for (int i = 0; i < kPages; ++i) pageAt(pager_, i)->retext();
}

// Centres the column and limits its width: in a wide layout of 1000 it is 640 across and starts at
// 180, while a window narrower than the limit is filled. All pages get the same box height,
// whichever is showing.
void OnboardingScreen::relayout() {
  const bool wide = isWideLayout(this);
  const int maxWidth = wide ? 640 : 520;
  const int w = qMin(maxWidth, width());
  column_->setGeometry((width() - w) / 2, 0, w, height());
  for (int i = 0; i < kPages; ++i) pageAt(pager_, i)->setBoxHeight(wide ? 260 : 220);
}

void OnboardingScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

void OnboardingScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
  setFocus(Qt::OtherFocusReason);
}

void OnboardingScreen::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), rc(this).background); }

void OnboardingScreen::setCurrent(int index) {
  index = qBound(0, index, kPages - 1);
  // A drag that springs back to its own page ends here, so the illustration's entrance is not
  // played again.
  if (index == index_) return;
  index_ = index;
  dots_->setCurrent(index);
  pageAt(pager_, index)->showIllustration();
  // The main button's label depends on index_, so this has to follow the change above.
  retext();
}

void OnboardingScreen::goToPage(int index) {
  index = qBound(0, index, kPages - 1);
  pager_->slideTo(index, !platform::reduceMotion());
  // The index changes as the slide starts, not when it ends, so two quick presses of the right
  // arrow move on by two pages.
  setCurrent(index);
}

void OnboardingScreen::next() {
  if (index_ < kPages - 1) goToPage(index_ + 1);
  else done();
}

void OnboardingScreen::previous() {
  if (index_ > 0) goToPage(index_ - 1);
}

void OnboardingScreen::done() {
  // The skip button, Escape and the last page's main button all come here; the flag keeps the
  // callback to one run.
  if (done_) return;
  done_ = true;
  if (onDone_) onDone_();
}

void OnboardingScreen::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Right:
      next();
      return;
    case Qt::Key_Left:
      previous();
      return;
    case Qt::Key_Escape:
      done();
      return;
    default:
      QWidget::keyPressEvent(e);
  }
}

// Nothing under the screen can be reached.
void OnboardingScreen::mousePressEvent(QMouseEvent* e) {
  e->accept();
  // Takes the focus back after the user has tabbed to a button, so the arrow keys turn pages
  // again.
  setFocus(Qt::MouseFocusReason);
}
void OnboardingScreen::wheelEvent(QWheelEvent* e) { e->accept(); }

// --- OnboardingPager ---

OnboardingPager::OnboardingPager(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void OnboardingPager::addPage(QWidget* page) {
  page->setParent(this);
  pages_.append(page);
  place();
}

bool OnboardingPager::isSliding() const {
  return slide_ && slide_->state() == QAbstractAnimation::Running;
}

// Moves the pages without emitting settled, so the caller has to update its own index. A running
// slide is stopped first, and the new one begins at the position reached so far, which avoids a
// jump.
void OnboardingPager::slideTo(int index, bool animate) {
  if (slide_) slide_->stop();
  if (!animate) {
    setPosition(index);
    return;
  }
  if (!slide_) {
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(OnboardingScreen::kPageMs);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setPosition(v.toDouble()); });
  }
  slide_->setStartValue(position_);
  slide_->setEndValue(double(index));
  slide_->start();
}

void OnboardingPager::setPosition(double position) {
  position_ = position;
  place();
}

// Each page lies its distance from the position, in page widths, away from the left edge. At
// position 1.25 and width 400, page 0 is at -500, page 1 at -100 and page 2 at 300.
void OnboardingPager::place() {
  for (int i = 0; i < pages_.size(); ++i) {
    pages_[i]->setGeometry(int(std::lround((i - position_) * width())), 0, width(), height());
  }
}

void OnboardingPager::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  place();
}

void OnboardingPager::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  // A press during a slide holds the pages where they are, and the drag is measured from that
  // fraction of a page.
  if (slide_) slide_->stop();
  dragging_ = true;
  dragStartX_ = e->position().x();
  dragStartPosition_ = position_;
  e->accept();
}

void OnboardingPager::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_ || width() <= 0) return;
  // Dragging to the left raises the position: 100 pixels in a width of 400 add 0.25. The bounds
  // below keep the first and last page from being pulled away from the edge.
  const double moved = (dragStartX_ - e->position().x()) / width();
  setPosition(qBound(0.0, dragStartPosition_ + moved, double(pages_.size() - 1)));
}

void OnboardingPager::mouseReleaseEvent(QMouseEvent* e) {
  if (!dragging_) return;
  dragging_ = false;
  // A drag of a fifth of the page goes to the neighbour it leans towards.
  const double moved = position_ - dragStartPosition_;
  int target = int(std::lround(dragStartPosition_));
  // For a drag begun at page 1, position 1.25 goes on to 2, 0.75 goes back to 0 and 1.15 returns
  // to 1.
  if (moved > 0.2) target = int(std::ceil(position_));
  else if (moved < -0.2) target = int(std::floor(position_));
  else target = int(std::lround(position_));
  target = qBound(0, target, int(pages_.size()) - 1);
  slideTo(target, !platform::reduceMotion());
  // Sent while the slide is only starting, so the dots and words change together with the
  // movement. It is sent even when the page stays the same; the receiver has to allow for that.
  emit settled(target);
  e->accept();
}

// --- PageDots ---

PageDots::PageDots(int count, QWidget* parent) : QWidget(parent) {
  // Emphasis is 1 for the current page's long dot and 0 for a plain one, with values between them
  // during a change.
  for (int i = 0; i < count; ++i) emphasis_.append(i == 0 ? 1.0 : 0.0);
  from_ = emphasis_;
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

QSize PageDots::sizeHint() const {
  double w = 0;
  // Each dot takes 8 to 22 pixels by its emphasis, plus 8 for the gap. Three dots with one of them
  // current need 16 + 16 + 30 = 62.
  for (double e : emphasis_) w += 8 + 14 * e + 8;
  return QSize(int(std::ceil(w)), 8);
}

void PageDots::setCurrent(int index) {
  if (index == current_) return;
  current_ = index;
  // The change starts from what is drawn now, so a second change during the first goes on
  // smoothly.
  from_ = emphasis_;
  if (!anim_) {
    anim_ = new QVariantAnimation(this);
    anim_->setDuration(200);
    anim_->setStartValue(0.0);
    anim_->setEndValue(1.0);
    // The handler reads current_ and from_ at each tick, so this one connection serves all later
    // changes.
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      const double t = v.toDouble();
      for (int i = 0; i < emphasis_.size(); ++i) {
        const double to = i == current_ ? 1.0 : 0.0;
        emphasis_[i] = from_[i] + (to - from_[i]) * t;
      }
      updateGeometry();
      update();
    });
  }
  anim_->stop();
  // With reduced motion the end state is set directly, as no tick will come to do it.
  if (platform::reduceMotion()) {
    for (int i = 0; i < emphasis_.size(); ++i) emphasis_[i] = i == current_ ? 1.0 : 0.0;
    updateGeometry();
    update();
    return;
  }
  anim_->start();
}

// The advance per dot must match sizeHint(), or the row drifts off centre. With the first of three
// dots current and a width of 62, dot 0 spans 4 to 26 and dot 1 spans 34 to 42.
QRectF PageDots::dotRect(int i) const {
  double x = (width() - sizeHint().width()) / 2.0;
  for (int k = 0; k < i; ++k) x += 8 + 14 * emphasis_[k] + 8;
  return QRectF(x + 4, (height() - 8) / 2.0, 8 + 14 * emphasis_.value(i), 8);
}

void PageDots::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < emphasis_.size(); ++i) {
    // Colour and width come from the same emphasis, so a dot turns to the brand colour just as it
    // grows.
    p.setBrush(mixColors(c.border, c.brand, emphasis_[i]));
    p.drawRoundedRect(dotRect(i), 4, 4);
  }
}

}  // namespace zarn
