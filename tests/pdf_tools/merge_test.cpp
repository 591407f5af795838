// The merge screen: adding, reordering and removing rows, refusing unreadable documents by
// name, and the joined file as qpdf and poppler read it.
#include <gtest/gtest.h>

#include "core/widgets/primary_button.h"
#include "core/widgets/upload_prompt.h"
#include "features/pdf_tools/merge_screen.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_views.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QPushButton>
#include <QToolButton>

namespace zarn {
namespace {

using platform::FakeFileDialogs;
using test::ToolHarness;

// Tests the merge screen from its index arithmetic up to the joined file. The first test checks
// that mergeDropIndex and moveListItem agree on what a target index means. The others open the
// screen in a harness, feed it through the picker, a handed-over document or a file drop, and wait
// for the rows, since files are added asynchronously. The saved result is read back page by page,
// so a wrong order shows up in the text and not just in the page count.
TEST(MergeRules, DropIndexAndMoveAgree) {
  // Rows centred at 10, 30, 50, 70: a row taken out lands after the other rows above the drop.
  const QList<int> centres = {10, 30, 50, 70};
  struct Case {
    // The target is the number of other rows whose centre lies above y. For {3, 40, 2} the others
    // sit at 10, 30 and 50, and two of them are above 40. For {0, 35, 1} only the row at 30
    // counts, as the moved row's own centre at 10 is left out.
    int from, y, to;
  } cases[] = {{0, 5, 0}, {0, 35, 1}, {0, 100, 3}, {3, 0, 0}, {3, 40, 2}, {1, 31, 1}, {2, 20, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(mergeDropIndex(centres, c.from, c.y), c.to) << c.from << " at " << c.y;
    QList<int> list = {0, 1, 2, 3};
    moveListItem(list, c.from, c.to);
    // The list starts with each value equal to its index, so looking up c.from tells where that
    // row went.
    EXPECT_EQ(list.indexOf(c.from), c.to);
  }
  QList<int> list = {0, 1, 2};
  moveListItem(list, 5, 0);  // out of range: nothing moves
  EXPECT_EQ(list, (QList<int>{0, 1, 2}));
}

class MergeTest : public ::testing::Test {
protected:
  // Gives null when the route shows some other screen, so callers assert on the result before
  // using it.
  MergeScreen* open() { return dynamic_cast<MergeScreen*>(h.open(QStringLiteral("/merge"))); }
  // Writes the label and page number on each page: labelled("Alpha", 2) gives "Alpha 1" and "Alpha
  // 2". That lets a test tell from the text which file and page it is reading.
  static QByteArray labelled(const QString& label, int pages) {
    QList<test::ToolPage> list;
    for (int i = 1; i <= pages; ++i) list.append(test::ToolPage{{QStringLiteral("%1 %2").arg(label).arg(i)}});
    return test::toolPdf(list);
  }
  ToolHarness h;
};

TEST_F(MergeTest, JoinsTheRowsInTheChosenOrderNamedAfterTheFirst) {
  MergeScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->list()->prompt(), nullptr);
  EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("0 PDFs · 0 pages"));
  EXPECT_EQ(screen->actionPanel()->detail(), QStringLiteral("Add at least two PDFs to merge them."));
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Merge 0 PDFs"));
  EXPECT_FALSE(screen->actionPanel()->canPress());

