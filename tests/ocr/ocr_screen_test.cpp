// The text-recognition screen driven as a user would: load, choose the language, run,
// cancel, read the messages, copy and save, against a scripted host and against the real
// Tesseract behind the host's channel.
#include <gtest/gtest.h>

#include <QThread>
#include <QImageReader>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImageWriter>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "core/widgets/text_view.h"

#include "Runner/ocr_channel.h"
#include "engine/engine.h"
#include "engine/method_channel.h"
#include "features/ocr/ocr_screen.h"
#include "features/ocr/ocr_service.h"
#include "features/pdf_tools/domain/protect/protect_operations.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"
#include "support/test_support.h"
#include "tool_test_util.h"

using namespace zarn;
using engine::MessageList;
using engine::MessageMap;
using engine::MessageValue;

namespace {

// Encodes into memory through a buffer, which must be open for writing before save() is called.
// The quality matters little for the plain pages drawn here.
QByteArray jpegOf(const QImage& image, int quality = 90) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return bytes;
}

// A scanned page: text drawn at 200 dpi on an A4-shaped white picture.
QImage scannedPage(const QStringList& lines) {
  // A4 is 595.28 x 841.89 points, and at 200 dots to 72 points that gives about 1654 x 2339
  // pixels.
  QImage image(1654, 2339, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font(QStringLiteral("DejaVu Sans"));
  // A size in pixels keeps the letters equally large whatever resolution the platform reports; one
  // in points would depend on it.
  font.setPixelSize(46);
  p.setFont(font);
  p.setPen(Qt::black);
  // Baselines lie 130 pixels apart, at 260, 390, 520 and so on. Sixteen lines fit; a seventeenth
  // would have its baseline at 2340, below the edge of the sheet.
  for (int i = 0; i < lines.size(); ++i) p.drawText(QPoint(160, 260 + i * 130), lines[i]);
  return image;
}

// A PDF whose pages are only pictures, as a scanner makes them.
QByteArray scannedPdf(const QList<QStringList>& pages) {
  QList<pdf::SearchablePage> built;
  // The empty last member means that no recognized lines go in, so the PDF carries no text that
  // could be read without recognition.
  for (const QStringList& lines : pages) built.append({jpegOf(scannedPage(lines)), 595.28, 841.89, {}});
  return pdf::buildSearchablePdf(built).result();
}

// Builds the reply a host gives for one page: the whole text, and a list of lines with their
// boxes, whose values here lie between 0 and 1. An empty text yields an empty list of lines, as
// for a blank page.
MessageMap answerWith(const QString& text) {
  MessageList lines;
  if (!text.isEmpty()) lines.emplace_back(MessageMap{{"t", text}, {"x", 0.1}, {"y", 0.1}, {"w", 0.5}, {"h", 0.03}});
  return MessageMap{{"text", text}, {"lines", lines}};
}

// Puts the screen and a pretend host at the two ends of one engine. OcrService sends through the
// engine's messenger, and host_ listens on the same channel from the host side, where scriptHost
// decides the replies. The service is detached in TearDown, while engine_ still exists, since the
// members are destroyed only after that.
class OcrScreenTest : public ::testing::Test {
protected:
  void SetUp() override { OcrService::attach(&engine_.messenger()); }
  void TearDown() override { OcrService::attach(nullptr); }

  // Uses EXPECT because the ASSERT macros work only in functions that return nothing. A caller
  // that needs the screen can check the pointer itself.
  OcrScreen* open() {
    auto* screen = harness_.openTool<OcrScreen>(QStringLiteral("/ocr"));
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // Loading is finished when the screen takes over the new name. A refused file leaves the old
  // name, so this returns false after the wait. The name must differ from the one already loaded,
  // or the wait ends at once.
  bool loadInto(OcrScreen* screen, const QString& name, const QByteArray& bytes) {
    screen->load(name, bytes);
    return test::waitFor([&] { return screen->fileName() == name; });
  }
  // Relies on run() having made the screen busy by the time it returns, or the wait would end too
  // early. The two minutes leave room for the real recognizer.
  bool runToEnd(OcrScreen* screen) {
    screen->run();
    return test::waitFor([&] { return !screen->isBusy(); }, 120000);
  }
  // Answers each "recognize" with the next of `answers`; the calls are kept.
  void scriptHost(QList<std::function<void(const engine::MethodResult&)>> answers) {
    // The handler owns its copy of the answers and takes one off the front per call, so it has to
    // be mutable. When none are left it replies with success and no value. Calling scriptHost
    // again replaces the handler, but calls_ keeps growing.
    host_.setMethodCallHandler([this, answers](const engine::MethodCall& call, const engine::MethodResult& r) mutable {
      calls_ << call;
      if (answers.isEmpty()) return r.success();
      answers.takeFirst()(r);
    });
  }
  static std::function<void(const engine::MethodResult&)> text(const QString& t) {
    return [t](const engine::MethodResult& r) { r.success(answerWith(t)); };
  }

  test::ToolHarness harness_;
  engine::Engine engine_;
  // Built from engine_, so it must stay declared after it: members are created in the order of
  // their declaration and destroyed in reverse.
  engine::MethodChannel host_{OcrService::kChannel, engine_.hostMessenger()};
  QList<engine::MethodCall> calls_;
};

}  // namespace

TEST(OcrRules, LanguageTagsAndFullText) {
  EXPECT_EQ(ocrLanguageTags(OcrLanguage::automatic), std::nullopt);
  // The chosen language leads and the other one follows as second choice. Automatic gives no list
  // at all rather than an empty one.
  EXPECT_EQ(ocrLanguageTags(OcrLanguage::es), (QStringList{"es-ES", "en-US"}));
  EXPECT_EQ(ocrLanguageTags(OcrLanguage::en), (QStringList{"en-US", "es-ES"}));
  const QList<OcrPageResult> pages{{{}, 0, 0, {"  One\n", {}}}, {{}, 0, 0, {" \n ", {}}}, {{}, 0, 0, {"Two", {}}}};
  // Each page is trimmed, pages with only white space drop out, and the rest are joined by an
  // empty line. The blank middle page therefore leaves no extra gap between One and Two.
  EXPECT_EQ(ocrFullText(pages), "One\n\nTwo");
  EXPECT_EQ(ocrFullText({}), "");
}

TEST(OcrRules, PicturesAreTurnedUprightByTheirOrientation) {
  // A landscape picture stored with the orientation "turn 90° to the right".
  QImage stored(400, 300, QImage::Format_RGB32);
  stored.fill(Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  // This records the turn in the file beside the pixels, which stay 400 x 300. A reader that
  // ignores the record would see the picture lying on its side.
  writer.setTransformation(QImageIOHandler::TransformationRotate90);
  ASSERT_TRUE(writer.write(stored));
  const std::optional<OcrPicture> picture = ocrPicture(bytes);
  ASSERT_TRUE(picture.has_value());
  const QImage upright = QImage::fromData(picture->jpeg);
  if (upright.width() == 400) GTEST_SKIP() << "the JPEG writer keeps no orientation here";
  EXPECT_EQ(upright.size(), QSize(300, 400));
  // The size is in points, measured after turning: 300 * 0.75 = 225 wide and 400 * 0.75 = 300
  // high.
  EXPECT_DOUBLE_EQ(picture->width, 225);
  EXPECT_DOUBLE_EQ(picture->height, 300);
  EXPECT_FALSE(ocrPicture("not a picture").has_value());
}

TEST_F(OcrScreenTest, PagesInOrderWithTheChosenTagsThenTextAndSaves) {
  OcrScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->languageCard()->isVisible());
  EXPECT_FALSE(screen->actionPanel()->canPress());
  ASSERT_TRUE(loadInto(screen, "scan.final.pdf", test::numberedPdf(3)));
  EXPECT_EQ(screen->pageCount(), 3);
  EXPECT_TRUE(screen->languageCard()->isVisible());
  EXPECT_EQ(screen->fileCard()->options().detail->left(8), QStringLiteral("3 pages "));

  // The empty second answer plays a blank page, which has to vanish from the text but not from the
  // searchable PDF.
  scriptHost({text("Page text 1"), text(""), text("Page text 3")});
  screen->languageChips()->chipFor(int(OcrLanguage::es))->click();
  EXPECT_EQ(screen->language(), OcrLanguage::es);
  ASSERT_TRUE(runToEnd(screen));
  ASSERT_EQ(calls_.size(), 3);
  for (const engine::MethodCall& call : calls_) {
    const MessageMap& args = *call.arguments.getIf<MessageMap>();
    // The order of the tags is part of the check, since the list compares equal only with Spanish
    // first.
    EXPECT_EQ(*args.find("languages"), MessageValue(MessageList{"es-ES", "en-US"}));
    EXPECT_TRUE(args.find("bytes")->getIf<QByteArray>()->startsWith("\xFF\xD8"));  // JPEG
  }
  ASSERT_EQ(screen->results().size(), 3);
  // The width is that of the PDF page in points, not that of the picture sent to the host.
  EXPECT_DOUBLE_EQ(screen->results()[0].width, 612);
  EXPECT_EQ(screen->fullText(), "Page text 1\n\nPage text 3");
  EXPECT_EQ(screen->resultText()->toPlainText(), screen->fullText());
  EXPECT_TRUE(screen->resultCard()->isVisible());
  EXPECT_TRUE(screen->copyButton()->isVisible());

  screen->copyButton()->click();
  EXPECT_EQ(QApplication::clipboard()->text(), screen->fullText());
  EXPECT_EQ(harness_.snackText(), l10n().ocrCopied());

  const QString txt = harness_.saveTo("out.txt");
  screen->saveTextButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return !harness_.savedMessage().isEmpty(); }));
  // Only the last suffix goes, so scan.final.pdf becomes scan.final.txt.
  EXPECT_EQ(harness_.dialogs.lastSuggestedName, "scan.final.txt");
  EXPECT_EQ(QString::fromUtf8(test::readFile(txt)), screen->fullText());
  // The next wait looks for a message that is not empty. If the first one stayed on show, that
  // wait would end before the PDF is written.
  harness_.clearOverlays();

  // Every page keeps its place in the searchable PDF, the blank one too.
  const QString searchable = harness_.saveTo("out.pdf");
  screen->saveSearchableButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return !harness_.savedMessage().isEmpty(); }));
  EXPECT_EQ(harness_.dialogs.lastSuggestedName, "scan.final_buscable.pdf");
  EXPECT_EQ(test::pageCountOf(test::readFile(searchable)), 3);
}

