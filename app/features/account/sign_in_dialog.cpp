/*
 * Builds a modal sign-in form and keeps it in step with a few state fields: the mode, whether the
 * e-mail form is open, busy, error and info. Handlers change those fields and then call sync(),
 * which shows, hides and labels the widgets; retext() fills in the fixed texts and ends in sync()
 * too. submit() and the Google button pass a backend future to run(), which stores the contact and
 * the marketing choice after success. The dialog closes with accept() from run(), from the
 * backend's changes signal or just after showing. In wide windows placeIllustration() adds a
 * painted panel beside the form.
 */
#include "features/account/sign_in_dialog.h"

#include "core/platform/browser.h"
#include "core/state/ui_context.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/brand.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "core/widgets/wash_icon_button.h"
#include "features/account/account_state.h"
#include "features/account/blueprint_intro.h"
#include "l10n/app_localizations.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zarn {

namespace {

// Shared by the dialog's outline, the right corners of the illustration and the hero panel's
// painting, so that the three curves stay in line when this changes.
constexpr double kCorner = 26;
constexpr int kMargin = 16;

QPushButton* textButton(QWidget* parent, const QString& name) {
  auto* b = new QPushButton(parent);
  b->setProperty("zarnKind", QStringLiteral("text"));
  b->setObjectName(name);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

// A full-width outlined button, 50 high with corners of 14: a picture or a glyph, then
// the label.
class WideOutlinedButton : public QAbstractButton {
public:
  // The picture wins over the glyph. Because paintEvent() tests the loaded image and not the path,
  // the glyph also stands in when a path was given but the image could not be loaded.
  WideOutlinedButton(QWidget* parent, const QString& picture, MaterialIcon glyph)
      : QAbstractButton(parent), glyph_(glyph) {
    if (!picture.isEmpty()) picture_ = QImage(picture);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the button when the pointer enters or leaves. The underMouse() tint in
    // paintEvent() depends on that repaint.
    setAttribute(Qt::WA_Hover);
    setFixedHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {280, 50}; }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.45);
    // The inset of half a pixel puts the one-pixel border on whole pixels and keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.border, 1));
    // Pressed is tested before hovered, since a pressed button is normally under the pointer as
    // well and must show the stronger tint.
    p.setBrush(isDown() ? withOpacity(c.textPrimary, 0.08)
                        : (underMouse() ? withOpacity(c.textPrimary, 0.04) : QColor(Qt::transparent)));
    p.drawRoundedRect(box, 14, 14);
    if (hasFocus()) paintFocusRing(p, QRectF(rect()), 14, c.info);
    const QFont f = zarnFont(this, 15, 600);
    const double textW = QFontMetricsF(f).horizontalAdvance(text());
    // Icon, gap and label are centred as one group. With a width of 396 and a label 148 wide the
    // group is 20 + 12 + 148 = 180, so the icon starts at 108 and the label at 108 + 32 = 140.
    const double total = 20 + 12 + textW;
    const double x = (width() - total) / 2;
    const QRectF iconBox(x, (height() - 20) / 2.0, 20, 20);
    if (!picture_.isNull())
      p.drawImage(iconBox, picture_);
    else if (!glyph_.isNull())
      paintMaterialIcon(p, iconBox, glyph_, 20, c.textPrimary);
    p.setFont(f);
    p.setPen(c.textPrimary);
    p.drawText(QRectF(x + 32, 0, textW + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  }

private:
  QImage picture_;
  MaterialIcon glyph_;
};

// The note under the subtitle: a "verified" glyph and the text on a tint of the success
// colour.
class NoteBox : public QWidget {
public:
  NoteBox(TextView* text, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    // The left margin is the padding, the glyph's width and the gap: 12 + 18 + 10 = 40.
    // paintEvent() draws the glyph at 12 with a size of 18, so the two must change together or the
    // text runs over the glyph.
    row->setContentsMargins(12 + 18 + 10, 10, 12, 10);
    // The text arrives without a parent; from here on the box owns it and deletes it.
    text->setParent(this);
    row->addWidget(text, 1);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(c.success, 0.12));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    paintMaterialIcon(p, QRectF(12, (height() - 18) / 2.0, 18, 18),
                      materialIconNamed(QStringLiteral("verified")), 18, c.success);
  }
};

QLineEdit* field(QWidget* parent, const QString& name, const char* glyph) {
  auto* f = new QLineEdit(parent);
  f->setObjectName(name);
  f->setMinimumHeight(48);
  f->addAction(materialQIcon(materialIconNamed(QLatin1String(glyph)), 20, rc(parent).textSecondary),
               QLineEdit::LeadingPosition);
  return f;
}

}  // namespace

