/*
 * Shows the signed-in user's profile in a modal dialog, with an avatar, a switch for news and
 * tiles for settings, site pages, sign-out and account deletion. The dialog keeps its state in
 * consent_, busy_ and error_; handlers change these and call sync(), which carries them over to
 * the widgets. Backend answers come back on uiContext() and are dropped if the dialog has been
 * destroyed or closed meanwhile. Avatars take their photos from one cache shared by the whole
 * process and fall back to initials.
 */
#include "features/account/profile_dialog.h"

#include "core/platform/browser.h"
#include "core/platform/clock.h"
#include "core/router/router.h"
#include "core/state/ui_context.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/discard_dialog.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "features/account/account_state.h"
#include "l10n/app_localizations.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <cmath>
#include <QVBoxLayout>

namespace zarn {

namespace {

// Profile photos by address, loaded once per run: a null image marks a failed load.
class PhotoCache : public QObject {
  Q_OBJECT
public:
  // Created on first use and never deleted, so it is not torn down among the static objects at
  // exit.
  static PhotoCache& instance() {
    static auto* cache = new PhotoCache;
    return *cache;
  }
  bool has(const QString& url) const { return photos_.contains(url); }
  // Returns a null image for an unknown address as well as for a failed load; has() tells the two
  // apart.
  QImage get(const QString& url) const { return photos_.value(url); }
  // Starts at most one request per address. A failure is stored like a photo, so it is not tried
  // again during the run.
  void load(const QString& url) {
    if (photos_.contains(url) || pending_.contains(url)) return;
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))) {
      // An address that cannot be fetched is recorded as failed at once and without the loaded
      // signal; callers see it when they next ask the cache.
      photos_.insert(url, QImage());
      return;
    }
    pending_.insert(url);
    QNetworkRequest req(address);
    // A transfer that stalls for 15 seconds is aborted, which also ends in finished and so in a
    // stored failure.
    req.setTransferTimeout(15000);
    QNetworkReply* reply = manager_.get(req);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
      reply->deleteLater();
      QImage image;
      // At most 8 MiB are read and decoded, whatever the server sends. An error or undecodable
      // data leaves the image null.
      if (reply->error() == QNetworkReply::NoError) image = QImage::fromData(reply->read(8 * 1024 * 1024));
      pending_.remove(url);
      // The result is stored before the signal goes out, because listeners repaint from the cache.
      photos_.insert(url, image);
      emit loaded(url);
    });
  }

signals:
  void loaded(const QString& url);

private:
  QNetworkAccessManager manager_;
  QHash<QString, QImage> photos_;
  // Addresses with a request under way; an address moves from here to photos_ when its request
  // finishes.
  QSet<QString> pending_;
};

// A switch: a track in the brand colour with the knob at the right when on.
class ConsentSwitch : public QAbstractButton {
public:
  explicit ConsentSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(46, 28);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.45);
    // With the fixed size of 46 by 28 the track is 44 by 22, running from x 1 to 45.
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    p.setPen(isChecked() ? Qt::NoPen : QPen(c.border, 1.5));
    p.setBrush(isChecked() ? c.brand : c.mutedFill);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // With a track 22 high the knob measures 16 when on and 12 when off, and its left edge lies at
    // 45 - 3 - 16 = 26 or at 1 + 5 = 6.
    const double d = isChecked() ? track.height() - 6 : track.height() - 10;
    const double x = isChecked() ? track.right() - 3 - d : track.left() + 5;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? QColor(Qt::white) : c.textTertiary);
    p.drawEllipse(QRectF(x, track.center().y() - d / 2, d, d));
    if (hasFocus()) paintFocusRing(p, track, track.height() / 2, c.info);
  }
};

