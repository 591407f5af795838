#pragma once
// A round icon button: one glyph at 22, a tint of the secondary-text colour while hovered
// or pressed, and the focus ring around that tint while it holds keyboard focus.
#include <QAbstractButton>

#include <functional>

#include "core/widgets/material_icons.h"

namespace zarn {

struct ZarnColors;

class RoundIconButton : public QAbstractButton {
public:
  using ColourFn = std::function<QColor(const ZarnColors&)>;

  // The button is a square of side × side.
  explicit RoundIconButton(int side, QWidget* parent = nullptr);

  // Without a colour the glyph is drawn in the secondary-text colour.
  void setGlyph(MaterialIcon icon, ColourFn colour = {});
  MaterialIcon glyph() const { return icon_; }
  QColor glyphColour() const;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  MaterialIcon icon_;
  ColourFn colour_;
};

}  // namespace zarn
