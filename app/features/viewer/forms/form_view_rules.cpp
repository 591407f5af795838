/*
 * Turns field rectangles in page points into view rectangles and drawing sizes in logical pixels;
 * one scale, taken from the widths, serves both directions.
 */
#include "features/viewer/forms/form_view_rules.h"

#include "features/viewer/forms/form_session.h"

#include <algorithm>

namespace zarn {

QList<FormOverlayPlacement> formOverlayPlacements(const FormSession& session, int pageIndex,
                                                  const QRectF& pageRect) {
  const QList<int> positions = session.onPage(pageIndex);
  if (positions.isEmpty()) return {};
  // A page 600 wide shown at 900 gives scale 1.5, so a field from (100, 40) to (180, 60) lands at
  // (150, 60), 120 wide and 30 high.
  const double scale = formScale(pageRect.width(), session.fields()[positions.first()].pageWidth);
  QList<FormOverlayPlacement> placements;
  for (int position : positions) {
    const PdfFormField& f = session.fields()[position];
    placements.append({position, QStringLiteral("form-") + f.key(),
                       QRectF(f.left * scale, f.top * scale, (f.right - f.left) * scale, (f.bottom - f.top) * scale)});
  }
  return placements;
}

double formScale(double shownWidth, double pageWidth) { return pageWidth > 0 ? shownWidth / pageWidth : 0; }

double textFieldFontSize(bool multiline, double scale, double h) {
  return std::clamp(multiline ? 12 * scale : 0.62 * h, 6.0, 40.0);
}

double textFieldSidePadding(double scale) { return std::max(2.5 * scale, 2.0); }

double textFieldTopPadding(bool multiline, double scale) { return multiline ? 2 * scale : 0; }

double checkMarkSize(double h, double boxWidth, double boxHeight) {
  // The box wins over the minimum of 8: h = 5 in a box of 20 by 6 gives 8, then 6. A negative side
  // gives 0.
  return std::min(std::max(h, 8.0), std::max(0.0, std::min(boxWidth, boxHeight)));
}

double dropDownFontSize(double h) { return std::clamp(0.6 * h, 6.0, 20.0); }

double dropDownArrowSize(double h) { return std::max(0.7 * h, 10.0); }

double dropDownSidePadding(double scale) { return 2 * scale; }

}  // namespace zarn