  // The page counts differ (2, 1 and 3), so the totals tell which files are present: 6 with all of
  // them, 5 once beta is gone.
  h.dialogs.picked = {FakeFileDialogs::inMemory(QStringLiteral("alpha.pdf"), labelled(QStringLiteral("Alpha"), 2)),
                      FakeFileDialogs::inMemory(QStringLiteral("beta.pdf"), labelled(QStringLiteral("Beta"), 1)),
                      FakeFileDialogs::inMemory(QStringLiteral("gamma.pdf"), labelled(QStringLiteral("Gamma"), 3))};
  screen->addButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return screen->items().size() == 3; }));
  EXPECT_EQ(screen->list()->rows().size(), 3);
  EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("3 PDFs · 6 pages"));
  EXPECT_FALSE(screen->actionPanel()->detail().has_value());
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Merge 3 PDFs"));

  // Gamma to the top, then beta removed: gamma, alpha.
  screen->list()->options().onReorder(2, 0);
  ASSERT_EQ(screen->items()[0].name, QStringLiteral("gamma.pdf"));
  // After the move the rows are gamma, alpha, beta, so row 2 is beta.
  screen->list()->rows()[2]->findChild<QToolButton*>(QStringLiteral("merge-remove"))->click();
  ASSERT_EQ(screen->items().size(), 2);
  EXPECT_EQ(screen->items()[1].name, QStringLiteral("alpha.pdf"));
  EXPECT_EQ(screen->actionPanel()->status(), QStringLiteral("2 PDFs · 5 pages"));

  const QString out = h.saveTo(QStringLiteral("gamma_unido.pdf"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && !h.savedMessage().isEmpty(); }));
  // The suggestion follows the row now on top, gamma, and not alpha, which was added first.
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("gamma_unido.pdf"));
  const QByteArray merged = test::readFile(out);
  QString report;
  EXPECT_TRUE(test::qpdfClean(merged, &report)) << report.toStdString();
  ASSERT_EQ(test::pageCountOf(merged), 5);
  const char* expected[] = {"Gamma 1", "Gamma 2", "Gamma 3", "Alpha 1", "Alpha 2"};
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(test::textOf(merged, p), QString::fromLatin1(expected[p - 1])) << p;
  EXPECT_TRUE(h.savedMessage().startsWith(QStringLiteral("Merged PDF saved (5 pages).")));
}

TEST_F(MergeTest, RefusesUnreadableAndProtectedDocumentsByNameAndKeepsTheRest) {
  MergeScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  const QByteArray plain = labelled(QStringLiteral("Plain"), 1);
  const struct {
    const char* name;
    QByteArray bytes;
    QString message;
  } cases[] = {
      {"locked.pdf", test::encryptedWithQpdf(plain, QStringLiteral("secret")),
       QStringLiteral("\"locked.pdf\" is password protected.")},
      {"empty.pdf", QByteArray(), QStringLiteral("Could not read \"empty.pdf\"")},
      {"notes.pdf", QByteArray("just some text, not a PDF"), QStringLiteral("Could not read \"notes.pdf\"")},
  };
  for (const auto& c : cases) {
    h.clearOverlays();
    // The bad file comes first, so a good one behind it must still be added after the refusal.
    h.dialogs.picked = {FakeFileDialogs::inMemory(QString::fromLatin1(c.name), c.bytes),
                        FakeFileDialogs::inMemory(QStringLiteral("ok.pdf"), plain)};
    // The screen is kept across the rounds and the ok.pdf rows pile up, so each round is measured
    // from the count before it.
    const qsizetype before = screen->items().size();
    screen->pick();
    ASSERT_TRUE(test::waitFor([&] { return screen->items().size() == before + 1; })) << c.name;
    EXPECT_TRUE(h.snackText().startsWith(c.message)) << c.name << ": " << h.snackText().toStdString();
    EXPECT_EQ(screen->items().last().name, QStringLiteral("ok.pdf"));
  }
  // Only readable files are in the list, and nothing is saved while fewer than two remain.
  for (const MergeItem& item : screen->items()) EXPECT_EQ(item.name, QStringLiteral("ok.pdf"));
}

TEST_F(MergeTest, HandedOverDocumentIsTheFirstRowAndDropsKeepOnlyPdfs) {
  // The document has to be in the provider before the screen opens, as nothing else in this test
  // hands it over.
  read(toolInputProvider).set(NamedBytes{QStringLiteral("viewer.pdf"), test::numberedPdf(4)});
  MergeScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(test::waitFor([&] { return screen->items().size() == 1; }));
  EXPECT_EQ(screen->items()[0].name, QStringLiteral("viewer.pdf"));
  EXPECT_EQ(screen->items()[0].pageCount, 4);
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Merge 1 PDF"));
  const QString a = h.writeInput(QStringLiteral("Upper.PDF"), test::numberedPdf(2));
  const QString b = h.writeInput(QStringLiteral("picture.png"), QByteArray("png"));
  // The picture is put ahead of the PDF to show that it is skipped without ending the drop, and
  // the capital extension must still count as a PDF.
  screen->dropFiles({b, a});
  ASSERT_TRUE(test::waitFor([&] { return screen->items().size() == 2; }));
  EXPECT_EQ(screen->items()[1].name, QStringLiteral("Upper.PDF"));
  EXPECT_TRUE(screen->actionPanel()->canPress());
}

}  // namespace
}  // namespace zarn
