/*
 * Builds and runs a collapsible card that explains a tool in three steps. On first show, or when a
 * route path is handed in, resolve looks up the guide, reads the collapsed preference and calls
 * buildSteps; without a guide the widget shrinks to zero height. A header click goes through
 * toggle, which moves the body and the arrow and writes the preference. Changes of openness end in
 * applyOpenness, the one place that shows, hides and caps the body. A language change rebuilds the
 * steps at the current openness.
 */
#include "features/guide/tool_guide.h"

#include "core/platform/accessibility.h"
#include "core/router/router.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/surface_panel.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "features/guide/tool_guide_data.h"
#include "features/home/tool_catalogue.h"
#include "l10n/app_localizations.h"

#include <QEasingCurve>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace zarn {
namespace {

QColor primaryText(const ZarnColors& c) { return c.textPrimary; }

// The card behind the header and the steps.
class GuideCard : public SurfacePanel {
public:
  explicit GuideCard(QWidget* parent) : SurfacePanel(14, true, parent) {}
  // A left-aligned layout item gets no more width than its size hint, so the hint asks for the
  // full 620 px; where less room is available the card takes what there is.
  QSize sizeHint() const override { return QSize(ToolGuide::kMaxWidth, QWidget::sizeHint().height()); }
};

// The header: a lightbulb, the title in bold and the arrow that turns while open.
class GuideHeader : public QAbstractButton {
public:
  explicit GuideHeader(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(44);
  }
  void setArrowTurn(double turn) {
    turn_ = turn;
    update();
  }
  QSize sizeHint() const override { return QSize(240, 44); }

protected:
  void focusInEvent(QFocusEvent* e) override {
    // The reason is kept because the focus ring is painted only when focus came by Tab or Backtab.
    keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(e);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZarnColors& c = rc(this);
    const double h = height();
    paintMaterialIcon(p, QRectF(14, (h - 18) / 2, 18, 18), materialIconNamed(QStringLiteral("lightbulb")),
                      18, c.brandText);
    p.setFont(zarnFontFor(14, 700));
    p.setPen(c.textPrimary);
    p.drawText(QRectF(40, 0, width() - 80, h), Qt::AlignLeft | Qt::AlignVCenter, l10n().guideTitle());
    p.save();
    p.translate(width() - 26, h / 2);
    // A turn of 0 leaves the down arrow as it is (closed), 0.5 lays it on its side and 1 points it
    // up (open). The translate before it puts the origin at the icon's centre, so the arrow turns
    // on the spot.
    p.rotate(180 * turn_);
    paintMaterialIcon(p, QRectF(-11, -11, 22, 22), materialIconNamed(QStringLiteral("expand_more")), 22,
                      c.textSecondary);
    p.restore();
    if (hasFocus() && keyboardFocus_) paintFocusRing(p, QRectF(rect()), 14, c.info);
  }

private:
  QFont zarnFontFor(double size, int weight) const {
    QFont f = font();
    f.setPixelSize(qRound(size));
    f.setWeight(QFont::Weight(weight));
    return f;
  }
  double turn_ = 1;
  bool keyboardFocus_ = false;
};

enum class BubbleKind { choose, tool, done };

// A step's bubble: a 50 x 50 rounded square with its picture (the number badge is drawn
// over its top-left corner by NumberBadge).
class StepBubble : public QWidget {
public:
  StepBubble(BubbleKind kind, const QString& pictureKey, QWidget* parent) : QWidget(parent), kind_(kind) {
    setFixedSize(54, 54);
    if (kind_ == BubbleKind::tool) {
      art_ = new ToolArt(materialIconNamed(QStringLiteral("auto_awesome")), rc(this).brand, pictureKey, 34, this);
      art_->setFixedSize(34, 34);
      // The square starts at 4 px, and (50 - 34) / 2 = 8 px more centres the picture: its middle,
      // 12 + 17 = 29, meets the square's, 4 + 25 = 29.
      art_->move(4 + 8, 4 + 8);
    }
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZarnColors& c = rc(this);
    const QRectF square(4, 4, 50, 50);
    QPainterPath path;
    path.addRoundedRect(square, 14, 14);
    switch (kind_) {
      case BubbleKind::choose:
        p.fillPath(path, c.brandTint);
        paintMaterialIcon(p, square, icons::upload_file, 24, c.brandText);
        break;
      case BubbleKind::tool: p.fillPath(path, c.brandTint); break;
      case BubbleKind::done:
        p.fillPath(path, withOpacity(c.success, 0.12));
        paintMaterialIcon(p, square, materialIconNamed(QStringLiteral("task_alt")), 26, c.success);
        break;
    }
  }
private:
  BubbleKind kind_;
  ToolArt* art_ = nullptr;
};

// The small chevron between two steps.
class StepChevron : public QWidget {
public:
  explicit StepChevron(QWidget* parent) : QWidget(parent) { setFixedSize(18, 18); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintMaterialIcon(p, QRectF(rect()), icons::chevron_right, 18, withOpacity(rc(this).brand, 0.55));
  }
};

// The round number badge drawn over a bubble's top-left corner (above its picture).
class NumberBadge : public QWidget {
public:
  NumberBadge(int number, QWidget* parent) : QWidget(parent), number_(number) {
    setFixedSize(22, 22);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZarnColors& c = rc(this);
    // An 18 x 18 badge with a 2-px ring in the surface colour around it.
    p.setBrush(c.surface);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0, 0, 22, 22));
    p.setBrush(c.brand);
    p.drawEllipse(QRectF(2, 2, 18, 18));
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 18, 18), Qt::AlignCenter, QString::number(number_));
  }