// The backend is kept by reference and must outlive the dialog. buildForm() has to come first,
// because retext() and sync() use the widgets without testing for null.
AccountDialog::AccountDialog(QWidget* anyWidgetInWindow, AccountBackend& backend)
    : ModalOverlay(anyWidgetInWindow), backend_(backend) {
  setObjectName(QStringLiteral("account-dialog"));
  setDismissible(false);
  buildForm();
  // A report without a user leaves the dialog open. With a user it closes here, often before run()
  // reaches its own accept(), which is why both places test isOpen() first.
  connect(&backend_, &AccountBackend::changes, this, [this](const std::optional<AccountUser>& user) {
    if (user && isOpen()) accept();
  });
  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  retext();
  sync();
}

AccountDialog::~AccountDialog() = default;

QAbstractButton* AccountDialog::mainButton() const { return main_; }

// Creates the widgets once, without texts, and wires them to the handlers. The texts come from
// retext() and the visibility from sync(), so a widget added here usually needs a line in one or
// both of them.
void AccountDialog::buildForm() {
  auto* shell = new QWidget;
  row_ = new QHBoxLayout(shell);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(0);

  formScroll_ = new QScrollArea(shell);
  preparePageScroll(formScroll_);
  // The panel's rounded surface shows through.
  formScroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto* form = new QWidget;
  form->setAutoFillBackground(false);
  auto* col = new QVBoxLayout(form);
  col->setContentsMargins(32, 28, 32, 22);
  col->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(new ZarnLogo(34, form));
  header->addWidget(new ZarnWordmark(20, form), 0, Qt::AlignVCenter);
  header->addStretch(1);
  close_ = new WashIconButton(icons::close, 22, 40, form);
  close_->setObjectName(QStringLiteral("account-close"));
  connect(close_, &QAbstractButton::clicked, this, [this] { reject(); });
  header->addWidget(close_);
  col->addLayout(header);
  col->addSpacing(22);

  const auto primary = [](const ZarnColors& c) { return c.textPrimary; };
  const auto secondary = [](const ZarnColors& c) { return c.textSecondary; };
  title_ = new TextView(QString(), 24, 800, primary, form);
  title_->setWordWrap(true);
  col->addWidget(title_);
  col->addSpacing(8);
  subtitle_ = new TextView(QString(), 14.5, 400, secondary, form);
  subtitle_->setWordWrap(true);
  col->addWidget(subtitle_);
  col->addSpacing(16);
  // Created without a parent on purpose of ownership: NoteBox adopts it in its constructor two
  // lines below.
  note_ = new TextView(QString(), 13, 500, [](const ZarnColors& c) { return c.success; });
  note_->setWordWrap(true);
  noteBox_ = new NoteBox(note_, form);
  col->addWidget(noteBox_);
  col->addSpacing(18);

  google_ = new WideOutlinedButton(form, QStringLiteral(":/assets/images/google_g.png"), {});
  google_->setObjectName(QStringLiteral("account-google"));
  // The busy test keeps a second operation from starting while one is under way, in addition to
  // sync() disabling the button.
  connect(google_, &QAbstractButton::clicked, this, [this] {
    if (!busy_) run(backend_.signInWithGoogle(), false);
  });
  col->addWidget(google_);
  col->addSpacing(12);
  emailButton_ = new WideOutlinedButton(form, QString(), materialIconNamed(QStringLiteral("mail")));
  emailButton_->setObjectName(QStringLiteral("account-email-button"));
  connect(emailButton_, &QAbstractButton::clicked, this, [this] { setEmailForm(true); });
  col->addWidget(emailButton_);
  col->addSpacing(6);

  // The e-mail form: hidden items take no room, so its gaps are the layout's spacing.
  auto* emailForm = new QWidget(form);
  emailForm->setObjectName(QStringLiteral("account-email-form"));
  auto* fcol = new QVBoxLayout(emailForm);
  fcol->setContentsMargins(0, 0, 0, 0);
  fcol->setSpacing(10);
  back_ = textButton(emailForm, QStringLiteral("account-back"));
  connect(back_, &QAbstractButton::clicked, this, [this] { setEmailForm(false); });
  fcol->addWidget(back_, 0, Qt::AlignLeft);

  name_ = field(emailForm, QStringLiteral("account-name"), "person");
  email_ = field(emailForm, QStringLiteral("account-email"), "mail");
  email_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
  password_ = field(emailForm, QStringLiteral("account-password"), "lock");
  password_->setEchoMode(QLineEdit::Password);
  password_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  // Enter walks down the form: name to e-mail, e-mail to password, and in the password field it
  // submits. In sign-in mode the name field is hidden, so the walk begins at the e-mail.
  connect(name_, &QLineEdit::returnPressed, email_, [this] { email_->setFocus(Qt::TabFocusReason); });
  connect(email_, &QLineEdit::returnPressed, password_, [this] { password_->setFocus(Qt::TabFocusReason); });
  connect(password_, &QLineEdit::returnPressed, this, [this] {
    if (!busy_) submit();
  });
  for (QLineEdit* f : {name_, email_, password_}) fcol->addWidget(f);

  forgot_ = textButton(emailForm, QStringLiteral("account-forgot"));
  connect(forgot_, &QAbstractButton::clicked, this, [this] { forgot(); });
  fcol->addWidget(forgot_, 0, Qt::AlignRight);

  marketingRow_ = new QWidget(emailForm);
  auto* mrow = new QHBoxLayout(marketingRow_);
  mrow->setContentsMargins(0, 0, 0, 0);
  mrow->setSpacing(8);
  marketingBox_ = new QCheckBox(marketingRow_);
  marketingBox_->setObjectName(QStringLiteral("account-marketing"));
  // Mirrored into a field so that run() can take a copy of the choice at the moment an operation
  // starts.
  connect(marketingBox_, &QCheckBox::toggled, this, [this](bool on) { marketing_ = on; });
  mrow->addWidget(marketingBox_, 0, Qt::AlignTop);
  marketingText_ = new TextView(QString(), 13, 400, secondary, marketingRow_);
  marketingText_->setWordWrap(true);
  mrow->addWidget(marketingText_, 1);
  fcol->addWidget(marketingRow_);

  errorView_ = new TextView(QString(), 13.5, 500, [](const ZarnColors& c) { return c.error; }, emailForm);
  errorView_->setObjectName(QStringLiteral("account-error"));
  errorView_->setWordWrap(true);
  fcol->addWidget(errorView_);
  infoView_ = new TextView(QString(), 13.5, 500, [](const ZarnColors& c) { return c.success; }, emailForm);
  infoView_->setObjectName(QStringLiteral("account-info"));
  infoView_->setWordWrap(true);
  fcol->addWidget(infoView_);

  main_ = new FilledButton(QString(), [this] { submit(); }, emailForm);
  main_->setObjectName(QStringLiteral("account-submit"));
  // The metrics are copied, changed and set back, so the values not named here stay as the button
  // had them.
  FilledButton::Metrics m = main_->metrics();
  m.height = 52;
  m.radius = 14;
  m.fontSize = 16;
  main_->setMetrics(m);
  main_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fcol->addWidget(main_);
  emailFormBox_ = emailForm;
  col->addWidget(emailForm);
  col->addSpacing(14);

  mode_ = textButton(form, QStringLiteral("account-mode"));
  connect(mode_, &QAbstractButton::clicked, this, [this] { toggleMode(); });
  col->addWidget(mode_, 0, Qt::AlignHCenter);
  col->addSpacing(10);
  termsNote_ = new TextView(QString(), 11.5, 400, [](const ZarnColors& c) { return c.textTertiary; }, form);
  termsNote_->setWordWrap(true);
  termsNote_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  col->addWidget(termsNote_);
  auto* links = new QHBoxLayout;
  links->addStretch(1);
  terms_ = textButton(form, QStringLiteral("account-terms"));
  privacy_ = textButton(form, QStringLiteral("account-privacy"));
  connect(terms_, &QAbstractButton::clicked, this, [this] { openSitePage(QStringLiteral("/terms.html")); });
  connect(privacy_, &QAbstractButton::clicked, this, [this] { openSitePage(QStringLiteral("/privacy.html")); });
  links->addWidget(terms_);
  links->addWidget(privacy_);
  links->addStretch(1);
  col->addLayout(links);
  col->addStretch(1);

  formScroll_->setWidget(form);
  // Lets eventFilter() see the form's layout requests, from which the narrow dialog takes its
  // height.
  form->installEventFilter(this);
  // Stretch 11 here against 9 for the illustration: of a panel 940 wide the form gets about 517
  // and the picture about 423.
  row_->addWidget(formScroll_, 11);
  setContent(shell);
}

