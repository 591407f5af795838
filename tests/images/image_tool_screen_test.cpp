// The single-image tool screen driven through its views: loading by hand-over, pick and
// drop, the options of the modes and what is saved, the debounced preview, zones, and the
// WebP fallback.
#include "core/widgets/primary_button.h"
#include "core/widgets/upload_prompt.h"
#include "features/converter/domain/native_image_encoder.h"
#include "features/image_tools/image_tool_screen.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_views.h"
#include "image_fixtures.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace zarn {
namespace {

using test::ToolHarness;

// PNG keeps the pixels exactly, which the tests that compare colours or whole pictures rely on.
QByteArray pngOf(int w, int h) { return test::encodeWith(test::halves(w, h), "png"); }

// Looks through all choice rows below root and clicks the first visible chip whose text is exactly
// label. Hidden chips are passed over, so a chip the user could not reach does not count. It
// returns false when nothing matched, which callers can assert.
bool clickChip(QWidget* root, const QString& label) {
  for (ChoiceWrap* wrap : root->findChildren<ChoiceWrap*>())
    for (QPushButton* chip : wrap->chips())
      if (chip->text() == label && chip->isVisible()) {
        chip->click();
        return true;
      }
  return false;
}

// Hands the picture over through toolInputProvider, which must be set before the route opens so
// that the screen finds it there. It then waits for both the loading and the first processed
// preview, so a generation read afterwards is a steady starting point. It returns null when the
// route does not yield an ImageToolScreen.
ImageToolScreen* openWith(ToolHarness& h, const QString& route, const QString& name, const QByteArray& bytes) {
  read(toolInputProvider).set(NamedBytes{name, bytes});
  auto* screen = h.openTool<ImageToolScreen>(route);
  if (!screen) return nullptr;
  test::waitFor([&] { return screen->isLoaded() && screen->processedPreview().has_value(); });
  return screen;
}

// Presses the action button and reads back what was written. Call h.saveTo() first, and pass the
// path it returned. The wait needs a save call as well as an idle screen, since idle alone could
// also mean that nothing has started. As saveCalls only counts up during saves, a second save on
// the same harness must set it back to 0 first.
QImage savedImage(ToolHarness& h, ImageToolScreen* screen, const QString& path) {
  screen->actionPanel()->button()->click();
  test::waitFor([&] { return !screen->isBusy() && h.dialogs.saveCalls > 0; });
  return QImage::fromData(test::readFile(path));
}

TEST(ImageToolNames, ModesAndOutputNames) {
  EXPECT_EQ(name(ImageToolMode::edit), QStringLiteral("edit"));
  EXPECT_EQ(parseImageToolMode(QStringLiteral("pixelate")), ImageToolMode::pixelate);
  // Mode names are matched with their case, so "Edit" is no mode.
  EXPECT_FALSE(parseImageToolMode(QStringLiteral("Edit")).has_value());
  EXPECT_EQ(imageToolOutputName(QStringLiteral("beach.jpeg"), ImageToolMode::resize, QStringLiteral("png")),
            QStringLiteral("beach_resize.png"));
  // An empty name falls back to "imagen" as its stem.
  EXPECT_EQ(imageToolOutputName(QString(), ImageToolMode::meme, QStringLiteral("jpg")), QStringLiteral("imagen_meme.jpg"));
  // Only the last suffix is replaced: a.b.png keeps a.b.
  EXPECT_EQ(imageToolOutputName(QStringLiteral("a.b.png"), ImageToolMode::crop, QStringLiteral("webp")),
            QStringLiteral("a.b_crop.webp"));
}

TEST(ImageToolScreen, ResizeByAChosenWidthSavesExactlyThatWide) {
  ToolHarness h;
  auto* screen = openWith(h, QStringLiteral("/image-resize"), QStringLiteral("beach.jpeg"), pngOf(2016, 1512));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->isLoaded());
  // The file is called beach.jpeg but holds PNG bytes, and the chosen format is PNG, so the suffix
  // of the name does not decide it.
  EXPECT_EQ(screen->options().format, ExportFormat::png);
  EXPECT_EQ(screen->options().widthPx, 2016);
  // The preview works on a smaller copy: 2016 x 1512 is 4:3, and 1100 wide gives 1100 * 3 / 4 =
  // 825 high. The saved picture below is checked separately for its full chosen width.
  EXPECT_EQ(screen->previewSource()->size(), QSize(1100, 825));
  ASSERT_TRUE(clickChip(screen, QStringLiteral("Width")));
  // The row of widths belongs to the Width choice and may appear only after the event loop has
  // run, hence the wait before it is used.
  ASSERT_TRUE(test::waitFor([&] { return screen->findChild<ChoiceWrap*>(QStringLiteral("image-widths")) != nullptr; }));
  auto* widths = screen->findChild<ChoiceWrap*>(QStringLiteral("image-widths"));
  EXPECT_EQ(widths->chipFor(2016), nullptr) << "a width that is no chip selects none";
  ASSERT_TRUE(clickChip(screen, QStringLiteral("640 px")));
  // No quality slider for PNG.
  for (LabeledSlider* s : screen->findChildren<LabeledSlider*>()) EXPECT_NE(s->label(), QStringLiteral("Quality"));
  const QString out = h.saveTo(QStringLiteral("out.png"));
  const QImage saved = savedImage(h, screen, out);
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("beach_resize.png"));
  // The height follows the width: 640 * 1512 / 2016 = 480.
  EXPECT_EQ(saved.size(), QSize(640, 480));
  EXPECT_EQ(h.savedMessage().contains(QStringLiteral("1 file saved")), true) << h.savedMessage().toStdString();
}

