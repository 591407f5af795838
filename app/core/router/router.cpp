/*
 * Turns locations into pages and keeps them in a two-level stack: a root entry is either one page
 * or a shell frame with a nested navigator and its own pages. A navigation resolves the location,
 * builds an entry, records it in `stack_`, hands its widget to the matching navigator and then
 * tells the frames and listeners. The entries hold the promises that pushers wait on, while the
 * navigators show and dispose of the widgets, so both must change together. `go` and
 * `pushReplacement` first pass through the leave guards, so their change may happen after the call
 * has returned.
 */
#include "core/router/router.h"

#include "core/platform/accessibility.h"
#include "core/router/navigator.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QPromise>
#include <QUrl>
#include <QVBoxLayout>
#include <QtDebug>

#include <exception>

namespace zarn {

// --- Resolving locations ---

QString locationPath(const QString& location) {
  // "/merge/?x=1" gives "/merge", while an empty location or a bare "?x=1" gives "/".
  const QUrl url(location, QUrl::TolerantMode);
  QString path = url.path();
  if (path.isEmpty()) return QStringLiteral("/");
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

Resolution resolveRoute(const RouteTable& table, const QString& location,
                        const std::any& argument) {
  // The argument is carried unchanged through redirects; path and query are worked out anew on
  // each hop. The returned route points into `table`, so the table must outlive the result and
  // keep its routes in place.
  RouteState state;
  state.location = location;
  state.argument = argument;
  // A redirect may lead to another redirect; a loop ends after a few hops.
  for (int hop = 0; hop < 8; ++hop) {
    state.path = locationPath(state.location);
    state.query = QUrlQuery(QUrl(state.location, QUrl::TolerantMode).query());
    const RouteDef* match = nullptr;
    for (const RouteDef& route : table.routes) {
      if (route.path == state.path) {
        match = &route;
        break;
      }
    }
    // The state is returned even without a match, so the page for unknown locations can still read
    // what was asked for.
    if (!match) return {nullptr, state};
    if (match->redirect) {
      const std::optional<QString> to = match->redirect(state);
      // A redirect to the location already being resolved counts as staying, just like an empty
      // answer.
      if (to && *to != state.location) {
        state.location = *to;
        continue;
      }
    }
    return {match, state};
  }
  // After eight redirects in a row the location is treated as unknown.
  return {nullptr, state};
}

// --- Pages ---

RoutePage::RoutePage(QWidget* screen, PageKind kind, RouteState state, quint64 key,
                     QWidget* parent)
    : QWidget(parent), screen_(screen), kind_(kind), state_(std::move(state)), key_(key) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The layout makes the screen a child of this page, so the two are destroyed together. Without a
  // screen the page is plain background.
  if (screen_) layout->addWidget(screen_);
  setAutoFillBackground(false);
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

void RoutePage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), rc(this).background);
}

Router* routerOf(const QWidget* widget) {
  // The search ends at the nearest enclosing page, even if that page has no router set.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* page = qobject_cast<const RoutePage*>(w)) return page->router();
  }
  return nullptr;
}

// --- Router ---

struct Router::PageEntry {
  QPointer<RoutePage> page;
  PageKind kind = PageKind::stacked;
  RoutePlacement placement = RoutePlacement::root;
  RouteState state;
  // Set for pushed and replacing pages; empty for those made by `go` or as the initial page. It is
  // shared because a promise cannot be copied, whereas the guard callback that carries it must be
  // copyable.
  std::shared_ptr<QPromise<std::any>> completion;
};

struct Router::RootEntry {
  // Selects which fields count: `page` for a root page, or `frame`, `nested` and `pages` for a
  // shell.
  bool shell = false;
  PageKind kind = PageKind::stacked;  // how it came onto the root navigator
  PageEntry page;                     // a root page
  QPointer<ShellFrame> frame;         // a shell frame with its pages
  QPointer<Navigator> nested;
  std::vector<PageEntry> pages;

  // Null for a shell whose table makes no frame; callers then use the nested navigator as the
  // widget.
  QWidget* widget() const {
    return shell ? static_cast<QWidget*>(frame.data()) : static_cast<QWidget*>(page.page.data());
  }
  // A shell entry must hold at least one page here, since `back()` on an empty vector is
  // undefined.
  const PageEntry& topPage() const { return shell ? pages.back() : page; }
};