// Creates or removes the illustration when the width crosses kWideFrom. It returns early while the
// wanted state, wide_ and the presence of intro_ agree, so the frequent calls from resizeEvent()
// do not rebuild the illustration. The final relayout() is needed because panelGeometry() gives
// another size for each of the two layouts.
void AccountDialog::placeIllustration() {
  const bool wide = width() >= kWideFrom;
  if (wide == wide_ && (intro_ != nullptr) == wide) return;
  wide_ = wide;
  if (intro_) {
    delete intro_;
    intro_ = nullptr;
  }
  if (wide_) {
    intro_ = new BlueprintIntro(new AccountHeroPanel);
    intro_->setObjectName(QStringLiteral("account-intro"));
    intro_->setRightCornerRadius(kCorner);
    row_->addWidget(intro_, 9);
  }
  relayout();
}

// Centres the panel in the area less a margin of 16 on each side. An area of 1280 x 800 leaves
// 1248 x 768, so the wide panel is 940 x 640 at (170, 80). An area 400 wide gives a narrow panel
// of 368, whose height then follows the form up to 700 or the free height, whichever is less.
QRect AccountDialog::panelGeometry(const QRect& area) const {
  const QRect free = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  const bool wide = area.width() >= kWideFrom;
  const int w = qMin(free.width(), wide ? 940 : 460);
  int h = qMin(free.height(), wide ? 640 : 700);
  if (!wide && formScroll_ && formScroll_->widget()) {
    // Alone, the form is as high as it needs to be, up to the limit.
    const QWidget* form = formScroll_->widget();
    // The height is asked for at this width because the wrapped texts grow taller as the panel
    // gets narrower.
    h = qMin(h, form->layout()->totalHeightForWidth(w) + 2);
  }
  return QRect(free.x() + (free.width() - w) / 2, free.y() + (free.height() - h) / 2, w, h);
}

