#pragma once
// Helpers of the desktop viewer tests: documents made in code, a viewer screen shown at a
// desktop size, the app's router in a window of its own, and waiting for conditions.
#include "core/platform/preferences_memory.h"
#include "core/router/router.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "features/recents/recent_files_notifier.h"
#include "features/viewer/open/open_documents.h"
#include "features/viewer/viewer_screen.h"
#include "l10n/app_localizations.h"
#include "pdf_view_fixtures.h"
#include "viewer_test_util.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include "core/widgets/snack_bar.h"
#include "features/viewer/viewer_menu_actions.h"

#include <memory>

namespace zarn::test {

inline QByteArray numberedPdf(int pages) { return makeNumberedPdf(pages); }

// Twelve pages with a three-level outline and a bookmark that points nowhere.
inline QByteArray bookmarkedPdf() {
  QList<FixturePage> pages;
  for (int i = 1; i <= 12; ++i) pages.append(FixturePage{QSizeF(600, 800), {QStringLiteral("Chapter page %1").arg(i)}});
  const QList<FixtureBookmark> outline = {
      {QStringLiteral("Introduction"), 1, {}},
      {QStringLiteral("Part one"), 3, {{QStringLiteral("Chapter 1"), 4, {{QStringLiteral("Section 1.1"), 5, {}}}}}},
      {QStringLiteral("Notes without a page"), 0, {}},
      {QStringLiteral("Appendix"), 12, {}},
  };
  return makePdf(pages, outline);
}

inline ViewerArgs bookmarkedArgs() { return ViewerArgs{QStringLiteral("handbook.pdf"), std::nullopt, bookmarkedPdf()}; }

inline bool waitReady(ViewerScreen& screen) {
  return spinUntil([&] { return screen.state().pageCount > 0 && screen.pdfView()->hasCurrentImage(0); });
}

inline void clearOpenDocuments() {
  auto& docs = read(openDocumentsProvider);
  const QList<ViewerArgs> listed = docs.state();  // a copy: removing changes the list
  for (const ViewerArgs& doc : listed) docs.remove(doc);
}

// The root scope's preferences, held in memory for the whole run.
inline void useMemoryPreferences() {
  static platform::MemoryPreferencesStore store;
  if (!rootScope().contains(sharedPrefsProvider))
    rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, store);
}

// Preferences in memory, English texts, and the open documents emptied before and after
// each test.
class DesktopFixture {
public:
  DesktopFixture() {
    useMemoryPreferences();
    setActiveLanguage(QStringLiteral("en"));
    ViewerScreen::setFitWindow({});
    clearOpenDocuments();
  }
  ~DesktopFixture() {
    clearOpenDocuments();
    settle(20);
  }
  std::unique_ptr<ViewerScreen> show(const ViewerArgs& args, QSize size = {1600, 1000}) {
    auto screen = std::make_unique<ViewerScreen>(args);
    screen->resize(size);
    screen->show();
    return screen;
  }
};

// The app router's pages in a window of their own, at a desktop size.
inline QWidget* routerWindow(QSize size = {1600, 1000}) {
  static QWidget* window = [] {
    auto* w = new QWidget;
    QWidget* nav = appRouter().rootNavigator();
    nav->setParent(w);
    w->show();
    return w;
  }();
  window->resize(size);
  appRouter().rootNavigator()->setGeometry(QRect(QPoint(), size));
  return window;
}

// The viewer screen on top of the app router's stack, or null.
inline ViewerScreen* topViewer() {
  RoutePage* page = appRouter().topPage();
  return page ? qobject_cast<ViewerScreen*>(page->screen()) : nullptr;
}

}  // namespace zarn::test
