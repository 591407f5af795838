/*
 * Holds the two fixed palettes and one mutable current palette, which starts as the light set.
 * setCurrentColors() overwrites the current one and rc() hands it to views, unless the widget
 * chain opts out. lerp() makes the in-between palettes of a fade and touches none of this shared
 * state.
 */
#include "core/theme/zarn_colors.h"

#include <QWidget>

#include <cmath>

namespace zarn {
namespace {

QColor argb(quint32 v) { return QColor::fromRgba(v); }

ZarnColors makeLight() {
  // The values are positional and must follow the field order in ZarnColors; since all fields are
  // QColor, a swapped pair would still compile.
  return ZarnColors{argb(0xFFE62129), argb(0xFFC91B23), argb(0xFFA9151C), argb(0xFFFFF0F1),
                    argb(0xFFC91B23), argb(0xFF171719), argb(0xFF686870), argb(0xFF85858D),
                    argb(0xFFF5F5F7), argb(0xFFFFFFFF), argb(0xFFECECF0), argb(0xFFF2F2F5),
                    argb(0xFFE5E5EA), argb(0xFF16845B), argb(0xFFA76508), argb(0xFFC62828),
                    argb(0xFF2F6FEB)};
}

ZarnColors makeDark() {
  return ZarnColors{argb(0xFFE62129), argb(0xFFF03A41), argb(0xFFC91B23), argb(0xFF3A1418),
                    argb(0xFFFF6B72), argb(0xFFF2F2F5), argb(0xFFB0B0BA), argb(0xFF8E8E99),
                    argb(0xFF0E0E11), argb(0xFF1A1A1F), argb(0xFF131317), argb(0xFF24242B),
                    argb(0xFF2E2E36), argb(0xFF3DBE8B), argb(0xFFE0A044), argb(0xFFFF6B6B),
                    argb(0xFF6C9BFF)};
}

QColor blend(const QColor& a, const QColor& b, double t) {
  // Rounds to the nearest step: from 245 to 14 at t = 0.5 gives 129.5, stored as 130. t must stay
  // within 0 to 1, or a channel could leave the 0 to 255 range.
  auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()),
                ch(a.alpha(), b.alpha()));
}

ZarnColors& current() {
  static ZarnColors colors = makeLight();
  return colors;
}

}  // namespace

const ZarnColors& ZarnColors::light() {
  static const ZarnColors set = makeLight();
  return set;
}

const ZarnColors& ZarnColors::dark() {
  static const ZarnColors set = makeDark();
  return set;
}

ZarnColors ZarnColors::lerp(const ZarnColors& o, double t) const {
  return ZarnColors{blend(brand, o.brand, t),           blend(brandHover, o.brandHover, t),
                    blend(brandPressed, o.brandPressed, t), blend(brandTint, o.brandTint, t),
                    blend(brandText, o.brandText, t),   blend(textPrimary, o.textPrimary, t),
                    blend(textSecondary, o.textSecondary, t),
                    blend(textTertiary, o.textTertiary, t), blend(background, o.background, t),
                    blend(surface, o.surface, t),       blend(surfaceVariant, o.surfaceVariant, t),
                    blend(mutedFill, o.mutedFill, t),   blend(border, o.border, t),
                    blend(success, o.success, t),       blend(warning, o.warning, t),
                    blend(error, o.error, t),           blend(info, o.info, t)};
}

const ZarnColors& rc(const QWidget* context) {
  // Walks from the widget itself up through its parents; a null context skips the loop and gets
  // the current palette.
  for (const QWidget* w = context; w; w = w->parentWidget()) {
    if (w->property("zarnNoPalette").toBool()) return ZarnColors::light();
  }
  // This refers to the live object, so a reference kept across setCurrentColors() shows the new
  // colours; copy it to keep the old ones.
  return current();
}

void setCurrentColors(const ZarnColors& colors) { current() = colors; }

}  // namespace zarn
