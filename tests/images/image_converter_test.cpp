// Converting, editing and combining encoded images, checked by decoding the results and,
// where they are installed, by ImageMagick, exiftool, dwebp and poppler.
#include "features/converter/domain/image_codec.h"
#include "features/converter/domain/image_converter.h"
#include "features/converter/domain/native_image_encoder.h"
#include "image_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::test;

namespace {

// Undecodable bytes give a null image rather than an error, so callers test isNull() or the size
// before they read pixels.
QImage decode(const QByteArray& bytes) { return QImage::fromData(bytes); }

TEST(OutputFormats, CarryTheirExtensionQualityAndAlpha) {
  struct Row {
    OutputFormat format;
    const char* ext;
    bool quality;
    bool alpha;
  };
  // Quality and alpha are independent flags: WebP is the one row with both, BMP the one with
  // neither, so neither answer can be derived from the other.
  const Row rows[] = {{OutputFormat::jpg, "jpg", true, false},  {OutputFormat::png, "png", false, true},
                      {OutputFormat::bmp, "bmp", false, false}, {OutputFormat::webp, "webp", true, true},
                      {OutputFormat::gif, "gif", false, true},  {OutputFormat::tiff, "tiff", false, true}};
  for (const Row& r : rows) {
    EXPECT_EQ(extension(r.format), QString::fromLatin1(r.ext));
    EXPECT_EQ(hasQuality(r.format), r.quality) << r.ext;
    EXPECT_EQ(keepsAlpha(r.format), r.alpha) << r.ext;
  }
  EXPECT_EQ(label(ExportFormat::webp), QStringLiteral("WebP"));
}

TEST(ConvertImage, TransparencyIsFlattenedOnWhiteOnlyWhereTheFormatCannotKeepIt) {
  // The square covers pixels 10 to 29 in both directions, so (1, 1) below samples the transparent
  // border and (20, 20) the opaque green.
  const QByteArray png = encodeWith(transparentWithSquare(40, 40), "png");
  for (OutputFormat format : kOutputFormats) {
    // The fields are the source bytes, target format, quality, scale in percent and whether to
    // keep EXIF. At 100 percent the size must stay 40 x 40.
    ConversionRequest request{png, format, 90, 100, false};
    const ConversionResult result = convertImage(request);
    ASSERT_FALSE(result.failed) << extension(format).toStdString();
    ASSERT_TRUE(result.bytes.has_value());
    const QImage back = decode(*result.bytes);
    ASSERT_FALSE(back.isNull()) << extension(format).toStdString();
    EXPECT_EQ(back.size(), QSize(40, 40));
    const QColor corner = back.pixelColor(1, 1);
    const QColor middle = back.pixelColor(20, 20);
    if (keepsAlpha(format)) {
      // Fully transparent is required, not just partly, since an alpha format has no reason to
      // blend the border.
      EXPECT_EQ(corner.alpha(), 0) << extension(format).toStdString();
    } else {
      EXPECT_EQ(corner.alpha(), 255);
      // White is accepted from 250 upwards because JPEG is lossy and may shift a flat area by a
      // few levels. A border flattened on black would come out near 0.
      EXPECT_GE(corner.red(), 250) << extension(format).toStdString();
      EXPECT_GE(corner.green(), 250);
      EXPECT_GE(corner.blue(), 250);
    }
    EXPECT_GE(middle.green(), 240) << extension(format).toStdString();
    EXPECT_LE(middle.red(), 20);
  }
}

TEST(ConvertImage, ScaleFollowsTheUprightWidthAndIsClamped) {
  const QByteArray png = encodeWith(halves(1001, 500), "png");
  struct Row {
    int percent;
    int width;
    int height;
  };
  // The odd width shows the rounding: half of 1001 is 500.5 and becomes 501. Requests of 0 and 1
  // percent both give 10 x 5, and 1000 gives the same 4004 x 2000 as 400, so the accepted range is
  // 1 to 400 percent.
  const Row rows[] = {{100, 1001, 500}, {50, 501, 250}, {0, 10, 5}, {1, 10, 5}, {1000, 4004, 2000},
                      {400, 4004, 2000}};
  for (const Row& r : rows) {
    const ConversionResult result = convertImage({png, OutputFormat::png, 90, r.percent, false});
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(result.width, r.width) << r.percent;
    EXPECT_EQ(result.height, r.height) << r.percent;
    // The reported size and the size of the encoded picture are checked separately, because
    // callers may rely on the numbers without decoding the bytes.
    EXPECT_EQ(decode(*result.bytes).size(), QSize(r.width, r.height)) << r.percent;
  }
}

TEST(ConvertImage, ExifOrientationIsAppliedAndKeptOnlyWhenAsked) {
  // Stored 60 x 30 with red on the left; orientation 6 shows it turned a quarter clockwise,
  // so upright it is 30 x 60 with red at the top.
  const QByteArray jpeg = jpegWithExif(halves(60, 30), exifPayload("ZarnCam", 6));
  ASSERT_EQ(readImageSize(jpeg), std::make_pair(60, 30));  // the header alone, before turning

  for (bool keep : {false, true}) {
    const ConversionResult result = convertImage({jpeg, OutputFormat::jpg, 95, 100, keep});
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(QSize(result.width, result.height), QSize(30, 60));
    const QImage back = decode(*result.bytes);
    // This has to stop the test on a mismatch: row 55, sampled below, exists only once the picture
    // is 60 pixels high.
    ASSERT_EQ(back.size(), QSize(30, 60));
    // Size alone cannot tell a clockwise turn from a counter-clockwise one, as both give 30 x 60.
    // Red at the top and blue at the bottom can.
    EXPECT_GT(back.pixelColor(15, 5).red(), 200);
    EXPECT_GT(back.pixelColor(15, 55).blue(), 200);
    const QByteArray exif = images::extractExif(*result.bytes);
    if (!keep) {
      EXPECT_TRUE(exif.isEmpty());
      // The remaining checks are about preserved metadata, so they apply only to the pass that
      // asked to keep it.
      continue;
    }
    ASSERT_FALSE(exif.isEmpty());
    EXPECT_TRUE(exif.contains("ZarnCam"));
    // Removing the orientation again must change nothing. If the value 6 were still there, a
    // viewer would turn pixels that are already upright a second time.
    EXPECT_EQ(images::withoutOrientation(exif), exif) << "the orientation entry is gone already";
    if (hasTool(QStringLiteral("exiftool"))) {
      QTemporaryDir dir;
      const QString path = writeFile(dir, QStringLiteral("kept.jpg"), *result.bytes);
      const ToolRun run = runTool(QStringLiteral("exiftool"), {QStringLiteral("-s"), path});
      EXPECT_TRUE(run.out.contains("ZarnCam")) << run.out.constData();
      EXPECT_FALSE(run.out.contains("Orientation")) << run.out.constData();
    }
  }
  // Without EXIF at all, exiftool sees no make either.
  if (hasTool(QStringLiteral("exiftool"))) {
    QTemporaryDir dir;
    // The loop leaves its keep == false pass before reaching exiftool, so the conversion without
    // EXIF is repeated here for the external check.
    const ConversionResult plain = convertImage({jpeg, OutputFormat::jpg, 95, 100, false});
    const QString path = writeFile(dir, QStringLiteral("plain.jpg"), *plain.bytes);
    const ToolRun run = runTool(QStringLiteral("exiftool"), {QStringLiteral("-s"), QStringLiteral("-EXIF:all"), path});
    EXPECT_FALSE(run.out.contains("ZarnCam"));
  }
}

TEST(ConvertImage, WritesFilesThatOtherReadersAccept) {
  if (!hasTool(QStringLiteral("identify"))) GTEST_SKIP() << "ImageMagick identify is missing";
  QTemporaryDir dir;
  const QByteArray png = encodeWith(transparentWithSquare(64, 48), "png");
  // The second field is the format name that identify prints. WebP is not in this table; the WebP
  // tests below hand their output to dwebp instead.
  const struct {
    OutputFormat format;
    const char* magick;
  } rows[] = {{OutputFormat::jpg, "JPEG"}, {OutputFormat::png, "PNG"}, {OutputFormat::bmp, "BMP"},
              {OutputFormat::gif, "GIF"},  {OutputFormat::tiff, "TIFF"}};
  for (const auto& r : rows) {
    const ConversionResult result = convertImage({png, r.format, 80, 100, false});
    ASSERT_FALSE(result.failed);
    const QString path = writeFile(dir, QStringLiteral("out.") + extension(r.format), *result.bytes);
    const ToolRun run = runTool(QStringLiteral("identify"), {path});
    // A non-zero exit means the file was rejected outright, so its error text is shown and the
    // output is not searched.
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.out.contains(r.magick)) << run.out.constData();
    // The sides differ, so swapped width and height would show up as 48x64.
    EXPECT_TRUE(run.out.contains("64x48")) << run.out.constData();
  }
}

