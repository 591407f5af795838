#pragma once
// The field views: editable inputs laid over a page, one per fillable field, drawn in
// the form highlighting. They keep no state of their own: values live in the session's
// fields and text controllers, so a view rebuilt at another zoom shows the same content.
#include "features/viewer/forms/form_session.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace zarn {

// Creates, moves and removes the field views of one page inside `host`, a transparent
// widget laid over the page as shown (`pageRect`, whose size is the shown page). Views
// are children named "form-<page>:<index>" and are kept (with their focus) from one call
// to the next. Without a session every field view is removed. `onChanged` runs after
// every change a view makes (the session is then dirty).
void updateFormOverlays(FormSession* session, int pageIndex, const QRectF& pageRect, QWidget* host,
                        const std::function<void()>& onChanged);

// What every field view knows: its field, the session, the scale and the callback.
struct FormFieldBinding {
  QPointer<FormSession> session;
  int position = -1;  // in session->fields()
  double scale = 1;
  std::function<void()> onChanged;

  const PdfFormField* field() const;
};

// A text field: a single-line or multiline input inside the field's fill and border.
class FormTextFieldView : public QWidget {
  Q_OBJECT
public:
  FormTextFieldView(const FormFieldBinding& binding, QWidget* parent);
  void rebind(const FormFieldBinding& binding);
  bool isMultiline() const { return multiline_; }
  QLineEdit* lineEdit() const { return line_; }
  QPlainTextEdit* textEdit() const { return area_; }
  QString text() const;
  double fontSize() const;

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void layoutEditor();
  void pullText();
  void edited(const QString& text);

  FormFieldBinding binding_;
  bool multiline_ = false;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* area_ = nullptr;
  QPointer<FormTextController> controller_;
  bool pulling_ = false;
};

// A check box (rectangular) or radio button (round).
class FormButtonView : public QAbstractButton {
  Q_OBJECT
public:
  FormButtonView(const FormFieldBinding& binding, QWidget* parent);
  void rebind(const FormFieldBinding& binding);
  bool isRadio() const;
  bool isShownChecked() const;
  QSize sizeHint() const override { return size(); }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void tapped();
  FormFieldBinding binding_;
};

// A combo box or list box, both shown as a compact drop-down.
class FormDropDownView : public QComboBox {
  Q_OBJECT
public:
  FormDropDownView(const FormFieldBinding& binding, QWidget* parent);
  void rebind(const FormFieldBinding& binding);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void chosen(int index);
  FormFieldBinding binding_;
  bool pulling_ = false;
};

}  // namespace zarn