Router::Router(RouteTable table, QObject* parent) : QObject(parent), table_(std::move(table)) {}

Router::~Router() {
  // Pushers still waiting receive an empty result instead of being left with an unfinished
  // promise.
  for (RootEntry& e : stack_) completeAll(e);
  // The guarded pointer is null if a parent widget has already deleted the navigator.
  if (root_) delete root_.data();
}

namespace {
constexpr const char* kRouterProperty = "zarnRouter";
}  // namespace

// Looks for the mark left on a root navigator rather than for a page, so it also works for widgets
// such as dialogs that are children of the navigator but lie outside any page.
Router& routerFor(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* router = qobject_cast<Router*>(w->property(kRouterProperty).value<QObject*>())) {
      return *router;
    }
  }
  return appRouter();
}

QWidget* Router::rootNavigator() {
  if (!root_) {
    root_ = new Navigator();
    root_->setProperty(kRouterProperty, QVariant::fromValue<QObject*>(this));
    // Escape reaches the router only when no page took it for itself; Alt with the left
    // arrow is "back" wherever the focus is (buttons take plain arrows for themselves).
    root_->installEventFilter(this);
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), root_);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] {
      if (canPop()) pop();
    });
    // `root_` has to be set by now, because `addOnTop` enters the page into it. The first page
    // appears without a transition.
    const Resolution r = resolveRoute(table_, table_.initialLocation, {});
    addOnTop(makeEntry(r), false);
    notifyFrames();
  }
  return root_;
}

bool Router::animations() const { return !platform::reduceMotion(); }

// Builds the page but does not put it on the stack. A location without a route becomes a stacked
// root page made by `unknown`.
Router::PageEntry Router::makeEntry(const Resolution& resolution) {
  PageEntry entry;
  entry.state = resolution.state;
  const RouteDef* route = resolution.route;
  entry.kind = route ? route->kind : PageKind::stacked;
  entry.placement = route ? route->placement : RoutePlacement::root;
  QWidget* screen = nullptr;
  try {
    const PageFactory& build = route ? route->build : table_.unknown;
    if (build) screen = build(entry.state);
  } catch (const std::exception& e) {
    qWarning("Page for %s could not be built: %s", qPrintable(entry.state.location), e.what());
    delete screen;
    screen = nullptr;
    // The substitute page keeps the kind and placement of the route that failed, so a shell route
    // still shows its failure inside the frame.
    if (table_.unknown) screen = table_.unknown(entry.state);
  }
  entry.page = new RoutePage(screen, entry.kind, entry.state, nextKey_++);
  entry.page->setRouter(this);
  return entry;
}

void Router::completeEntry(PageEntry& entry, const std::any& result) {
  if (!entry.completion) return;
  // The promise is detached before it finishes, so completing an entry twice is harmless. `pop`
  // relies on this when it completes the top page with a result and then calls `completeAll`.
  auto promise = std::move(entry.completion);
  entry.completion.reset();
  promise->addResult(result);
  promise->finish();
}

void Router::completeAll(RootEntry& entry) {
  if (entry.shell) {
    for (PageEntry& p : entry.pages) completeEntry(p, {});
  } else {
    completeEntry(entry.page, {});
  }
}

void Router::addOnTop(PageEntry entry, bool animate) {
  const bool shell = entry.placement == RoutePlacement::shell;
  // A shell page joins a frame only when that frame is on top. With "shell[/]" and "/viewer" on
  // the stack, pushing shell page "/merge" makes a second frame: "shell[/]", "/viewer",
  // "shell[/merge]".
  if (shell && !stack_.empty() && stack_.back().shell && stack_.back().nested) {
    stack_.back().nested->enter(entry.page, entry.kind, animate);
    stack_.back().pages.push_back(std::move(entry));
    return;
  }
  RootEntry root;
  root.shell = shell;
  root.kind = entry.kind;
  if (shell) {
    root.frame = table_.shellFrame ? table_.shellFrame() : nullptr;
    root.nested = new Navigator();
    if (root.frame) root.frame->setContent(root.nested);
    // The page enters its new frame without a transition because the frame as a whole makes the
    // move on the root navigator.
    root.nested->enter(entry.page, entry.kind, false);
    root.pages.push_back(std::move(entry));
  } else {
    root.page = std::move(entry);
  }
  QWidget* widget = root.widget() ? root.widget() : static_cast<QWidget*>(root.nested.data());
  stack_.push_back(std::move(root));
  root_->enter(widget, stack_.back().kind, animate);
}

