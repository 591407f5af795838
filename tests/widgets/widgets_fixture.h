#pragma once
// Helpers of the shared-control tests: theme, language and motion set for one test and
// put back afterwards, and pixel reads of grabbed widgets.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include "core/platform/accessibility.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "l10n/app_localizations.h"

namespace zarn::test {

class UiScope {
public:
  UiScope(bool dark, const QString& language = QStringLiteral("en"), bool reduceMotion = false) {
    setCurrentColors(dark ? ZarnColors::dark() : ZarnColors::light());
    setActiveLanguage(language);
    platform::setReduceMotion(reduceMotion);
    uiChanges()->notify();
  }
  ~UiScope() {
    setCurrentColors(ZarnColors::light());
    setActiveLanguage(QStringLiteral("en"));
    platform::setReduceMotion(false);
    platform::setTextScaleFactor(1.0);
    uiChanges()->notify();
  }
};

// The widget and its children drawn on a transparent picture, without any background of
// the window behind them.
inline QImage grabImage(QWidget* w) {
  QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  return img.convertToFormat(QImage::Format_ARGB32);
}

// True when two colours differ by at most tol in every channel (alpha included).
inline bool near(const QColor& a, const QColor& b, int tol = 6) {
  return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
         std::abs(a.blue() - b.blue()) <= tol && std::abs(a.alpha() - b.alpha()) <= tol;
}

inline QString describe(const QColor& c) { return c.name(QColor::HexArgb); }

}  // namespace zarn::test