QPainterPath AccountDialog::panelShape(const QRectF& r) const {
  QPainterPath path;
  path.addRoundedRect(r, kCorner, kCorner);
  return path;
}

// The new layout is queued, so it does not run in the middle of the form's own layout request. The
// dialog may close before the queued call arrives, hence the second isOpen(). The event itself
// still goes on to the base class.
bool AccountDialog::eventFilter(QObject* watched, QEvent* event) {
  // The form alone sets the narrow dialog's height: follow its changes.
  if (formScroll_ && watched == formScroll_->widget() && event->type() == QEvent::LayoutRequest && isOpen())
    QMetaObject::invokeMethod(this, [this] { if (isOpen()) relayout(); }, Qt::QueuedConnection);
  return ModalOverlay::eventFilter(watched, event);
}

void AccountDialog::resizeEvent(QResizeEvent* e) {
  ModalOverlay::resizeEvent(e);
  placeIllustration();
}

void AccountDialog::showEvent(QShowEvent* e) {
  ModalOverlay::showEvent(e);
  placeIllustration();
  // A user who is already signed in needs no dialog: it goes right after its first frame.
  QPointer<AccountDialog> self(this);
  // By the time the timer fires the dialog may have been closed or destroyed; the pointer and
  // isOpen() cover both cases.
  QTimer::singleShot(0, this, [self] {
    if (self && self->isOpen() && self->backend_.currentUser()) self->accept();
  });
}

