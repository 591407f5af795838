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

// One page (612 × 792 points) of buttons. Always: "logo", a /Btn widget without flags
// drawn by one picture stream (a push button in all but its flag), rect (100, 600)-(200, 650),
// and "go", a flagged push button with a picture, rect (300, 600)-(400, 650).
// With pictures: also "photo", a check box whose states are pictures (checked: a red
// square, unchecked: a green one), off, rect (100, 400)-(140, 440); and "flag", a radio
// pair "flag" whose states are pictures (on: red, off: green), kid 1 on, rects
// (200, 400)-(240, 440) and (260, 400)-(300, 440).
QByteArray makeButtonsPdf(bool withPictureBoxes);

// One page (612 × 792 points) with one radio group "tone" whose radios turn on in unison
// (field flags 33587200): three widgets, the first two with the on state /Warm, rects
// (100, 600)-(114, 614) and (140, 600)-(154, 614), the third with /Cool, rect
// (180, 600)-(194, 614), which is the one selected.
QByteArray makeUnisonRadioPdf();

// A one-page PDF without any form.
QByteArray makePlainPdf();

// A PDF whose cross-reference table and objects are cut short.
QByteArray makeDamagedPdf();

// The form fixture encrypted with qpdf (AES-128) under a user password.
QByteArray makeProtectedFormPdf(const QString& userPassword);

}  // namespace zarn::test
