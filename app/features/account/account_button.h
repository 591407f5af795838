#pragma once
// The account entries of the shell's bars: the account button of the top bar and the app
// bar, and the profile row at the foot of the sidebar. Signed out they offer "Sign in" and
// open the sign-in dialog; signed in they show the user's avatar and open the profile
// dialog. Both follow the account state.
#include "features/account/domain/account_models.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace zarn {

class AccountAvatar;
class TextView;

// Replaces what a signed-out entry does when tapped (tests count taps with it); without
// one it opens the sign-in dialog.
void setSignInHandler(std::function<void(QWidget* context)> handler);
// Opens the sign-in dialog for the calling view (or runs the installed handler).
void openSignIn(QWidget* context);

class AccountButton : public QWidget {
  Q_OBJECT
public:
  // Compact: an icon button with the account glyph (the narrow app bar); otherwise an
  // outlined "Sign in" button (the wide top bar). Signed in, both show the avatar.
  explicit AccountButton(bool compact, QWidget* parent = nullptr);
  bool isCompact() const { return compact_; }
  // The control a tap goes to in the present form.
  QAbstractButton* button() const { return button_; }
  // The avatar shown when signed in, else null.
  AccountAvatar* avatar() const { return avatar_; }

private:
  void rebuild();
  void retext();

  bool compact_;
  std::optional<AccountUser> user_;
  bool built_ = false;
  QAbstractButton* button_ = nullptr;
  AccountAvatar* avatar_ = nullptr;
};

// The row at the foot of the sidebar: the account glyph and "Sign in", or the avatar with
// the user's name and e-mail.
class SidebarProfile : public QAbstractButton {
  Q_OBJECT
public:
  explicit SidebarProfile(QWidget* parent = nullptr);
  // The first line: "Sign in", or the name (else the e-mail) of the signed-in user.
  TextView* labelView() const { return label_; }
  // The e-mail under a display name, else null or hidden.
  TextView* detailView() const { return detail_; }
  AccountAvatar* avatar() const { return avatar_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

private:
  void rebuild();
  void retext();

  std::optional<AccountUser> user_;
  TextView* label_ = nullptr;
  TextView* detail_ = nullptr;
  AccountAvatar* avatar_ = nullptr;
  bool hovered_ = false;
};

}  // namespace zarn