// Runs at construction and on each UI change. Texts that depend on the mode or on busy belong in
// sync(), which is called last, so that they follow a change of language as well.
void AccountDialog::retext() {
  const AppLocalizations& t = l10n();
  close_->setToolTip(t.accountNotNow());
  close_->setAccessibleName(t.accountNotNow());
  note_->setText(t.accountFreeNote());
  google_->setText(t.accountContinueGoogle());
  emailButton_->setText(t.accountContinueEmail());
  back_->setText(QStringLiteral("\u2190  ") + t.accountOtherOptions());
  name_->setPlaceholderText(t.accountNameLabel());
  name_->setAccessibleName(t.accountNameLabel());
  email_->setPlaceholderText(t.accountEmailLabel());
  email_->setAccessibleName(t.accountEmailLabel());
  password_->setPlaceholderText(t.accountPasswordLabel());
  password_->setAccessibleName(t.accountPasswordLabel());
  forgot_->setText(t.accountForgotPassword());
  marketingText_->setText(t.accountMarketingConsent());
  marketingBox_->setAccessibleName(t.accountMarketingConsent());
  termsNote_->setText(t.accountTermsNote());
  terms_->setText(t.accountTerms());
  privacy_->setText(t.accountPrivacy());
  sync();
}

// Derives visibility, enabled state and variable texts from the state fields; it changes no state
// itself, so it can be called again at will. With the e-mail form open in sign-in mode, for
// example, e-mail, password, the forgot link and the main button show, while the name and the
// marketing row are hidden. A handler that changes a state field has to call this afterwards.
void AccountDialog::sync() {
  const AppLocalizations& t = l10n();
  title_->setText(signUp_ ? t.accountTitleSignUp() : t.accountTitleSignIn());
  subtitle_->setText(signUp_ ? t.accountSubtitleSignUp() : t.accountSubtitleSignIn());
  google_->setEnabled(!busy_);
  emailButton_->setVisible(!emailForm_);
  emailFormBox_->setVisible(emailForm_);
  emailButton_->setEnabled(!busy_);
  back_->setVisible(emailForm_);
  back_->setEnabled(!busy_);
  name_->setVisible(emailForm_ && signUp_);
  email_->setVisible(emailForm_);
  password_->setVisible(emailForm_);
  forgot_->setVisible(emailForm_ && !signUp_);
  marketingRow_->setVisible(emailForm_ && signUp_);
  errorView_->setVisible(emailForm_ && error_.has_value());
  errorView_->setText(error_.value_or(QString()));
  infoView_->setVisible(emailForm_ && info_.has_value());
  infoView_->setText(info_.value_or(QString()));
  main_->setVisible(emailForm_);
  // The visible label is emptied while busy, but the accessible name below stays, so a screen
  // reader can still tell what the button is.
  main_->setLabel(busy_ ? QString() : (signUp_ ? t.accountCreateAccount() : t.accountSignIn()));
  main_->setAccessibleName(signUp_ ? t.accountCreateAccount() : t.accountSignIn());
  main_->setBusy(busy_);
  main_->setEnabled(!busy_);
  mode_->setText(signUp_ ? t.accountToSignIn() : t.accountToSignUp());
  mode_->setEnabled(!busy_);
}

// sync() runs first so that the fields are visible when the focus moves to the first one in use:
// the name in sign-up mode, otherwise the e-mail. Going back hides the fields but keeps what was
// typed.
void AccountDialog::setEmailForm(bool shown) {
  emailForm_ = shown;
  sync();
  if (shown) (signUp_ ? name_ : email_)->setFocus(Qt::OtherFocusReason);
}