// Pages are recognized several at a time (one per core, at most sixteen), and answers
// that come back out of order still land on their own pages.
TEST_F(OcrScreenTest, PagesRunSideBySideAndKeepTheirPlaces) {
  OcrScreen* screen = open();
  // Pages 200, 300 and 400 points wide: the width of the picture a call carries tells
  // which page it is.
  QList<pdf::SearchablePage> built;
  for (const double width : {200.0, 300.0, 400.0}) built.append({jpegOf(scannedPage({})), width, 400, {}});
  ASSERT_TRUE(loadInto(screen, "three.pdf", pdf::buildSearchablePdf(built).result()));
  // Works out the page number from the width of the picture, taking about 2.8 pixels to a point. A
  // page 200 points wide arrives some 560 pixels wide; 560 / 2.8 / 100 is 2, less one gives page
  // 1. Rounding absorbs small differences in scale, and pages 100 points apart cannot be confused.
  auto pageOf = [](const engine::MethodCall& call) {
    QBuffer buffer;
    buffer.setData(*call.arguments.getIf<MessageMap>()->find("bytes")->getIf<QByteArray>());
    QImageReader reader(&buffer);
    return int(std::lround(reader.size().width() / 2.8 / 100.0)) - 1;
  };
  QList<engine::MethodResult> held;
  // Keeps every reply open instead of answering. calls_ and held grow together, so the same index
  // in both belongs to one call.
  host_.setMethodCallHandler([&](const engine::MethodCall& call, const engine::MethodResult& r) {
    calls_ << call;
    held << r;
  });
  screen->run();
  // Three pages cannot fill more than three places, and a machine with two cores opens only two.
  // The test therefore works out what to expect from the machine it runs on.
  const int together = std::min(3, std::clamp(QThread::idealThreadCount(), 1, 16));
  ASSERT_TRUE(test::waitFor([&] { return held.size() == together; }));
  // Each round answers the open calls newest first; later pages are asked as earlier
  // ones come back.
  int answered = 0;
  while (answered < 3) {
    ASSERT_TRUE(test::waitFor([&] { return held.size() > answered; }));
    // The count is fixed before answering, because a reply may bring in the next call. Such a call
    // waits for the next round. With two cores the first round answers calls 1 and 0, and the
    // second round answers call 2 alone.
    const int open = int(held.size());
    for (int i = open - 1; i >= answered; --i)
      held[i].success(answerWith(QStringLiteral("text of page %1").arg(pageOf(calls_[i]))));
    answered = open;
  }
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }));
  ASSERT_EQ(screen->results().size(), 3);
  EXPECT_EQ(screen->fullText(), "text of page 1\n\ntext of page 2\n\ntext of page 3");
  // The widths 200, 300 and 400 show that each result sits in the place of its own page, whatever
  // the order of the replies.
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(screen->results()[i].width, 200.0 + 100 * i);
  // The progress text has to be gone once the run is over.
  EXPECT_EQ(screen->actionPanel()->detail(), std::nullopt);
}

