#pragma once
// The palette: 17 named colours in a light and a dark set.
#include <QColor>

class QWidget;

namespace zarn {

struct ZarnColors {
  QColor brand;           // brand
  QColor brandHover;      // brand variant (hovered brand)
  QColor brandPressed;    // deeper brand variant (pressed brand)
  QColor brandTint;       // brand tint background
  QColor brandText;       // brand text
  QColor textPrimary;     // primary text
  QColor textSecondary;   // secondary text
  QColor textTertiary;    // tertiary text
  QColor background;      // page background
  QColor surface;         // surface
  QColor surfaceVariant;  // surface variant
  QColor mutedFill;       // muted fill
  QColor border;          // border
  QColor success;         // success
  QColor warning;         // warning
  QColor error;           // error
  QColor info;            // info (also the focus ring)

  static const ZarnColors& light();
  static const ZarnColors& dark();

  // Channel-by-channel blend of every colour: t = 0 gives *this, t = 1 gives other.
  ZarnColors lerp(const ZarnColors& other, double t) const;

  bool operator==(const ZarnColors&) const = default;
};

// The palette of the theme in force for a view. Views call it on every rebuild.
// A widget (or an ancestor) carrying the dynamic property "zarnNoPalette" = true stands
// for a subtree whose theme has no palette and gets the light set.
const ZarnColors& rc(const QWidget* context = nullptr);

// Installs the palette that rc() returns (the theme controller calls this).
void setCurrentColors(const ZarnColors& colors);

}  // namespace zarn
