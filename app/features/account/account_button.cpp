/*
 * Provides the account entries of the app's bars and sidebar, which show either the signed-in user
 * or a way to sign in. Both widgets read the user through signedInUser(), rebuild when the account
 * notifier reports a change, and refresh their texts on UI changes. Clicks go to openProfile or
 * openSignIn, which swallow exceptions so that a failing dialog does not disturb the event loop.
 * The sign-in action can be replaced through one handler shared by all entries.
 */
#include "features/account/account_button.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_view.h"
#include "core/widgets/wash_icon_button.h"
#include "features/account/account_state.h"
#include "features/account/profile_dialog.h"
#include "l10n/app_localizations.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn {
namespace {

// A function-local static is constructed on first use, so the handler can be set or read at any
// point of start-up.
std::function<void(QWidget*)>& signInHandler() {
  static std::function<void(QWidget*)> handler;
  return handler;
}

// The avatar in a round tap area with a hover wash.
class AvatarButton : public QAbstractButton {
public:
  AvatarButton(const AccountUser& user, double radius, QWidget* parent)
      : QAbstractButton(parent), radius_(radius) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Leaves a 4-px rim around the avatar for the wash: radius 18 gives a side of 44 with the
    // avatar placed at (4, 4).
    const int side = int(2 * radius + 8);
    setFixedSize(side, side);
    avatar = new AccountAvatar(user, radius, this);
    // The avatar covers most of the button, so the mouse has to pass through it for clicks to
    // register.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatar->move(4, 4);
  }
  AccountAvatar* avatar;

protected:
  // Child widgets are drawn after their parent, so the avatar lies on top of the wash and the
  // ring.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZarnColors& c = rc(this);
    if (underMouse() || isDown()) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(c.textPrimary, isDown() ? 0.10 : 0.06));
      p.drawEllipse(QRectF(rect()));
    }
    if (hasFocus() && keyboardFocus_) paintFocusRing(p, QRectF(rect()), width() / 2.0, c.info);
  }
  // The ring shows for keyboard focus only, not after a click or at start.
  void focusInEvent(QFocusEvent* e) override {
    keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(e);
  }

private:
  double radius_;
  bool keyboardFocus_ = false;
};

// The account state, or null where the scope cannot make it (a view built without the
// app's preferences, as in some tests): the entries then stay signed out.
AccountNotifier* accountState() {
  try {
    return &read(accountProvider);
  } catch (...) {
    return nullptr;
  }
}

// An unavailable account state and a signed-out user both come back as an empty optional, so
// callers handle a single case.
std::optional<AccountUser> signedInUser() {
  AccountNotifier* state = accountState();
  return state ? state->state() : std::nullopt;
}

void openProfile(QWidget* context) {
  try {
    // The user is read again at the time of the click; if nobody is signed in by then, nothing
    // opens.
    if (const std::optional<AccountUser> user = signedInUser()) ProfileDialog::open(context, *user);
  } catch (...) {
    // A dialog that cannot open leaves the bars as they are.
  }
}

}  // namespace

// Passing an empty function brings back the built-in prompt, because openSignIn tests the handler
// before calling it.
void setSignInHandler(std::function<void(QWidget* context)> handler) {
  signInHandler() = std::move(handler);
}

void openSignIn(QWidget* context) {
  try {
    if (signInHandler())
      signInHandler()(context);
    else
      promptSignIn(context);
  } catch (...) {
    // A dialog that cannot open leaves the bars as they are.
  }
}

AccountButton::AccountButton(bool compact, QWidget* parent) : QWidget(parent), compact_(compact) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // Without an account state there is nothing to listen to, and the rebuild below builds the
  // signed-out form.
  if (AccountNotifier* state = accountState())
    connect(state, &Notifier::changed, this, [this] { rebuild(); });
  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  rebuild();
}

void AccountButton::rebuild() {
  const std::optional<AccountUser> user = signedInUser();
  // A notification that leaves the user unchanged keeps the existing button. built_ is needed for
  // the first call: when signed out, both optionals are empty and compare equal, so without it no
  // button would be made.
  if (built_ && user == user_) return;
  built_ = true;
  user_ = user;
  // Deleting the widget also takes it out of the layout. The avatar is a child of that button and
  // goes with it, so its pointer must be cleared too.
  delete button_;
  button_ = nullptr;
  avatar_ = nullptr;
  // The cast relies on the constructor having installed a QHBoxLayout.
  auto* row = static_cast<QHBoxLayout*>(layout());
  if (user_) {
    auto* b = new AvatarButton(*user_, compact_ ? 14 : 18, this);
    avatar_ = b->avatar;
    button_ = b;
    // Avatar edges sit 2 and 4 pixels from their neighbours in the app bar, 10 after what
    // stands before it in the top bar (the tap area's own 4 included).
    row->setContentsMargins(compact_ ? 0 : 6, 0, compact_ ? 0 : 0, 0);
    connect(button_, &QAbstractButton::clicked, this, [this] { openProfile(this); });
  } else if (compact_) {
    button_ = new WashIconButton(icons::account_circle, 24, 40, this);
    row->setContentsMargins(0, 0, 0, 0);
    connect(button_, &QAbstractButton::clicked, this, [this] { openSignIn(this); });
  } else {
    auto* outlined = new QPushButton(this);
    outlined->setProperty("zarnKind", QStringLiteral("outlined"));
    outlined->setCursor(Qt::PointingHandCursor);
    button_ = outlined;
    row->setContentsMargins(8, 0, 0, 0);
    connect(button_, &QAbstractButton::clicked, this, [this] { openSignIn(this); });
  }
  row->addWidget(button_);
  // The new button has no text, tooltip or accessible name until this call.
  retext();
  updateGeometry();
}

