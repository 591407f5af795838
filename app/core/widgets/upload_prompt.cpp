/*
 * Lays out an icon disc, a title, a subtitle and a button in a centred column, and treats a click
 * on the surrounding box like a click on the button. Both routes end in runTap, which checks
 * options_, the state shared by the setters, the texts and the painting. An event filter on the
 * enclosing window keeps the minimum height in step with that window's size.
 */
#include "core/widgets/upload_prompt.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "l10n/app_localizations.h"

namespace zarn {

UploadPrompt::UploadPrompt(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 36, 24, 36);
  col->setSpacing(0);
  col->addStretch(1);
  // The disc gets its colours as functions, so each call works out accent() afresh instead of
  // keeping the colour from construction.
  auto* disc = new IconDisc(
      icons::cloud_upload, 96, 52,
      [this](const QWidget*) { return withOpacity(accent(), 0.12); },
      [this](const QWidget*) { return accent(); }, this);
  col->addWidget(disc, 0, Qt::AlignHCenter);
  col->addSpacing(22);
  title_ = new TextView(options_.title, 18, 700, [](const ZarnColors& c) { return c.textPrimary; },
                        this);
  title_->setWordWrap(true);
  title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  col->addWidget(title_);
  col->addSpacing(8);
  // The subtitle and the button label start empty; retext() fills them in below.
  subtitle_ = new TextView(QString(), 14, 400, [](const ZarnColors& c) { return c.textSecondary; },
                           this);
  subtitle_->setWordWrap(true);
  subtitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  col->addWidget(subtitle_);
  col->addSpacing(22);
  button_ = new FilledButton(QString(), {}, this);
  FilledButton::Metrics m;
  m.paddingX = 28;
  m.fontSize = 16;
  m.fontWeight = 700;
  m.iconSize = 20;
  m.height = 16 + 16 + 20;  // padding 16 above and below a 16-px label
  button_->setMetrics(m);
  button_->setButtonIcon(icons::upload_file);
  col->addWidget(button_, 0, Qt::AlignHCenter);
  col->addStretch(1);

  setCursor(Qt::PointingHandCursor);
  retext();
  // Needed even when the flag is false, because this call is what gives the button its action.
  setDisabled(options_.disabled);
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    retext();
    update();
  });
}

// Runs at construction and on every UI change, so the default texts follow the current
// localization. Texts supplied in the options win over the defaults, and the title is left alone
// because it has no default.
void UploadPrompt::retext() {
  const AppLocalizations& t = l10n();
  subtitle_->setText(options_.subtitle.value_or(t.uploadPromptSubtitle()));
  button_->setLabel(options_.buttonLabel.value_or(t.uploadPromptButton()));
}

QColor UploadPrompt::accent() const { return options_.accent.value_or(rc(this).brand); }

void UploadPrompt::setHighlighted(bool on) {
  options_.highlighted = on;
  update();
}

// Hides QWidget::setDisabled without calling it: the widget stays enabled for Qt, and only the
// flag, the button's action and the cursor change.
void UploadPrompt::setDisabled(bool on) {
  options_.disabled = on;
  if (on) button_->setAction({});
  else button_->setAction([this] { runTap(); });
  setCursor(on ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void UploadPrompt::runTap() {
  // Clicks on the box arrive here even while the prompt is disabled, so the flag has to be tested
  // at this point.
  if (options_.disabled || !options_.onTap) return;
  // The copy keeps the callable alive if the tap destroys this widget or replaces its options.
  auto tap = options_.onTap;
  try {
    tap();
  } catch (...) {
    // A failing tap never escapes into the event loop.
  }
}

QColor UploadPrompt::currentFill() const {
  return options_.highlighted ? rc(this).brandTint : QColor(Qt::transparent);
}

int UploadPrompt::windowMinHeight() const {
  return uploadPromptMinHeight(window() ? window()->height() : 0);
}

// Takes the larger of the content's needs and the window rule: content of 300 px under a rule of
// 420 px gives 420.
QSize UploadPrompt::minimumSizeHint() const {
  const QSize content = layout() ? layout()->minimumSize() : QSize();
  return QSize(content.width(), qMax(content.height(), windowMinHeight()));
}

QSize UploadPrompt::sizeHint() const {
  const QSize content = layout() ? layout()->sizeHint() : QSize();
  return QSize(content.width(), qMax(content.height(), windowMinHeight()));
}

// The enclosing window can differ from one show to the next when the box is reparented, so the
// filter is moved here.
void UploadPrompt::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The minimum height follows the window's height.
  if (window() != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    // A prompt that is itself the window gets no filter on itself.
    if (watchedWindow_ && watchedWindow_ != this) watchedWindow_->installEventFilter(this);
  }
  setMinimumHeight(windowMinHeight());
  updateGeometry();
}

// Only observes the resize; the event is passed on so that the window still handles it.
bool UploadPrompt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
    setMinimumHeight(windowMinHeight());
    updateGeometry();
  }
  return QWidget::eventFilter(watched, event);
}

void UploadPrompt::mousePressEvent(QMouseEvent* e) {
  // Taking the press makes the box receive the release, wherever in it the press began.
  e->accept();
}

void UploadPrompt::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  // A press that is dragged out of the box and released there does nothing, which lets the user
  // back out.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) runTap();
}

void UploadPrompt::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(currentFill());
  p.drawRoundedRect(QRectF(rect()), 16, 16);
}

}  // namespace zarn
