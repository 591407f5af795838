#pragma once
// The app's router: maps locations (a path, optionally with a query) to pages, keeps the
// page stack, and frames the pages of shell routes in one shell frame.
//
// go(location) replaces the whole stack with that location's page; push adds a page on
// top and completes when that page is popped (or removed by a later go);
// pushReplacement replaces the top page; pop removes it. Pages of shell routes stack
// inside the shell frame's own navigator; the other routes go on the root navigator and
// cover the whole area. Arguments travel beside the location, never in its text.
#include "core/router/page_transitions.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>
#include <QWidget>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarn {

class Navigator;

enum class RoutePlacement {
  shell,  // inside the shell frame
  root,   // on the root navigator, covering everything
};

// One navigation's target as the page factories see it.
struct RouteState {
  QString location;  // as navigated to, query included
  QString path;      // without query, without a trailing "/"
  QUrlQuery query;
  std::any argument;
};

using PageFactory = std::function<QWidget*(const RouteState&)>;
// The location to go to instead, or nothing to stay.
using Redirect = std::function<std::optional<QString>(const RouteState&)>;

struct RouteDef {
  QString path;
  PageKind kind = PageKind::stacked;
  RoutePlacement placement = RoutePlacement::shell;
  PageFactory build;
  Redirect redirect;  // may be empty
};

// A screen that may refuse to be left. While mayLeave() answers false, a pop of its page
// is refused; the screen then asks the user itself and pops again when they agree. A go or
// pushReplacement that would remove its page while it has unsaved work asks confirmLeave
// first and goes ahead only once the user agrees. (Closing the window asks through
// UnsavedWork, where such a screen registers its question.)
class LeaveGuard {
public:
  virtual ~LeaveGuard() = default;
  virtual bool mayLeave() = 0;
  // True while leaving would lose the user's work.
  virtual bool hasUnsavedWork() const = 0;
  // Asks the user whether to give up that work; done(true) when leaving may go ahead (at
  // once when there is nothing to lose).
  virtual void confirmLeave(std::function<void(bool)> done) = 0;
};

// The frame around the pages of shell routes. It shows the shell's navigator as its
// content and is told the path of the top-most page inside it.
class ShellFrame : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
  virtual void setContent(QWidget* navigator) = 0;
  virtual void setLocation(const QString& path) = 0;
};

class Router;

struct RouteTable {
  std::vector<RouteDef> routes;              // matched in order, by exact path
  std::function<ShellFrame*()> shellFrame;   // makes a frame
  PageFactory unknown;                       // the page of a location that matches no route
  QString initialLocation = QStringLiteral("/");
};

// Where a location leads (after redirects); route is null when nothing matches.
struct Resolution {
  const RouteDef* route = nullptr;
  RouteState state;
};
Resolution resolveRoute(const RouteTable& table, const QString& location,
                        const std::any& argument);

// The path of a location: no query, no fragment, no trailing "/" (except for "/").
QString locationPath(const QString& location);

// A page as the router holds it: the screen on a box filled with the page background.
class RoutePage : public QWidget {
  Q_OBJECT
public:
  RoutePage(QWidget* screen, PageKind kind, RouteState state, quint64 key,
            QWidget* parent = nullptr);
  QWidget* screen() const { return screen_; }
  PageKind kind() const { return kind_; }
  const RouteState& state() const { return state_; }
  quint64 key() const { return key_; }
  // The router that holds the page.
  Router* router() const { return router_; }
  void setRouter(Router* router) { router_ = router; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QPointer<Router> router_;
  QWidget* screen_;
  PageKind kind_;
  RouteState state_;
  quint64 key_;
};

class Router : public QObject {
  Q_OBJECT
public:
  explicit Router(RouteTable table, QObject* parent = nullptr);
  ~Router() override;

  // The root navigator: the widget that shows the pages. Made on first call, showing the
  // initial location. The caller places it (and owns it through its parent).
  QWidget* rootNavigator();
  // Whether the root navigator has been made.
  bool hasRootNavigator() const { return !root_.isNull(); }

  // go and pushReplacement first ask the guards of the pages they would remove (top
  // first); while one is asking nothing changes, and when one refuses nothing happens
  // (the pushReplacement's future is then cancelled).
  void go(const QString& location, std::any argument = {});
  QFuture<std::any> push(const QString& location, std::any argument = {});
  QFuture<std::any> pushReplacement(const QString& location, std::any argument = {});
  bool canPop() const;
  // Removes the top page; its push completes with the result. A page whose screen is a
  // LeaveGuard that refuses is kept, and the pop does nothing.
  void pop(std::any result = {});

  // Whether any page on the stack guards unsaved work.
  bool hasUnsavedWork() const;

  // The path of the page on screen: a root page's own path, else the path of the
  // top-most page inside the shell frame.
  QString topLocation() const;
  // The same page's whole location, query included.
  QString location() const;
  // The page on screen, and whether it sits inside the shell frame.
  RoutePage* topPage() const;
  bool topIsInShell() const;
  // The shell frame on screen, or null when a root page is on top.
  ShellFrame* topShellFrame() const;
  // The root stack from bottom to top: "/viewer" for a root page, "shell[/,/merge]" for a
  // frame with its pages.
  QStringList describeStack() const;
  bool isAnimating() const;

  // A dialog's parent that lies above every page.
  QWidget* dialogParent() { return rootNavigator(); }

  // Whether a key press asks to leave the page on screen: Escape, or Alt with the left
  // arrow (the desktop's "back").
  static bool isBackKey(int key, Qt::KeyboardModifiers modifiers);

signals:
  // The stack changed.
  void locationChanged();

protected:
  // Back keys that no page took for itself pop the page on screen.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct PageEntry;
  struct RootEntry;
  PageEntry makeEntry(const Resolution& resolution);
  void goNow(const QString& location, const std::any& argument);
  void pushReplacementNow(PageEntry entry);
  // The screens of the pages that a go to `resolution` (or, when null, a
  // pushReplacement) would remove, top first.
  QList<QPointer<QWidget>> leavingScreens(const Resolution* resolution) const;
  // Whether a go to the shell location of `r` keeps the frame's one page as it is.
  static bool keepsFramePage(const std::vector<PageEntry>& pages, const Resolution& r);
  // The entry for a pushed location, with the completion its pusher waits on.
  PageEntry awaitedEntry(const QString& location, const std::any& argument);
  void completeEntry(PageEntry& entry, const std::any& result);
  void completeAll(RootEntry& entry);
  bool animations() const;
  void addOnTop(PageEntry entry, bool animate);
  void removeRootEntry(size_t index);
  void notifyFrames();

  RouteTable table_;
  QPointer<Navigator> root_;
  std::vector<RootEntry> stack_;
  quint64 nextKey_ = 1;
};

// The router holding the page that shows `widget`, or null outside any page.
Router* routerOf(const QWidget* widget);

// The app's one router, built on first use from appRouteTable(), and its route table;
// both are defined with the screens (features/shell/app_routes.cpp).
Router& appRouter();
RouteTable appRouteTable();

// The router whose pages hold the widget: the one whose root navigator is an ancestor of
// it, else the app's router.
Router& routerFor(const QWidget* widget);

}  // namespace zarn
