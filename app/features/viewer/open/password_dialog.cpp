/*
 * Asks for a document's password and reports the outcome once, through the answered signal. The
 * constructor builds the widgets with empty labels, and restyle fills in texts, colours and the
 * eye button's glyph, both at the start and whenever the language or theme changes. Return and the
 * open button lead to submit, the cancel button and Escape to cancel, and both end in answer,
 * which emits the password or nothing and then closes the dialog. The retry flag given at
 * construction shows the wrong-password line and turns the field's outline to the error colour.
 */
#include "features/viewer/open/password_dialog.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/round_icon_button.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "l10n/app_localizations.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace zarn {
namespace {

// A glyph drawn in a palette colour.
class GlyphView : public QWidget {
public:
  GlyphView(MaterialIcon icon, int size, QWidget* parent) : QWidget(parent), icon_(icon), size_(size) {
    setFixedSize(size, size);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintMaterialIcon(p, QRectF(rect()), icon_, size_, rc(this).brandText);
  }

private:
  MaterialIcon icon_;
  int size_;
};

// A text button in the brand-text colour.
class TextButton : public QAbstractButton {
public:
  explicit TextButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
  }
  QSize sizeHint() const override {
    // Leaves 16 pixels on each side of the label, measured in the font that paintEvent uses.
    return QSize(QFontMetrics(zarnFont(this, 14, 600)).horizontalAdvance(text()) + 32, 40);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(c.brand, isDown() ? 0.14 : 0.07));
      p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    p.setPen(c.brandText);
    p.setFont(zarnFont(this, 14, 600));
    p.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) paintFocusRing(p, QRectF(rect()), 12, c.info);
  }
};

// The glyph shows what a click will do, not the present state: an open eye while the text is
// hidden. Both glyphs are looked up once and kept for later calls.
MaterialIcon visibilityGlyph(bool hiding) {
  static const MaterialIcon shown = materialIconNamed(QStringLiteral("visibility"));
  static const MaterialIcon hidden = materialIconNamed(QStringLiteral("visibility_off"));
  return hiding ? shown : hidden;
}

}  // namespace

PdfPasswordDialog::PdfPasswordDialog(QWidget* anyWidgetInWindow, const QString& name, bool retry)
    : ModalOverlay(anyWidgetInWindow), name_(name), retry_(retry) {
  setDismissible(false);

  body_ = new QWidget;
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(0);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(10);
  lockIcon_ = new GlyphView(icons::lock, 24, body_);
  titleRow->addWidget(lockIcon_, 0, Qt::AlignVCenter);
  title_ = new TextView(QString(), 20, 600, [](const ZarnColors& c) { return c.textPrimary; }, body_);
  title_->setWordWrap(true);
  titleRow->addWidget(title_, 1);
  column->addLayout(titleRow);
  column->addSpacing(14);

  text_ = new TextView(QString(), 14, 400, [](const ZarnColors& c) { return c.textSecondary; }, body_);
  text_->setWordWrap(true);
  column->addWidget(text_);
  column->addSpacing(14);

  field_ = new QLineEdit(body_);
  field_->setEchoMode(QLineEdit::Password);
  // Asks input methods not to store, predict or capitalise what is typed; a changed letter would
  // make the password wrong.
  field_->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                              Qt::ImhNoAutoUppercase | Qt::ImhHiddenText);
  field_->setMinimumHeight(46);
  // The right margin of 40 keeps typed text from running under the eye button, which lies inside
  // the field.
  field_->setTextMargins(4, 0, 40, 0);
  connect(field_, &QLineEdit::returnPressed, this, &PdfPasswordDialog::submit);
  column->addWidget(field_);

  // A child of the field and in no layout, so its position has to be set by hand each time the
  // field's size changes.
  auto* eye = new RoundIconButton(36, field_);
  eye_ = eye;
  connect(eye_, &QAbstractButton::clicked, this, [this] { setHidingText(!hiding_); });

  error_ = new TextView(QString(), 12, 400, [](const ZarnColors& c) { return c.error; }, body_);
  error_->setWordWrap(true);
  error_->setVisible(retry_);
  column->addSpacing(6);
  column->addWidget(error_);
  column->addSpacing(18);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  cancel_ = new TextButton(body_);
  connect(cancel_, &QAbstractButton::clicked, this, &PdfPasswordDialog::cancel);
  buttons->addWidget(cancel_);
  open_ = new FilledButton(QString(), [this] { submit(); }, body_);
  buttons->addWidget(open_);
  column->addLayout(buttons);
  setContent(body_);

  // Connected and called only after all the widgets exist, because restyle uses them without
  // checking for null.
  connect(uiChanges(), &UiChanges::changed, this, [this] { restyle(); });
  restyle();
}

