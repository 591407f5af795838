/*
 * Turns a colour set into what Qt Widgets needs to show it: a palette, a style sheet, fonts and a
 * proxy style over Fusion. installTheme hands these to the application and can be called again to
 * switch between light and dark. Push buttons are split between two of them: the sheet sets their
 * font, while ZarnStyle paints and sizes them from the zarnKind property. Panel and label are
 * drawn in separate calls, and both take their colours from buttonColors so that they agree.
 */
#include "core/theme/app_theme.h"

#include "core/platform/missing_files.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

// The theme's pictures live in a resource file of their own, linked from a static part.
static void initThemeAssets() { Q_INIT_RESOURCE(theme_assets); }

namespace zarn {
namespace {

// An opaque colour becomes #rrggbb; any other gets its alpha as a fraction with three decimals, so
// black with alpha 102 gives rgba(0,0,0,0.400).
QString css(const QColor& c) {
  if (c.alpha() == 255) return c.name(QColor::HexRgb);
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(QString::number(c.alphaF(), 'f', 3));
}

QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(float(alpha));
  return c;
}

const QColor kWhite(0xFF, 0xFF, 0xFF);

}  // namespace

QFont TextStyle::font() const { return appFont(pixelSize, weight); }

QString appFontFamily() { return QStringLiteral("Inter"); }

QFont appFont(double pixelSize, int weight) {
  QFont f(appFontFamily());
  // setPixelSize takes whole numbers only. A size of 14 is set as 14 pixels, while 13.5 becomes
  // 10.125 points, which is 13.5 pixels at 96 dots per inch.
  if (pixelSize == qRound(pixelSize)) {
    // Qt refuses a pixel size of 0 or less, so 1 is the floor.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
  } else {
    f.setPointSizeF(pixelSize * 72.0 / 96.0);  // fractional pixel sizes need point sizes
  }
  // The weight is on Qt 6's scale of 1 to 1000, where 400 is normal and 700 is bold.
  f.setWeight(QFont::Weight(weight));
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

AppTheme AppTheme::light() { return build(false, ZarnColors::light()); }
AppTheme AppTheme::dark() { return build(true, ZarnColors::dark()); }

AppTheme AppTheme::build(bool isDark, const ZarnColors& colors) {
  AppTheme t;
  t.isDark = isDark;
  t.colors = colors;
  return t;
}

AppTheme appTheme(bool dark) { return dark ? AppTheme::dark() : AppTheme::light(); }

QColor AppTheme::focusOverlay() const { return withAlpha(colors.info, 0.18); }
// The snack bar is inverted against the theme, light on dark and dark on light, whereas the
// tooltip below stays dark in both.
QColor AppTheme::snackBarBackground() const {
  return isDark ? QColor(0xED, 0xED, 0xF1) : QColor(0x26, 0x26, 0x2B);
}
QColor AppTheme::snackBarText() const { return isDark ? QColor(0x17, 0x17, 0x19) : kWhite; }
QColor AppTheme::tooltipBackground() const { return QColor(0x26, 0x26, 0x2B); }
QColor AppTheme::tooltipText() const { return kWhite; }

TextStyle AppTheme::text(TextRole role) const {
  const ZarnColors& c = colors;
  switch (role) {
    case TextRole::headlineMedium: return {26, 700, 1.15, c.textPrimary};
    case TextRole::titleLarge: return {18, 700, 0, c.textPrimary};
    case TextRole::titleMedium: return {16, 600, 0, c.textPrimary};
    case TextRole::bodyLarge: return {14, 400, 0, c.textPrimary};
    case TextRole::bodyMedium: return {14, 400, 0, c.textPrimary};
    case TextRole::bodySmall: return {13, 400, 0, c.textSecondary};
    case TextRole::labelSmall: return {12, 400, 0, c.textSecondary};
  }
  // Reached only by a value outside the enumerators; it gets the same style as bodyMedium.
  return {14, 400, 0, c.textPrimary};
}

QPalette AppTheme::palette() const {
  const ZarnColors& c = colors;
  QPalette p;
  // setColor with a group leaves the other groups alone, so each one is filled in full. The
  // disabled group differs from the other two only in its three text roles, which use the tertiary
  // text colour.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    const QColor text = disabled ? c.textTertiary : c.textPrimary;
    p.setColor(group, QPalette::Window, c.background);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, c.surface);
    p.setColor(group, QPalette::AlternateBase, c.surfaceVariant);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Button, c.surface);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::BrightText, kWhite);
    p.setColor(group, QPalette::Highlight, c.brand);
    p.setColor(group, QPalette::HighlightedText, kWhite);
    p.setColor(group, QPalette::PlaceholderText, c.textTertiary);
    p.setColor(group, QPalette::ToolTipBase, tooltipBackground());
    p.setColor(group, QPalette::ToolTipText, tooltipText());
    p.setColor(group, QPalette::Link, c.brandText);
    p.setColor(group, QPalette::LinkVisited, c.brandText);
    p.setColor(group, QPalette::Light, c.surface);
    p.setColor(group, QPalette::Midlight, c.mutedFill);
    p.setColor(group, QPalette::Mid, c.border);
    p.setColor(group, QPalette::Dark, c.border);
    // Black at alpha 102 of 255 is 40 percent in the dark theme; alpha 20 is about 8 percent in
    // the light one.
    p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, isDark ? 102 : 20));
  }
  return p;
}