TEST_F(OcrScreenTest, AutomaticSendsNoLanguagesAndNothingFoundSaysSo) {
  OcrScreen* screen = open();
  ASSERT_TRUE(loadInto(screen, "blank.pdf", test::numberedPdf(2)));
  scriptHost({});  // the host answers nothing
  ASSERT_TRUE(runToEnd(screen));
  ASSERT_EQ(calls_.size(), 2);
  // For the automatic choice the key is left out altogether, not sent with an empty list.
  EXPECT_FALSE(calls_[0].arguments.getIf<MessageMap>()->contains("languages"));
  EXPECT_EQ(harness_.snackText(), l10n().ocrNoText());
  EXPECT_TRUE(screen->resultCard()->isVisible());
  // The result card still opens, but it holds the notice instead of the text, and there is nothing
  // to copy or save.
  EXPECT_TRUE(screen->noTextView()->isVisible());
  EXPECT_FALSE(screen->copyButton()->isVisible());
  EXPECT_FALSE(screen->saveSearchableButton()->isVisible());
}

TEST_F(OcrScreenTest, CancellingDuringTheLastPageDropsTheRun) {
  OcrScreen* screen = open();
  ASSERT_TRUE(loadInto(screen, "two.pdf", test::numberedPdf(2)));
  std::optional<engine::MethodResult> held;
  // The first page is answered at once and the reply to the second is kept, which freezes the run
  // with one of its two pages done.
  scriptHost({text("first"), [&](const engine::MethodResult& r) { held = r; }});
  screen->run();
  ASSERT_TRUE(test::waitFor([&] { return held.has_value(); }));
  EXPECT_TRUE(screen->cancelButton()->isVisible());
  EXPECT_TRUE(screen->progressCard()->isVisible());
  EXPECT_EQ(screen->progressCard()->title(), l10n().ocrPage(2));
  EXPECT_EQ(screen->actionPanel()->detail(), l10n().ocrProgress(1, 2));
  EXPECT_FALSE(screen->languageChips()->chips().first()->isEnabled());
  screen->cancelButton()->click();
  // The reply comes after the cancel, as it would from a host already at work. Neither this page
  // nor the finished first one may appear in the results.
  held->success(answerWith("second"));
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy(); }));
  EXPECT_TRUE(screen->results().isEmpty());
  EXPECT_EQ(harness_.snackText(), l10n().ocrCancelled());
  EXPECT_FALSE(screen->progressCard()->isVisible());
  EXPECT_FALSE(screen->cancelButton()->isVisible());
}

