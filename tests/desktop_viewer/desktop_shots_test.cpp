// Pictures of the desktop viewer in both themes and languages at 900, 1280 and 1600 wide,
// for looking at. Not run by default:
//   ZARN_SHOT_DIR=/tmp/shots tests_desktop_viewer --gtest_also_run_disabled_tests --gtest_filter='DesktopShots*'
#include "desktop_test_util.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "features/viewer/desktop/desk_bars.h"
#include "features/viewer/desktop/desk_panels.h"
#include "features/viewer/desktop/desk_ribbon.h"
#include "features/viewer/file_menu/file_menu_overlay.h"

#include "core/widgets/modal_overlay.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace zarn {
namespace {

// Walks a viewer screen through its panels, dialogs and menus and writes each state as a PNG. The
// test sets a look (theme, language, width), shows a fresh screen, then alternates between
// changing the screen's state, redrawing, waiting and saving. Colours and language are global, so
// they are set before the screen is built and put back at the end. Each step starts from the state
// the step before left, so their order matters.
void useLook(bool dark, const QString& language) {
  setCurrentColors(dark ? ZarnColors::dark() : ZarnColors::light());
  setActiveLanguage(language);
  uiChanges()->notify();
}

// Grabbing renders the widget with its children, so overlays appear only if they are children of
// the widget passed in. A picture of the same name from an earlier run is overwritten.
void save(QWidget* widget, const QString& name) {
  const QString dir = qEnvironmentVariable("ZARN_SHOT_DIR", QStringLiteral("/tmp/zarn-desktop-shots"));
  QDir().mkpath(dir);
  widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Two themes, two languages and three widths make 12 looks of 10 pictures each, 120 files, with
// names such as "desk-thumbnails-light-en-900.png".
TEST(DesktopShots, DISABLED_FrameRibbonPanelsAndMenus) {
  test::DesktopFixture fixture;
  for (bool dark : {false, true}) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("es")}) {
      for (int width : {900, 1280, 1600}) {
        useLook(dark, language);
        const QString look = QStringLiteral("%1-%2-%3").arg(dark ? "dark" : "light", language).arg(width);
        auto screen = fixture.show(test::bookmarkedArgs(), QSize(width, 900));
        ASSERT_TRUE(test::waitReady(*screen));
        read(openDocumentsProvider).add(ViewerArgs{"second document.pdf", std::nullopt, test::numberedPdf(3)});
        ViewerState& s = screen->state();
        s.leftPanelOpen = true;
        s.ribbonExpanded = true;
        // 1280 and 1600 get the docked right panel; 900 is below the limit and gets the floating
        // one.
        if (width >= 1180)
          s.rightPanelOpen = true;
        else
          s.rightPanelFloating = true;
        screen->redrawNow();
        test::settle(600);

        save(screen.get(), "desk-thumbnails-" + look);
        s.leftPaneTab = 1;
        s.ribbonTab = 1;
        // Takes the floating panel away at 900, so it does not cover the later pictures; the
        // docked one stays at the wider sizes.
        s.rightPanelFloating = false;
        screen->redraw();
        // The outline arrives some time after the pages, and without this wait the bookmarks
        // picture could show an empty pane.
        test::spinUntil([&] { return !s.outline.isEmpty(); }, 3000);
        test::settle(400);
        save(screen.get(), "desk-bookmarks-" + look);
        {
          screen->openSearchDialog();
          test::settle(300);
          auto* dialog = screen->searchDialog();
          if (auto* field = dialog ? dialog->findChild<QLineEdit*>("desk-search-field") : nullptr)
            QTest::keyClicks(field, "page");
          // The searcher may not exist until the typed text has been taken up, hence the null
          // check before its matches.
          test::spinUntil([&] { return s.searcher && !s.searcher->matches().isEmpty(); }, 3000);
          test::settle(300);
          save(screen.get(), "desk-search-" + look);
          if (auto* m = qobject_cast<ModalOverlay*>(screen->searchDialog())) m->reject();
          test::settle(100);
          screen->openFileMenu();
          test::settle(200);
          save(screen.get(), "desk-filemenu-open-" + look);
          screen->fileMenu()->showPane(FileMenuOverlay::Pane::properties);
          test::settle(100);
          save(screen.get(), "desk-filemenu-properties-" + look);
          // The menu is closed and redrawn before full screen goes on, so the two changes are
          // applied one after the other.
          s.fileMenuOpen = false;
          screen->redrawNow();
          s.fullScreen = true;
          screen->redrawNow();
          test::settle(200);
          save(screen.get(), "desk-fullscreen-" + look);
          s.fullScreen = false;
          screen->redrawNow();
          screen->countWords();
          test::settle(400);
          save(screen.get(), "desk-wordcount-" + look);
          for (auto* d : screen->findChildren<ModalOverlay*>())
            if (d->isOpen()) d->reject();
          // The dialogs of a file on disk.
          QTemporaryDir dir;
          const QString path = dir.filePath(QStringLiteral("quarterly report.pdf"));
          QFile file(path);
          file.open(QIODevice::WriteOnly);
          file.write(test::numberedPdf(2));
          file.close();
          // Rename and delete need a path, which the bookmarked document lacks. This screen is
          // declared after the folder, so it is destroyed before the folder is removed.
          auto onDisk = fixture.show(ViewerArgs{QStringLiteral("quarterly report.pdf"), path, std::nullopt}, QSize(width, 900));
          test::waitReady(*onDisk);
          onDisk->renameFile();
          test::settle(300);
          save(onDisk.get(), "desk-rename-" + look);
          for (auto* d : onDisk->findChildren<ModalOverlay*>())
            if (d->isOpen()) d->reject();
          onDisk->deleteFile();
          test::settle(300);
          save(onDisk.get(), "desk-delete-" + look);
          for (auto* d : onDisk->findChildren<ModalOverlay*>())
            if (d->isOpen()) d->reject();
          onDisk->openFileMenu(true);
          test::settle(200);
          save(onDisk.get(), "desk-filemenu-properties-ondisk-" + look);
        }
        // The second document is added again for each look, and the fixture empties the list only
        // at the start and end of the test.
        test::clearOpenDocuments();
      }
    }
  }
  useLook(false, "en");
}

}  // namespace
}  // namespace zarn
