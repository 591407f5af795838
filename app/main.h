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
    // Whether the view asks before its own window closes. Off when a host owns the
    // window and asks App itself (the "mayClose" call of the incoming-files channel).
    bool asksBeforeWindowCloses = true;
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

  // Whether a page of the router holds unsaved work (an edited document in the editor).
  bool hasUnsavedWork() const;
  // Asks each screen with unsaved work whether to give it up (UnsavedWork, the same
  // questions the host's close asks); done(true) when the window may close (at once when
  // nothing would be lost).
  void askToClose(std::function<void(bool mayClose)> done);

protected:
  // Watches the window that holds the view: a close that would lose unsaved work is
  // held back and asked about first, then done once the user agrees.
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

private:
  void rebuild();
  void watchWindow();
  QWidget* watchedWindow_ = nullptr;
  bool closeAgreed_ = false;
  bool asksBeforeWindowCloses_ = true;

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