TEST_F(OcrScreenTest, HostRefusalsBecomeMessages) {
  OcrScreen* screen = open();
  ASSERT_TRUE(loadInto(screen, "a.pdf", test::numberedPdf(1)));
  // Pairs a way for the host to fail with the message the user should read. When the host sends no
  // message, its error code takes that place.
  struct Case {
    const char* name;
    std::function<void(const engine::MethodResult&)> answer;
    QString message;
  };
  const Case cases[] = {
      {"not implemented", [](const engine::MethodResult& r) { r.notImplemented(); }, l10n().ocrUnavailable()},
      {"bad image", [](const engine::MethodResult& r) { r.error("bad_image", QStringLiteral("Could not read the image")); },
       l10n().ocrFailed("Could not read the image")},
      {"failure without a message", [](const engine::MethodResult& r) { r.error("ocr_failed"); },
       l10n().ocrFailed("ocr_failed")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the message of the case before, so a leftover cannot pass for the new one.
    harness_.clearOverlays();
    scriptHost({c.answer});
    ASSERT_TRUE(runToEnd(screen));
    EXPECT_EQ(harness_.snackText(), c.message);
    EXPECT_TRUE(screen->results().isEmpty());
    EXPECT_FALSE(screen->resultCard()->isVisible());
  }
  // A picture that does not decode is refused at loading, and the PDF stays.
  screen->load("broken.png", "not a picture");
  // The message of the last case may still be on show, so the wait is for a different one.
  ASSERT_TRUE(test::waitFor([&] { return !harness_.snackText().isEmpty() && harness_.snackText() != cases[2].message; }));
  EXPECT_EQ(harness_.snackText(), l10n().ocrUnreadable("broken.png"));
  EXPECT_EQ(screen->fileName(), QStringLiteral("a.pdf"));
}

TEST_F(OcrScreenTest, DropsTakeTheFirstFittingFile) {
  OcrScreen* screen = open();
  const QString text = harness_.writeInput("notes.txt", "hello");
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::white);
  // The file is named with capitals, so this also covers a suffix written as .PNG.
  const QString png = harness_.writeInput("Photo.PNG", [&] {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    picture.save(&buf, "PNG");
    return b;
  }());
  screen->dropFiles({text, png});
  ASSERT_TRUE(test::waitFor([&] { return screen->fileName() == QStringLiteral("Photo.PNG"); }));
  EXPECT_FALSE(screen->isPdf());
  EXPECT_EQ(screen->pageCount(), 1);
  screen->dropFiles({text});  // nothing fitting: nothing happens
  // That nothing happens cannot be awaited, so this short pause gives an unwanted load or message
  // the chance to show itself.
  QTest::qWait(50);
  EXPECT_EQ(screen->fileName(), QStringLiteral("Photo.PNG"));
  EXPECT_TRUE(harness_.snackText().isEmpty());
}