void Router::removeRootEntry(size_t index) {
  RootEntry& entry = stack_[index];
  completeAll(entry);
  // The widget is read before the erase, which ends the life of `entry`.
  QWidget* widget = entry.widget() ? entry.widget() : static_cast<QWidget*>(entry.nested.data());
  stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(index));
  root_->remove(widget);
}

void Router::notifyFrames() {
  // Covered frames are told as well, each with the path of its own top page.
  for (RootEntry& e : stack_) {
    if (e.shell && e.frame && !e.pages.empty()) e.frame->setLocation(e.pages.back().state.path);
  }
  emit locationChanged();
}

namespace {

// Asks each screen's guard that has unsaved work, in turn, whether to give it up; done(true)
// once every one agreed (at once when none has any), done(false) at the first refusal.
void confirmEach(QList<QPointer<QWidget>> screens, std::function<void(bool)> done) {
  while (!screens.isEmpty()) {
    // Screens are held by guarded pointers because one may be deleted while an earlier question is
    // still open; it is then skipped.
    QPointer<QWidget> screen = screens.takeFirst();
    auto* guard = screen ? dynamic_cast<LeaveGuard*>(screen.data()) : nullptr;
    if (!guard || !guard->hasUnsavedWork()) continue;
    // The callback carries a copy of the screens still to be asked and continues with them, so the
    // answer may come at once or much later. Returning afterwards keeps it to one question at a
    // time.
    guard->confirmLeave([screens, done](bool agreed) {
      if (!agreed) {
        if (done) done(false);
        return;
      }
      confirmEach(screens, done);
    });
    return;
  }
  if (done) done(true);
}

}  // namespace

bool Router::keepsFramePage(const std::vector<PageEntry>& pages, const Resolution& r) {
  // Arguments have no general comparison, so an argument on either side forces a new page. With
  // "shell[/merge]", going to "/merge" keeps the page, while "/merge?x=1" rebuilds it.
  return pages.size() == 1 && pages.front().state.location == r.state.location &&
         !pages.front().state.argument.has_value() && !r.state.argument.has_value();
}

QList<QPointer<QWidget>> Router::leavingScreens(const Resolution* resolution) const {
  QList<QPointer<QWidget>> found;
  auto add = [&found](const PageEntry& p) {
    if (p.page && dynamic_cast<LeaveGuard*>(p.page->screen())) found.append(p.page->screen());
  };
  if (stack_.empty()) return found;
  // A replacement removes just the page on top, so no other guard is asked.
  if (!resolution) {
    add(stack_.back().topPage());
    return found;
  }
  const bool shell = resolution->route && resolution->route->placement == RoutePlacement::shell;
  for (size_t i = stack_.size(); i-- > 0;) {
    const RootEntry& e = stack_[i];
    if (!e.shell) {
      add(e.page);
      continue;
    }
    // This must mirror the condition in `goNow`: the bottom frame's single page may stay, and
    // asking about it would be a question for nothing. Frames higher up are removed whatever they
    // show.
    if (i == 0 && shell && keepsFramePage(e.pages, *resolution)) continue;
    for (auto it = e.pages.crbegin(); it != e.pages.crend(); ++it) add(*it);
  }
  return found;
}

void Router::go(const QString& location, std::any argument) {
  rootNavigator();
  // This resolution serves to find the guards. `goNow` resolves again, so redirects are judged at
  // the moment of the change.
  const Resolution r = resolveRoute(table_, location, argument);
  // The router may be destroyed while a guard waits for its answer.
  QPointer<Router> self(this);
  confirmEach(leavingScreens(&r), [self, location, argument](bool agreed) {
    if (self && agreed) self->goNow(location, argument);
  });
}