// The error and info texts belong to the mode being left and are dropped. The e-mail and password
// stay, since both modes use the same fields.
void AccountDialog::toggleMode() {
  signUp_ = !signUp_;
  error_.reset();
  info_.reset();
  sync();
}

// Reached from the main button and from Enter in the password field. Only the e-mail is checked
// here, before busy_ is set, so a bad address shows an error without a call to the backend.
void AccountDialog::submit() {
  if (busy_) return;
  if (!accountEmailOk(email_->text())) {
    error_ = l10n().accountInvalidEmail();
    sync();
    return;
  }
  const QString email = email_->text().trimmed();
  // The password is passed on exactly as typed, because spaces may be part of it; the e-mail and
  // the name are trimmed.
  const QString password = password_->text();
  if (signUp_)
    run(backend_.signUp(email, password, name_->text().trimmed()), true);
  else
    run(backend_.signIn(email, password), false);
}

// Follows one sign-up or sign-in to its end. On failure the form becomes usable again; on success
// busy_ stays set until the dialog closes, so nothing can be submitted in between. isNew is true
// for signUp() alone and is passed on to storeContact().
void AccountDialog::run(QFuture<AccountUser> operation, bool isNew) {
  busy_ = true;
  error_.reset();
  info_.reset();
  sync();
  QPointer<AccountDialog> self(this);
  // The continuation may run after the dialog is gone, so it holds a plain pointer to the backend
  // instead of reaching it through the dialog. The marketing choice is copied for the same reason.
  AccountBackend* backend = &backend_;
  const bool marketing = marketing_;
  // Taking the future rather than the user lets this step run after a failure too; result() then
  // rethrows the backend's exception inside the try.
  operation.then(uiContext(), [self, backend, isNew, marketing](QFuture<AccountUser> f) {
    std::optional<AccountUser> user;
    std::optional<QString> failure;
    try {
      user = f.result();
    } catch (const AccountException& e) {
      // A cancelled sign-in gives an empty text, which ends the busy state below without showing
      // an error. Other codes are turned into a message.
      failure = e.code() == QLatin1String("cancelled") ? QString() : accountFailureMessage(e.code());
    } catch (...) {
      failure = accountFailureMessage(QStringLiteral("generic"));
    }
    if (!user) {
      // After a failure there is nothing left to do if the dialog has gone, unlike after a
      // success, where the contact is still stored.
      if (!self || !self->isOpen()) return;
      self->busy_ = false;
      if (!failure->isEmpty()) self->error_ = *failure;
      self->sync();
      return;
    }
    // The follow-up outlives the dialog: the user's arrival normally closes it first.
    storeContact(*backend, *user, isNew, marketing)
        .then(uiContext(), [self, marketing](QFuture<void>) {
          // Neither continuation looks at the result of the future it receives, so a failure to
          // store the contact or the preference does not keep a signed-in user in the dialog.
          read(sharedPrefsProvider)
              .setBool(QLatin1String(kAccountMarketingKey), marketing)
              .then(uiContext(), [self](QFuture<void>) {
                if (self && self->isOpen()) self->accept();
              });
        });
  });
}

// Uses the address typed in the e-mail field and reports through the same error and info texts as
// the rest of the form. busy_ is not involved, so the form stays usable while the request runs.
void AccountDialog::forgot() {
  if (!accountEmailOk(email_->text())) {
    error_ = l10n().accountInvalidEmail();
    sync();
    return;
  }
  QPointer<AccountDialog> self(this);
  backend_.resetPassword(email_->text().trimmed()).then(uiContext(), [self](QFuture<void> f) {
    if (!self || !self->isOpen()) return;
    try {
      // The future has already finished here, so this does not wait; it is called because it
      // rethrows a stored exception, which leads to the catch blocks.
      f.waitForFinished();
      self->error_.reset();
      self->info_ = l10n().accountResetSent();
    } catch (const AccountException& e) {
      self->error_ = accountFailureMessage(e.code());
    } catch (...) {
      self->error_ = accountFailureMessage(QStringLiteral("generic"));
    }
    self->sync();
  });
}

