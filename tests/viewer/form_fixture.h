#pragma once
// A small two-page PDF with an interactive form, written as text by the tests.
//
// Page 1 (612 × 792 points):
//   "name"      text, value "Ada", rect (100, 650)-(300, 670) in PDF space
//   "notes"     multiline text, empty
//   "agree"     check box, off (on state /Yes)
//   "color"     radio pair: kid 1 (on state /Red) checked, kid 2 (/Blue) off
//   "size"      combo box Small / Medium / Large, value "Small"
//   "id"        read-only text "ID-42"
//   "tiny"      text field of 2 × 2 points
//   "pin"       password text
//   "go"        push button (kind other)
//   "city"      text field whose widget is a kid of the field, value "Lima"
//   "pick"      list box with labels One / Two and export values e1 / e2
// Page 2: "page2" text, empty; a square annotation before it (so its index is 1).
#include <QByteArray>

namespace zarn::test {

QByteArray makeFormPdf();

// A one-page PDF without any form.
QByteArray makePlainPdf();

// A PDF whose cross-reference table and objects are cut short.
QByteArray makeDamagedPdf();

// The form fixture encrypted with qpdf (AES-128) under a user password.
QByteArray makeProtectedFormPdf(const QString& userPassword);

}  // namespace zarn::test