// A dense row: a glyph of 20 and a label, in the primary text colour or another.
class Tile : public QAbstractButton {
public:
  Tile(MaterialIcon glyph, bool danger, QWidget* parent)
      : QAbstractButton(parent), glyph_(glyph), danger_(danger) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the row when the pointer enters or leaves; the hover fill depends on it, as
    // underMouse() is read only while painting.
    setAttribute(Qt::WA_Hover);
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {300, 44}; }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.45);
    if (isEnabled() && (underMouse() || isDown())) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(c.textPrimary, isDown() ? 0.08 : 0.04));
      p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    if (hasFocus()) paintFocusRing(p, QRectF(rect()), 10, c.info);
    const QColor ink = danger_ ? c.error : c.textPrimary;
    paintMaterialIcon(p, QRectF(8, (height() - 20) / 2.0, 20, 20), glyph_, 20, danger_ ? c.error : c.textSecondary);
    p.setFont(zarnFont(this, 14.5, 500));
    p.setPen(ink);
    // The label starts at 44, after the glyph and its gap, and ends 8 before the right edge: 44 +
    // (width - 52) = width - 8.
    p.drawText(QRectF(8 + 20 + 16, 0, width() - 52, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  }

private:
  MaterialIcon glyph_;
  bool danger_;
};

// Only reserves a line one pixel high and paints nothing itself. Divided finds it by its object
// name and draws it, so the name must be the same in both places.
QWidget* divider(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(false);
  line->setObjectName(QStringLiteral("profile-divider"));
  return line;
}

class Divided : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // geometry() is relative to the divider's own parent, so a divider must be a direct child of
    // this widget to be drawn in the right place. The colour is read at each paint and follows the
    // theme.
    for (QWidget* d : findChildren<QWidget*>(QStringLiteral("profile-divider")))
      p.fillRect(d->geometry(), rc(this).border);
  }
};

}  // namespace

// Uses the display name unless it is blank, then the email, then "?". The first and last words
// give one letter each, so "one two three" becomes "OT", and a single word gives one letter.
QString accountInitials(const AccountUser& user) {
  QString source;
  if (user.displayName && !user.displayName->trimmed().isEmpty())
    source = *user.displayName;
  else if (user.email)
    source = *user.email;
  else
    source = QStringLiteral("?");
  static const QRegularExpression space(QStringLiteral("\\s+"));
  const QStringList pieces = source.trimmed().split(space);
  const QString firstPiece = pieces.value(0);
  // The first piece is empty only when the chosen text is an empty or blank email.
  QString letters = firstPiece.isEmpty() ? QStringLiteral("?") : firstPiece.left(1);
  if (pieces.size() >= 2) letters += pieces.last().left(1);
  return letters.toUpper();
}

AccountAvatar::AccountAvatar(const AccountUser& user, double radius, QWidget* parent)
    : QWidget(parent), user_(user), radius_(radius) {
  setFixedSize(sizeHint());
  connect(&PhotoCache::instance(), &PhotoCache::loaded, this, [this](const QString& url) {
    // The cache announces each finished photo to all avatars, so those showing another address
    // ignore it.
    if (user_.photoUrl && *user_.photoUrl == url) update();
  });
  fetch();
}

void AccountAvatar::setUser(const AccountUser& user) {
  user_ = user;
  // If the new photo is already cached nothing is requested, and the repaint below shows it
  // directly.
  fetch();
  update();
}

void AccountAvatar::fetch() {
  if (user_.photoUrl && !user_.photoUrl->isEmpty()) PhotoCache::instance().load(*user_.photoUrl);
}

// An address missing from the cache counts as loading, and a null image in it as a failed load,
// which falls back to initials.
AccountAvatar::Shows AccountAvatar::shows() const {
  if (!user_.photoUrl || user_.photoUrl->isEmpty()) return Shows::initials;
  const PhotoCache& cache = PhotoCache::instance();
  if (!cache.has(*user_.photoUrl)) return Shows::loading;
  return cache.get(*user_.photoUrl).isNull() ? Shows::initials : Shows::photo;
}

QSize AccountAvatar::sizeHint() const {
  // Rounded up so that a fractional diameter is not cut off: a radius of 14.3 gives 28.6 and a
  // side of 29.
  const int side = int(std::ceil(2 * radius_));
  return {side, side};
}