void Router::goNow(const QString& location, const std::any& argument) {
  const Resolution r = resolveRoute(table_, location, argument);
  const bool shell = r.route && r.route->placement == RoutePlacement::shell;
  const bool animate = animations();
  // Just the bottom entry can be reused. Going to "/" from "shell[/,/merge]" and "/viewer" drops
  // "/viewer", then both frame pages, and enters a new "/" into the same frame.
  if (shell && !stack_.empty() && stack_.front().shell) {
    // The frame stays; everything above it goes.
    while (stack_.size() > 1) removeRootEntry(stack_.size() - 1);
    RootEntry& frame = stack_.front();
    if (!keepsFramePage(frame.pages, r)) {
      // Pushers of the removed pages get an empty result.
      for (PageEntry& p : frame.pages) {
        completeEntry(p, {});
        frame.nested->remove(p.page);
      }
      frame.pages.clear();
      PageEntry entry = makeEntry(r);
      frame.nested->enter(entry.page, entry.kind, animate);
      frame.pages.push_back(std::move(entry));
    }
  } else {
    while (!stack_.empty()) removeRootEntry(stack_.size() - 1);
    addOnTop(makeEntry(r), animate);
  }
  notifyFrames();
}

Router::PageEntry Router::awaitedEntry(const QString& location, const std::any& argument) {
  rootNavigator();
  PageEntry entry = makeEntry(resolveRoute(table_, location, argument));
  entry.completion = std::make_shared<QPromise<std::any>>();
  // Started before the future is handed out, so the pusher sees it as running until the page is
  // completed.
  entry.completion->start();
  return entry;
}

QFuture<std::any> Router::push(const QString& location, std::any argument) {
  PageEntry entry = awaitedEntry(location, argument);
  // Taken before the entry is moved into the stack. No guard is asked, because a push removes
  // nothing.
  QFuture<std::any> future = entry.completion->future();
  addOnTop(std::move(entry), animations());
  notifyFrames();
  return future;
}

QFuture<std::any> Router::pushReplacement(const QString& location, std::any argument) {
  rootNavigator();
  // The future has to exist before the guards answer, so the promise is made here and given to the
  // entry only once leaving is agreed. The new page is not built until then.
  auto completion = std::make_shared<QPromise<std::any>>();
  completion->start();
  QFuture<std::any> future = completion->future();
  QPointer<Router> self(this);
  confirmEach(leavingScreens(nullptr), [self, location, argument, completion](bool agreed) {
    if (!self || !agreed) {
      // Cancelled before finishing, so the waiter can tell a refusal from an empty result. The
      // same happens if the router is gone.
      completion->future().cancel();
      completion->finish();
      return;
    }
    PageEntry entry = self->makeEntry(resolveRoute(self->table_, location, argument));
    entry.completion = completion;
    self->pushReplacementNow(std::move(entry));
  });
  return future;
}

void Router::pushReplacementNow(PageEntry entry) {
  const bool newInShell = entry.placement == RoutePlacement::shell;
  if (!stack_.empty()) {
    RootEntry& top = stack_.back();
    // Either one page leaves the frame or the whole root entry goes. Replacing the top of
    // "shell[/,/merge]" with root page "/viewer" gives "shell[/]", "/viewer"; doing so on
    // "shell[/]" removes the frame and leaves "/viewer".
    if (top.shell && (top.pages.size() > 1 || newInShell)) {
      // The old page leaves its frame; the frame stays when the new page joins it.
      PageEntry old = std::move(top.pages.back());
      top.pages.pop_back();
      completeEntry(old, {});
      top.nested->remove(old.page);
      // An emptied frame gets the new page directly, because a shell entry must not stay without
      // pages. If pages remain, `addOnTop` below decides whether the new one joins the frame or
      // covers it.
      if (top.pages.empty()) {
        top.nested->enter(entry.page, entry.kind, animations());
        top.pages.push_back(std::move(entry));
        notifyFrames();
        return;
      }
    } else {
      removeRootEntry(stack_.size() - 1);
    }
  }
  addOnTop(std::move(entry), animations());
  notifyFrames();
}

bool Router::isBackKey(int key, Qt::KeyboardModifiers modifiers) {
  // The keypad flag is dropped because arrow keys can carry it, which would otherwise keep Alt
  // with the left arrow from matching. The Back key counts with any modifiers.
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  return (key == Qt::Key_Escape && held == Qt::NoModifier) || (key == Qt::Key_Left && held == Qt::AltModifier) ||
         key == Qt::Key_Back;
}