TEST(ConvertImage, UnreadableOrOversizedInputFailsWithoutBytes) {
  const QByteArray jpeg = encodeWith(halves(200, 100), "jpeg", 90);
  const QByteArray png = encodeWith(halves(200, 100), "png");
  // The truncated files still begin with a valid header, so their size can be read and the failure
  // has to come from the missing pixel data. The last two are tiny files with huge declared sizes:
  // 20000 x 20000 is 400 million pixels, or 1.6 GB at four bytes each.
  const struct {
    const char* what;
    QByteArray bytes;
  } rows[] = {{"empty", {}},
              {"text named .png", "this is not a picture at all"},
              {"truncated JPEG", jpeg.left(jpeg.size() / 2)},
              {"truncated PNG", png.left(png.size() / 2)},
              {"a PNG declaring 100000 x 100000", pngDeclaring(100000, 100000)},
              {"a PNG declaring 20000 x 20000", pngDeclaring(20000, 20000)}};
  for (const auto& r : rows) {
    const ConversionResult result = convertImage({r.bytes, OutputFormat::png, 90, 100, false});
    EXPECT_TRUE(result.failed) << r.what;
    EXPECT_FALSE(result.bytes.has_value()) << r.what;
    // A failed conversion reports no size either, even where the header declares one.
    EXPECT_EQ(result.width, 0) << r.what;
    EXPECT_FALSE(editImage({r.bytes, ImageEdit::rotateLeft}).has_value()) << r.what;
    // The first page is a good PNG, so the failure must come from the second: one unreadable image
    // means no PDF at all, not a shorter one.
    EXPECT_FALSE(imagesToPdf({{png, r.bytes}}).has_value()) << r.what;
  }
}

