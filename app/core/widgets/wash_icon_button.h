#pragma once
// A round icon button: a glyph in the secondary-text colour, a wash of the primary-text
// colour while hovered or pressed, and the focus ring while it holds keyboard focus.
#include <QAbstractButton>

#include "core/widgets/material_icons.h"

namespace zarn {

class WashIconButton : public QAbstractButton {
public:
  // The button is a square of side `box`; the glyph is drawn at `glyphSize`.
  WashIconButton(MaterialIcon icon, int glyphSize, int box, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent*) override;
  void focusInEvent(QFocusEvent* e) override;

private:
  MaterialIcon icon_;
  int glyph_;
  bool keyboardFocus_ = false;
};

}  // namespace zarn
