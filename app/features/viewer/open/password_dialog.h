#pragma once
// The dialog that asks for the password of a protected PDF. A tap outside it does not close
// it; "Cancel" and Escape answer nothing; "Open" or Enter answer the typed text unless the
// field is empty.
#include "core/widgets/modal_overlay.h"

#include <optional>

class QAbstractButton;
class QLineEdit;

namespace zarn {

class TextView;

class PdfPasswordDialog : public ModalOverlay {
  Q_OBJECT
public:
  PdfPasswordDialog(QWidget* anyWidgetInWindow, const QString& name, bool retry);

  QLineEdit* field() const { return field_; }
  QAbstractButton* openButton() const { return open_; }
  QAbstractButton* cancelButton() const { return cancel_; }
  QAbstractButton* eyeButton() const { return eye_; }
  // The error line under the field; shown only after a wrong password.
  TextView* errorView() const { return error_; }
  bool isHidingText() const { return hiding_; }
  void setHidingText(bool hiding);

  static constexpr int kContentMaxWidth = 420;

signals:
  // Once: the typed password, or none when cancelled.
  void answered(const std::optional<QString>& password);

protected:
  QRect panelGeometry(const QRect& area) const override;
  void keyPressEvent(QKeyEvent*) override;

private:
  void submit();
  void cancel();
  void answer(const std::optional<QString>& password);
  void restyle();

  QString name_;
  bool retry_;
  bool hiding_ = true;
  bool answered_ = false;
  QWidget* body_ = nullptr;
  TextView* title_ = nullptr;
  TextView* text_ = nullptr;
  QLineEdit* field_ = nullptr;
  QAbstractButton* eye_ = nullptr;
  TextView* error_ = nullptr;
  QAbstractButton* cancel_ = nullptr;
  QAbstractButton* open_ = nullptr;
  QWidget* lockIcon_ = nullptr;
};

}  // namespace zarn