QString AppTheme::styleSheet() const {
  const ZarnColors& c = colors;
  // In each block the placeholder numbers follow the order of the arguments, so a colour inserted
  // in the middle shifts the later ones. Fields keep a transparent 2-px border at rest, so focus
  // and error only recolour it and the text does not move. The slider's 20-px thumb is centred on
  // its 4-px track by the -8 margins: 4 + 8 + 8 = 20. Qt evaluates property selectors such as
  // zarnError when a widget is polished, so changing the property later needs a re-polish to show.
  QString s;
  // Buttons are drawn by ZarnStyle (see zarnKind); the sheet gives their label font.
  s += QStringLiteral(
      "QPushButton{font-size:14px;font-weight:500;}"
      "QPushButton[zarnKind=\"chip\"]{font-size:13px;font-weight:500;}");
  // Text fields.
  s += QStringLiteral(
           "QLineEdit,QTextEdit,QPlainTextEdit,QSpinBox,QDoubleSpinBox,QComboBox{"
           "background:%1;color:%2;border:2px solid transparent;border-radius:12px;"
           "padding:8px 12px;selection-background-color:%3;selection-color:#ffffff;}"
           "QLineEdit:focus,QTextEdit:focus,QPlainTextEdit:focus,QSpinBox:focus,"
           "QDoubleSpinBox:focus,QComboBox:focus{border:2px solid %4;}"
           "QLineEdit[zarnError=\"true\"],QTextEdit[zarnError=\"true\"],"
           "QPlainTextEdit[zarnError=\"true\"]{border:2px solid %5;}"
           "QLineEdit:disabled,QTextEdit:disabled,QPlainTextEdit:disabled{color:%6;}"
           "QComboBox::drop-down{border:none;width:28px;background:transparent;}"
           "QComboBox::down-arrow{image:url(:/zarn/theme/chevron_down_%9.svg);width:12px;"
           "height:12px;}"
           "QComboBox QAbstractItemView{background:%7;color:%2;border:1px solid %8;"
           "selection-background-color:%1;selection-color:%2;outline:none;}")
           .arg(css(c.mutedFill), css(c.textPrimary), css(c.brand), css(c.info), css(c.error),
                css(c.textTertiary), css(c.surface), css(c.border),
                isDark ? QStringLiteral("dark") : QStringLiteral("light"));
  // Slider: track 4 high, white thumb of radius 10.
  s += QStringLiteral(
           "QSlider{min-height:28px;}"
           "QSlider::groove:horizontal{height:4px;background:%1;border-radius:2px;}"
           "QSlider::sub-page:horizontal{background:%2;border-radius:2px;}"
           "QSlider::add-page:horizontal{background:%1;border-radius:2px;}"
           "QSlider::handle:horizontal{background:#ffffff;width:20px;height:20px;"
           "margin:-8px 0;border-radius:10px;border:1px solid rgba(0,0,0,0.16);}"
           "QSlider::handle:horizontal:pressed{border:1px solid rgba(0,0,0,0.28);}"
           "QSlider::groove:vertical{width:4px;background:%1;border-radius:2px;}"
           "QSlider::add-page:vertical{background:%2;border-radius:2px;}"
           "QSlider::sub-page:vertical{background:%1;border-radius:2px;}"
           "QSlider::handle:vertical{background:#ffffff;width:20px;height:20px;"
           "margin:0 -8px;border-radius:10px;border:1px solid rgba(0,0,0,0.16);}")
           .arg(css(c.border), css(c.brand));
  // Cards, dialogs, sheets, menus and tooltips.
  s += QStringLiteral(
           "QFrame[zarnKind=\"card\"]{background:%1;border:none;border-radius:16px;}"
           "QDialog{background:%1;}"
           "QFrame[zarnKind=\"dialog\"]{background:%1;border:none;border-radius:16px;}"
           "QFrame[zarnKind=\"sheet\"]{background:%1;border:none;"
           "border-top-left-radius:16px;border-top-right-radius:16px;"
           "border-bottom-left-radius:0;border-bottom-right-radius:0;}"
           "QMenu{background:%1;color:%2;border:1px solid %3;border-radius:12px;padding:6px;}"
           "QMenu::item{padding:8px 16px;border-radius:8px;background:transparent;}"
           "QMenu::item:selected{background:%4;}"
           "QMenu::item:disabled{color:%5;}"
           "QMenu::separator{height:1px;background:%3;margin:6px 4px;}"
           "QToolTip{background:%6;color:%7;border:none;border-radius:8px;"
           "padding:4px 8px;font-size:12px;}")
           .arg(css(c.surface), css(c.textPrimary), css(c.border), css(c.mutedFill),
                css(c.textTertiary), css(tooltipBackground()), css(tooltipText()));
  return s;
}