void AccountAvatar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box(0, 0, 2 * radius_, 2 * radius_);
  switch (shows()) {
    case Shows::loading:
      // Nothing is drawn while the photo loads, so the initials do not flash up before it. The
      // loaded signal brings the next paint.
      return;
    case Shows::photo: {
      QPainterPath circle;
      circle.addEllipse(box);
      p.setClipPath(circle);
      const QImage photo = PhotoCache::instance().get(*user_.photoUrl);
      // The photo covers the whole circle and its excess is clipped evenly. At radius 30 a photo
      // of 200 by 100 is drawn as 120 by 60, starting at x -30.
      const QSizeF fill = QSizeF(photo.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
      p.drawImage(QRectF(box.center().x() - fill.width() / 2, box.center().y() - fill.height() / 2,
                         fill.width(), fill.height()),
                  photo);
      return;
    }
    case Shows::initials:
      break;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(rc(this).brand);
  p.drawEllipse(box);
  p.setFont(zarnFont(0.8 * radius_, 700));
  p.setPen(Qt::white);
  p.drawText(box, Qt::AlignCenter, accountInitials(user_));
}

// Builds the widgets with mostly empty texts, lets retext() fill them in, then asks the backend
// for the contact record. Until that answers, consent_ has no value and the switch stays disabled.
ProfileDialog::ProfileDialog(QWidget* anyWidgetInWindow, const AccountUser& user)
    : ModalOverlay(anyWidgetInWindow), user_(user) {
  setObjectName(QStringLiteral("profile-dialog"));
  auto* scroll = new QScrollArea(panel());
  preparePageScroll(scroll);
  // The panel's rounded surface shows through.
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  body_ = new Divided;
  body_->setAutoFillBackground(false);
  auto* col = new QVBoxLayout(body_);
  col->setContentsMargins(22, 22, 22, 22);
  col->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setSpacing(14);
  header->addWidget(new AccountAvatar(user_, 30, body_));
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  name_ = new TextView(QString(), 18, 700, [](const ZarnColors& c) { return c.textPrimary; }, body_);
  name_->setMaxLines(1);
  // Set here and not in retext(), since the email does not depend on the language.
  email_ = new TextView(user_.email.value_or(QString()), 13.5, 400,
                        [](const ZarnColors& c) { return c.textSecondary; }, body_);
  email_->setMaxLines(1);
  names->addWidget(name_);
  names->addWidget(email_);
  header->addLayout(names, 1);
  col->addLayout(header);
  col->addSpacing(16);
  col->addWidget(divider(body_));

  auto* consentRow = new QHBoxLayout;
  consentRow->setContentsMargins(8, 10, 4, 10);
  switchText_ = new TextView(QString(), 14.5, 500, [](const ZarnColors& c) { return c.textPrimary; }, body_);
  switchText_->setWordWrap(true);
  consentRow->addWidget(switchText_, 1);
  switch_ = new ConsentSwitch(body_);
  switch_->setObjectName(QStringLiteral("profile-consent"));
  // Must be clicked and not toggled: setChecked() in sync() emits toggled too, which would write a
  // loaded value straight back to the backend.
  connect(switch_, &QAbstractButton::clicked, this, [this](bool on) { setConsent(on); });
  consentRow->addWidget(switch_, 0, Qt::AlignVCenter);
  col->addLayout(consentRow);
  col->addWidget(divider(body_));
  col->addSpacing(8);

  settings_ = new Tile(materialIconNamed(QStringLiteral("tune")), false, body_);
  privacy_ = new Tile(materialIconNamed(QStringLiteral("privacy_tip")), false, body_);
  terms_ = new Tile(icons::description, false, body_);
  signOut_ = new Tile(materialIconNamed(QStringLiteral("logout")), false, body_);
  delete_ = new Tile(materialIconNamed(QStringLiteral("delete")), true, body_);
  settings_->setObjectName(QStringLiteral("profile-settings"));
  privacy_->setObjectName(QStringLiteral("profile-privacy"));
  terms_->setObjectName(QStringLiteral("profile-terms"));
  signOut_->setObjectName(QStringLiteral("profile-sign-out"));
  delete_->setObjectName(QStringLiteral("profile-delete"));
  for (QAbstractButton* tile : {settings_, privacy_, terms_, signOut_, delete_}) col->addWidget(tile);
  connect(settings_, &QAbstractButton::clicked, this, [this] {
    // The router is looked up through this widget while the dialog is still open; after reject()
    // only the reference is used.
    Router& router = routerFor(this);
    reject();
    router.push(QStringLiteral("/settings"));
  });
  connect(privacy_, &QAbstractButton::clicked, this, [this] { openSitePage(QStringLiteral("/privacy.html")); });
  connect(terms_, &QAbstractButton::clicked, this, [this] { openSitePage(QStringLiteral("/terms.html")); });
  connect(signOut_, &QAbstractButton::clicked, this, [this] { signOut(); });
  connect(delete_, &QAbstractButton::clicked, this, [this] { deleteAccount(); });

  errorView_ = new TextView(QString(), 13.5, 500, [](const ZarnColors& c) { return c.error; }, body_);
  errorView_->setObjectName(QStringLiteral("profile-error"));
  errorView_->setWordWrap(true);
  col->addSpacing(8);
  col->addWidget(errorView_);

  scroll->setWidget(body_);
  setContent(scroll);
  // Texts are set anew on each interface change, so labels follow the language without rebuilding
  // the dialog.
  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  retext();

  QPointer<ProfileDialog> self(this);
  read(accountProvider).backend().loadContact(user_).then(uiContext(), [self](QFuture<std::optional<ContactFields>> f) {
    if (!self || !self->isOpen()) return;
    // No record, no such field, a value that is not a boolean and a failed load all count as off.
    bool on = false;
    try {
      if (const std::optional<ContactFields> record = f.result()) {
        // The type is checked because QVariant would convert other values: a number 1 or the text
        // "true" must not pass as consent.
        for (const auto& [key, value] : *record)
          if (key == QLatin1String("marketingOptIn")) on = value.typeId() == QMetaType::Bool && value.toBool();
      }
    } catch (...) {
    }
    // The switch was disabled until now, so this cannot overwrite a choice the user has made in
    // this dialog.
    self->consent_ = on;
    self->sync();
  });
}

ProfileDialog* ProfileDialog::open(QWidget* anyWidgetInWindow, const AccountUser& user) {
  auto* dialog = new ProfileDialog(anyWidgetInWindow, user);
  // Qualified because the static open() hides the base class's method of that name.
  dialog->ModalOverlay::open();
  return dialog;
}

QString ProfileDialog::shownName() const {
  return user_.displayName && !user_.displayName->isEmpty() ? *user_.displayName
                                                            : l10n().accountMyAccount();
}

void ProfileDialog::retext() {
  const AppLocalizations& t = l10n();
  name_->setText(shownName());
  switchText_->setText(t.accountReceiveNews());
  switch_->setAccessibleName(t.accountReceiveNews());
  settings_->setText(t.accountAppSettings());
  privacy_->setText(t.accountPrivacy());
  terms_->setText(t.accountTerms());
  signOut_->setText(t.accountSignOut());
  delete_->setText(t.accountDeleteMine());
  sync();
}

// The one place where state reaches the widgets; call it after changing consent_, busy_ or error_.
// setChecked() does not emit clicked, so this does not lead back into setConsent().
void ProfileDialog::sync() {
  switch_->setChecked(consent_.value_or(false));
  // Needs a known consent value and no deletion under way.
  switch_->setEnabled(consent_.has_value() && !busy_);
  for (QAbstractButton* tile : {settings_, privacy_, terms_, signOut_, delete_}) tile->setEnabled(!busy_);
  errorView_->setVisible(error_.has_value());
  errorView_->setText(error_.value_or(QString()));
}

// Shows the new choice at once without waiting for the save.
void ProfileDialog::setConsent(bool on) {
  consent_ = on;
  sync();
  const QString now = contactTime(platform::clock().now());
  // Exactly one of the two time fields is sent: turning the switch on sends marketingOptInAt,
  // turning it off sends marketingOptOutAt. A user without an email gets a null value there.
  ContactFields fields{{"email", user_.email ? QVariant(*user_.email) : QVariant()},
                       {"marketingOptIn", on},
                       {on ? "marketingOptInAt" : "marketingOptOutAt", now}};
  read(accountProvider).backend().saveContact(user_, fields);
}

void ProfileDialog::signOut() {
  QPointer<ProfileDialog> self(this);
  // The continuation takes the future itself, so it also runs when signing out failed, and the
  // dialog closes in both cases.
  read(accountProvider).signOut().then(uiContext(), [self](QFuture<void>) {
    if (self && self->isOpen()) self->accept();
  });
}

// Asks first and deletes only on a yes. Success closes the dialog; a failure leaves it open with a
// message and its controls enabled again.
void ProfileDialog::deleteAccount() {
  const AppLocalizations& t = l10n();
  QPointer<ProfileDialog> self(this);
  DiscardDialog::ask(this, t.accountDeleteTitle(), t.accountDeleteText(), t.accountDeleteMine(), t.fileCancel())
      .then(uiContext(), [self](bool yes) {
        // The dialog may have gone while the question was open, so it is checked again before
        // anything is deleted.
        if (!yes || !self || !self->isOpen()) return;
        // Disables the switch and the tiles until the backend answers, so a second deletion or a
        // sign-out cannot start meanwhile.
        self->busy_ = true;
        self->error_.reset();
        self->sync();
        read(accountProvider).backend().deleteAccount(self->user_).then(uiContext(), [self](QFuture<void> f) {
          if (!self || !self->isOpen()) return;
          try {
            // Does not block, as the future has already finished; it is called to rethrow a stored
            // exception into the handlers below.
            f.waitForFinished();
            self->accept();
            return;
          } catch (const AccountException& e) {
            const AppLocalizations& t = l10n();
            // Offline is not a stale sign-in: signing in again would not help.
            self->error_ = e.code() == QLatin1String("recent")    ? t.accountSignInAgain()
                           : e.code() == QLatin1String("network") ? t.accountNoConnection()
                                                                  : t.accountSignInFailed();
          } catch (...) {
            self->error_ = l10n().accountSignInFailed();
          }
          // Reached only after a failure, since success has returned above.
          self->busy_ = false;
          self->sync();
        });
      });
}

void ProfileDialog::openSitePage(const QString& path) {
  const QUrl url = read(accountProvider).backend().sitePage(path);
  // If the backend yields no usable address the click has no effect.
  if (url.isValid() && !url.isEmpty()) platform::browser().openUrl(url);
}

// Centres the panel in the area less a margin of 16 on each side. Content taller than that is
// capped and scrolls: an area 600 high leaves at most 568.
QRect ProfileDialog::panelGeometry(const QRect& area) const {
  const QRect free = area.adjusted(16, 16, -16, -16);
  const int w = qMin(free.width(), kMaxWidth);
  // The height is asked for the final width because wrapped texts grow taller as the panel
  // narrows. 300 serves while there is no body yet.
  int h = body_ ? body_->layout()->totalHeightForWidth(w) : 300;
  // The layout may give no height for a width; the body's size hint is used then.
  if (h <= 0) h = body_->sizeHint().height();
  h = qMin(free.height(), h);
  return QRect(free.x() + (free.width() - w) / 2, free.y() + (free.height() - h) / 2, w, h);
}

QPainterPath ProfileDialog::panelShape(const QRectF& r) const {
  QPainterPath path;
  path.addRoundedRect(r, 22, 22);
  return path;
}

}  // namespace zarn

#include "profile_dialog.moc"