// Against the real recognizer: a scanned PDF of three pages.
TEST_F(OcrScreenTest, ScannedPdfWithTesseract) {
  // Takes the scripted handler away before the real recognizer is set up on the same host
  // messenger. In the other order, this line could remove the recognizer's handler.
  host_.setMethodCallHandler({});
  // A local of the test, so it is gone before the fixture destroys engine_, whose messenger it
  // uses.
  runner::OcrChannel recognizer(engine_.hostMessenger());
  OcrScreen* screen = open();
  const QList<QStringList> pages{{"Quarterly report", "Sales grew in March"},
                                 {"Second page of the scan"},
                                 {"Informe final", "El niño comió piña"}};
  ASSERT_TRUE(loadInto(screen, "scan.pdf", scannedPdf(pages)));
  // Spanish comes with English as its second tag, so one choice covers both the English pages and
  // the Spanish one with its accents.
  screen->languageChips()->chipFor(int(OcrLanguage::es))->click();
  ASSERT_TRUE(runToEnd(screen));
  // Lines of one page are parted by a single line break, and pages by an empty line.
  EXPECT_EQ(screen->fullText(),
            "Quarterly report\nSales grew in March\n\nSecond page of the scan\n\nInforme final\nEl niño comió piña");

  const QString txt = harness_.saveTo("scan.txt");
  screen->saveTextButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return !harness_.savedMessage().isEmpty(); }));
  EXPECT_EQ(QString::fromUtf8(test::readFile(txt)), screen->fullText());
  harness_.clearOverlays();

  const QString searchable = harness_.saveTo("scan_buscable.pdf");
  screen->saveSearchableButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return !harness_.savedMessage().isEmpty(); }));
  // The scanned source holds only pictures, so words found here come from the text that was added
  // after recognition.
  const QString found = test::textOf(test::readFile(searchable));
  // Single words are looked for rather than the whole text, because spacing and line breaks can
  // change when text is read back from a PDF.
  for (const char* word : {"Quarterly", "March", "Second", "scan", "Informe", "niño", "piña"})
    EXPECT_TRUE(found.contains(QString::fromUtf8(word))) << word << " in: " << found.toStdString();
}