TEST(ConvertImage, UnusualButValidSourcesConvert) {
  // A 16-bit PNG, a CMYK-free grey JPEG, an animated GIF of many frames: none crashes,
  // each comes out as a picture of its size.
  QImage deep(30, 20, QImage::Format_RGBA64);
  // Format_RGBA64 holds 16 bits per channel, which the PNG writer carries into the file.
  deep.fill(QColor(10, 200, 30));
  QImage greyImage(30, 20, QImage::Format_Grayscale8);
  greyImage.fill(128);
  QByteArray gif = images::encodeGif(halves(30, 20));
  // A second frame appended by hand makes it animated (image descriptor + data repeated).
  const qsizetype trailer = gif.lastIndexOf(';');
  // The bytes 21 F9 open a GIF graphic control block. From there up to the trailer is one complete
  // frame, while the header and palette before it must appear only once. The trailer is searched
  // from the end because its byte value can also occur inside the image data.
  const qsizetype firstFrame = gif.indexOf(QByteArrayLiteral("\x21\xF9"));
  // indexOf gives -1 when the block is absent, and the slicing below would then start at the wrong
  // place.
  ASSERT_GT(firstFrame, 0);
  QByteArray frames = gif.mid(firstFrame, trailer - firstFrame);
  QByteArray animated = gif.left(trailer);
  // The original frame plus 200 copies makes 201 frames, closed by the single trailer appended
  // after the loop.
  for (int i = 0; i < 200; ++i) animated.append(frames);
  animated.append(';');
  for (const QByteArray& source :
       {encodeWith(deep, "png"), encodeWith(greyImage, "jpeg", 90), animated}) {
    const ConversionResult result = convertImage({source, OutputFormat::jpg, 80, 100, false});
    ASSERT_FALSE(result.failed);
    // The result has the size of one frame, however many the animation holds.
    EXPECT_EQ(QSize(result.width, result.height), QSize(30, 20));
  }
}