bool Router::eventFilter(QObject* watched, QEvent* event) {
  // Key presses that the focused page left unhandled travel up to the root navigator.
  if (watched == root_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isBackKey(key->key(), key->modifiers()) && canPop()) {
      pop();
      // The key is used up even when a guard refuses the pop, as the screen then deals with the
      // user itself. With nothing to pop, the event passes on.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool Router::canPop() const {
  if (stack_.empty()) return false;
  const RootEntry& top = stack_.back();
  // The last page stays: "shell[/]" alone cannot pop, while "shell[/,/merge]" or a "/viewer" above
  // a frame can.
  return (top.shell && top.pages.size() > 1) || stack_.size() > 1;
}

void Router::pop(std::any result) {
  if (!canPop()) return;
  if (RoutePage* page = topPage()) {
    // Checked before anything is moved, so a refusal leaves the stack and the waiting pusher as
    // they were.
    if (auto* guard = dynamic_cast<LeaveGuard*>(page->screen()); guard && !guard->mayLeave()) return;
  }
  RootEntry& top = stack_.back();
  const bool animate = animations();
  if (top.shell && top.pages.size() > 1) {
    PageEntry leaving = std::move(top.pages.back());
    // The page is off the stack before its promise completes, so code run by the completion sees
    // the stack without it.
    top.pages.pop_back();
    completeEntry(leaving, result);
    top.nested->exitTop(leaving.kind, animate);
  } else {
    RootEntry leaving = std::move(top);
    stack_.pop_back();
    completeEntry(leaving.shell ? leaving.pages.back() : leaving.page, result);
    completeAll(leaving);
    // `leaving.kind` is how the entry came onto the root navigator, so it leaves by the same kind
    // of transition.
    root_->exitTop(leaving.kind, animate);
  }
  notifyFrames();
}

namespace {

// The guards of the pages on the stack, top first.
QList<QPointer<QWidget>> guardedScreens(const QWidget* root) {
  QList<QPointer<QWidget>> found;
  if (!root) return found;
  // The search covers the whole widget tree, so pages in the nested navigators of shell frames are
  // found too. Before the root navigator exists there are none.
  const QList<RoutePage*> pages = root->findChildren<RoutePage*>();
  for (auto it = pages.crbegin(); it != pages.crend(); ++it) {
    if (dynamic_cast<LeaveGuard*>((*it)->screen())) found.append((*it)->screen());
  }
  return found;
}

}  // namespace

bool Router::hasUnsavedWork() const {
  // Covered pages count as well, not just the one on screen.
  for (const QPointer<QWidget>& screen : guardedScreens(root_)) {
    if (auto* guard = dynamic_cast<LeaveGuard*>(screen.data()); guard && guard->hasUnsavedWork()) return true;
  }
  return false;
}

QString Router::topLocation() const {
  // Until the first page is made this is the configured start, before any redirect is applied.
  if (stack_.empty()) return locationPath(table_.initialLocation);
  return stack_.back().topPage().state.path;
}

QString Router::location() const {
  if (stack_.empty()) return table_.initialLocation;
  return stack_.back().topPage().state.location;
}

RoutePage* Router::topPage() const {
  if (stack_.empty()) return nullptr;
  return stack_.back().topPage().page;
}

bool Router::topIsInShell() const { return !stack_.empty() && stack_.back().shell; }

ShellFrame* Router::topShellFrame() const {
  // Also null when the top entry is a shell for which no frame was made.
  return topIsInShell() ? stack_.back().frame.data() : nullptr;
}

QStringList Router::describeStack() const {
  QStringList out;
  for (const RootEntry& e : stack_) {
    if (!e.shell) {
      out << e.page.state.path;
      continue;
    }
    QStringList inner;
    for (const PageEntry& p : e.pages) inner << p.state.path;
    out << QStringLiteral("shell[%1]").arg(inner.join(QLatin1Char(',')));
  }
  return out;
}

bool Router::isAnimating() const {
  if (root_ && root_->isAnimating()) return true;
  // A page moving inside a frame is animated by that frame's nested navigator, which the root
  // navigator knows nothing of.
  for (const RootEntry& e : stack_) {
    if (e.nested && e.nested->isAnimating()) return true;
  }
  return false;
}

}  // namespace zarn
