#pragma once
// Shows the light or the dark theme. A change fades every palette colour from the colours
// on screen to the new theme's over 200 ms; with reduce motion on, or for the first theme
// shown, the new theme is installed at once. Every installed frame is announced through
// uiChanges().
#include "core/theme/app_theme.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

namespace zarn {

class ThemeController : public QObject {
  Q_OBJECT
public:
  static constexpr int kFadeMs = 200;

  explicit ThemeController(QObject* parent = nullptr);

  void show(bool dark);
  // The theme asked for last (what the fade ends on).
  bool isDark() const { return target_.isDark; }
  bool isFading() const { return timer_.isActive(); }
  // The colours installed now.
  const ZarnColors& shownColors() const { return shown_; }

private:
  void step();
  void install(const ZarnColors& colors);

  bool started_ = false;
  AppTheme target_ = AppTheme::light();
  ZarnColors from_ = ZarnColors::light();
  ZarnColors shown_ = ZarnColors::light();
  QElapsedTimer clock_;
  QTimer timer_;
};

}  // namespace zarn
