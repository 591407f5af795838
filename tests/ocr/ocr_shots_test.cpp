// Pictures of the text-recognition screen in both themes and languages, empty, busy and
// with the text of a real recognition, for looking at. Not run by default:
//   ZARN_SHOT_DIR=/tmp/shots tests_ocr --gtest_also_run_disabled_tests --gtest_filter='OcrShots*'
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPushButton>

#include "Runner/ocr_channel.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "engine/engine.h"
#include "features/ocr/ocr_screen.h"
#include "features/ocr/ocr_service.h"
#include "features/pdf_tools/domain/protect/protect_operations.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"
#include "tool_test_util.h"

using namespace zarn;

namespace {

// Walks the real screen through its empty, busy and result states and saves a picture of each, for
// two themes, two languages and two window sizes: 24 files in all. The PDF is drawn once and
// loaded in every round, and the recognizer is reached through an engine as in the app. Theme,
// language and the attached messenger are global, so they are set before each screen opens and put
// back at the end.
void useLook(bool dark, const QString& language) {
  setCurrentColors(dark ? ZarnColors::dark() : ZarnColors::light());
  setActiveLanguage(language);
  uiChanges()->notify();
}

void save(QWidget* widget, const QString& name) {
  const QString dir = qEnvironmentVariable("ZARN_SHOT_DIR", QStringLiteral("/tmp/zarn-ocr-shots"));
  QDir().mkpath(dir);
  // Grabs the top-level window, so whatever surrounds the screen is in the picture too.
  widget->window()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Draws one A4 page at about 200 dpi and uses its JPEG for both pages of the PDF.
QByteArray scan() {
  QImage image(1654, 2339, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPixelSize(44);
  p.setFont(font);
  p.setPen(Qt::black);
  const QStringList lines{"Minutes of the neighbours' meeting", "Held on the 3rd of March",
                          "The roof will be repaired in April.", "El presupuesto se aprobó por mayoría."};
  for (int i = 0; i < lines.size(); ++i) p.drawText(QPoint(170, 280 + i * 120), lines[i]);
  // The painter must let go of the image before it is encoded.
  p.end();
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 85);
  return pdf::buildSearchablePdf({{jpeg, 595.28, 841.89, {}}, {jpeg, 595.28, 841.89, {}}}).result();
}

}  // namespace

TEST(OcrShots, DISABLED_EmptyLoadedAndRecognized) {
  test::ToolHarness harness;
  engine::Engine engine;
  runner::OcrChannel recognizer(engine.hostMessenger());
  OcrService::attach(&engine.messenger());
  const QByteArray pdf = scan();
  for (bool dark : {false, true}) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("es")}) {
      for (const QSize size : {QSize(1280, 820), QSize(480, 900)}) {
        useLook(dark, language);
        harness.resize(size.width(), size.height());
        const QString tag = QStringLiteral("%1-%2-%3").arg(dark ? "dark" : "light", language,
                                                           size.width() < 900 ? "narrow" : "wide");
        auto* screen = harness.openTool<OcrScreen>(QStringLiteral("/ocr"));
        ASSERT_NE(screen, nullptr);
        // A condition that never holds makes this a plain 200 ms pause with events running.
        test::waitFor([] { return false; }, 200);
        save(screen, "ocr-empty-" + tag);
        screen->load(QStringLiteral("minutes.pdf"), pdf);
        ASSERT_TRUE(test::waitFor([&] { return screen->fileName().has_value(); }));
        screen->languageChips()->chipFor(int(OcrLanguage::es))->click();
        screen->run();
        // The outcome is ignored: if recognition ends before the card is seen, the round goes on
        // after the timeout.
        test::waitFor([&] { return screen->progressCard()->isVisible(); }, 10000);
        test::waitFor([] { return false; }, 100);
        save(screen, "ocr-busy-" + tag);
        ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }, 120000));
        // Clears what still floats above the screen, so it does not cover the result.
        harness.clearOverlays();
        test::waitFor([] { return false; }, 200);
        save(screen, "ocr-result-" + tag);
        // Leaves the tool, so the next round opens it from the start page.
        harness.open(QStringLiteral("/"));
      }
    }
  }
  OcrService::attach(nullptr);
  useLook(false, "en");
}
