// Flatten, blank pages and extract text, driven through their screens.
#include <gtest/gtest.h>

#include "core/widgets/primary_button.h"
#include "features/pdf_tools/document_tools.h"
#include "features/pdf_tools/tool_views.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

namespace zarn {
namespace {

using test::ToolHarness;

// Loads the bytes straight into the screen, without a file dialog, and returns once the document
// under that name is ready. It gives nullptr both when the route does not open and when the load
// never finishes, so callers assert on the result before they use it.
template <class S>
S* openWith(ToolHarness& h, const QString& route, const QString& name, const QByteArray& pdf) {
  auto* screen = h.openTool<S>(route);
  if (!screen) return nullptr;
  screen->load(name, pdf);
  if (!h.waitLoaded(screen, name)) return nullptr;
  return screen;
}

// Presses the action button and reads back what was saved. The save path is arranged before the
// click, since the run asks for it on its way. If the screen does not become idle the result is
// empty, and the caller's checks on the bytes then fail.
QByteArray runAndRead(ToolHarness& h, SinglePdfToolState* screen, const QString& file) {
  const QString path = h.saveTo(file);
  screen->actionPanel()->button()->click();
  if (!h.waitIdle(screen)) return {};
  return test::readFile(path);
}

// QSlider positions are integers while the tests think in shown values, so this walks the
// positions until the mapped value matches. The small tolerance absorbs floating-point rounding. A
// value with no position is recorded as a failure and leaves the slider where it was.
void setSlider(LabeledSlider* slider, double value) {
  QSlider* s = slider->slider();
  for (int p = s->minimum(); p <= s->maximum(); ++p) {
    if (std::abs(slider->valueAt(p) - value) < 1e-9) {
      s->setValue(p);
      return;
    }
  }
  ADD_FAILURE() << "no slider position for " << value;
}

// The result is the number of pages that stay in front of the blanks. The typed page counts only
// for "after", where it is held between 1 and the page count: with 5 pages, 9 becomes 5 and 0
// becomes 1.
TEST(BlankPages, InsertionPoints) {
  EXPECT_EQ(blankInsertionPoint(BlankWhere::start, 3, 5), 0);
  EXPECT_EQ(blankInsertionPoint(BlankWhere::end, 3, 5), 5);
  EXPECT_EQ(blankInsertionPoint(BlankWhere::after, 3, 5), 3);
  EXPECT_EQ(blankInsertionPoint(BlankWhere::after, 9, 5), 5);
  EXPECT_EQ(blankInsertionPoint(BlankWhere::after, 0, 5), 1);
}

TEST(BlankPages, BlankPagesTakeTheSizeOfThePageTheyFollow) {
  ToolHarness h;
  QList<test::ToolPage> pages;
  for (int i = 1; i <= 4; ++i) pages.append(test::ToolPage{{QStringLiteral("Page %1").arg(i)}});
  // Index 1 is page 2, the only landscape page, so blanks of 792 x 612 can only have taken their
  // size from it.
  pages[1].width = 792;
  pages[1].height = 612;
  auto* screen = openWith<BlankPagesScreen>(h, QStringLiteral("/blank-pages"), QStringLiteral("four.pdf"), test::toolPdf(pages));
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->afterSlider()->isVisible());
  screen->whereChoice()->chipFor(int(BlankWhere::after))->click();
  EXPECT_TRUE(screen->afterSlider()->isVisible());
  setSlider(screen->afterSlider(), 2);
  setSlider(screen->amountSlider(), 3);
  EXPECT_EQ(screen->afterPage(), 2);
  EXPECT_EQ(screen->amount(), 3);
  QByteArray out = runAndRead(h, screen, QStringLiteral("blank.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("four_con_blancas.pdf"));
  EXPECT_TRUE(test::qpdfClean(out));
  const QList<QSizeF> sizes = test::pageSizesOf(out);
  // Four pages plus three blanks. With the blanks after page 2 they are pages 3 to 5, and the old
  // page 3 moves to page 6.
  ASSERT_EQ(sizes.size(), 7);
  // The size list counts from 0 and textOf from 1, hence i for one and i + 1 for the other.
  for (int i = 2; i <= 4; ++i) {
    EXPECT_EQ(sizes[i], QSizeF(792, 612)) << i;
    EXPECT_TRUE(test::textOf(out, i + 1).isEmpty()) << i;
  }
  EXPECT_EQ(test::textOf(out, 6), QStringLiteral("Page 3"));

  // At the start the blank pages take page 1's size and come first.
  screen->whereChoice()->chipFor(int(BlankWhere::start))->click();
  // The amount is still 3 from the first run, so there are 7 pages again and the old page 1 is now
  // page 4.
  out = runAndRead(h, screen, QStringLiteral("start.pdf"));
  EXPECT_EQ(test::pageCountOf(out), 7);
  // value(0) gives an invalid size when the list is empty, so an unreadable result fails here
  // instead of indexing out of range.
  EXPECT_EQ(test::pageSizesOf(out).value(0), QSizeF(612, 792));
  EXPECT_EQ(test::textOf(out, 4), QStringLiteral("Page 1"));
  h.clearOverlays();

  // A new document sets the page back to 1; on one page there is no page slider.
  screen->whereChoice()->chipFor(int(BlankWhere::after))->click();
  // Page 4 is moved to first so that the return to 1 is visible; it would also lie beyond the end
  // of the one-page document loaded next.
  setSlider(screen->afterSlider(), 4);
  screen->load(QStringLiteral("one.pdf"), test::numberedPdf(1));
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("one.pdf")));
  EXPECT_EQ(screen->afterPage(), 1);
  // Only the page number is reset by a load. The chosen place and the amount are kept, so this run
  // adds three blanks after the single page, which makes 4.
  EXPECT_EQ(screen->where(), BlankWhere::after);
  EXPECT_FALSE(screen->afterSlider()->isVisible());
  out = runAndRead(h, screen, QStringLiteral("one_blank.pdf"));
  EXPECT_EQ(test::pageCountOf(out), 4);
  EXPECT_EQ(test::textOf(out, 1), QStringLiteral("Page 1"));
}

TEST(ExtractText, TheTextOfEveryPageGoesToATextFile) {
  ToolHarness h;
  // The middle page has no text. It still adds its empty line, which is why the expected file has
  // two line breaks between the first and the third page.
  const QByteArray pdf = test::toolPdf({test::ToolPage{{QStringLiteral("First page")}}, test::ToolPage{},
                                        test::ToolPage{{QStringLiteral("Third page")}}});
  auto* screen = openWith<ExtractTextScreen>(h, QStringLiteral("/extract-text"), QStringLiteral("report.final.pdf"), pdf);
  ASSERT_NE(screen, nullptr);
  // The text is written to a scratch file on its way to the saved one; none stays behind.
  QTemporaryDir scratch;
  // The old value is kept to be put back at the end. On Unix, Qt takes its temporary folder from
  // TMPDIR, so pointing it at an empty folder before the run makes any leftover easy to spot.
  const QByteArray tmpdir = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(scratch.path()));
  // Lists the folder afresh on each call, hidden files included, so a leftover whose name starts
  // with a dot counts too.
  const auto scratchFiles = [&] { return QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden); };
  const QByteArray out = runAndRead(h, screen, QStringLiteral("report.txt"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("report.final.txt"));
  EXPECT_EQ(out, QByteArray("First page\n\nThird page"));
  // Only the first line is compared here; the message goes on with the place it was saved to.
  EXPECT_EQ(h.savedMessage().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Done. File saved."));
  // Polled rather than checked once, so a scratch file may go shortly after the screen turns idle.
  EXPECT_TRUE(test::waitFor([&] { return scratchFiles().isEmpty(); })) << scratchFiles().join(u' ').toStdString();
  h.clearOverlays();

  // A save that fails names the file, never "File saved.".
  h.dialogs.savePath = h.dir.filePath(QStringLiteral("missing/folder/report.final.txt"));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  EXPECT_TRUE(h.savedMessage().isEmpty());
  EXPECT_EQ(h.snackText(), QStringLiteral("\"report.final.txt\" could not be saved. Check the folder and try again."));
  EXPECT_TRUE(test::waitFor([&] { return scratchFiles().isEmpty(); }));
  h.clearOverlays();

  // A scan without a text layer: the message and no save dialog.
  const int saves = h.dialogs.saveCalls;
  screen->load(QStringLiteral("scan.pdf"), test::toolPdf({test::ToolPage{}, test::ToolPage{}}));
  ASSERT_TRUE(h.waitLoaded(screen, QStringLiteral("scan.pdf")));
  screen->actionPanel()->button()->click();
  ASSERT_TRUE(h.waitIdle(screen));
  EXPECT_EQ(h.snackText(), QStringLiteral("This PDF has no selectable text. Try the OCR tool."));
  EXPECT_EQ(h.dialogs.saveCalls, saves);
  EXPECT_TRUE(test::waitFor([&] { return scratchFiles().isEmpty(); }));
  // A null value means the variable was not set at all, which differs from being set but empty, so
  // it is removed again rather than set to nothing.
  if (tmpdir.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", tmpdir);
}

// The input has both page text and a filled form field. After flattening neither may be found as
// text or as a form object, while each page keeps its own size.
TEST(Flatten, EveryPageBecomesOnePicture) {
  ToolHarness h;
  test::ToolPage page{{QStringLiteral("Selectable text")}};
  page.annotations = {"/Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Value) /Rect [100 200 200 220]"};
  auto* screen = openWith<FlattenPdfScreen>(h, QStringLiteral("/flatten"), QStringLiteral("form.pdf"),
                                            test::toolPdf({page, test::ToolPage{{QStringLiteral("Two")}, 400, 500}}));
  ASSERT_NE(screen, nullptr);
  const QByteArray out = runAndRead(h, screen, QStringLiteral("flat.pdf"));
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("form_aplanado.pdf"));
  EXPECT_TRUE(test::qpdfClean(out));
  EXPECT_EQ(test::pageSizesOf(out), (QList<QSizeF>{QSizeF(612, 792), QSizeF(400, 500)}));
  EXPECT_TRUE(test::textOf(out).isEmpty());
  // The QDF form is uncompressed, so a plain byte search can see the names. In a compressed file
  // they could be hidden inside a stream and the two checks would pass for nothing.
  const QByteArray qdf = test::qdfOf(out);
  EXPECT_FALSE(qdf.contains("/Widget"));
  EXPECT_FALSE(qdf.contains("/AcroForm"));
}

}  // namespace
}  // namespace zarn
