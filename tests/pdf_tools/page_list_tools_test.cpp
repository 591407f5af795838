// The page-list tools driven through their screens, their outputs read back by qpdf and
// poppler.
#include <gtest/gtest.h>

#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/page_list_tools.h"
#include "features/pdf_tools/tool_views.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QPushButton>

namespace zarn {
namespace {

using test::ToolHarness;

// The first line of every page, as pdftotext reads it.
QStringList pageLines(const QByteArray& pdf) {
  // Pages count from 1, so entry 0 of the result is page 1. A document with no pages gives an
  // empty list, which then fails the comparison in the test.
  QStringList out;
  const int n = test::pageCountOf(pdf);
  for (int p = 1; p <= n; ++p) out << test::textOf(pdf, p);
  return out;
}

// Builds the list that pageLines should return, in the order given and with repeats kept: {1, 1,
// 3} gives "Page 1", "Page 1", "Page 3".
QStringList pagesNamed(const QList<int>& numbers) {
  QStringList out;
  for (int n : numbers) out << QStringLiteral("Page %1").arg(n);
  return out;
}

// Runs the screen's tool and answers what it wrote (empty when nothing was saved).
QByteArray runAndRead(ToolHarness& h, SinglePdfToolState* screen, const QString& file) {
  // The save path has to be set before the click, since the click starts the run that asks for it.
  const QString path = h.saveTo(file);
  screen->actionPanel()->button()->click();
  // A run that does not finish in time gives empty bytes, so the caller's checks on the output
  // fail instead of reading a half-written file.
  if (!h.waitIdle(screen)) return {};
  return test::readFile(path);
}

// Opens the route, loads the bytes and waits until the screen reports the document under this
// name. Either step failing gives null, so callers assert on the pointer before they use it.
template <class S>
S* openWith(ToolHarness& h, const QString& route, const QString& name, const QByteArray& pdf) {
  auto* screen = h.openTool<S>(route);
  if (!screen) return nullptr;
  screen->load(name, pdf);
  if (!h.waitLoaded(screen, name)) return nullptr;
  return screen;
}

// Checks the list builders without a screen. Each edit pairs a page number, counted from 1, with
// the turn for that page, and the order of the list is the order of the pages in the output.
TEST(PageEdits, ListsOfEachTool) {
  using E = pdf::PageEdit;
  // The chosen pages are given as 3, 1 but the result stays in page order. Page 2 was not chosen
  // and is still listed, with turn 0, because a page left out of the list would be dropped.
  EXPECT_EQ(rotateEdits(3, {3, 1}, 2), (QList<E>{{1, 2}, {2, 0}, {3, 2}}));
  // Deleting is expressed by what is kept: of four pages without 2 and 4, the list holds 1 and 3.
  EXPECT_EQ(deleteEdits(4, {2, 4}), (QList<E>{{1, 0}, {3, 0}}));
  EXPECT_EQ(reverseEdits(3), (QList<E>{{3, 0}, {2, 0}, {1, 0}}));
  // Two copies means two more besides the page itself, so pages 1 and 3 appear three times each
  // and page 2 once.
  EXPECT_EQ(duplicateEdits(3, {3, 1}, 2), (QList<E>{{1, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 0}}));
  EXPECT_EQ(allPageEdits(2), (QList<E>{{1, 0}, {2, 0}}));
}

TEST(PageListTools, DeleteKeepsTheRestAndRefusesToDeleteEverything) {
  ToolHarness h;
  auto* screen = openWith<DeletePagesScreen>(h, QStringLiteral("/delete-pages"), QStringLiteral("five.pdf"), test::numberedPdf(5));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->summary(), QStringLiteral("Type the pages you want to remove."));
  EXPECT_FALSE(screen->actionPanel()->canPress());
  // An open range runs to the last page, so "1-" selects all five and would leave an empty
  // document.
  screen->pagesField()->edit()->setText(QStringLiteral("1-"));
  EXPECT_EQ(screen->pagesField()->error(), std::optional<QString>(QStringLiteral("You cannot delete every page.")));
  EXPECT_EQ(screen->summary(), QStringLiteral("Type the pages you want to remove."));
  EXPECT_FALSE(screen->actionPanel()->canPress());
  // Page 9 does not exist in a five-page document. This gets the general message about invalid
  // pages, not the one about deleting everything.
  screen->pagesField()->edit()->setText(QStringLiteral("9"));
  EXPECT_EQ(screen->pagesField()->error(),
            std::optional<QString>(QStringLiteral("Invalid pages. Use numbers and ranges, like 1-3, 5.")));
  screen->pagesField()->edit()->setText(QStringLiteral("2"));
  EXPECT_FALSE(screen->pagesField()->error().has_value());
  EXPECT_EQ(screen->summary(), QStringLiteral("1 pages will be deleted and 4 will remain."));
  const QByteArray out = runAndRead(h, screen, QStringLiteral("delete.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("five_sin_paginas.pdf"));
  EXPECT_TRUE(test::qpdfClean(out));
  EXPECT_EQ(pageLines(out), pagesNamed({1, 3, 4, 5}));
  // The typed text and its checks follow another document at once.
  screen->load(QStringLiteral("two.pdf"), test::numberedPdf(2));
  // The wait is for the new name, since the screen already has a document loaded.
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("two.pdf")));
  EXPECT_EQ(screen->pagesField()->text(), QStringLiteral("2"));
  // The text "2" is counted again against two pages: one goes and one remains, so it is still a
  // valid choice.
  EXPECT_EQ(screen->summary(), QStringLiteral("1 pages will be deleted and 1 will remain."));
}

TEST(PageListTools, DuplicateRepeatsEachChosenPageRightAfterIt) {
  ToolHarness h;
  auto* screen = openWith<DuplicatePagesScreen>(h, QStringLiteral("/duplicate-pages"), QStringLiteral("three.pdf"), test::numberedPdf(3));
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->actionPanel()->canPress());
  // The pages are typed backwards to show that the output follows the document's order, not the
  // typed one.
  screen->pagesField()->edit()->setText(QStringLiteral("3, 1"));
  screen->copiesChoice()->chipFor(2)->click();
  EXPECT_EQ(screen->copies(), 2);
  const QByteArray out = runAndRead(h, screen, QStringLiteral("dup.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("three_duplicado.pdf"));
  EXPECT_TRUE(test::qpdfClean(out));
  // Three pages plus two copies of two pages make seven.
  EXPECT_EQ(pageLines(out), pagesNamed({1, 1, 1, 2, 3, 3, 3}));
}

TEST(PageListTools, ReverseKeepsEachPagesRotation) {
  ToolHarness h;
  QList<test::ToolPage> pages;
  // Two different turns on pages 2 and 4 make a mix-up visible: reversed with their pages, {0, 90,
  // 0, 180} must read {180, 0, 90, 0}.
  const int turns[] = {0, 90, 0, 180};
  for (int i = 1; i <= 4; ++i) pages.append(test::ToolPage{{QStringLiteral("Page %1").arg(i)}, 612, 792, turns[i - 1]});
  auto* screen = openWith<ReversePagesScreen>(h, QStringLiteral("/reverse"), QStringLiteral("four.pdf"), test::toolPdf(pages));
  ASSERT_NE(screen, nullptr);
  auto* note = screen->optionsView()->findChild<TextView*>();
  ASSERT_NE(note, nullptr);
  const QByteArray out = runAndRead(h, screen, QStringLiteral("rev.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("four_invertido.pdf"));
  EXPECT_TRUE(test::qpdfClean(out));
  EXPECT_EQ(pageLines(out), pagesNamed({4, 3, 2, 1}));
  EXPECT_EQ(test::rotationsOf(out), (QList<int>{180, 0, 90, 0}));
}

TEST(PageListTools, RepairRebuildsADamagedFileWithoutItsDocumentInformation) {
  ToolHarness h;
  QByteArray damaged = test::toolPdf({test::ToolPage{{QStringLiteral("Page 1")}}, test::ToolPage{{QStringLiteral("Page 2")}}},
                                     "/Title (Old title) /Producer (Some program)");
  // Every offset of the cross-reference table is wrong.
  const qsizetype xref = damaged.indexOf("xref\n");
  damaged.replace(xref + 5, 0, QByteArray());
  // A table entry in use ends its offset just before " 00000 n", so at - 1 is the last digit of
  // that offset: 0000000015 becomes 0000000017. Free entries end in "f" and are not matched. The
  // search restarts one byte further on and ends when indexOf gives -1.
  for (qsizetype at = damaged.indexOf(" 00000 n", xref); at > 0; at = damaged.indexOf(" 00000 n", at + 1)) damaged[at - 1] = '7';
  auto* screen = openWith<RepairPdfScreen>(h, QStringLiteral("/repair"), QStringLiteral("broken.pdf"), damaged);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->actionPanel()->shownLabel(), QStringLiteral("Repair PDF"));
  const QByteArray out = runAndRead(h, screen, QStringLiteral("fixed.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("broken_reparado.pdf"));
  QString report;
  EXPECT_TRUE(test::qpdfClean(out, &report)) << report.toStdString();
  EXPECT_EQ(pageLines(out), pagesNamed({1, 2}));
  // The search runs on the expanded form of the file, where a title would show as plain text
  // instead of being hidden in a compressed stream.
  EXPECT_FALSE(test::qdfOf(out).contains("Old title"));
}

// The same name is planted in the document information, the catalog's XMP, the form's XMP and
// private data, and a note's author, so cleaning just one of these places is not enough to pass.
TEST(PageListTools, CleanMetadataLeavesNoAuthorsDatesOrMetadataStreams) {
  ToolHarness h;
  const QByteArray xmp = "<x:xmpmeta><dc:creator>Hidden Writer</dc:creator></x:xmpmeta>";
  // 4: the catalog's XMP; 5: a form drawn by the page with XMP of its own (6); 7: the
  // field's appearance.
  const QList<QByteArray> objects = {
      test::streamObject("/Type /Metadata /Subtype /XML", xmp),
      test::streamObject("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Metadata 6 0 R /PieceInfo << /App << /LastModified (D:20200101000000) /Private (Hidden Writer) >> >>", "0 0 1 rg 0 0 50 50 re f"),
      test::streamObject("/Type /Metadata /Subtype /XML", xmp),
      test::streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 20]", "0 0 0 rg 0 0 100 20 re S"),
  };
  test::ToolPage page{{QStringLiteral("Kept text")}};
  // The references 4, 5, 6 and 7 in these strings rely on the order of the objects list, whose
  // first entry is object 4. Adding or reordering entries means changing the references too.
  page.resources = "/XObject << /X1 5 0 R >>";
  page.extraContent = "q 1 0 0 1 300 300 cm /X1 Do Q\n";
  // The key /T means different things in the two annotations: in the note it is the author and
  // must go, in the widget it is the field's name and must stay. Removing every /T would break the
  // form.
  page.annotations = {
      "/Type /Annot /Subtype /Text /Rect [100 100 120 120] /Contents (A note) /T (Hidden Writer) /M (D:20200101000000) /CreationDate (D:20190101000000)",
      "/Type /Annot /Subtype /Widget /FT /Tx /T (applicant) /V (value) /Rect [100 200 200 220] /AP << /N 7 0 R >> /M (D:20200101000000)",
  };
  const QByteArray source = test::toolPdf({page}, "/Author (Hidden Writer) /CreationDate (D:20200101000000)",
                                          "/Metadata 4 0 R", objects);
  // Without this check the test could pass on a source in which the name was never findable.
  ASSERT_TRUE(test::qdfOf(source).contains("Hidden Writer"));
  auto* screen = openWith<CleanMetadataScreen>(h, QStringLiteral("/clean-metadata"), QStringLiteral("cv.pdf"), source);
  ASSERT_NE(screen, nullptr);
  const QByteArray out = runAndRead(h, screen, QStringLiteral("clean.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("cv_limpio.pdf"));
  QString report;
  EXPECT_TRUE(test::qpdfClean(out, &report)) << report.toStdString();
  const QByteArray qdf = test::qdfOf(out);
  // An empty text contains none of the hidden words, so the loop below would pass without proving
  // anything.
  ASSERT_FALSE(qdf.isEmpty());
  // The date prefixes cover every planted date, in the annotations, the private data and the
  // document information. The two key names show that the entries themselves are gone, not just
  // their contents.
  for (const char* hidden : {"Hidden Writer", "D:2020", "D:2019", "xmpmeta", "/Metadata", "/PieceInfo"}) {
    EXPECT_FALSE(qdf.contains(hidden)) << hidden;
  }
  // What the page shows stays: its text, the drawn form, the note and the field's name.
  EXPECT_EQ(test::textOf(out, 1), QStringLiteral("Kept text"));
  EXPECT_TRUE(qdf.contains("A note"));
  EXPECT_TRUE(qdf.contains("(applicant)"));
  EXPECT_TRUE(qdf.contains("/Subtype /Text"));
}

}  // namespace
}  // namespace zarn