TEST(ImageToolScreen, RotateCropAndTheirSavedSizes) {
  ToolHarness h;
  auto* rotate = openWith(h, QStringLiteral("/image-rotate"), QStringLiteral("p.png"), pngOf(400, 300));
  ASSERT_NE(rotate, nullptr);
  rotate->findChild<QPushButton*>(QStringLiteral("image-turn-left"))->click();
  // Turns are counted clockwise in quarters from 0 to 3, so one turn to the left from 0 gives 3.
  EXPECT_EQ(rotate->options().quarterTurns, 3);
  const QString turned = h.saveTo(QStringLiteral("turned.jpg"));
  const QImage t = savedImage(h, rotate, turned);
  EXPECT_EQ(t.size(), QSize(300, 400));
  // The point lies close to the bottom edge of the 300 x 400 result. A turn the wrong way would
  // bring the other half there, which the size check alone would not notice.
  EXPECT_GT(t.pixelColor(150, 390).red(), 200) << "turning left brings the red left half to the bottom";

  // A second harness starts with its own dialogs and save count, so the save above cannot satisfy
  // the wait in savedImage.
  ToolHarness h2;
  auto* crop = openWith(h2, QStringLiteral("/image-crop"), QStringLiteral("tall.png"), pngOf(900, 1600));
  ASSERT_NE(crop, nullptr);
  ASSERT_TRUE(clickChip(crop, QStringLiteral("16:9")));
  const QString cut = h2.saveTo(QStringLiteral("cut.jpg"));
  const QImage c = savedImage(h2, crop, cut);
  // For an upright picture 16:9 is read as 9:16. As 900 / 1600 is exactly 9 / 16, nothing is cut
  // away.
  EXPECT_EQ(c.size(), QSize(900, 1600)) << "a 9:16 picture cut to 16:9 keeps its upright form";
  crop->change([](ImageToolScreen::Options& o) { o.ratio = QStringLiteral("1:1"); });
  // The count still holds the first save. Without this reset savedImage could return before the
  // square picture is written.
  h2.dialogs.saveCalls = 0;
  const QString square = h2.saveTo(QStringLiteral("square.jpg"));
  EXPECT_EQ(savedImage(h2, crop, square).size(), QSize(900, 900));
}

TEST(ImageToolScreen, PreviewFollowsABurstOfChangesOnce) {
  ToolHarness h;
  auto* screen = openWith(h, QStringLiteral("/photo-editor"), QStringLiteral("p.png"), pngOf(300, 200));
  ASSERT_NE(screen, nullptr);
  const int before = screen->generation();
  // The ten changes run without returning to the event loop, so the delayed preview sees them as
  // one burst.
  for (int i = 0; i < 10; ++i) screen->change([i](ImageToolScreen::Options& o) { o.brightness = i * 0.01; });
  ASSERT_TRUE(test::waitFor([&] { return screen->generation() > before; }));
  // The first new generation has arrived; a further one from the same burst would show up during
  // this pause and fail the next check.
  QTest::qWait(300);
  EXPECT_EQ(screen->generation(), before + 1);
  ASSERT_TRUE(clickChip(screen, QStringLiteral("Black and white")));
  // The old coloured preview stays readable until the new one replaces it, so the pixel is polled.
  // Equal red, green and blue mean that the filter has been applied.
  ASSERT_TRUE(test::waitFor([&] {
    const QColor c = screen->processedPreview()->pixelColor(10, 10);
    return c.red() == c.green() && c.green() == c.blue();
  }));
}

