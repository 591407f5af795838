#pragma once
// The fill-in state of one document's form while the viewer shows it: the fields as
// read, one text controller per text field, and whether anything changed since the
// last save. Changed only on the UI thread, by the field views and by commit().
#include "features/viewer/forms/pdf_form_engine.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace zarn {

// The text of one text field while it is being edited; its field's value changes only
// through FormSession::commit().
class FormTextController : public QObject {
  Q_OBJECT
public:
  explicit FormTextController(QString text, QObject* parent = nullptr)
      : QObject(parent), text_(std::move(text)) {}
  const QString& text() const { return text_; }
  void setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit textChanged(text_);
  }

signals:
  void textChanged(const QString& text);

private:
  QString text_;
};

class FormSession : public QObject {
  Q_OBJECT
public:
  explicit FormSession(QList<PdfFormField> fields, QObject* parent = nullptr);
  ~FormSession() override;

  const QList<PdfFormField>& fields() const { return fields_; }
  QList<PdfFormField>& fields() { return fields_; }

  // The controller of a field of kind text (fillable or not); null for other kinds and
  // after dispose().
  FormTextController* controller(const PdfFormField& field) const;

  // Positions in fields() of the fillable fields on a 0-based page, in list order.
  QList<int> onPage(int pageIndex) const;
  bool hasFillable() const;

  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  // Copies each controller's text into its field's value (just before saving).
  void commit();
  // Releases the controllers.
  void dispose();

  // What the field views do; each answers whether anything changed (and only then marks
  // the session dirty).
  // Flips a check box.
  bool toggleCheckbox(int position);
  // Checks a radio button and unchecks the others of its name on its page; a button that
  // is already checked changes nothing.
  bool chooseRadio(int position);
  // Makes an option's label the value of a combo or list box.
  bool chooseOption(int position, const QString& label);
  // Sets the text of a text field's controller (a user's edit).
  bool editText(int position, const QString& text);

private:
  QList<PdfFormField> fields_;
  QHash<QString, FormTextController*> controllers_;
  bool dirty_ = false;
};

}  // namespace zarn
