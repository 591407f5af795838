// Pictures of the menu bar and each of its menus, when ZARN_SHOT_DIR names a folder. Open
// menus are separate top-level windows, so they are drawn here one by one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include "Runner/menus.h"
#include "core/theme/app_theme.h"

namespace zarn {
namespace {

TEST(MenuShots, EveryMenuInBothThemesAndLanguages) {
  const QString shots = qEnvironmentVariable("ZARN_SHOT_DIR");
  if (shots.isEmpty()) GTEST_SKIP() << "ZARN_SHOT_DIR is not set";
  QDir().mkpath(shots);
  for (const bool dark : {false, true}) {
    installTheme(appTheme(dark));
    for (const bool spanish : {false, true}) {
      QMenuBar bar;
      runner::installMenus(bar, spanish, {});
      bar.resize(bar.sizeHint().expandedTo(QSize(480, 0)));
      QList<QImage> parts{bar.grab().toImage()};
      for (QAction* action : bar.actions()) {
        QMenu* menu = action->menu();
        if (!menu) continue;
        menu->ensurePolished();
        menu->resize(menu->sizeHint());
        parts.append(menu->grab().toImage());
      }
      int width = 0, height = 0;
      for (const QImage& part : parts) {
        width += part.width() + 12;
        height = std::max(height, part.height());
      }
      QImage sheet(width, height, QImage::Format_RGB32);
      sheet.fill(dark ? Qt::black : Qt::white);
      QPainter p(&sheet);
      int x = 0;
      for (const QImage& part : parts) {
        p.drawImage(x, 0, part);
        x += part.width() + 12;
      }
      p.end();
      sheet.save(QDir(shots).filePath(
          QStringLiteral("menus_%1_%2.png").arg(dark ? "dark" : "light", spanish ? "es" : "en")));
    }
  }
  installTheme(appTheme(false));
}

}  // namespace
}  // namespace zarn
