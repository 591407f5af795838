#pragma once
// The signed-in user's avatar and the profile dialog: the marketing consent, the app
// settings, the privacy and terms pages, signing out and deleting the account.
#include "core/widgets/modal_overlay.h"
#include "features/account/domain/account_backend.h"

#include <QImage>

#include <optional>

class QAbstractButton;

namespace zarn {

class TextView;

// The avatar's letters: the first letters of the first and last words of the display
// name (else of the e-mail), upper-cased; "?" when there is neither.
QString accountInitials(const AccountUser& user);

// A round avatar: the user's photo when it loads, else the initials in white on the brand
// colour.
class AccountAvatar : public QWidget {
  Q_OBJECT
public:
  AccountAvatar(const AccountUser& user, double radius, QWidget* parent = nullptr);
  void setUser(const AccountUser& user);
  const AccountUser& user() const { return user_; }
  double radius() const { return radius_; }
  // What is drawn now: the photo, nothing (while it loads) or the initials.
  enum class Shows { photo, loading, initials };
  Shows shows() const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void fetch();
  AccountUser user_;
  double radius_;
};

class ProfileDialog : public ModalOverlay {
  Q_OBJECT
public:
  ProfileDialog(QWidget* anyWidgetInWindow, const AccountUser& user);

  // Shows the dialog for the user over the window that holds the widget.
  static ProfileDialog* open(QWidget* anyWidgetInWindow, const AccountUser& user);

  const AccountUser& user() const { return user_; }
  std::optional<bool> consent() const { return consent_; }
  bool isBusy() const { return busy_; }
  std::optional<QString> errorText() const { return error_; }

  QAbstractButton* consentSwitch() const { return switch_; }
  QAbstractButton* settingsTile() const { return settings_; }
  QAbstractButton* privacyTile() const { return privacy_; }
  QAbstractButton* termsTile() const { return terms_; }
  QAbstractButton* signOutTile() const { return signOut_; }
  QAbstractButton* deleteTile() const { return delete_; }
  QString shownName() const;

  static constexpr int kMaxWidth = 400;

protected:
  QRect panelGeometry(const QRect& area) const override;
  QPainterPath panelShape(const QRectF& panelRect) const override;

private:
  void retext();
  void sync();
  void setConsent(bool on);
  void signOut();
  void deleteAccount();
  void openSitePage(const QString& path);

  AccountUser user_;
  std::optional<bool> consent_;
  bool busy_ = false;
  std::optional<QString> error_;

  QWidget* body_ = nullptr;
  TextView* name_ = nullptr;
  TextView* email_ = nullptr;
  TextView* switchText_ = nullptr;
  QAbstractButton* switch_ = nullptr;
  QAbstractButton* settings_ = nullptr;
  QAbstractButton* privacy_ = nullptr;
  QAbstractButton* terms_ = nullptr;
  QAbstractButton* signOut_ = nullptr;
  QAbstractButton* delete_ = nullptr;
  TextView* errorView_ = nullptr;
};

}  // namespace zarn
