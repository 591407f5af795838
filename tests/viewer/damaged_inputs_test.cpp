// Damaged and hostile files through the viewer screen: each one ends, within a deadline,
// in pages or in the error view, and the screen then stays still.
#include "features/viewer/pdf_view/pdf_view.h"
#include "features/viewer/viewer_screen.h"
#include "form_fixture.h"
#include "l10n/app_localizations.h"
#include "support/pdf_fixture.h"
#include "support/resize_counter.h"
#include "support/test_support.h"
#include "viewer_test_util.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEvent>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace zarn {
namespace {

QByteArray cut(const QByteArray& pdf, double share) { return pdf.left(qsizetype(pdf.size() * share)); }

// Every n-th byte from the start onwards with its bits inverted.
QByteArray flipped(QByteArray pdf, qsizetype start, qsizetype every) {
  for (qsizetype i = start; i < pdf.size(); i += every) pdf[i] = char(~pdf[i]);
  return pdf;
}

// The cross-reference table's offsets turned into nonsense and the pointer to it wrong.
QByteArray brokenXref(QByteArray pdf) {
  const qsizetype xref = pdf.lastIndexOf("\nxref");
  for (qsizetype i = xref + 5; i < pdf.size(); ++i) {
    if (pdf.mid(i, 7) == "trailer") break;
    if (pdf[i] >= '0' && pdf[i] <= '9') pdf[i] = char('0' + (pdf[i] * 7 + 3) % 10);
  }
  const qsizetype start = pdf.lastIndexOf("startxref");
  return pdf.left(start) + "startxref\n12\n%%EOF\n";
}

QByteArray pagesPdf(const QByteArray& pagesBody) {
  test::PdfObjects pdf;
  const int catalog = pdf.reserve();
  const int pages = pdf.reserve();
  QByteArray body = pagesBody;
  body.replace("SELF", test::pdfRef(pages));
  pdf.set(pages, body);
  pdf.set(catalog, "<< /Type /Catalog /Pages " + test::pdfRef(pages) + " >>");
  return pdf.file(catalog);
}

using test::ResizeCounter;

TEST(ViewerDamagedInputs, EachEndsInPagesOrTheErrorViewAndTheScreenStaysStill) {
  setActiveLanguage(QStringLiteral("en"));
  ViewerScreen::setFitWindow({});
  const QByteArray good = test::makeFormPdf();
  enum class Expect { PagesOrError, Error };
  const struct {
    const char* name;
    QByteArray bytes;
    Expect expect;
  } cases[] = {
      {"cut after the header", good.left(40), Expect::PagesOrError},
      {"cut at a tenth", cut(good, 0.1), Expect::PagesOrError},
      {"cut in the middle", cut(good, 0.5), Expect::PagesOrError},
      {"cut before the trailer", cut(good, 0.93), Expect::PagesOrError},
      {"flipped bytes", flipped(good, 200, 97), Expect::PagesOrError},
      {"flipped block", flipped(good, good.size() / 3, 1).left(good.size() / 3 + 64) +
                            good.mid(good.size() / 3 + 64), Expect::PagesOrError},
      {"broken cross-reference", brokenXref(good), Expect::PagesOrError},
      {"looping page tree", pagesPdf("<< /Type /Pages /Kids [SELF] /Count 1 >>"), Expect::Error},
      {"valid, without pages", pagesPdf("<< /Type /Pages /Kids [] /Count 0 >>"), Expect::Error},
      {"empty", QByteArray(), Expect::Error},
      {"not a PDF", QByteArray("Just some text, nothing like a PDF.\n").repeated(40), Expect::Error},
      {"header and garbage", test::makeDamagedPdf(), Expect::Error},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = test::writeFile(dir, QStringLiteral("input.pdf"), c.bytes);
    auto screen = std::make_unique<ViewerScreen>(ViewerArgs{QStringLiteral("input.pdf"), path, std::nullopt});
    screen->resize(420, 760);
    screen->show();
    ASSERT_TRUE(test::spinUntil(
        [&] { return screen->state().pageCount > 0 || screen->errorView() != nullptr; }, 20000))
        << "neither pages nor the error view";
    if (c.expect == Expect::Error || screen->errorView()) {
      ASSERT_NE(screen->errorView(), nullptr);
      EXPECT_EQ(screen->state().pageCount, 0);
      EXPECT_NE(screen->errorView()->findChild<QAbstractButton*>("viewer-retry"), nullptr);
    }
    // Once there, nothing keeps moving: every pending event is handled many times over and
    // the pages' view is resized no more than a late change of the screen's own (a banner
    // or a bar that appears) explains; a layout that feeds back on itself resizes it on
    // every round. Each round is bounded in time, as such a layout never runs out of events.
    auto* view = screen->findChild<PdfView*>();
    ASSERT_NE(view, nullptr);
    ResizeCounter resizes(view->viewport());
    for (int round = 0; round < 200 && resizes.count < 10; ++round) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      if (round < 100) resizes.count = 0;
    }
    EXPECT_LT(resizes.count, 3);
    screen.reset();
    test::settle(20);
  }
}

}  // namespace
}  // namespace zarn
