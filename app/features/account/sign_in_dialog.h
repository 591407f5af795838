/*
 * Declares the dialog and the dark panel it shows in wide windows. The dialog is driven by a
 * handful of state fields that its private handlers change and sync() turns into what is visible.
 * The public getters expose that state and the widgets without letting a caller change the fields
 * directly.
 */
#pragma once
// The sign-in dialog: sign up, sign in with e-mail and password or with Google through
// the browser, and ask for a password-reset e-mail. Wide windows show the animated
// illustration beside the form. It closes with Accepted once a user is signed in.
#include "core/widgets/modal_overlay.h"
#include "features/account/domain/account_backend.h"

#include <QFuture>

#include <optional>

class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;

namespace zarn {

class BlueprintIntro;
class FilledButton;
class TextView;

class AccountDialog : public ModalOverlay {
  Q_OBJECT
public:
  // The backend is stored as a reference, so it must live longer than the dialog and the
  // operations started from it.
  AccountDialog(QWidget* anyWidgetInWindow, AccountBackend& backend);
  ~AccountDialog() override;

  // Windows at least this wide show the illustration beside the form.
  static constexpr int kWideFrom = 760;

  bool isSignUpMode() const { return signUp_; }
  bool emailFormShown() const { return emailForm_; }
  bool isBusy() const { return busy_; }
  bool marketing() const { return marketing_; }
  std::optional<QString> errorText() const { return error_; }
  std::optional<QString> infoText() const { return info_; }
  bool isWide() const { return wide_; }
  // Null while the dialog is narrow; the object is deleted and created anew as the width crosses
  // kWideFrom, so do not keep the pointer.
  BlueprintIntro* intro() const { return intro_; }

  QLineEdit* nameField() const { return name_; }
  QLineEdit* emailField() const { return email_; }
  QLineEdit* passwordField() const { return password_; }
  QCheckBox* marketingBox() const { return marketingBox_; }
  QAbstractButton* closeButton() const { return close_; }
  QAbstractButton* googleButton() const { return google_; }
  QAbstractButton* emailButton() const { return emailButton_; }
  QAbstractButton* backButton() const { return back_; }
  QAbstractButton* forgotButton() const { return forgot_; }
  // Defined in the source file because FilledButton is only declared here, and turning its pointer
  // into a QAbstractButton pointer needs the full class.
  QAbstractButton* mainButton() const;
  QAbstractButton* modeButton() const { return mode_; }
  QAbstractButton* termsButton() const { return terms_; }
  QAbstractButton* privacyButton() const { return privacy_; }

protected:
  QRect panelGeometry(const QRect& area) const override;
  QPainterPath panelShape(const QRectF& panelRect) const override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildForm();
  void placeIllustration();
  void sync();
  void retext();
  void submit();
  // Expects that no other operation is running; the callers test busy_ before they call it.
  void run(QFuture<AccountUser> operation, bool isNew);
  void forgot();
  void toggleMode();
  void setEmailForm(bool shown);
  void openSitePage(const QString& path);

  AccountBackend& backend_;
  // The dialog opens in sign-up mode with the e-mail form folded away.
  bool signUp_ = true;
  bool emailForm_ = false;
  bool marketing_ = false;
  bool busy_ = false;
  bool wide_ = false;
  // Shown only while the e-mail form is open. Both texts are cleared when an operation starts or
  // the mode changes.
  std::optional<QString> error_;
  std::optional<QString> info_;

  // Holds the form and, in wide windows, the illustration to its right.
  QHBoxLayout* row_ = nullptr;
  QScrollArea* formScroll_ = nullptr;
  BlueprintIntro* intro_ = nullptr;
  TextView* title_ = nullptr;
  TextView* subtitle_ = nullptr;
  TextView* note_ = nullptr;
  QWidget* noteBox_ = nullptr;
  QAbstractButton* close_ = nullptr;
  QAbstractButton* google_ = nullptr;
  QAbstractButton* emailButton_ = nullptr;
  // The container of the e-mail fields; hiding it folds the whole form away at once.
  QWidget* emailFormBox_ = nullptr;
  QAbstractButton* back_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* email_ = nullptr;
  QLineEdit* password_ = nullptr;
  QAbstractButton* forgot_ = nullptr;
  QCheckBox* marketingBox_ = nullptr;
  TextView* marketingText_ = nullptr;
  QWidget* marketingRow_ = nullptr;
  TextView* errorView_ = nullptr;
  TextView* infoView_ = nullptr;
  FilledButton* main_ = nullptr;
  QAbstractButton* mode_ = nullptr;
  TextView* termsNote_ = nullptr;
  QAbstractButton* terms_ = nullptr;
  QAbstractButton* privacy_ = nullptr;
};

// The dark panel the illustration reveals: a title and two benefit lines over a picture.
class AccountHeroPanel : public QWidget {
  Q_OBJECT
public:
  explicit AccountHeroPanel(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void retext();
  // Set in the constructor before its first call to retext(), which uses the three pointers
  // without a test.
  TextView* title_;
  TextView* anyBrowser_;
  TextView* filesStay_;
};

}  // namespace zarn
