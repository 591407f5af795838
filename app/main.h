#pragma once
// App's entry point, run by the engine once the host has registered its services, and the
// root application view.
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace zarn::engine { class Engine; }

namespace zarn {

class AppOverlays;
class Router;
class SystemAppearance;
class ThemeController;

// The root view: the router's pages under the app-wide overlays, in the theme and
// language that the settings ask for. It watches the theme-mode and language holders of
// the root scope (which must hold the preferences store) and rebuilds when they change.
class ZarnApp : public QWidget {
  Q_OBJECT
public:
  struct Options {
    Router* router = nullptr;                         // the app's router when null
    std::unique_ptr<SystemAppearance> appearance;     // the desktop's when null
    std::function<QStringList()> systemLanguages;     // the system's when empty
  };

  explicit ZarnApp(Options options, QWidget* parent = nullptr);
  ~ZarnApp() override;

  // What the last rebuild put in force.
  QString language() const { return language_; }
  bool isDark() const;
  ThemeController& theme() { return *theme_; }
  Router& router() { return *router_; }
  // The layers over the pages (splash, onboarding, what's new).
  AppOverlays* overlays() const { return overlays_; }

private:
  void rebuild();

  Router* router_;
  std::unique_ptr<SystemAppearance> appearance_;
  std::function<QStringList()> systemLanguages_;
  std::unique_ptr<ThemeController> theme_;
  QString language_;
  AppOverlays* overlays_ = nullptr;
};

void appMain(engine::Engine& engine);

}  // namespace zarn

extern "C" __attribute__((visibility("default"))) void zarn_app_main(zarn::engine::Engine* engine);
