/*
 * Shows a short message bar as a direct child of a top-level window. showSnackBar() finds the
 * window, dismisses the bars still open in it and builds a new one, whose constructor starts the
 * timer and places the bar. Timeout, action and replacement end in dismiss(), where the dismissed_
 * flag makes the closing happen once while deletion waits for the event loop. An event filter on
 * the window moves the bar back to its foot after a resize.
 */
#include "core/widgets/snack_bar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"

namespace zarn {
namespace {

// The constants are named after the app's theme, not their own shade: the light theme gets the
// dark bar.
const QColor kLightThemeBackground = QColor::fromRgba(0xFF26262B);
const QColor kDarkThemeBackground = QColor::fromRgba(0xFFEDEDF1);
const QColor kDarkThemeText = QColor::fromRgba(0xFF171719);

// The snack bar's action: a text button in the brand text colour of the opposite theme,
// so that it reads on the inverted background.
class SnackAction : public QAbstractButton {
public:
  SnackAction(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
  }
  QSize sizeHint() const override {
    // The same font as in paintEvent(), or the label would not fit; the 24 leaves 12 pixels on
    // each side.
    const QFontMetricsF fm(zarnFont(this, 14, 500));
    return QSize(int(std::ceil(fm.horizontalAdvance(text()))) + 24, 36);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkTheme(this);
    const QColor fg = dark ? ZarnColors::light().brandText : ZarnColors::dark().brandText;
    if (underMouse() || isDown()) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(fg, isDown() ? 0.16 : 0.08));
      p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    if (hasFocus()) paintFocusRing(p, QRectF(rect()), 8, rc(this).info);
    p.setFont(zarnFont(this, 14, 500));
    p.setPen(fg);
    p.drawText(QRectF(rect()), Qt::AlignCenter, text());
  }
  bool event(QEvent* e) override {
    // paintEvent() reads underMouse(), so entering and leaving must each cause a repaint.
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) update();
    return QAbstractButton::event(e);
  }
};

QWidget* hostWindow(QWidget* w) { return w ? w->window() : nullptr; }

}  // namespace

// The window must not be null, as it is used here unchecked; showSnackBar() tests it first.
SnackBar::SnackBar(QWidget* window, const QString& text, SnackBarOptions options)
    : QWidget(window), window_(window), text_(text), options_(std::move(options)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(text_);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 4, 8, 4);
  row->setSpacing(8);
  label_ = new TextView(text_, 14, 400, [this](const ZarnColors&) { return textColour(); }, this);
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label_->setMinimumHeight(40);
  row->addWidget(label_, 1);
  if (hasAction()) {
    auto* action = new SnackAction(options_.actionLabel, this);
    connect(action, &QAbstractButton::clicked, this, [this] { triggerAction(); });
    actionButton_ = action;
    row->addWidget(action, 0, Qt::AlignVCenter);
  } else {
    // With no button at the end, the right margin grows from 8 to 16 to match the left.
    row->setContentsMargins(16, 4, 16, 4);
  }
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(14);
  shadow->setOffset(0, 3);
  shadow->setColor(QColor(0, 0, 0, 60));
  setGraphicsEffect(shadow);

  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { dismiss(); });
  if (options_.durationMs > 0) timer_.start(options_.durationMs);
  window_->installEventFilter(this);
  connect(uiChanges(), &UiChanges::changed, this, [this] { update(); });
  // Comes last because the height is taken from the finished layout.
  place();
}

QString SnackBar::actionLabel() const { return hasAction() ? options_.actionLabel : QString(); }

bool SnackBar::hasAction() const {
  return !options_.actionLabel.isEmpty() && bool(options_.onAction);
}

void SnackBar::triggerAction() {
  if (dismissed_ || !hasAction()) return;
  // The action is copied and the bar closed before the call, so an action that shows another snack
  // bar finds this one already dismissed.
  auto action = options_.onAction;
  dismiss();
  try {
    action();
  } catch (...) {
    // A failing action never escapes into the event loop.
  }
}

void SnackBar::dismiss() {
  if (dismissed_) return;
  // Set before the signal, so a slot that calls dismiss() again returns at once.
  dismissed_ = true;
  timer_.stop();
  hide();
  emit dismissed();
  // Deletion is deferred because this can run inside the bar's own timer or button signal.
  deleteLater();
}

QColor SnackBar::backgroundColour() const {
  return isDarkTheme(this) ? kDarkThemeBackground : kLightThemeBackground;
}

QColor SnackBar::textColour() const {
  return isDarkTheme(this) ? kDarkThemeText : QColor(Qt::white);
}

void SnackBar::place() {
  if (!window_) return;
  const int avail = window_->width() - 30;
  // A window 400 wide gives a bar of 370 at x 15, one 1000 wide gives 640 at x 180; below 150 the
  // minimum of 120 wins over the side gaps.
  const int w = qMax(120, qMin(kMaxWidth, avail));
  // The label wraps, so the height has to be asked for at the chosen width.
  const int h = qMax(48, layout()->hasHeightForWidth() ? layout()->heightForWidth(w)
                                                       : layout()->sizeHint().height());
  setGeometry((window_->width() - w) / 2, window_->height() - 10 - h, w, h);
  raise();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
  // The move is queued to run after the window has handled its resize, and the flag is read only
  // then, as the bar may have closed meanwhile.
  if (watched == window_ && event->type() == QEvent::Resize)
    QMetaObject::invokeMethod(this, [this] { if (!dismissed_) place(); }, Qt::QueuedConnection);
  return QWidget::eventFilter(watched, event);
}

void SnackBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(backgroundColour());
  p.drawRoundedRect(QRectF(rect()), 8, 8);
}

SnackBar* currentSnackBar(QWidget* anyWidgetInWindow) {
  QWidget* win = hostWindow(anyWidgetInWindow);
  if (!win) return nullptr;
  // A dismissed bar stays among the children until it is deleted, so it has to be skipped here;
  // hideSnackBar() relies on this for its loop to end.
  for (SnackBar* bar : win->findChildren<SnackBar*>(Qt::FindDirectChildrenOnly))
    if (!bar->isDismissed()) return bar;
  return nullptr;
}

void hideSnackBar(QWidget* anyWidgetInWindow) {
  while (SnackBar* bar = currentSnackBar(anyWidgetInWindow)) bar->dismiss();
}

SnackBar* showSnackBar(QWidget* anyWidgetInWindow, const QString& text, SnackBarOptions options) {
  QWidget* win = hostWindow(anyWidgetInWindow);
  if (!win) return nullptr;
  hideSnackBar(win);
  auto* bar = new SnackBar(win, text, std::move(options));
  bar->show();
  bar->raise();
  return bar;
}

}  // namespace zarn
