#pragma once
// Where the field views stand over a page and how big their contents are drawn. Sizes
// are logical pixels; `scale` is logical pixels per point of the page as shown, `h` a
// field's height as shown.
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

namespace zarn {

class FormSession;

// The highlighting of every field view.
namespace form_colors {
inline const QColor fill{0xDD, 0xEB, 0xFB};    // light blue
inline const QColor border{0x8D, 0xB7, 0xE8};  // blue
inline const QColor ink{0x1B, 0x2A, 0x41};     // text, check mark and radio dot
inline const QColor cursor{0x1F, 0x6F, 0xD6};  // the text cursor
}  // namespace form_colors

struct FormOverlayPlacement {
  int position = 0;  // in the session's fields
  QString key;       // "form-<page>:<index>", the view's identity
  QRectF rect;       // relative to the page's top left
  bool operator==(const FormOverlayPlacement&) const = default;
};

// The fillable fields of a 0-based page placed over the page as shown at `pageRect`;
// the scale is the shown width over the page width of the first of them.
QList<FormOverlayPlacement> formOverlayPlacements(const FormSession& session, int pageIndex,
                                                  const QRectF& pageRect);

// The scale of a page shown `shownWidth` wide; 0 when the page has no width.
double formScale(double shownWidth, double pageWidth);

// Text fields: 12 × scale when multiline, else 0.62 × h; then kept within 6..40.
double textFieldFontSize(bool multiline, double scale, double h);
// Left and right padding of a text field: 2.5 × scale, at least 2.
double textFieldSidePadding(double scale);
// Top and bottom padding: 2 × scale when multiline, none otherwise.
double textFieldTopPadding(bool multiline, double scale);
inline constexpr double kTextLineHeight = 1.15;
inline constexpr double kTextBorderWidth = 0.6;

// Check boxes: the mark is h, at least 8, scaled down to fit the box's smaller side.
double checkMarkSize(double h, double boxWidth, double boxHeight);
inline constexpr double kButtonBorderWidth = 0.8;

// Drop-downs: text 0.6 × h within 6..20; arrow 0.7 × h, at least 10; side padding 2 × scale.
double dropDownFontSize(double h);
double dropDownArrowSize(double h);
double dropDownSidePadding(double scale);
inline constexpr double kDropDownBorderWidth = 0.6;

}  // namespace zarn