TEST(ConvertImage, AFortyEightMegapixelPhotoLoads) {
  QImage big(8000, 6000, QImage::Format_RGB32);
  big.fill(QColor(90, 120, 150));
  const QByteArray jpeg = encodeWith(big, "jpeg", 70);
  // Releases the 192 MB pixel buffer (48 million pixels at 4 bytes), so only the JPEG bytes are
  // held here while the converter decodes its own picture.
  big = QImage();
  const ConversionResult result = convertImage({jpeg, OutputFormat::jpg, 75, 25, false});
  ASSERT_FALSE(result.failed);
  EXPECT_EQ(QSize(result.width, result.height), QSize(2000, 1500));
  // Full scale must return all 8000 pixels of width: conversion has no 6000-pixel cap like the one
  // decodePicture is tested for.
  const ConversionResult full = convertImage({jpeg, OutputFormat::jpg, 75, 100, false});
  ASSERT_FALSE(full.failed);
  EXPECT_EQ(QSize(full.width, full.height), QSize(8000, 6000));
}

TEST(EditImage, AppliesEachEditAndKeepsJpegAsJpeg) {
  const QByteArray png = encodeWith(halves(1000, 2000), "png");
  const QByteArray jpeg = encodeWith(halves(1000, 2000), "jpeg", 90);
  struct Row {
    ImageEdit edit;
    QSize size;
  };
  // The source is portrait, so the crop ratios are applied upright: the width of 1000 stays and
  // the height becomes 1000 * 4 / 3 = 1333, 1000 * 3 / 2 = 1500 or 1000 * 16 / 9 = 1777.8, rounded
  // to 1778. Quarter turns swap the sides and flips keep them.
  const Row rows[] = {{ImageEdit::rotateLeft, {2000, 1000}},  {ImageEdit::rotateRight, {2000, 1000}},
                      {ImageEdit::flipHorizontal, {1000, 2000}}, {ImageEdit::flipVertical, {1000, 2000}},
                      {ImageEdit::cropSquare, {1000, 1000}},  {ImageEdit::crop4x3, {1000, 1333}},
                      {ImageEdit::crop3x2, {1000, 1500}},     {ImageEdit::crop16x9, {1000, 1778}}};
  for (const Row& r : rows) {
    const auto fromPng = editImage({png, r.edit});
    ASSERT_TRUE(fromPng.has_value());
    EXPECT_EQ(fromPng->extension, QStringLiteral("png"));
    EXPECT_EQ(QSize(fromPng->width, fromPng->height), r.size) << int(r.edit);
    const auto fromJpeg = editImage({jpeg, r.edit});
    ASSERT_TRUE(fromJpeg.has_value());
    // The output type follows the input, so a JPEG is not turned into a larger PNG by an edit.
    EXPECT_EQ(fromJpeg->extension, QStringLiteral("jpg"));
    EXPECT_EQ(decode(fromJpeg->bytes).size(), r.size);
  }
  // Left half red: turning left puts red at the bottom, right at the top; a horizontal
  // flip puts it on the right.
  const QImage left = decode(editImage({png, ImageEdit::rotateLeft})->bytes);
  // The turned picture is 2000 x 1000. Sampling at x = 1000 with y at 900 and 100 stays well away
  // from the colour boundary at y = 500.
  EXPECT_GT(left.pixelColor(1000, 900).red(), 200);
  EXPECT_GT(left.pixelColor(1000, 100).blue(), 200);
  const QImage right = decode(editImage({png, ImageEdit::rotateRight})->bytes);
  EXPECT_GT(right.pixelColor(1000, 100).red(), 200);
  const QImage flipped = decode(editImage({png, ImageEdit::flipHorizontal})->bytes);
  EXPECT_GT(flipped.pixelColor(900, 1000).red(), 200);
}

TEST(CenterCrop, PortraitTakesTheUprightRatioAndCentres) {
  QImage tall(1000, 2000, QImage::Format_RGB32);
  tall.fill(Qt::black);
  // Column 0 stores each row's own number, the low byte in red and the rest in green, so any row
  // of the crop can be traced back to its source. Row 300, for example, is stored as red 44, green
  // 1.
  for (int y = 0; y < 2000; ++y) tall.setPixel(0, y, qRgb(y % 256, y / 256, 0));
  const QImage cropped = centerCrop(tall, 16, 9);
  // The height is 1000 * 16 / 9 = 1777.8, rounded to 1778. That leaves 222 rows to remove, 111
  // above and 111 below.
  ASSERT_EQ(cropped.size(), QSize(1000, 1778));
  // The first row of the crop is row 111 of the source.
  EXPECT_EQ(QColor(cropped.pixel(0, 0)), QColor(qRgb(111 % 256, 111 / 256, 0)));
  // A square does not count as portrait: 16:9 is applied lying down, and 1000 * 9 / 16 = 562.5
  // rounds up to 563.
  EXPECT_EQ(centerCrop(tall.copy(0, 0, 1000, 1000), 16, 9).size(), QSize(1000, 563));
}

