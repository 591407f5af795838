// Pictures of the image screens in both themes and languages, narrow and wide, for looking
// at. Not run by default:
//   ZARN_SHOT_DIR=/tmp/shots tests_images --gtest_also_run_disabled_tests --gtest_filter='ImageShots*'
#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "features/converter/converter_screen.h"
#include "features/image_tools/image_tool_screen.h"
#include "features/scan/scan_screen.h"
#include "image_fixtures.h"
#include "l10n/app_localizations.h"
#include "tool_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTest>

namespace zarn {
namespace {

// Sets the theme and the language before notifying, so whoever listens to uiChanges() finds both
// new values in place. Both settings outlast the screen under test, so each test here ends with
// useLook(false, "en") to leave the light English look behind.
void useLook(bool dark, const QString& language) {
  installTheme(dark ? AppTheme::dark() : AppTheme::light());
  setActiveLanguage(language);
  uiChanges()->notify();
}

// Without ZARN_SHOT_DIR the pictures land in /tmp/zarn-image-shots. mkpath also creates missing
// parent folders and accepts a folder that is already there, so a second run writes over pictures
// of the same name.
void save(QWidget* widget, const QString& name) {
  const QString dir = qEnvironmentVariable("ZARN_SHOT_DIR", QStringLiteral("/tmp/zarn-image-shots"));
  QDir().mkpath(dir);
  widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Draws a ruled sheet on a tinted table. For 600 x 800 the sheet starts at (60, 80) and measures
// 480 x 640, with nine rules from x 100 to 500, at y 160, 217 and so on to 616. The height must be
// at least 14: below that h / 14 is zero and the loop over y would not advance.
QByteArray paperPhoto(int w, int h, QColor tint) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(tint);
  QPainter p(&image);
  p.fillRect(QRect(w / 10, h / 10, w * 8 / 10, h * 8 / 10), QColor(245, 242, 235));
  p.setPen(QPen(QColor(40, 40, 40), 3));
  for (int y = h / 5; y < h * 8 / 10; y += h / 14) p.drawLine(w / 6, y, w * 5 / 6, y);
  // Painting has to end before the image is encoded, so that no painter is still active on it.
  p.end();
  return test::encodeWith(image, "jpeg", 85);
}

// Two themes, two languages, two widths and two states give 16 pictures, with names such as
// scan-dark-es-narrow-pages.png.
TEST(ImageShots, DISABLED_ScanScreen) {
  for (bool dark : {false, true}) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("es")}) {
      for (const QSize size : {QSize(420, 820), QSize(1280, 820)}) {
        // Comes before the screen is built, so its texts and colours are right from the start.
        useLook(dark, language);
        for (bool withPages : {false, true}) {
          ScanScreen screen;
          screen.resize(size);
          screen.show();
          if (withPages) {
            screen.addPages({paperPhoto(600, 800, QColor(90, 70, 50)), paperPhoto(800, 600, QColor(60, 80, 90)),
                             paperPhoto(600, 800, QColor(50, 50, 50))});
            screen.rotatePage(1);
          }
          // The empty state passes at once. The order of the two tests matters, because last()
          // must not be called on an empty list.
          test::waitFor([&] { return !withPages || !screen.pages().last().thumbnail.isNull(); }, 5000);
          // Keeps the event loop running a little longer, so pending layout and painting are done
          // before the grab.
          QTest::qWait(200);
          save(&screen, QStringLiteral("scan-%1-%2-%3-%4")
                            .arg(dark ? "dark" : "light", language, size.width() < 900 ? "narrow" : "wide",
                                 withPages ? "pages" : "empty"));
        }
      }
    }
  }
  useLook(false, QStringLiteral("en"));
}

// Works like the scan pictures, again 16 in all, with rows of files in place of pages.
TEST(ImageShots, DISABLED_ConverterScreen) {
  for (bool dark : {false, true}) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("es")}) {
      for (const QSize size : {QSize(420, 1000), QSize(1280, 900)}) {
        useLook(dark, language);
        for (bool withRows : {false, true}) {
          ConverterScreen screen;
          screen.resize(size);
          screen.show();
          if (withRows) {
            // The long second name shows how a row copes when its text does not fit the narrow
            // width.
            screen.addFiles({{QStringLiteral("harbour.jpg"), paperPhoto(1200, 800, QColor(70, 110, 160))},
                             {QStringLiteral("receipt_scan_with_a_long_name.png"), paperPhoto(600, 900, QColor(90, 70, 50))}});
            screen.chooseFormat(5);
          }
          test::waitFor([&] { return !withRows || !screen.rows().last().thumbnail.isNull(); }, 5000);
          QTest::qWait(300);
          save(&screen, QStringLiteral("converter-%1-%2-%3-%4")
                            .arg(dark ? "dark" : "light", language, size.width() < 900 ? "narrow" : "wide",
                                 withRows ? "rows" : "empty"));
        }
      }
    }
  }
  useLook(false, QStringLiteral("en"));
}

// Six modes in eight looks make 48 pictures. The sample picture is encoded once, ahead of the
// loops, and shared by all the screens.
TEST(ImageShots, DISABLED_ImageToolScreen) {
  const QByteArray picture = paperPhoto(1200, 800, QColor(70, 110, 160));
  for (bool dark : {false, true}) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("es")}) {
      for (const QSize size : {QSize(420, 900), QSize(1280, 820)}) {
        useLook(dark, language);
        for (ImageToolMode mode : {ImageToolMode::watermark, ImageToolMode::pixelate, ImageToolMode::edit,
                                   ImageToolMode::compress, ImageToolMode::rotate, ImageToolMode::resize}) {
          ImageToolScreen screen(mode);
          screen.resize(size);
          screen.show();
          // Resize gets no picture, so its shot shows the screen before anything is loaded.
          if (mode != ImageToolMode::resize) {
            screen.load(QStringLiteral("harbour.jpg"), picture);
            test::waitFor([&] { return screen.processedPreview().has_value(); }, 5000);
            if (mode == ImageToolMode::pixelate) {
              // The box is given in a 600 x 400 view, which has the 3:2 shape of the 1200 x 800
              // picture. The generation is then awaited, so that the shot shows a preview made
              // after the zone was added.
              screen.addZoneFromBox(QPointF(40, 40), QPointF(200, 140), QSizeF(600, 400));
              test::waitFor([&] { return screen.generation() > 1; }, 5000);
            }
            if (mode == ImageToolMode::edit) screen.change([](ImageToolScreen::Options& o) { o.filter = PhotoFilter::sepia; });
          }
          // The edit mode has no condition to wait for after its filter change, so this pause is
          // what gives the delayed preview time to catch up.
          QTest::qWait(400);
          save(&screen, QStringLiteral("imagetool-%1-%2-%3-%4")
                            .arg(name(mode), dark ? "dark" : "light", language, size.width() < 900 ? "narrow" : "wide"));
        }
      }
    }
  }
  useLook(false, QStringLiteral("en"));
}

}  // namespace
}  // namespace zarn