// --- Buttons ---

ButtonKind buttonKindOf(const QWidget* button) {
  // A null button, a missing property and an unknown text all end as filled, so a plain
  // QPushButton gets the brand look.
  const QString kind = button ? button->property("zarnKind").toString() : QString();
  if (kind == QLatin1String("outlined")) return ButtonKind::outlined;
  if (kind == QLatin1String("text")) return ButtonKind::text;
  if (kind == QLatin1String("chip")) return ButtonKind::chip;
  return ButtonKind::filled;
}

ButtonColors buttonColors(ButtonKind kind, const ZarnColors& c, bool enabled, bool pressed,
                          bool hovered, bool focused, bool checked) {
  const QColor none(0, 0, 0, 0);
  ButtonColors b{none, none, 0, c.textPrimary};
  switch (kind) {
    case ButtonKind::filled:
      b.label = kWhite;
      // The order sets the priority: disabled wins over pressed, and pressed over hovered, since a
      // pressed button is usually under the pointer as well.
      if (!enabled) {
        b.fill = withAlpha(c.brand, 0.4);
      } else if (pressed) {
        b.fill = c.brandPressed;
      } else if (hovered) {
        b.fill = c.brandHover;
      } else {
        b.fill = c.brand;
      }
      break;
    case ButtonKind::outlined:
      b.fill = enabled && (pressed || hovered) ? c.mutedFill : c.surface;
      b.outline = c.border;
      b.outlineWidth = 1;
      b.label = enabled ? c.textPrimary : c.textTertiary;
      break;
    case ButtonKind::text:
      b.fill = enabled && (pressed || hovered) ? c.brandTint : none;
      b.label = enabled ? c.brandText : c.textTertiary;
      break;
    case ButtonKind::chip:
      // A chip shows only whether it is checked; pressing and hovering do not change it. When
      // disabled it keeps its fill and only the label fades.
      b.fill = checked ? c.brand : c.mutedFill;
      b.label = checked ? kWhite : c.textPrimary;
      if (!enabled) b.label = withAlpha(b.label, 0.5);
      break;
  }
  // This follows the switch so that the ring replaces the 1-px border of an outlined button. A
  // disabled button gets no ring even if the focus flag is set.
  if (focused && enabled) {
    b.outline = c.info;  // the focus ring
    b.outlineWidth = 2;
  }
  return b;
}

