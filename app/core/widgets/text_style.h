#pragma once
// Fonts and text scale of the shared controls. Every text the controls draw uses the app
// font, Inter, at a pixel size scaled by the system's text scale (capped where a subtree
// asks for it).
#include <QFont>

class QWidget;

namespace zarn {

inline constexpr double kTextScaleCap = 1.15;

// The app font at a pixel size (fractional sizes are kept) and weight (100..900).
QFont zarnFont(double pixelSize, int weight = 400);

// zarnFont scaled by the text scale in force for the widget.
QFont zarnFont(const QWidget* context, double pixelSize, int weight = 400);

// The system text scale capped at 1.15; no lower bound; a scale that is not positive
// (the system gave none) means no scaling.
double cappedTextScale(double systemScale);

// Puts the child under the capped text scale and returns it: controls inside it read
// the capped scale through textScaleFor.
QWidget* capTextScale(QWidget* child);

// The text scale for a widget: the system's, capped when the widget or an ancestor was
// put under capTextScale.
double textScaleFor(const QWidget* widget);

}  // namespace zarn