private:
  int number_;
};

}  // namespace

ToolGuide::ToolGuide(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 14, 0, 0);
  outer->setSpacing(0);
  card_ = new GuideCard(this);
  card_->setMaximumWidth(kMaxWidth);
  outer->addWidget(card_, 0, Qt::AlignLeft);
  card_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new GuideHeader(card_);
  header_ = header;
  column->addWidget(header_);
  body_ = new QWidget(card_);
  column->addWidget(body_);
  connect(header_, &QAbstractButton::clicked, this, [this] { toggle(); });
  heightAnim_ = new QVariantAnimation(this);
  heightAnim_->setDuration(200);
  heightAnim_->setEasingCurve(QEasingCurve::OutCubic);
  connect(heightAnim_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { applyOpenness(v.toDouble()); });
  arrowAnim_ = new QVariantAnimation(this);
  arrowAnim_->setDuration(180);
  connect(arrowAnim_, &QVariantAnimation::valueChanged, this,
          [header](const QVariant& v) { header->setArrowTurn(v.toDouble()); });
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    if (!hasGuide()) return;
    // The step texts are copied into their widgets, so a new language needs new steps; for other
    // changes a repaint is enough.
    if (l10n().localeName() != language_) buildSteps();
    update();
    header_->update();
  });
  // Until its route is known the guide shows nothing and takes no space.
  card_->hide();
}

void ToolGuide::setRoutePath(const QString& path) { resolve(path); }

void ToolGuide::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The route is looked up once. Later shows keep the present open state, and a path given earlier
  // through setRoutePath wins over the page's.
  if (resolved_) return;
  QString path;
  // The nearest RoutePage above decides. With none, the path stays empty, which resolve treats as
  // a route without a guide.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* page = qobject_cast<RoutePage*>(w)) {
      path = page->state().path;
      break;
    }
  }
  resolve(path);
}

void ToolGuide::resolve(const QString& path) {
  resolved_ = true;
  key_.clear();
  const std::optional<QString> key = path.isEmpty() ? std::nullopt : guideKeyForRoute(path);
  // The count matters as much as the key: buildSteps indexes a table of three bubble kinds by step
  // number.
  if (!key || guideSteps(l10n(), *key).size() != 3) {
    card_->hide();
    // The top margin goes too; otherwise the 14 px gap above the card would be left as an empty
    // strip.
    layout()->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(0);
    return;
  }
  key_ = *key;
  // A route without its own art uses its name without the slash: "/merge" gives "merge".
  pictureKey_ = artForRoute(path).value_or(path.mid(1));
  bool collapsed = false;
  try {
    collapsed = read(sharedPrefsProvider).getBool(kToolGuideCollapsedKey).value_or(false);
  } catch (const std::exception&) {
    collapsed = false;  // no store: the guide starts open
  }
  open_ = !collapsed;
  // Undoes the setFixedHeight(0) of an earlier path without a guide, which pinned both the minimum
  // and the maximum.
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  layout()->setContentsMargins(0, 14, 0, 0);
  buildSteps();
  card_->show();
  // Has to follow buildSteps, which ends by applying the previous openness, not the one just read.
  applyOpenness(open_ ? 1 : 0);
  static_cast<GuideHeader*>(header_)->setArrowTurn(open_ ? 1 : 0);
}