// The backend turns the path into a full address. An empty or invalid one opens nothing.
void AccountDialog::openSitePage(const QString& path) {
  const QUrl url = backend_.sitePage(path);
  if (url.isValid() && !url.isEmpty()) platform::browser().openUrl(url);
}

// The bottom margin is zero and a stretch ends the column, which keeps the texts at the top and
// leaves the lower part to the picture that paintEvent() draws.
AccountHeroPanel::AccountHeroPanel(QWidget* parent) : QWidget(parent) {
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(32, 36, 32, 0);
  col->setSpacing(14);
  const auto white = [](const ZarnColors&) { return QColor(Qt::white); };
  title_ = new TextView(QString(), 28, 800, white, this);
  title_->setWordWrap(true);
  col->addWidget(title_);
  col->addSpacing(8);
  // Runs over the addresses of the two members, so one body creates both lines. The tick is an
  // empty widget that reserves 20 x 20 in the layout; paintEvent() finds it by its object name and
  // draws the mark there.
  for (TextView** line : {&anyBrowser_, &filesStay_}) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* tick = new QWidget(this);
    tick->setFixedSize(20, 20);
    tick->setObjectName(QStringLiteral("hero-tick"));
    row->addWidget(tick, 0, Qt::AlignTop);
    *line = new TextView(QString(), 15, 500, white, this);
    (*line)->setWordWrap(true);
    row->addWidget(*line, 1);
    col->addLayout(row);
  }
  col->addStretch(1);
  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  retext();
}

void AccountHeroPanel::retext() {
  const AppLocalizations& t = l10n();
  title_->setText(t.accountHeroTitle());
  anyBrowser_->setText(t.accountHeroAnyBrowser());
  filesStay_->setText(t.accountHeroFilesStay());
}

// Paints from back to front inside a shape with rounded right corners: gradient, glow, picture,
// ticks. The ticks are direct children of this panel, so their geometry is already in its
// coordinates.
void AccountHeroPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QList<QWidget*> ticks = findChildren<QWidget*>(QStringLiteral("hero-tick"));
  paintRoundedRight(p, QRectF(rect()), kCorner, [this, ticks](QPainter& q) {
    const double W = width(), H = height();
    QLinearGradient g(0, 0, W, H);
    g.setColorAt(0, QColor(0x1B, 0x1B, 0x22));
    g.setColorAt(1, QColor(0x0D, 0x0D, 0x11));
    q.fillRect(QRectF(0, 0, W, H), g);
    // The red glow reaches in from beyond the top-right corner.
    const QPointF c(W + 30, -30);
    QRadialGradient glow(c, 130);
    QColor red(0xE5, 0x20, 0x2A);
    red.setAlphaF(0.6f);
    glow.setColorAt(0, red);
    red.setAlphaF(0);
    glow.setColorAt(1, red);
    q.setPen(Qt::NoPen);
    q.setBrush(glow);
    q.drawEllipse(c, 130, 130);
    // Static, so the picture is loaded at the first paint and shared by later paints and panels.
    // If it does not load, the panel is drawn without it.
    static const QImage hero(QStringLiteral(":/assets/images/account_hero.png"));
    if (!hero.isNull()) {
      // Fits the picture into the panel's width and a height of 250 without distorting it, resting
      // on the bottom edge. An 800 x 500 picture in a panel 423 wide becomes 400 x 250, with 11.5
      // free on either side.
      const QSizeF fit = QSizeF(hero.size()).scaled(QSizeF(W, 250), Qt::KeepAspectRatio);
      q.drawImage(QRectF((W - fit.width()) / 2, H - fit.height(), fit.width(), fit.height()), hero);
    }
    for (QWidget* tick : ticks)
      paintMaterialIcon(q, QRectF(tick->geometry()), icons::check_circle, 20, QColor(0x3D, 0xDC, 0x97));
  });
}

}  // namespace zarn
