#pragma once
// The app's two themes. One builder turns a brightness and its palette into the Qt form
// of the theme: a QPalette, an application style sheet for the standard widgets and the
// text styles. ZarnStyle draws what a style sheet cannot (check boxes, radio buttons, the
// focus ring) and holds the tooltip delay.
#include "core/theme/zarn_colors.h"

#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QString>

namespace zarn {

enum class TextRole {
  headlineMedium,  // 26 bold, line height 1.15
  titleLarge,      // 18 bold
  titleMedium,     // 16 semibold
  bodyLarge,       // 14
  bodyMedium,      // 14
  bodySmall,       // 13, secondary text
  labelSmall,      // 12, secondary text
};

struct TextStyle {
  double pixelSize = 14;
  int weight = 400;
  double lineHeight = 0;  // 0: the font's own
  QColor color;
  QFont font() const;
};

struct AppTheme {
  bool isDark = false;
  ZarnColors colors;

  static AppTheme light();
  static AppTheme dark();
  // Also used for the frames of a cross-fade, with blended colours.
  static AppTheme build(bool isDark, const ZarnColors& colors);

  QPalette palette() const;
  QString styleSheet() const;
  TextStyle text(TextRole role) const;

  // Colours the palette does not hold.
  QColor focusOverlay() const;        // info at 18 %
  QColor snackBarBackground() const;  // 0xFF26262B light, 0xFFEDEDF1 dark
  QColor snackBarText() const;        // white light, 0xFF171719 dark
  QColor tooltipBackground() const;   // 0xFF26262B in both
  QColor tooltipText() const;         // white
};

// The theme by brightness: AppTheme::light() or the dark one.
AppTheme appTheme(bool dark);

// The app font family.
QString appFontFamily();
// The app font at a pixel size and weight (100..900).
QFont appFont(double pixelSize, int weight = 400);

// How long the pointer rests before a tooltip shows.
inline constexpr int kTooltipDelayMs = 500;

// The kinds of QPushButton the theme draws, chosen with the dynamic property "zarnKind":
// none (filled), "outlined", "text" and "chip" (checkable; selected when checked).
// Frames take "card", "dialog" and "sheet". Text fields take "zarnError" = true.
enum class ButtonKind { filled, outlined, text, chip };
ButtonKind buttonKindOf(const QWidget* button);

struct ButtonColors {
  QColor fill;     // may be transparent
  QColor outline;  // transparent for none
  double outlineWidth = 0;
  QColor label;
};
// What a button of a kind shows in a state, in a palette (pure).
ButtonColors buttonColors(ButtonKind kind, const ZarnColors& colors, bool enabled, bool pressed,
                          bool hovered, bool focused, bool checked);

class ZarnStyle : public QProxyStyle {
  Q_OBJECT
public:
  ZarnStyle();
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;
};

// Installs a theme on the application: palette, style sheet, app font, ZarnStyle and the
// colours that rc() returns.
void installTheme(const AppTheme& theme);

}  // namespace zarn
