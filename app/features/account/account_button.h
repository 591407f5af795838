#pragma once
// The account entries of the shell's bars: the account button of the top bar and the app
// bar, and the profile row at the foot of the sidebar. They show the signed-out form: a
// "Sign in" entry that opens the sign-in dialog.
#include <QAbstractButton>

#include <functional>

class QPushButton;

namespace zarn {

class TextView;

// Who opens the sign-in dialog; the account area installs it. Without one a tap shows
// that signing in is coming soon.
void setSignInHandler(std::function<void(QWidget* context)> handler);
// Runs the installed handler for the calling view.
void openSignIn(QWidget* context);

class AccountButton : public QWidget {
  Q_OBJECT
public:
  // Compact: an icon button with the account glyph (the narrow app bar); otherwise an
  // outlined "Sign in" button (the wide top bar).
  explicit AccountButton(bool compact, QWidget* parent = nullptr);
  bool isCompact() const { return compact_; }
  QAbstractButton* button() const { return button_; }

private:
  void retext();

  bool compact_;
  QAbstractButton* button_ = nullptr;
};

// The row at the foot of the sidebar: the account glyph and "Sign in".
class SidebarProfile : public QAbstractButton {
  Q_OBJECT
public:
  explicit SidebarProfile(QWidget* parent = nullptr);
  TextView* labelView() const { return label_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

private:
  TextView* label_ = nullptr;
  bool hovered_ = false;
};

}  // namespace zarn
