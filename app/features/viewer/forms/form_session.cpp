/*
 * Keeps a form's values in two places until commit() joins them: typed text sits in controllers
 * found by field key, while checks, radio choices and options are written straight into fields_.
 * Either path sets dirty_, and commit() leaves it set, so the caller clears it through setDirty().
 */
#include "features/viewer/forms/form_session.h"

namespace zarn {

FormSession::FormSession(QList<PdfFormField> fields, QObject* parent) : QObject(parent), fields_(std::move(fields)) {
  for (const PdfFormField& field : fields_) {
    // When two text fields share a key, the first one's value seeds the controller. A second
    // insert would replace the pointer in the hash and leave the earlier controller alive but
    // unreachable.
    if (field.type != PdfFormFieldType::text || controllers_.contains(field.key())) continue;
    controllers_.insert(field.key(), new FormTextController(field.value, this));
  }
}

FormSession::~FormSession() = default;

FormTextController* FormSession::controller(const PdfFormField& field) const {
  return controllers_.value(field.key(), nullptr);
}

QList<int> FormSession::onPage(int pageIndex) const {
  QList<int> positions;
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].page == pageIndex && fields_[i].fillable()) positions.append(i);
  return positions;
}

bool FormSession::hasFillable() const {
  return std::any_of(fields_.begin(), fields_.end(), [](const PdfFormField& f) { return f.fillable(); });
}

void FormSession::commit() {
  // Once dispose() has run no controller is found and the values stay as they are, so committing
  // has to come first.
  for (PdfFormField& field : fields_)
    if (FormTextController* c = controller(field)) field.value = c->text();
}

void FormSession::dispose() {
  // The hash is emptied before the deletes, so a controller() call made while they run gets null
  // and not a dying object.
  const auto controllers = controllers_;
  controllers_.clear();
  qDeleteAll(controllers);
}

bool FormSession::toggleCheckbox(int position) {
  if (position < 0 || position >= fields_.size()) return false;
  PdfFormField& field = fields_[position];
  if (field.type != PdfFormFieldType::checkbox) return false;
  field.checked = !field.checked;
  dirty_ = true;
  return true;
}

bool FormSession::chooseRadio(int position) {
  if (position < 0 || position >= fields_.size()) return false;
  PdfFormField& chosen = fields_[position];
  if (chosen.type != PdfFormFieldType::radio || chosen.checked) return false;
  // The chosen button is cleared along with its group, so it must be checked after this loop.
  for (PdfFormField& other : fields_)
    if (other.type == PdfFormFieldType::radio && other.name == chosen.name && other.page == chosen.page)
      other.checked = false;
  chosen.checked = true;
  dirty_ = true;
  return true;
}

bool FormSession::chooseOption(int position, const QString& label) {
  if (position < 0 || position >= fields_.size()) return false;
  PdfFormField& field = fields_[position];
  if (field.type != PdfFormFieldType::combo && field.type != PdfFormFieldType::list) return false;
  // Picking the current label again returns false and leaves dirty_ alone.
  if (!field.options.contains(label) || field.value == label) return false;
  field.value = label;
  dirty_ = true;
  return true;
}

bool FormSession::editText(int position, const QString& text) {
  if (position < 0 || position >= fields_.size()) return false;
  FormTextController* c = controller(fields_[position]);
  if (!c) return false;
  c->setText(text);
  dirty_ = true;
  return true;
}

}  // namespace zarn
