// Pictures of the compare screen: written only when ZARN_SHOT_DIR names a folder.
#include <gtest/gtest.h>

#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "features/pdf_tools/compare_screen.h"
#include "l10n/app_localizations.h"
#include "tool_test_util.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

namespace zarn {
namespace {

// The edited version changes one figure on page 2 and adds a line on page 3. With a different page
// count as well, one comparison shows a small change, a larger one and a page without a
// counterpart.
QByteArray reportPdf(int pages, bool edited) {
  QList<test::ToolPage> list;
  for (int p = 1; p <= pages; ++p) {
    test::ToolPage page;
    page.lines = {QStringLiteral("Quarterly report, page %1").arg(p), QStringLiteral("Revenue: 1,000.00"),
                  QStringLiteral("Costs: 640.00")};
    // Index 1 is the revenue line in the list above, so reordering those lines would change what
    // is edited.
    if (edited && p == 2) page.lines[1] = QStringLiteral("Revenue: 7,000.00");
    if (edited && p == 3) page.lines << QStringLiteral("A paragraph added in the new version.");
    list.append(page);
  }
  return test::toolPdf(list);
}

TEST(CompareShots, States) {
  if (qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) GTEST_SKIP() << "set ZARN_SHOT_DIR to write pictures";
  QDir().mkpath(qEnvironmentVariable("ZARN_SHOT_DIR"));
  test::ToolHarness h;
  for (const test::ShotLook& l : test::shotLooks()) {
    // The look is global and has to be set before the screen is opened in it.
    test::setLook(l.dark, l.language);
    h.resize(l.width, 900);
    const QString tag = l.tag();
    // The tag goes into each name, so that the pictures of one look do not replace those of
    // another.
    auto shoot = [&](const QString& name) { test::shoot(h, name + QStringLiteral("_") + tag); };

    auto* screen = h.openTool<CompareScreen>(QStringLiteral("/compare"));
    shoot(QStringLiteral("compare_empty"));
    // The files are set directly, without the file dialog. The long name shows how the slot copes
    // with a text that is too wide.
    screen->choose(0, pdf::PdfSource{QStringLiteral("quarterly report with a rather long file name.pdf"), reportPdf(4, false)});
    screen->choose(1, pdf::PdfSource{QStringLiteral("quarterly report v2.pdf"), reportPdf(5, true)});
    screen->run();
    test::waitFor([&] { return !screen->isBusy(); }, 60000);
    shoot(QStringLiteral("compare_results"));
    if (auto* scroll = screen->findChild<QScrollArea*>()) {
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 3);
      shoot(QStringLiteral("compare_cards"));
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      shoot(QStringLiteral("compare_last_cards"));
    }
    // This repeats the original's content under another name, which gives the picture of a run
    // without differences.
    screen->choose(1, pdf::PdfSource{QStringLiteral("same.pdf"), reportPdf(4, false)});
    screen->run();
    test::waitFor([&] { return !screen->isBusy(); }, 60000);
    shoot(QStringLiteral("compare_same"));
  }
  // The look outlives this test, so light and English are put back for the tests that follow, and
  // open widgets are told.
  test::setLook(false, "en");
  uiChanges()->notify();
}

}  // namespace
}  // namespace zarn