// Switches between dots and plain text; restyle then updates the glyph and the tooltip to match.
void PdfPasswordDialog::setHidingText(bool hiding) {
  hiding_ = hiding;
  field_->setEchoMode(hiding ? QLineEdit::Password : QLineEdit::Normal);
  restyle();
}

void PdfPasswordDialog::restyle() {
  const AppLocalizations& t = l10n();
  const ZarnColors& c = rc(this);
  title_->setText(t.passwordTitle());
  text_->setText(t.passwordPrompt(name_));
  field_->setPlaceholderText(t.passwordHint());
  error_->setText(t.passwordWrong());
  cancel_->setText(t.passwordCancel());
  // The button is held by a more general type, and its label is set through FilledButton.
  if (auto* b = dynamic_cast<FilledButton*>(open_)) b->setLabel(t.passwordOpen());
  auto* eye = static_cast<RoundIconButton*>(eye_);
  eye->setGlyph(visibilityGlyph(hiding_));
  eye->setToolTip(hiding_ ? t.passwordShow() : t.passwordHide());
  // After a wrong password the outline has the error colour both with and without focus.
  const QColor outline = retry_ ? c.error : c.border;
  field_->setFont(zarnFont(this, 15, 400));
  field_->setStyleSheet(QStringLiteral(
      "QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
      " padding: 0 10px; selection-background-color: %4; }"
      "QLineEdit:focus { border: 2px solid %5; }")
                            .arg(c.surface.name(), c.textPrimary.name(), outline.name(),
                                 c.brand.name(), retry_ ? c.error.name() : c.brand.name()));
  // In a field 372 wide and 46 high, the 36-pixel button goes to x = 330 and y = 5.
  eye_->move(field_->width() - eye_->width() - 6, (field_->height() - eye_->height()) / 2);
  // New texts or fonts can wrap differently and change the height the panel needs.
  relayout();
}

// Centres the panel and limits its width to the content maximum plus padding, or to the area less
// 80, but never below 280. An area 500 wide gives 420; one 300 wide gives 280.
QRect PdfPasswordDialog::panelGeometry(const QRect& area) const {
  // The content is at most 420 wide, inside the dialog's padding of 24 at each side.
  const int w = qMax(280, qMin(kContentMaxWidth + 48, area.width() - 80));
  // The wrapped texts make the height depend on the width. A layout without such a dependency
  // returns a value below 0 here, and its ordinary size hint is used instead.
  int h = body_->layout()->totalHeightForWidth(w);
  if (h <= 0) h = body_->layout()->totalSizeHint().height();
  h = qMin(h, qMax(0, area.height() - 48));
  const QRect r(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
  // The eye button rides at the field's end.
  QMetaObject::invokeMethod(
      eye_, [eye = eye_, field = field_] {
        // Queued because the field has its new size only after the panel has taken the returned
        // rectangle. The button is the call's context and a child of the field, so the call is
        // dropped if they are destroyed first.
        eye->move(field->width() - eye->width() - 6, (field->height() - eye->height()) / 2);
      },
      Qt::QueuedConnection);
  return r;
}

// Escape counts as an answer without a password, so whoever waits for the signal still hears back.
void PdfPasswordDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    cancel();
    return;
  }
  ModalOverlay::keyPressEvent(e);
}

// An empty field leaves the dialog open with no answer. Other text is passed on unchanged,
// including spaces at its ends.
void PdfPasswordDialog::submit() {
  const QString text = field_->text();
  if (text.isEmpty()) return;
  answer(text);
}

void PdfPasswordDialog::cancel() { answer(std::nullopt); }

void PdfPasswordDialog::answer(const std::optional<QString>& password) {
  if (answered_) return;
  // Set before the signal goes out, so that a second click or a call made from a handler cannot
  // answer again.
  answered_ = true;
  // Listeners receive the password before the dialog closes; an absent value closes it as
  // rejected.
  emit answered(password);
  done(password ? Accepted : Rejected);
}

}  // namespace zarn
