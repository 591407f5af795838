// Pictures of the tools with screens of their own: written only when ZARN_SHOT_DIR names a folder.
#include <gtest/gtest.h>

#include "core/platform/file_dialogs_fake.h"
#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "features/pdf_tools/compress_screen.h"
#include "features/pdf_tools/convert_pdf_screen.h"
#include "features/pdf_tools/merge_screen.h"
#include "features/pdf_tools/organize_screen.h"
#include "l10n/app_localizations.h"
#include "tool_test_util.h"

#include <QDir>

namespace zarn {
namespace {

// Takes the merge, compress, convert and organize screens through their notable states and saves a
// picture of each state in every look that shotLooks() lists. Both tests skip when ZARN_SHOT_DIR
// is empty and create the folder otherwise. One harness serves all looks of a test, so each pass
// first brings a screen to a known state, then waits for its work to finish before shooting. The
// pictures are compared with nothing here. Each test ends by setting the light English look again.
TEST(OwnScreenShots, States) {
  if (qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) GTEST_SKIP() << "set ZARN_SHOT_DIR to write pictures";
  QDir().mkpath(qEnvironmentVariable("ZARN_SHOT_DIR"));
  test::ToolHarness h;
  for (const test::ShotLook& l : test::shotLooks()) {
    test::setLook(l.dark, l.language);
    h.resize(l.width, 900);
    const QString tag = l.tag();

    auto* merge = h.openTool<MergeScreen>(QStringLiteral("/merge"));
    while (!merge->items().isEmpty()) merge->remove(0);
    // The list was emptied from the front just before, so this picture has no rows even if the
    // screen opened with some.
    test::shoot(h, QStringLiteral("merge_empty_") + tag);
    merge->add({platform::FakeFileDialogs::inMemory(QStringLiteral("quarterly report with a very long name.pdf"), test::numberedPdf(12)),
                platform::FakeFileDialogs::inMemory(QStringLiteral("annex.pdf"), test::numberedPdf(1)),
                platform::FakeFileDialogs::inMemory(QStringLiteral("photos.pdf"), test::numberedPdf(3))});
    test::waitFor([&] { return merge->items().size() == 3; });
    test::shoot(h, QStringLiteral("merge_rows_") + tag);

    auto* compress = h.openTool<CompressScreen>(QStringLiteral("/compress"));
    compress->load(QStringLiteral("notes.pdf"), test::numberedPdf(3));
    h.waitLoaded(compress, QStringLiteral("notes.pdf"));
    compress->run();
    h.waitIdle(compress);
    test::shoot(h, QStringLiteral("compress_result_") + tag);

    auto* convert = h.openTool<ConvertPdfScreen>(QStringLiteral("/convert-pdf"));
    // The result of this wait is ignored: with no sheet after two seconds the picture is still
    // taken, and the null check below keeps reject() from being called on nothing.
    test::waitFor([&] { return convert->formatSheet() != nullptr; }, 2000);
    test::shoot(h, QStringLiteral("convert_sheet_") + tag);
    if (convert->formatSheet()) convert->formatSheet()->reject();
    convert->load(QStringLiteral("quarterly report.final.pdf"), test::numberedPdf(4));
    test::waitFor([&] { return convert->isLoaded(); });
    convert->setTarget(pdf::ConvertTarget::excel);
    test::shoot(h, QStringLiteral("convert_loaded_") + tag);
    convert->load(QStringLiteral("slides.pdf"), test::numberedPdf(40));
    // A four-page document is already loaded, so isLoaded() could not tell the new one from the
    // old. The page count can.
    test::waitFor([&] { return convert->pageCount() == 40; });
    convert->setTarget(pdf::ConvertTarget::pptx);
    h.dialogs.savePath.reset();
    convert->run();
    // One finished page is enough for the picture to show progress, and forty pages leave time to
    // catch the run before it ends.
    test::waitFor([&] { return convert->pagesDone() > 0; });
    h.window()->grab().save(QDir(qEnvironmentVariable("ZARN_SHOT_DIR")).filePath(QStringLiteral("convert_busy_") + tag + QStringLiteral(".png")));  // at once: the run goes on
    // The run must end before the next look reuses the harness.
    test::waitFor([&] { return !convert->isBusy(); }, 60000);
  }
  test::setLook(false, "en");
}

TEST(OwnScreenShots, Organize) {
  if (qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) GTEST_SKIP() << "set ZARN_SHOT_DIR to write pictures";
  QDir().mkpath(qEnvironmentVariable("ZARN_SHOT_DIR"));
  test::ToolHarness h;
  QList<test::ToolPage> pages;
  for (int i = 1; i <= 14; ++i) {
    test::ToolPage page{{QStringLiteral("Chapter %1").arg(i), QStringLiteral("Some text of the page"), QStringLiteral("and a second line")}};
    // Page 5 is landscape, so the grid has one page of another shape among the portrait ones.
    if (i == 5) std::swap(page.width, page.height);
    pages.append(page);
  }
  const QByteArray pdf = test::toolPdf(pages);
  for (const test::ShotLook& l : test::shotLooks()) {
    test::setLook(l.dark, l.language);
    h.resize(l.width, 900);
    const QString tag = l.tag();
    auto* organize = h.openTool<OrganizeScreen>(QStringLiteral("/organize"));
    test::shoot(h, QStringLiteral("organize_empty_") + tag);
    organize->load(QStringLiteral("handbook.pdf"), pdf);
    test::waitFor([&] { return organize->grid()->isVisible() && organize->grid()->picturesShown() > 3; });
    // Both turns come before the move, because moving the first page shifts the positions that
    // they name.
    organize->rotate(1, 1);
    organize->rotate(2, 3);
    organize->move(0, 3);
    test::shoot(h, QStringLiteral("organize_pages_") + tag);
    while (!organize->pageSlots().isEmpty()) organize->remove(0);
    // This differs from organize_empty_: a document has been loaded here, but all its pages were
    // removed.
    test::shoot(h, QStringLiteral("organize_none_left_") + tag);
  }
  test::setLook(false, "en");
}

}  // namespace
}  // namespace zarn