TEST(ImagesToPdf, OnePagePerImageAtThreeQuartersOfAPointPerPixel) {
  const QByteArray photo = encodeWith(halves(1200, 1600), "jpeg", 90);
  const QByteArray clear = encodeWith(transparentWithSquare(400, 200), "png");
  const auto pdf = imagesToPdf({{photo, clear}});
  ASSERT_TRUE(pdf.has_value());
  ASSERT_TRUE(pdf->startsWith("%PDF-"));
  // The skip comes after the checks that need no tool, so those run on every machine.
  if (!hasTool(QStringLiteral("pdfinfo"))) GTEST_SKIP() << "pdfinfo is missing";
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("images.pdf"), *pdf);
  // With a page range given, pdfinfo prints the size of each page instead of just the first.
  const ToolRun info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                          QStringLiteral("-l"), QStringLiteral("2"), path});
  ASSERT_EQ(info.exitCode, 0) << info.err.constData();
  EXPECT_TRUE(info.out.contains("Pages:           2")) << info.out.constData();
  // At 0.75 points per pixel, 1200 x 1600 becomes 900 x 1200 and 400 x 200 becomes 300 x 150. The
  // pattern allows any run of spaces because pdfinfo pads its columns.
  EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression(QStringLiteral("Page +1 size: +900 x 1200 pts"))))
      << info.out.constData();
  EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression(QStringLiteral("Page +2 size: +300 x 150 pts"))));
  if (hasTool(QStringLiteral("pdfimages"))) {
    const ToolRun list = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    // The photo must sit in the PDF at its full pixel size and still JPEG-compressed. Only the
    // page size is scaled.
    EXPECT_TRUE(list.out.contains("1200  1600")) << list.out.constData();
    EXPECT_TRUE(list.out.contains("jpeg")) << list.out.constData();
  }
}

TEST(ImagesToPdf, NamesTheImageThatCouldNotBeRead) {
  const QByteArray good = encodeWith(halves(10, 10), "png");
  // Starts at -1, which is no valid index, so a call that never writes the position cannot pass by
  // accident.
  int failed = -1;
  EXPECT_FALSE(imagesToPdf({{good, good, "broken", good}}, &failed).has_value());
  // The index counts from zero: the broken entry is the third of four.
  EXPECT_EQ(failed, 2);
  // An empty list gives no document rather than one without pages, and the failure index may be
  // left out.
  EXPECT_FALSE(imagesToPdf({}).has_value());
}

// Stands in for an encoder that reports failure by returning nothing. It is installed through
// setNativeImageEncoder, which affects later calls too, so tests using it put nullptr back at the
// end.
class FailingEncoder final : public NativeImageEncoder {
public:
  std::optional<QByteArray> encodeWebp(const QByteArray&, int, int, int) const override { return std::nullopt; }
};