void ToolGuide::buildSteps() {
  language_ = l10n().localeName();
  // A widget holds one layout at a time, so the old one must go before the new row can install
  // itself on the body.
  delete body_->layout();
  for (QObject* child : body_->children()) {
    if (child->isWidgetType()) delete child;
  }
  steps_.clear();
  const QStringList texts = guideSteps(l10n(), key_);
  header_->setAccessibleName(l10n().guideToggle());
  auto* row = new QHBoxLayout(body_);
  row->setContentsMargins(14, 4, 14, 16);
  row->setSpacing(6);
  const BubbleKind kinds[] = {BubbleKind::choose, BubbleKind::tool, BubbleKind::done};
  for (int i = 0; i < texts.size(); ++i) {
    if (i > 0) {
      auto* chevron = new StepChevron(body_);
      auto* holder = new QVBoxLayout;
      // Puts the 18 px chevron's middle at 18 + 9 = 27 px, about level with the bubble square's
      // middle at 29 px.
      holder->setContentsMargins(0, 18, 0, 0);
      holder->addWidget(chevron);
      holder->addStretch(1);
      row->addLayout(holder);
    }
    auto* step = new QWidget(body_);
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* bubbleBox = new QWidget(step);
    bubbleBox->setFixedSize(58, 58);
    auto* bubble = new StepBubble(kinds[i], pictureKey_, bubbleBox);
    bubble->move(0, 0);
    auto* badge = new NumberBadge(i + 1, bubbleBox);
    // The badge's top-left corner stands 2 px above and left of the box; the bubble is
    // drawn 4 px in, so its box starts at (2, 2) here.
    badge->move(0, 0);
    badge->raise();
    column->addWidget(bubbleBox, 0, Qt::AlignHCenter);
    auto* text = new TextView(texts[i], 12, 600, primaryText, step);
    text->setWordWrap(true);
    text->setMaxLines(3);
    text->setLineHeight(1.25);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(text);
    column->addStretch(1);
    steps_.append(text);
    row->addWidget(step, 1);
  }
  // A rebuild after a language change must not open a closed guide, so the current openness is
  // applied to the new content.
  applyOpenness(openness_);
}

QStringList ToolGuide::stepTexts() const {
  QStringList out;
  for (TextView* t : steps_) out << t->text();
  return out;
}

void ToolGuide::toggle() {
  if (!hasGuide()) return;
  open_ = !open_;
  const double target = open_ ? 1 : 0;
  if (platform::reduceMotion()) {
    applyOpenness(target);
    static_cast<GuideHeader*>(header_)->setArrowTurn(target);
  } else {
    heightAnim_->stop();
    // Starts from the current openness, not from the far end, so a click halfway through an
    // opening closes the body from where it stands.
    heightAnim_->setStartValue(openness_);
    heightAnim_->setEndValue(target);
    heightAnim_->start();
    arrowAnim_->stop();
    arrowAnim_->setStartValue(1 - target);
    arrowAnim_->setEndValue(target);
    arrowAnim_->start();
  }
  // The card has already changed by now, so a store that throws loses only the remembered choice,
  // not the toggle itself.
  try {
    // Started and not awaited; a failed write goes unnoticed.
    read(sharedPrefsProvider).setBool(kToolGuideCollapsedKey, !open_);
  } catch (const std::exception&) {
  }
}

// Sets the body to a share t of its natural height, 0 being closed and 1 open. Closed hides the
// body altogether, so its contents also leave the Tab order. In between, the maximum height is
// capped: a natural height of 120 at t = 0.5 gives 60. At 1 the cap is lifted, so texts that wrap
// onto more lines after a resize can still grow.
void ToolGuide::applyOpenness(double t) {
  openness_ = t;
  if (t <= 0) {
    body_->hide();
    body_->setMaximumHeight(0);
    return;
  }
  body_->show();
  const int full = body_->layout() ? body_->layout()->heightForWidth(std::max(1, body_->width())) : 0;
  // A layout without height-for-width answers -1, and a missing one gives 0 here; both fall back
  // to the size hint.
  const int natural = full > 0 ? full : body_->sizeHint().height();
  body_->setMaximumHeight(t >= 1 ? QWIDGETSIZE_MAX : int(natural * t));
}

}  // namespace zarn
