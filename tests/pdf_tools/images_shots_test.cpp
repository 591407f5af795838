// Pictures of the PDF-to-images screen: written only when ZARN_SHOT_DIR names a folder.
#include <gtest/gtest.h>

#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "core/widgets/primary_button.h"
#include "features/pdf_tools/pdf_to_images_screen.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"
#include "tool_test_util.h"

#include <QDir>
#include <QPushButton>

namespace zarn {
namespace {

void look(bool dark, const char* language) {
  installTheme(appTheme(dark));
  setActiveLanguage(QString::fromLatin1(language));
  uiChanges()->notify();
}

void shoot(test::ToolHarness& h, const QString& name) {
  test::waitFor([] { return false; }, 250);
  h.window()->grab().save(QDir(qEnvironmentVariable("ZARN_SHOT_DIR")).filePath(name + QStringLiteral(".png")));
}

TEST(PdfToImagesShots, States) {
  if (qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) GTEST_SKIP() << "set ZARN_SHOT_DIR to write pictures";
  QDir().mkpath(qEnvironmentVariable("ZARN_SHOT_DIR"));
  test::ToolHarness h;
  struct Look {
    bool dark;
    const char* language;
    int width;
  };
  for (const Look& l : {Look{false, "en", 1200}, Look{true, "es", 1200}, Look{false, "es", 720}, Look{true, "en", 720}}) {
    look(l.dark, l.language);
    h.resize(l.width, 900);
    const QString tag = QStringLiteral("%1_%2_%3").arg(l.dark ? "dark" : "light", l.language).arg(l.width);
    auto* screen = dynamic_cast<PdfToImagesScreen*>(h.open(QStringLiteral("/pdf-to-images")));
    ASSERT_NE(screen, nullptr);
    shoot(h, QStringLiteral("images_empty_") + tag);
    screen->load(QStringLiteral("quarterly report.pdf"), test::numberedPdf(12));
    test::waitFor([&] { return screen->formatChoice() != nullptr; });
    shoot(h, QStringLiteral("images_loaded_") + tag);
    screen->pagesChoice()->chipFor(0)->click();
    screen->pagesField()->setText(QStringLiteral("3-1"));
    shoot(h, QStringLiteral("images_bad_pages_") + tag);
    screen->pagesField()->setText(QStringLiteral("1-12"));
    screen->resolutionChoice()->chipFor(int(ImageResolution::high))->click();
    h.dialogs.folder.reset();
    screen->actionPanel()->button()->click();
    shoot(h, QStringLiteral("images_busy_") + tag);
    screen->cancel();
    test::waitFor([&] { return !screen->isBusy(); });
    h.clearOverlays();
  }
  look(false, "en");
}

}  // namespace
}  // namespace zarn