TEST(ConvertImage, WebpKeepsAlphaAndSizeAndIsAPngWhenTheEncoderFails) {
  const QByteArray png = encodeWith(transparentWithSquare(40, 40), "png");
  // WebP carries no EXIF, as before: the camera make stays behind even with "keep EXIF".
  const QByteArray jpeg = jpegWithExif(halves(1001, 500), exifPayload("Zarncam", 1));
  const struct {
    const char* what;
    QByteArray bytes;
    int percent;
    QSize size;
    bool alpha;
  } rows[] = {{"transparent PNG", png, 100, {40, 40}, true}, {"JPEG at half width", jpeg, 50, {501, 250}, false}};
  // The pass with the default encoder runs first, because the failing one stays installed from the
  // second pass until the reset after the loop.
  for (bool failing : {false, true}) {
    if (failing) setNativeImageEncoder(std::make_shared<FailingEncoder>());
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(r.what) + (failing ? ", failing encoder" : ""));
      const ConversionResult result = convertImage({r.bytes, OutputFormat::webp, 75, r.percent, true});
      ASSERT_FALSE(result.failed);
      ASSERT_TRUE(result.bytes.has_value());
      // A failed WebP encoding still counts as a successful conversion. The extension is what
      // tells the caller that the bytes are PNG, so a file name must be built from it and not from
      // the requested format.
      EXPECT_EQ(result.extension, failing ? QStringLiteral("png") : QStringLiteral("webp"));
      if (failing) {
        EXPECT_TRUE(result.bytes->startsWith("\x89PNG"));
      } else {
        EXPECT_TRUE(result.bytes->startsWith("RIFF"));
        // A WebP file is a RIFF container: four bytes of tag, four of length, then the form type
        // at offset 8. RIFF alone would also match other kinds of file.
        EXPECT_EQ(result.bytes->mid(8, 4), QByteArray("WEBP"));
      }
      EXPECT_FALSE(result.bytes->contains("Zarncam"));
      const QImage back = decode(*result.bytes);
      ASSERT_EQ(back.size(), r.size);
      // The PNG keeps its transparent border in both passes, since the PNG fallback holds alpha as
      // well. The JPEG source has none and stays opaque.
      EXPECT_EQ(back.pixelColor(1, 1).alpha(), r.alpha ? 0 : 255);
      if (!failing && hasTool(QStringLiteral("dwebp"))) {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("a.webp"), *result.bytes);
        const ToolRun run = runTool(QStringLiteral("dwebp"), {path, QStringLiteral("-o"), dir.filePath("a.png")});
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
      }
    }
  }
  setNativeImageEncoder(nullptr);
}

TEST(EncodeWebp, GivesWebpThatDecodesAndNothingWhenTheEncoderFails) {
  const QByteArray png = encodeWith(transparentWithSquare(50, 40), "png");
  // The arguments are PNG bytes, quality, width and height, and the size given matches the
  // picture's own 50 x 40.
  const auto webp = encodeWebp(png, 80, 50, 40).result();
  ASSERT_TRUE(webp.has_value());
  EXPECT_TRUE(webp->startsWith("RIFF"));
  EXPECT_EQ(webp->mid(8, 4), QByteArray("WEBP"));
  const QImage back = decode(*webp);
  ASSERT_EQ(back.size(), QSize(50, 40));
  EXPECT_EQ(back.pixelColor(1, 1).alpha(), 0);
  if (hasTool(QStringLiteral("dwebp"))) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("a.webp"), *webp);
    const ToolRun run = runTool(QStringLiteral("dwebp"), {path, QStringLiteral("-o"), dir.filePath("a.png")});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
  }
  setNativeImageEncoder(std::make_shared<FailingEncoder>());
  // Unlike convertImage, this function has no PNG fallback: the caller gets nothing and has to
  // handle it.
  EXPECT_FALSE(encodeWebp(png, 80, 50, 40).result().has_value());
  setNativeImageEncoder(nullptr);
  // The default encoder is back by now, so this failure is due to the input and not to the fake.
  EXPECT_FALSE(encodeWebp("not a png", 80, 50, 40).result().has_value());
}

TEST(Exif, OrientationEntryIsRemovedAndEverythingElseKept) {
  const QByteArray with = exifPayload("Cam", 6);
  const QByteArray without = images::withoutOrientation(with);
  // The length must not change because the make is stored by absolute offset, 8 + 2 + 2 * 12 + 4 =
  // 38 here. Cutting out the 12-byte entry without moving anything else would leave that offset
  // pointing past the text.
  ASSERT_EQ(without.size(), with.size());
  EXPECT_EQ(quint8(without[8]), 1);  // one entry left
  EXPECT_TRUE(without.contains("Cam"));
  // With no orientation entry to remove, the payload comes back byte for byte.
  EXPECT_EQ(images::withoutOrientation(exifPayload("Cam", 0)), exifPayload("Cam", 0));
  // Data that is not EXIF yields an empty result instead of being passed through.
  EXPECT_TRUE(images::withoutOrientation("garbage").isEmpty());
  // A PNG carries it as an eXIf chunk.
  const QByteArray png = images::insertExifIntoPng(encodeWith(halves(4, 4), "png"), without);
  // The chunk must return exactly the inserted bytes, and the picture must still decode with the
  // extra chunk in it.
  EXPECT_EQ(images::extractExif(png), without);
  EXPECT_FALSE(decode(png).isNull());
}

}  // namespace
