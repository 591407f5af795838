/*
 * Builds the app font and finds the text scale that applies to a widget. The zarnFont() overload
 * with a widget multiplies the size by textScaleFor(), which walks up the parents for the mark
 * that capTextScale() leaves as a dynamic property.
 */
#include "core/widgets/text_style.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/platform/accessibility.h"

namespace zarn {
namespace {
const char* const kCapProperty = "zarnTextScaleCapped";
}

QFont zarnFont(double pixelSize, int weight) {
  QFont font(QStringLiteral("Inter"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(qMax(1, qRound(pixelSize)));
  // Fractional sizes (10.5, 13.5) keep their exact size through the point size.
  if (pixelSize != qRound(pixelSize)) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // Replaces the rounded pixel size set above: 13.5 pixels at 96 dpi become 10.125 points.
    font.setPointSizeF(pixelSize * 72.0 / (dpi > 0 ? dpi : 96.0));
  }
  font.setWeight(QFont::Weight(qBound(100, weight, 900)));
  return font;
}

QFont zarnFont(const QWidget* context, double pixelSize, int weight) {
  return zarnFont(pixelSize * textScaleFor(context), weight);
}

double cappedTextScale(double systemScale) {
  // Written as a negation so that NaN also gives 1.0.
  if (!(systemScale > 0)) return 1.0;
  return qMin(systemScale, kTextScaleCap);
}

QWidget* capTextScale(QWidget* child) {
  if (child) child->setProperty(kCapProperty, true);
  return child;
}

double textScaleFor(const QWidget* widget) {
  const double system = platform::textScaleFactor();
  // Read afresh on each call, so moving a widget to another parent can change its scale.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->property(kCapProperty).toBool()) return cappedTextScale(system);
  }
  return system > 0 ? system : 1.0;
}

}  // namespace zarn
