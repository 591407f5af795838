// Pictures of the tool screens in their states, for looking at them: written only when
// ZARN_SHOT_DIR names a folder.
#include <gtest/gtest.h>

#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/primary_button.h"
#include "features/guide/tool_guide.h"
#include "features/pdf_tools/document_tools.h"
#include "features/pdf_tools/page_list_tools.h"
#include "features/pdf_tools/split_screen.h"
#include "features/pdf_tools/stamp_tools.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"
#include "tool_test_util.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zarn {
namespace {

// There are no expectations here; the result is the pictures. Each round of the loop opens five
// screens in turn, brings each into the state to be seen, and clears its overlays before the next
// picture needs a clear view.
TEST(ToolShots, States) {
  // The check comes before the harness is built, so an ordinary run of the suite skips without
  // opening a window.
  if (qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) GTEST_SKIP() << "set ZARN_SHOT_DIR to write pictures";
  QDir().mkpath(qEnvironmentVariable("ZARN_SHOT_DIR"));
  test::ToolHarness h;
  for (const test::ShotLook& l : test::shotLooks()) {
    // Look and size are set before the screens open, so each one is built in the theme, language
    // and width that its file name states.
    test::setLook(l.dark, l.language);
    h.resize(l.width, 900);
    const QString tag = l.tag();

    auto* rotate = h.openTool<RotatePdfScreen>(QStringLiteral("/rotate"));
    rotate->load(QStringLiteral("report.pdf"), test::numberedPdf(5));
    h.waitLoaded(rotate, QStringLiteral("report.pdf"));
    rotate->scopeChoice()->chipFor(int(RotateScope::custom))->click();
    // A range that runs backwards is the input for the error picture.
    rotate->pagesField()->edit()->setText(QStringLiteral("5-3"));
    rotate->header()->guide()->toggle();
    test::shoot(h, QStringLiteral("rotate_error_") + tag);
    // The second toggle undoes the first, so the next round starts with the guide as this one
    // found it.
    rotate->header()->guide()->toggle();

    auto* remove = h.openTool<DeletePagesScreen>(QStringLiteral("/delete-pages"));
    remove->load(QStringLiteral("report.pdf"), test::numberedPdf(5));
    h.waitLoaded(remove, QStringLiteral("report.pdf"));
    remove->pagesField()->edit()->setText(QStringLiteral("2, 4"));
    // The path has to be in place before the click, because the run asks the fake save dialog for
    // it.
    h.saveTo(QStringLiteral("shot.pdf"));
    remove->actionPanel()->button()->click();
    h.waitIdle(remove);
    test::shoot(h, QStringLiteral("delete_saved_") + tag);
    h.clearOverlays();

    auto* redact = h.openTool<FindRedactScreen>(QStringLiteral("/find-redact"));
    redact->load(QStringLiteral("report.pdf"), test::numberedPdf(3));
    h.waitLoaded(redact, QStringLiteral("report.pdf"));
    // Of these two terms the first occurs on one of the three pages and the second on none, so the
    // picture covers a hit and a miss.
    redact->termsField()->setPlainText(QStringLiteral("Page 2\nnowhere"));
    h.saveTo(QStringLiteral("redact.pdf"));
    redact->actionPanel()->button()->click();
    h.waitIdle(redact);
    // Whatever the finished run left on screen goes first. Otherwise the wait below could be met
    // by an older snack bar instead of the one for the unreadable file.
    h.clearOverlays();
    redact->load(QStringLiteral("bad.pdf"), QByteArray("not a pdf"));
    test::waitFor([&] { return !h.snackText().isEmpty(); });
    test::shoot(h, QStringLiteral("redact_count_") + tag);
    h.clearOverlays();

    auto* extract = h.openTool<ExtractTextScreen>(QStringLiteral("/extract-text"));
    extract->load(QStringLiteral("report.pdf"), test::numberedPdf(3));
    h.waitLoaded(extract, QStringLiteral("report.pdf"));
    h.saveTo(QStringLiteral("report.txt"));
    extract->actionPanel()->button()->click();
    h.waitIdle(extract);
    test::shoot(h, QStringLiteral("extract_saved_") + tag);
    h.clearOverlays();
    // A page without lines has no text to extract, so this run ends in a snack bar and needs no
    // save path.
    extract->load(QStringLiteral("scan.pdf"), test::toolPdf({test::ToolPage{}}));
    h.waitLoaded(extract, QStringLiteral("scan.pdf"));
    extract->actionPanel()->button()->click();
    h.waitIdle(extract);
    test::waitFor([&] { return !h.snackText().isEmpty(); });
    test::shoot(h, QStringLiteral("extract_no_text_") + tag);
    h.clearOverlays();

    auto* split = dynamic_cast<SplitScreen*>(h.open(QStringLiteral("/split")));
    split->load(QStringLiteral("report.pdf"), test::numberedPdf(10));
    // waitLoaded takes a SinglePdfToolState, so this screen is polled through its own isLoaded.
    test::waitFor([&] { return split->isLoaded(); });
    split->modeOptions()[1]->click();
    // Pages count from one, so the 0 makes the last group wrong while the first two are good.
    split->pagesField()->setText(QStringLiteral("1-3, 4-6, 0"));
    test::shoot(h, QStringLiteral("split_error_") + tag);
  }
  // Theme, language and window outlive the harness, so they are put back for the tests that
  // follow.
  test::setLook(false, "en");
  h.resize(1200, 860);
}

}  // namespace
}  // namespace zarn
