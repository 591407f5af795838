/*
 * Builds a modal card with a springing check badge, a title, a message and one or two buttons. The
 * constructor fills a column, connects the buttons to the overlay's accept and reject, and
 * prepares the entrance animation, which showEvent() starts. Its ticks pass through
 * savedBadgeScaleAt() to the badge. Localised texts are set by retext(), at construction and after
 * UI changes, while the message stays as the caller gave it.
 */
#include "core/widgets/saved_dialog.h"

#include "core/platform/accessibility.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/outline_button.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "l10n/app_localizations.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zarn {

namespace {

constexpr int kCardInsetX = 40;  // the least space between the card and the window's sides
constexpr int kEntranceMs = 650;

}  // namespace

// The check badge: a soft success-coloured disc holding a solid one with a white check.
class SavedBadge : public QWidget {
public:
  explicit SavedBadge(QWidget* parent) : QWidget(parent) { setFixedSize(84, 84); }
  void setScale(double s) {
    scale_ = s;
    update();
  }
  double scale() const { return scale_; }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The badge may overshoot its box while it springs in; it is drawn around its centre.
    p.translate(width() / 2.0, height() / 2.0);
    // At scale 1 the outer disc of radius 42 exactly fills the 84-px box. Above 1 its rim is
    // clipped by the widget, while the solid disc still fits: 28 × 1.3 = 36.4.
    p.scale(scale_, scale_);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(c.success, 0.14));
    p.drawEllipse(QPointF(0, 0), 42, 42);
    p.setBrush(c.success);
    p.drawEllipse(QPointF(0, 0), 28, 28);
    // A rounded check mark, 36 across.
    QPainterPath check;
    check.moveTo(-10.5, 0.5);
    check.lineTo(-3.5, 7.5);
    check.lineTo(11, -7);
    p.setPen(QPen(Qt::white, 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);
  }

private:
  double scale_ = 1.0;
};

// Maps linear progress to a springy scale. It first reaches 1 near t = 0.1, is about 1.25 at 0.2,
// dips to about 0.94 at 0.4 and then settles. The ends are returned directly so that the badge
// starts at exactly 0 and rests at exactly 1, which showEvent() relies on.
double savedBadgeScaleAt(double t) {
  if (t <= 0) return 0.0;
  if (t >= 1) return 1.0;
  QEasingCurve curve(QEasingCurve::OutElastic);
  curve.setAmplitude(1.0);
  curve.setPeriod(0.4);
  return qMin(1.3, curve.valueForProgress(t));
}

SavedDialog::SavedDialog(QWidget* anyWidgetInWindow, const QString& message,
                         std::function<void()> startNewOne)
    : ModalOverlay(anyWidgetInWindow), startNewOne_(std::move(startNewOne)) {
  // Made without a parent; setContent() puts it in the panel once the column is complete.
  body_ = new QWidget;
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(24, 28, 24, 20);
  column->setSpacing(0);

  badge_ = new SavedBadge(body_);
  column->addWidget(badge_, 0, Qt::AlignHCenter);
  column->addSpacing(18);

  // The title and button labels start empty, and retext() fills them in at the end of the
  // constructor.
  title_ = new TextView(QString(), 24, 700, [](const ZarnColors& c) { return c.textPrimary; }, body_);
  title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  column->addWidget(title_);
  column->addSpacing(8);

  message_ = new TextView(message, 14, 400, [](const ZarnColors& c) { return c.textSecondary; }, body_);
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  column->addWidget(message_);
  column->addSpacing(22);

  if (startNewOne_) {
    auto* startNew = new FilledButton(QString(), [this] {
      // Close first, then start again from the remembered place.
      auto action = startNewOne_;
      // Closing may delete this dialog, so the timer captures the copied action and not this. The
      // zero delay, with the application as context, runs it from the event loop after this click
      // handler has returned.
      accept();
      QTimer::singleShot(0, qApp, [action] {
        try {
          action();
        } catch (...) {
          // Starting again is best effort; the screen stays as it was.
        }
      });
    }, body_);
    // A filled button is normally no wider than its hint; this stretches it across the column like
    // the outline button below, whose height of 44 and label weight of 600 it also takes.
    startNew->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FilledButton::Metrics m = startNew->metrics();
    m.height = 44;
    m.fontWeight = 600;
    startNew->setMetrics(m);
    startNew_ = startNew;
    column->addWidget(startNew_);
    column->addSpacing(8);
  }
  keepEditing_ = new OutlineButton(body_);
  connect(keepEditing_, &QAbstractButton::clicked, this, &ModalOverlay::reject);
  column->addWidget(keepEditing_);
  setContent(body_);

  entrance_ = new QVariantAnimation(this);
  entrance_->setStartValue(0.0);
  entrance_->setEndValue(1.0);
  entrance_->setDuration(kEntranceMs);
  connect(entrance_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { badge_->setScale(savedBadgeScaleAt(v.toDouble())); });
  // Starts the badge invisible so it doesn't show at full size before the first tick.
  badge_->setScale(platform::reduceMotion() ? 1.0 : 0.0);

  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  // Needs the title and the keep-editing button to exist, so it comes after they are built.
  retext();
}

QString SavedDialog::title() const { return title_->text(); }
QString SavedDialog::message() const { return message_->text(); }
double SavedDialog::badgeScale() const { return badge_->scale(); }

void SavedDialog::retext() {
  const AppLocalizations& t = l10n();
  title_->setText(t.savedTitle());
  // A null startNew_ casts to null, so the label is skipped when there is no such button.
  if (auto* b = qobject_cast<FilledButton*>(startNew_)) b->setLabel(t.savedStartNew());
  keepEditing_->setText(t.savedKeepEditing());
  // New texts can wrap or measure differently, so the panel is placed again.
  relayout();
}

QRect SavedDialog::panelGeometry(const QRect& area) const {
  // The floor of 240 wins over the side inset: an area 300 wide leaves 220 after insets, so the
  // card is 240 wide with 30 on each side.
  const int w = qMax(240, qMin(kMaxWidth, area.width() - 2 * kCardInsetX));
  int h = body_->layout()->totalHeightForWidth(w);
  // The layout gives no positive height when nothing in it depends on width; its plain size hint
  // is used then.
  if (h <= 0) h = body_->layout()->totalSizeHint().height();
  // Keeps 24 free above and below: in an area 600 high the card is at most 552. The inner floor
  // stops a tiny area from giving a negative height.
  h = qMin(h, qMax(0, area.height() - 48));
  return QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
}

QPainterPath SavedDialog::panelShape(const QRectF& r) const {
  QPainterPath path;
  path.addRoundedRect(r, kCornerRadius, kCornerRadius);
  return path;
}

void SavedDialog::showEvent(QShowEvent* e) {
  ModalOverlay::showEvent(e);
  if (platform::reduceMotion()) {
    badge_->setScale(1.0);
  } else if (entrance_->state() != QAbstractAnimation::Running && badge_->scale() < 1.0) {
    entrance_->start();
  }
}

}  // namespace zarn
