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

// Walks the PDF-to-images screen through its empty, loaded, bad-pages and busy states and takes a
// picture of each, once for each look. A look sets theme, language and width, and its tag ends the
// picture's name. The states build on one another, so their order matters.
TEST(PdfToImagesShots, States) {
  if (qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) GTEST_SKIP() << "set ZARN_SHOT_DIR to write pictures";
  QDir().mkpath(qEnvironmentVariable("ZARN_SHOT_DIR"));
  test::ToolHarness h;
  for (const test::ShotLook& l : test::shotLooks()) {
    test::setLook(l.dark, l.language);
    h.resize(l.width, 900);
    const QString tag = l.tag();
    auto* screen = dynamic_cast<PdfToImagesScreen*>(h.open(QStringLiteral("/pdf-to-images")));
    ASSERT_NE(screen, nullptr);
    test::shoot(h, QStringLiteral("images_empty_") + tag);
    screen->load(QStringLiteral("quarterly report.pdf"), test::numberedPdf(12));
    test::waitFor([&] { return screen->formatChoice() != nullptr; });
    test::shoot(h, QStringLiteral("images_loaded_") + tag);
    screen->pagesChoice()->chipFor(0)->click();
    // "3-1" runs backwards, which puts the field in its error state; "1-12" below covers the whole
    // twelve-page file and clears it.
    screen->pagesField()->setText(QStringLiteral("3-1"));
    test::shoot(h, QStringLiteral("images_bad_pages_") + tag);
    screen->pagesField()->setText(QStringLiteral("1-12"));
    screen->resolutionChoice()->chipFor(int(ImageResolution::high))->click();
    h.dialogs.folder.reset();
    screen->actionPanel()->button()->click();
    test::shoot(h, QStringLiteral("images_busy_") + tag);
    // The run must have ended before the next look opens the screen again.
    screen->cancel();
    test::waitFor([&] { return !screen->isBusy(); });
    h.clearOverlays();
  }
  test::setLook(false, "en");
}

}  // namespace
}  // namespace zarn