TEST(ImageToolScreen, ZonesUnderNinePixelsAreNotAdded) {
  ToolHarness h;
  auto* screen = openWith(h, QStringLiteral("/image-pixelate"), QStringLiteral("p.png"), pngOf(300, 200));
  ASSERT_NE(screen, nullptr);
  const int before = screen->generation();
  // The box is 8 wide and 50 high, so one short side is enough to refuse it. The view has the size
  // of the picture, which makes a view pixel equal to a picture pixel.
  screen->addZoneFromBox(QPointF(10, 10), QPointF(18, 60), QSizeF(300, 200));
  // The generation rises even though no zone is added, so waiting for it shows that the gesture
  // has been dealt with.
  ASSERT_TRUE(test::waitFor([&] { return screen->generation() > before; }));
  EXPECT_TRUE(screen->options().zones.isEmpty());
  screen->addZoneFromBox(QPointF(0, 0), QPointF(150, 100), QSizeF(300, 200));
  ASSERT_EQ(screen->options().zones.size(), 1);
  // Zones are kept as fractions of the view: 150 / 300 and 100 / 200 both give 0.5. That makes
  // them independent of the size at which the picture is shown.
  EXPECT_EQ(screen->options().zones[0], QRectF(0, 0, 0.5, 0.5));
  ASSERT_TRUE(test::waitFor([&] { return screen->findChild<QPushButton*>(QStringLiteral("image-clear-zones")) &&
                                         screen->findChild<QPushButton*>(QStringLiteral("image-clear-zones"))->isEnabled(); }));
}

TEST(ImageToolScreen, EmptyWatermarkSavesThePictureUnchanged) {
  ToolHarness h;
  auto* screen = openWith(h, QStringLiteral("/image-watermark"), QStringLiteral("w.png"), pngOf(200, 100));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->watermarkText(), QStringLiteral("Zarn"));
  // Three spaces count as no text, the same as an empty field.
  screen->setWatermarkText(QStringLiteral("   "));
  // The exact comparison at the end needs a lossless format; JPEG would alter the pixels.
  clickChip(screen, QStringLiteral("PNG"));
  const QString out = h.saveTo(QStringLiteral("w_watermark.png"));
  const QImage saved = savedImage(h, screen, out);
  ASSERT_EQ(saved.size(), QSize(200, 100));
  // A PNG may be read back in another pixel format, so it is converted before the pictures are
  // compared.
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), test::halves(200, 100));
}

// Plays a device that cannot encode WebP by giving no bytes for any input, which sends the screen
// down its PNG route.
class FailingWebp final : public NativeImageEncoder {
public:
  std::optional<QByteArray> encodeWebp(const QByteArray&, int, int, int) const override { return std::nullopt; }
};

TEST(ImageToolScreen, WebpThatCannotBeMadeIsSavedAsPngWithAMessage) {
  ToolHarness h;
  setNativeImageEncoder(std::make_shared<FailingWebp>());
  auto* screen = openWith(h, QStringLiteral("/image-compress"), QStringLiteral("photo.png"), pngOf(120, 80));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(clickChip(screen, QStringLiteral("WebP")));
  const QString out = h.saveTo(QStringLiteral("photo_compress.png"));
  savedImage(h, screen, out);
  // The encoder is shared by the whole program, so the failing one is taken out as soon as the
  // save is over.
  setNativeImageEncoder(nullptr);
  // The suggested name already ends in .png, so the fallback is settled before the save dialog
  // asks for a place.
  EXPECT_EQ(h.dialogs.lastSuggestedName, QStringLiteral("photo_compress.png"));
  EXPECT_TRUE(test::waitFor([&] { return h.snackText() == QStringLiteral("This device cannot save WebP; it was saved as PNG."); }));
}

TEST(ImageToolScreen, AnUnreadablePictureIsReportedAndTheEarlierOneStays) {
  ToolHarness h;
  auto* screen = openWith(h, QStringLiteral("/image-meme"), QStringLiteral("first.png"), pngOf(60, 40));
  ASSERT_NE(screen, nullptr);
  screen->load(QStringLiteral("broken.png"), "not an image");
  ASSERT_TRUE(test::waitFor([&] { return !h.snackText().isEmpty(); }));
  EXPECT_EQ(h.snackText(), QStringLiteral("Could not read \"broken.png\": unsupported format or damaged file."));
  // A failed load changes neither the picture nor its name; only the message tells of it.
  EXPECT_EQ(screen->fileName(), QStringLiteral("first.png"));
  // A drop with no fitting file is ignored; a fitting one loads.
  screen->dropFiles({h.writeInput(QStringLiteral("notes.txt"), "x")});
  EXPECT_EQ(screen->fileName(), QStringLiteral("first.png"));
  // The text file comes first and is passed over, and the suffix .PNG fits despite its capitals.
  screen->dropFiles({h.writeInput(QStringLiteral("notes.txt"), "x"), h.writeInput(QStringLiteral("Second.PNG"), pngOf(30, 30))});
  ASSERT_TRUE(test::waitFor([&] { return screen->fileName() == QStringLiteral("Second.PNG"); }));
}

}  // namespace
}  // namespace zarn
