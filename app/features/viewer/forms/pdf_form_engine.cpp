/*
 * Translates between the engine's widget records and the viewer's fields, and hands the PDF work
 * to the engine's worker. read() converts the records there, inside the task. save() filters and
 * copies the fields on the calling thread first, and just the writing runs on the worker. It takes
 * text from each field's value, not from a controller, so FormSession::commit() has to run before
 * it.
 */
#include "features/viewer/forms/pdf_form_engine.h"

#include "features/pdf_tools/domain/engine/forms_engine.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"

namespace zarn {

namespace {

// Mirrors kindOf(), so a kind survives the trip from read() to save(). Neither switch has a
// default, which lets a compiler warn when a new enumerator is not handled; a value that matches
// no case ends as `other`, which fillable() rejects.
PdfFormFieldType typeOf(engine::FormWidgetKind kind) {
  switch (kind) {
    case engine::FormWidgetKind::text: return PdfFormFieldType::text;
    case engine::FormWidgetKind::checkbox: return PdfFormFieldType::checkbox;
    case engine::FormWidgetKind::radio: return PdfFormFieldType::radio;
    case engine::FormWidgetKind::combo: return PdfFormFieldType::combo;
    case engine::FormWidgetKind::list: return PdfFormFieldType::list;
    case engine::FormWidgetKind::other: break;
  }
  return PdfFormFieldType::other;
}

engine::FormWidgetKind kindOf(PdfFormFieldType type) {
  switch (type) {
    case PdfFormFieldType::text: return engine::FormWidgetKind::text;
    case PdfFormFieldType::checkbox: return engine::FormWidgetKind::checkbox;
    case PdfFormFieldType::radio: return engine::FormWidgetKind::radio;
    case PdfFormFieldType::combo: return engine::FormWidgetKind::combo;
    case PdfFormFieldType::list: return engine::FormWidgetKind::list;
    case PdfFormFieldType::other: break;
  }
  return engine::FormWidgetKind::other;
}

// A member left out here silently keeps its default. A pageWidth that stayed 0, for instance,
// would make formScale() return 0 and shrink the views to nothing.
PdfFormField fieldOf(const engine::FormWidgetInfo& info) {
  PdfFormField field;
  field.page = info.page;
  field.index = info.index;
  field.type = typeOf(info.kind);
  field.name = info.name;
  field.value = info.value;
  field.checked = info.checked;
  field.left = info.left;
  field.top = info.top;
  field.right = info.right;
  field.bottom = info.bottom;
  field.pageWidth = info.pageWidth;
  field.pageHeight = info.pageHeight;
  field.readOnly = info.readOnly;
  field.multiline = info.multiline;
  field.password = info.password;
  field.options = info.options;
  field.checkedLook = info.checkedLook;
  field.uncheckedLook = info.uncheckedLook;
  return field;
}

}  // namespace

QString name(PdfFormFieldType type) {
  switch (type) {
    case PdfFormFieldType::text: return QStringLiteral("text");
    case PdfFormFieldType::checkbox: return QStringLiteral("checkbox");
    case PdfFormFieldType::radio: return QStringLiteral("radio");
    case PdfFormFieldType::combo: return QStringLiteral("combo");
    case PdfFormFieldType::list: return QStringLiteral("list");
    case PdfFormFieldType::other: break;
  }
  return QStringLiteral("other");
}

bool PdfFormField::fillable() const {
  // The size limits are strict: a field from 10 to 12 is exactly 2 points wide and is refused. A
  // rectangle with swapped edges gives a negative size and is refused too.
  return !readOnly && type != PdfFormFieldType::other && right - left > 2 && bottom - top > 2;
}

// The colon keeps pairs apart that would otherwise run together: page 1, index 12 gives "1:12" and
// page 11, index 2 gives "11:2".
QString PdfFormField::key() const { return QString::number(page) + QLatin1Char(':') + QString::number(index); }

QFuture<QList<PdfFormField>> PdfFormEngine::read(const QByteArray& bytes, const std::optional<QString>& password) {
  // The bytes and password are captured by value because the task can run after the caller's
  // references are gone.
  return engine::engineWorker().run([bytes, password] {
    QList<PdfFormField> fields;
    for (const engine::FormWidgetInfo& info : engine::readFormWidgets(bytes, password)) fields.append(fieldOf(info));
    return fields;
  });
}

QFuture<QByteArray> PdfFormEngine::save(const QByteArray& bytes, const QList<PdfFormField>& fields,
                                        const std::optional<QString>& password) {
  // Every fillable field is sent, changed or not; the worker decides what to touch.
  QList<engine::FormWidgetChange> changes;
  for (const PdfFormField& field : fields) {
    if (!field.fillable()) continue;
    // Both the value and the check state are sent whatever the kind, together with the position
    // and rectangle; the field's name is not.
    changes.append(engine::FormWidgetChange{field.page, field.index, kindOf(field.type), field.value,
                                            field.checked, field.left, field.top, field.right, field.bottom});
  }
  return engine::engineWorker().run(
      [bytes, changes, password] { return engine::writeFormValues(bytes, changes, password); });
}

}  // namespace zarn
