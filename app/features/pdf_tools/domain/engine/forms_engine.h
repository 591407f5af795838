#pragma once
// The engine side of form filling: reads the field widgets of a PDF and writes new
// values into a full copy with regenerated appearances.
//
// Both calls are synchronous and run only inside engine worker jobs. Each opens an
// engine document of its own from the bytes and drops it before it returns, on every
// path; nothing is kept between calls.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zarn::engine {

// The kinds of fillable widget, in this order (the order crosses to the viewer).
enum class FormWidgetKind { text, checkbox, radio, combo, list, other };

// Field flag bits.
inline constexpr int kFieldReadOnly = 0x1;
inline constexpr int kFieldMultiline = 0x1000;
inline constexpr int kFieldPassword = 0x2000;

// One widget annotation of a form field as read.
struct FormWidgetInfo {
  int page = 0;   // 0-based page index
  int index = 0;  // position of the annotation in the page's annotation list
  FormWidgetKind kind = FormWidgetKind::other;
  QString name;   // the field's full name
  QString value;  // the field's value as text; for a choice, the label of the option it names
  bool checked = false;  // check boxes and radio buttons only
  // The annotation's rectangle in points from the page's top left, in steps of
  // 0.01 point, left <= right and top <= bottom.
  double left = 0, top = 0, right = 0, bottom = 0;
  double pageWidth = 0, pageHeight = 0;  // the displayed page in points
  bool readOnly = false;
  bool multiline = false;
  bool password = false;
  QStringList options;  // labels of a combo or list box, in their order
  // A check box or radio button whose appearance is a picture: the page under the widget
  // as the document draws it checked and unchecked (null for every other widget).
  QImage checkedLook, uncheckedLook;
  bool operator==(const FormWidgetInfo&) const = default;
};

// The value to give one widget when saving.
struct FormWidgetChange {
  int page = 0;
  int index = 0;
  FormWidgetKind kind = FormWidgetKind::other;
  QString value;
  bool checked = false;
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const FormWidgetChange&) const = default;
};

// Every field widget of every page, in page order and, within a page, in annotation
// order. A page that cannot be loaded contributes nothing; a widget without a usable
// rectangle is left out. A document that cannot be opened (damaged, or a missing or
// wrong password) throws StateError("Could not open the PDF").
QList<FormWidgetInfo> readFormWidgets(const QByteArray& bytes, const std::optional<QString>& password);

// A full, non-incremental copy of the document in which each change has been applied:
// a text widget gets its value when it differs, a check box or radio button is toggled
// when its state differs, a combo or list box selects the first option whose label
// equals the value (none matching leaves it as it was). Appearances of the changed
// pages are regenerated. Throws StateError when the document cannot be opened and
// EngineError when the copy cannot be written.
QByteArray writeFormValues(const QByteArray& bytes, const QList<FormWidgetChange>& changes,
                           const std::optional<QString>& password);

}  // namespace zarn::engine
