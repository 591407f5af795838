// Printing through Qt's print dialog: the dialog opens over the viewer, and printing to a
// PDF file writes the document itself (same pages, same text), or the chosen pages of it.
#include "desktop_test_util.h"

#include "core/platform/printing.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>

namespace zarn {
namespace {

// Drives Qt's own print dialog and judges the printed file with the command-line tools pdfinfo and
// pdftotext. A test starts printing on the viewer, finds the dialog among the application's
// top-level windows, points it at a PDF file and accepts or rejects it. The viewer's busy flag
// spans the whole run, so its falling back to false is the sign that the output can be examined.
// The last test checks the page-range arithmetic alone, without a dialog.
QPrintDialog* openPrintDialog() {
  QPrintDialog* found = nullptr;
  test::spinUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) found = d;
    return found != nullptr;
  }, 5000);
  return found;
}

// Points the dialog at a PDF file: the "print to file" entry and its file name.
void printToFile(QPrintDialog* dialog, const QString& path) {
  // The dialog's printer list is recognised by an entry that mentions PDF, as its combo boxes are
  // not told apart by name here.
  for (QComboBox* printers : dialog->findChildren<QComboBox*>()) {
    for (int i = 0; i < printers->count(); ++i) {
      if (printers->itemText(i).contains(QStringLiteral("PDF"), Qt::CaseInsensitive)) printers->setCurrentIndex(i);
    }
  }
  for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
    if (field->objectName() == QLatin1String("filename")) field->setText(path);
  // Set on the printer too, after the widgets, so the path does not depend on the dialog's field
  // alone.
  dialog->printer()->setOutputFileName(path);
}

// pdfinfo prints a line such as "Pages: 12"; what follows the six characters of "Pages:" is
// trimmed and read as a number. Without that line the result is -1, which matches no expected
// count.
int pageCountOf(const QString& path) {
  const test::ToolRun info = test::runTool(QStringLiteral("pdfinfo"), {path});
  for (const QByteArray& line : info.out.split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// The last argument "-" makes pdftotext write to standard output, where the text is picked up.
QByteArray textOf(const QString& path) {
  return test::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}).out;
}

TEST(Printing, TheDialogOpensAndPrintingToAPdfFileGivesTheDocumentItself) {
  if (!test::hasTool(QStringLiteral("pdftotext")) || !test::hasTool(QStringLiteral("pdfinfo"))) GTEST_SKIP();
  test::DesktopFixture fixture;
  QTemporaryDir dir;
  const QString source = test::writeFile(dir, QStringLiteral("handbook.pdf"), test::bookmarkedPdf());
  auto screen = fixture.show(ViewerArgs{QStringLiteral("handbook.pdf"), source, std::nullopt});
  ASSERT_TRUE(test::waitReady(*screen));

  const QString out = dir.filePath(QStringLiteral("printed.pdf"));
  screen->print();
  QPrintDialog* dialog = openPrintDialog();
  ASSERT_NE(dialog, nullptr) << "the print dialog did not open";
  // Busy is already set while the dialog is open, so waiting for it to clear covers both the
  // dialog and the printing.
  EXPECT_TRUE(screen->state().busy);
  printToFile(dialog, out);
  dialog->accept();
  ASSERT_TRUE(test::spinUntil([&] { return !screen->state().busy; }));
  ASSERT_TRUE(QFileInfo::exists(out));
  EXPECT_EQ(pageCountOf(out), 12);
  EXPECT_EQ(textOf(out), textOf(source));
  EXPECT_EQ(currentSnackBar(screen.get()), nullptr);  // no failure reported
}

TEST(Printing, ChosenPagesAreCutFromTheDocumentAndCancellingPrintsNothing) {
  if (!test::hasTool(QStringLiteral("pdftotext")) || !test::hasTool(QStringLiteral("pdfinfo"))) GTEST_SKIP();
  test::DesktopFixture fixture;
  QTemporaryDir dir;
  auto screen = fixture.show(test::bookmarkedArgs());
  ASSERT_TRUE(test::waitReady(*screen));

  const QString cancelled = dir.filePath(QStringLiteral("cancelled.pdf"));
  screen->print();
  QPrintDialog* dialog = openPrintDialog();
  ASSERT_NE(dialog, nullptr);
  printToFile(dialog, cancelled);
  dialog->reject();
  ASSERT_TRUE(test::spinUntil([&] { return !screen->state().busy; }));
  EXPECT_FALSE(QFileInfo::exists(cancelled));
  EXPECT_EQ(currentSnackBar(screen.get()), nullptr);  // cancelling is no failure

  // Some pages only: a PDF of those pages, cut from the document by the engine.
  const QString some = dir.filePath(QStringLiteral("some.pdf"));
  // Prints again on the same screen, which also shows that a cancelled run leaves the viewer able
  // to print.
  screen->print();
  dialog = openPrintDialog();
  ASSERT_NE(dialog, nullptr);
  printToFile(dialog, some);
  auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
  auto* pages = dialog->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
  ASSERT_NE(range, nullptr);
  ASSERT_NE(pages, nullptr);
  // The page list counts only while the "pages" choice is selected. "2-3,12" then stands for pages
  // 2, 3 and 12, the three pages expected below.
  range->setChecked(true);
  pages->setText(QStringLiteral("2-3,12"));
  dialog->accept();
  ASSERT_TRUE(test::spinUntil([&] { return !screen->state().busy; }));
  EXPECT_EQ(pageCountOf(some), 3);
  const QByteArray text = textOf(some);
  EXPECT_TRUE(text.contains("Chapter page 2") && text.contains("Chapter page 3") && text.contains("Chapter page 12"));
  // The line break matters: "Chapter page 1" alone is also the start of "Chapter page 12", which
  // is rightly in the output.
  EXPECT_FALSE(text.contains("Chapter page 1\n")) << text.constData();
}

// Ranges count from 1 and include both ends, while the resulting pages count from 0, in order and
// without repeats; no ranges at all means the whole document. For 1-2, 2-4 and 7-7 of 8 pages the
// result is 0, 1, 2, 3, 6, and the CUPS text joins neighbours again, counting from 1: "1-4,7".
TEST(Printing, PageChoicesAndCupsRanges) {
  struct Case {
    QList<std::pair<int, int>> ranges;
    int pageCount;
    QList<int> pages;
    const char* cups;
  };
  const QList<Case> cases = {
      {{}, 3, {0, 1, 2}, "1-3"},
      {{{2, 2}}, 3, {1}, "2"},
      {{{3, 1}}, 5, {0, 1, 2}, "1-3"},             // a range given backwards
      {{{4, 9}}, 5, {3, 4}, "4-5"},                // cut at the last page
      {{{1, 2}, {2, 4}, {7, 7}}, 8, {0, 1, 2, 3, 6}, "1-4,7"},  // overlaps count once
      {{{6, 9}}, 5, {}, ""},                       // nothing of the document
  };
  for (const Case& c : cases) {
    const QList<int> pages = platform::printedPages(c.ranges, c.pageCount);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(platform::cupsPageRanges(pages), QString::fromLatin1(c.cups));
  }
}

}  // namespace
}  // namespace zarn