// --- ZarnStyle ---

ZarnStyle::ZarnStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ZarnStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
  switch (hint) {
    case SH_ToolTip_WakeUpDelay: return kTooltipDelayMs;
    // The hint runs from 0 to 255, so tooltips are fully opaque.
    case SH_ToolTipLabel_Opacity: return 255;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
}

int ZarnStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: return 18;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

void ZarnStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
  const ZarnColors& c = rc(widget);
  // A case that paints the element itself returns; one that breaks leaves it to the base style at
  // the end.
  switch (element) {
    case PE_IndicatorCheckBox: {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      // The inset is half of the 1.5-px outline, which is centred on the path: an 18-px box is
      // drawn at 16.5 px and its stroke just reaches the edge.
      const QRectF r = QRectF(option->rect).adjusted(0.75, 0.75, -0.75, -0.75);
      // The partly checked state counts as on here, so it gets the filled box; the mark inside
      // then tells the two apart.
      const bool on = option->state & (State_On | State_NoChange);
      const bool enabled = option->state & State_Enabled;
      QColor fill = c.brand;
      if (!enabled) fill.setAlphaF(0.4f);
      if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        // The filled box has no stroke, so the inset is undone and the fill covers the same area
        // as an unchecked box with its outline.
        painter->drawRoundedRect(r.adjusted(-0.75, -0.75, 0.75, 0.75), 4, 4);
        QPen pen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        if (option->state & State_NoChange) {
          painter->drawLine(QPointF(r.left() + r.width() * 0.25, r.center().y()),
                            QPointF(r.right() - r.width() * 0.25, r.center().y()));
        } else {
          QPainterPath tick;
          tick.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
          tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72);
          tick.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.30);
          painter->drawPath(tick);
        }
      } else {
        QColor outline = c.textTertiary;
        if (!enabled) outline.setAlphaF(0.5f);
        painter->setPen(QPen(outline, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(r, 4, 4);
      }
      if (option->state & State_HasFocus) {
        painter->setPen(QPen(c.info, 2.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(-2, -2, 2, 2), 6, 6);
      }
      painter->restore();
      return;
    }
    case PE_IndicatorRadioButton: {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      const QRectF r = QRectF(option->rect).adjusted(0.75, 0.75, -0.75, -0.75);
      const bool on = option->state & State_On;
      painter->setPen(QPen(on ? c.brand : c.textTertiary, 1.5));
      painter->setBrush(Qt::NoBrush);
      painter->drawEllipse(r);
      if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(c.brand);
        // These are radii: a quarter of the ring's width each way makes a dot half as wide as the
        // ring, 8.25 px in 16.5.
        painter->drawEllipse(r.center(), r.width() * 0.25, r.height() * 0.25);
      }
      painter->restore();
      return;
    }
    case PE_PanelButtonCommand: {
      // Any other widget, or none at all, keeps the Fusion panel.
      if (!qobject_cast<const QPushButton*>(widget)) break;
      const ButtonKind kind = buttonKindOf(widget);
      const State st = option->state;
      // The ring needs both flags. Focus alone, as after a click in a window that has not been
      // navigated by keyboard, does not show it.
      const bool focused = (st & State_HasFocus) && (st & State_KeyboardFocusChange);
      const ButtonColors b =
          buttonColors(kind, c, st & State_Enabled, st & State_Sunken, st & State_MouseOver,
                       focused, st & State_On);
      const double radius = kind == ButtonKind::chip ? 8 : 12;
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      // The stroke is centred on the path, so moving in by half its width keeps it inside the
      // button: a 2-px ring moves in by 1 px.
      const QRectF r = QRectF(option->rect).adjusted(b.outlineWidth / 2, b.outlineWidth / 2,
                                                     -b.outlineWidth / 2, -b.outlineWidth / 2);
      // A QPen of width 0 still draws a one-pixel line, so having no outline needs Qt::NoPen.
      painter->setPen(b.outlineWidth > 0 ? QPen(b.outline, b.outlineWidth) : QPen(Qt::NoPen));
      painter->setBrush(b.fill);
      painter->drawRoundedRect(r, radius, radius);
      painter->restore();
      return;
    }
    case PE_FrameDefaultButton:
      // Returning without painting suppresses the base style's extra frame around a default
      // button.
      if (qobject_cast<const QPushButton*>(widget)) return;
      break;
    case PE_FrameFocusRect: {
      // Push buttons draw the ring along their outline instead.
      if (qobject_cast<const QPushButton*>(widget)) return;
      // The focus ring: a 2-px line in the info colour.
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setPen(QPen(c.info, 2.0));
      painter->setBrush(Qt::NoBrush);
      painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 6, 6);
      painter->restore();
      return;
    }
    default: break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ZarnStyle::drawControl(ControlElement element, const QStyleOption* option,
                            QPainter* painter, const QWidget* widget) const {
  // Going straight to the panel bypasses the base bevel, so the panel above is all that is painted
  // behind the label.
  if (element == CE_PushButtonBevel && qobject_cast<const QPushButton*>(widget)) {
    drawPrimitive(PE_PanelButtonCommand, option, painter, widget);
    return;
  }
  if (element == CE_PushButtonLabel && qobject_cast<const QPushButton*>(widget)) {
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
      const State st = option->state;
      // Focus is passed as false because it affects only the outline, and the label needs only the
      // text colour.
      const ButtonColors b = buttonColors(buttonKindOf(widget), rc(widget), st & State_Enabled,
                                          st & State_Sunken, st & State_MouseOver, false,
                                          st & State_On);
      // The option is const, so the label colour goes into a copy. It is set in all three groups
      // because the base style picks the group by the widget's state, and a disabled button would
      // otherwise take the application's disabled text colour.
      QStyleOptionButton copy(*button);
      for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        copy.palette.setColor(group, QPalette::ButtonText, b.label);
      }
      QProxyStyle::drawControl(element, &copy, painter, widget);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

QSize ZarnStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                  const QSize& size, const QWidget* widget) const {
  if (type == CT_PushButton && qobject_cast<const QPushButton*>(widget)) {
    const ButtonKind kind = buttonKindOf(widget);
    // A 60 by 17 label gives a filled button of 108 by 40, since 17 + 16 = 33 is under the
    // minimum, and a chip of 84 by 33, just over its minimum of 32.
    const int padding = kind == ButtonKind::filled || kind == ButtonKind::outlined ? 24 : 12;
    const int minHeight = kind == ButtonKind::chip ? 32 : 40;
    return QSize(size.width() + 2 * padding, qMax(minHeight, size.height() + 16));
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void installTheme(const AppTheme& theme) {
  // Resources in a static library can be dropped by the linker unless they are initialized
  // explicitly, and the combo box arrow in the sheet would then be missing. The helper stands
  // outside the namespaces because Q_INIT_RESOURCE cannot be used within one.
  initThemeAssets();
  // This comes before the application check, so the current colours are set even without a
  // QApplication, when everything below is skipped.
  setCurrentColors(theme.colors);
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  static bool styleInstalled = false;
  // QApplication owns the style from here on. Later theme changes go through the palette and the
  // sheet, so one style object serves them all.
  if (!styleInstalled) {
    QApplication::setStyle(new ZarnStyle());
    styleInstalled = true;
  }
  // A missing font is reported but does not stop the installation: the family name is still set
  // below and Qt substitutes another.
  if (!QFontDatabase::families().contains(appFontFamily()))
    platform::reportMissingFile(QStringLiteral("the Inter font"), QStringLiteral("fonts-inter"),
                                QStringLiteral("texts fall back to another sans-serif font"));
  QApplication::setFont(appFont(14));
  QApplication::setPalette(theme.palette());
  // The sheet holds its colours as plain text, so it must be rebuilt for each theme; a new palette
  // alone would leave fields and menus in the old colours.
  app->setStyleSheet(theme.styleSheet());
}

}  // namespace zarn