// Changes texts on the existing button without rebuilding it. The two icon forms carry their text
// as tooltip and accessible name, while the outlined button shows it directly.
void AccountButton::retext() {
  if (!button_) return;
  const AppLocalizations& t = l10n();
  if (user_) {
    // The tooltip tells which account is in use, with a general label when there is no email.
    const QString tip = user_->email ? *user_->email : t.accountMyAccount();
    button_->setToolTip(tip);
    button_->setAccessibleName(tip);
    return;
  }
  const QString label = t.accountSignIn();
  if (compact_) {
    button_->setToolTip(label);
    button_->setAccessibleName(label);
    button_->update();
  } else {
    button_->setText(label);
  }
}

SidebarProfile::SidebarProfile(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(10);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(1);
  label_ = new TextView(QString(), 14, 500, [](const ZarnColors& c) { return c.textPrimary; }, this);
  label_->setMaxLines(1);
  // The whole row is the button, so its labels let the mouse through.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  detail_ = new TextView(QString(), 11.5, 400, [](const ZarnColors& c) { return c.textTertiary; }, this);
  detail_->setMaxLines(1);
  detail_->setAttribute(Qt::WA_TransparentForMouseEvents);
  lines->addWidget(label_);
  lines->addWidget(detail_);
  row->addLayout(lines, 1);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // user_ is the copy taken by the last rebuild, so the action matches what the row shows.
    if (user_)
      openProfile(this);
    else
      openSignIn(this);
  });
  if (AccountNotifier* state = accountState())
    connect(state, &Notifier::changed, this, [this] { rebuild(); });
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    retext();
    update();
  });
  // Comes last because it uses the layout and both labels.
  rebuild();
}

void SidebarProfile::rebuild() {
  user_ = signedInUser();
  auto* row = static_cast<QHBoxLayout*>(layout());
  // Deleting null is harmless, so the signed-out case needs no test. A new avatar is made on each
  // rebuild and put first in the row.
  delete avatar_;
  avatar_ = nullptr;
  if (user_) {
    avatar_ = new AccountAvatar(*user_, 16, this);
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->insertWidget(0, avatar_, 0, Qt::AlignVCenter);
    row->setContentsMargins(8, 6, 8, 6);
    label_->setPixelSize(13.5, 600);
  } else {
    // The signed-out icon is painted, not laid out, so the margin reserves its place: 12 before
    // it, 22 for the icon and 12 after, 46 in all.
    row->setContentsMargins(12 + 22 + 12, 10, 12, 10);
    label_->setPixelSize(14, 500);
  }
  retext();
  updateGeometry();
  update();
}

void SidebarProfile::retext() {
  if (!user_) {
    label_->setText(l10n().accountSignIn());
    detail_->hide();
  } else {
    // With a name, the name goes on the first line and any email below it. Without one, or with an
    // empty one, the email moves up and the second line is hidden, so it is not shown twice.
    const bool named = user_->displayName && !user_->displayName->isEmpty();
    label_->setText(named ? *user_->displayName : user_->email.value_or(QString()));
    detail_->setText(user_->email.value_or(QString()));
    detail_->setVisible(named && user_->email.has_value());
  }
  // A user with neither name nor email leaves the label empty, and the general account text then
  // names the button.
  setAccessibleName(label_->text().isEmpty() ? l10n().accountMyAccount() : label_->text());
}

QSize SidebarProfile::sizeHint() const { return QSize(200, user_ && detail_->isVisible() ? 48 : 44); }

void SidebarProfile::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(e);
}

void SidebarProfile::leaveEvent(QEvent* e) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(e);
}

void SidebarProfile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  if (hovered_ || isDown()) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, withOpacity(c.textPrimary, isDown() ? 0.08 : 0.04));
  }
  // Matches the left margin set in rebuild(); in a row 44 px high the 22-px icon starts at y = 11.
  if (!user_)
    paintMaterialIcon(p, QRectF(12, (height() - 22) / 2.0, 22, 22), icons::account_circle, 22,
                      c.textSecondary);
}

}  // namespace zarn
