#pragma once
// The form field engine: reads the interactive form fields of a PDF and writes filled-in
// values into a new, complete copy. Both calls run on the PDF engine's worker with an
// engine document of their own, opened from the given bytes; the viewer's document is
// never touched.
#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zarn {

// The kinds of fillable field, in this order.
enum class PdfFormFieldType { text, checkbox, radio, combo, list, other };

QString name(PdfFormFieldType type);

// One widget annotation of a form field.
struct PdfFormField {
  int page = 0;   // 0-based page index
  int index = 0;  // index of the annotation among all annotations of its page
  PdfFormFieldType type = PdfFormFieldType::other;
  QString name;   // the field's full name
  // The value as text (a combo or list box gives the label of its selected option);
  // changed by the overlay and by FormSession::commit.
  QString value;
  bool checked = false;  // check boxes and radio buttons; changed by the overlay
  // The annotation's rectangle in points from the page's top left, in steps of 0.01.
  double left = 0, top = 0, right = 0, bottom = 0;
  double pageWidth = 0, pageHeight = 0;
  bool readOnly = false;   // field flag bit 1
  bool multiline = false;  // field flag bit 13
  bool password = false;   // field flag bit 14
  QStringList options;     // labels of a combo or list box, in order
  // A check box or radio button drawn by a picture: the document's own look of the spot
  // checked and unchecked, which the overlay shows in place of its own mark. Null for
  // every other field.
  QImage checkedLook, uncheckedLook;
  bool hasOwnLook() const { return !checkedLook.isNull() && !uncheckedLook.isNull(); }

  // Not read-only, not of kind `other`, and more than 2 points wide and high. Other
  // fields are never shown or written.
  bool fillable() const;

  // "<page>:<index>", the key of the field's text controller and overlay view.
  QString key() const;

  bool operator==(const PdfFormField&) const = default;
};

class PdfFormEngine {
public:
  // Every field annotation of every page, in page order and annotation order. A document
  // that cannot be opened (damaged, or a missing or wrong password) fails with
  // StateError("Could not open the PDF").
  static QFuture<QList<PdfFormField>> read(const QByteArray& bytes, const std::optional<QString>& password);

  // A full copy of the document in which every fillable field of `fields` carries its
  // value, check state or selected option. The fields are read now, so later edits do
  // not reach this save. Fails when the document cannot be opened or written.
  static QFuture<QByteArray> save(const QByteArray& bytes, const QList<PdfFormField>& fields,
                                  const std::optional<QString>& password);

private:
  PdfFormEngine() = delete;
};

}  // namespace zarn
