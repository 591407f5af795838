// The writer's document: pages, images, text, the identifier, the encryption hook
// and the file structure, checked with qpdf and poppler.
#include "core/errors.h"
#include "core/pdf_writer/pdf_canvas.h"
#include "core/pdf_writer/pdf_document.h"
#include "core/pdf_writer/pdf_images.h"
#include "image_fixtures.h"
#include "pdf_check.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <zlib.h>

#include <limits>
#include <map>
#include <mutex>

using namespace zarn::writer;
using namespace zarn::test;

namespace {

// Builds small documents with the writer, saves them to bytes and checks the result in two ways:
// by reading the raw PDF structure here, and by passing the file to outside tools for validation,
// page sizes, text, image lists and rendering. Drawing goes through a canvas bound to one page of
// a document, and images must first be added to that same document. A recording encryption hook
// captures what the writer passes to it during a save, so that the order of compression and
// encryption can be checked.
QColor pixel(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// Returns the unpacked bytes, or an empty array if zlib reports an error. That includes output
// larger than the buffer, which is 20 times the input plus 1024 bytes, so 100 bytes of input may
// unpack to at most 3024.
QByteArray inflate(const QByteArray& data) {
  QByteArray out(qsizetype(data.size()) * 20 + 1024, Qt::Uninitialized);
  // Holds the buffer's capacity going in and the unpacked length coming out; the resize below
  // depends on the second value.
  uLongf size = uLongf(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                 uLong(data.size())) != Z_OK)
    return {};
  out.resize(qsizetype(size));
  return out;
}

// The object numbers that the trailer's cross-reference table lists as in use, each
// checked to point at "n 0 obj".
std::vector<int> checkedXref(const QByteArray& pdf) {
  // EXPECT is used throughout because ASSERT needs a function returning void. A failed check is
  // reported and the walk goes on.
  const qsizetype sx = pdf.lastIndexOf("startxref\n");
  EXPECT_GE(sx, 0);
  // Skips the 10 characters of "startxref" and its newline; the next line holds the table's byte
  // offset from the start of the file.
  const qint64 xref = pdf.mid(sx + 10).split('\n').first().toLongLong();
  EXPECT_EQ(pdf.mid(xref, 5), QByteArray("xref\n"));
  const QList<QByteArray> lines = pdf.mid(xref).split('\n');
  // The table must be one section starting at object 0, such as "0 7" for objects 0 to 6. This
  // lets the loop index serve as the object number.
  const QList<QByteArray> head = lines[1].split(' ');
  EXPECT_EQ(head[0], QByteArray("0"));
  const int count = head[1].toInt();
  std::vector<int> used;
  // Entries are exactly 20 bytes each.
  const qsizetype first = xref + 5 + lines[1].size() + 1;
  for (int i = 0; i < count; ++i) {
    const QByteArray entry = pdf.mid(first + qsizetype(i) * 20, 20);
    EXPECT_EQ(entry.size(), 20);
    EXPECT_TRUE(entry.endsWith("\r\n")) << entry.toStdString();
    // An entry is a 10-digit offset, a space, a 5-digit generation, a space and then the letter at
    // index 17. The line end fills bytes 18 and 19.
    if (entry[17] == 'n') {
      const qint64 off = entry.left(10).toLongLong();
      EXPECT_TRUE(pdf.mid(off).startsWith(QByteArray::number(i) + " 0 obj\n")) << i;
      used.push_back(i);
    } else {
      // Object 0 is the only entry allowed to be free, so the writer may not leave gaps in its
      // numbering.
      EXPECT_EQ(i, 0);
    }
  }
  return used;
}

QByteArray trailerOf(const QByteArray& pdf) { return pdf.mid(pdf.lastIndexOf("trailer\n")); }

}  // namespace

TEST(PdfWriterDocument, BlankPagesKeepTheirSizesAndOrder) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfWriterDocument doc;
  doc.addPage(595.2756, 841.8898);
  doc.addPage(200, 100);
  // The first page with its sides swapped, so that mixing up width and height or the page order
  // changes the expected list.
  doc.addPage(841.8898, 595.2756);
  const QByteArray pdf = doc.saveBytes();
  PdfFile file(pdf);
  EXPECT_QPDF_CLEAN(file);
  EXPECT_EQ(file.pageSizes(), (QStringList{"595.276 x 841.89", "200 x 100", "841.89 x 595.276"}));
  EXPECT_TRUE(pdf.startsWith("%PDF-1."));
  EXPECT_TRUE(pdf.endsWith("%%EOF\n"));
  // The returned numbers are not needed here; the call is made for the checks inside it.
  checkedXref(pdf);
}

TEST(PdfWriterDocument, ADocumentWithoutPagesIsStillAValidFile) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfWriterDocument doc;
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  EXPECT_EQ(file.pageCount(), 0);
}

TEST(PdfWriterDocument, PageSizesMustBePositiveAndFinite) {
  PdfWriterDocument doc;
  // NaN compares false with everything, so a plain test for "not above zero" would let it through.
  // The last pair puts the bad value in the height, to show that both sides are checked.
  for (auto [w, h] : std::vector<std::pair<double, double>>{
           {0, 10}, {10, 0}, {-1, 10}, {std::numeric_limits<double>::quiet_NaN(), 10},
           {10, std::numeric_limits<double>::infinity()}})
    EXPECT_THROW(doc.addPage(w, h), zarn::ArgumentError) << w << "x" << h;
  // A refused page must not be left behind in the document.
  EXPECT_EQ(doc.pageCount(), 0);
  EXPECT_THROW(doc.pageWidth(0), zarn::RangeError);
}

TEST(PdfWriterDocument, DrawingLandsWhereTheTopLeftCoordinatesSay) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfWriterDocument doc;
  const int p = doc.addPage(200, 100);
  PdfCanvas canvas(doc, p);
  // PDF measures y from the bottom by default. Without the flip to top-left coordinates this
  // rectangle would land in the lower half and the probe at (10, 10) would be white.
  canvas.fillRect(QRectF(0, 0, 100, 50), QColor(255, 0, 0));
  canvas.fillRect(QRectF(100, 50, 100, 50), QColor(0, 0, 255, 128));  // half transparent
  canvas.drawLine(QPointF(0, 75), QPointF(100, 75), QColor(0, 160, 0), 4);
  canvas.drawText("Zarn writer", StandardFont::Helvetica, 10, QPointF(110, 20), Qt::black);
  // Parentheses and backslashes have a meaning inside PDF strings and need escaping, and the
  // accented letter and euro sign need the right encoding. Text extraction must give back the same
  // characters.
  canvas.drawText(QString::fromUtf8("(Paréntesis) \\ €"), StandardFont::HelveticaBold, 8, QPointF(110, 40),
                  Qt::black);
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  const QImage img = file.render();
  ASSERT_EQ(img.size(), QSize(200, 100));
  EXPECT_TRUE(near(pixel(img, 10, 10), QColor(255, 0, 0)));
  EXPECT_TRUE(near(pixel(img, 10, 60), Qt::white));
  EXPECT_TRUE(near(pixel(img, 50, 75), QColor(0, 160, 0)));
  // Alpha 128 over white leaves 255 - 128 = 127 in red and green, while blue stays at 255.
  EXPECT_TRUE(near(pixel(img, 150, 90), QColor(127, 127, 255), 30)) << pixel(img, 150, 90).name().toStdString();
  const QString text = file.text();
  EXPECT_TRUE(text.contains("Zarn writer")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("(Paréntesis) \\ €"))) << text.toStdString();
}

TEST(PdfWriterDocument, ClipAndScaleApplyToWhatFollows) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfWriterDocument doc;
  const int p = doc.addPage(100, 100);
  PdfCanvas canvas(doc, p);
  canvas.save();
  canvas.clipRect(QRectF(0, 0, 50, 100));
  canvas.fillRect(QRectF(0, 0, 100, 20), Qt::red);  // only the left half shows
  canvas.restore();
  canvas.save();
  // Order matters: the scale must not affect the earlier translation. If it did, the 50 would
  // double to 100 and the square would fall off the page.
  canvas.translate(0, 50);
  canvas.scale(2, 2);
  canvas.fillRect(QRectF(0, 0, 10, 10), Qt::blue);  // 20 x 20 at (0, 50)
  canvas.restore();
  // Both saves have been used up by their restores, so a third restore has no state to go back to.
  EXPECT_THROW(canvas.restore(), zarn::StateError);
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  const QImage img = file.render();
  EXPECT_TRUE(near(pixel(img, 25, 10), Qt::red));
  EXPECT_TRUE(near(pixel(img, 75, 10), Qt::white));
  // (15, 65) lies outside the unscaled 10 x 10 square, so it is blue only if the scale was
  // applied.
  EXPECT_TRUE(near(pixel(img, 15, 65), Qt::blue));
  EXPECT_TRUE(near(pixel(img, 25, 65), Qt::white));
}

TEST(PdfWriterDocument, JpegsArePassedThroughWithTheirColourSpace) {
  ZARN_REQUIRE_PDF_TOOLS();
  const struct {
    const char* label;
    QByteArray jpeg;
    const char* color;  // as pdfimages -list names it
  } cases[] = {
      {"rgb", encode(twoTone(40, 40, Qt::red, Qt::blue), "JPG", 95), "rgb"},
      {"gray", encode(twoTone(40, 40, Qt::black, Qt::white, QImage::Format_Grayscale8), "JPG", 95), "gray"},
      {"cmyk", cmykJpeg(40, 40, 0, 0, 0, 0), "cmyk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_FALSE(c.jpeg.isEmpty());
    PdfWriterDocument doc;
    const int p = doc.addPage(100, 100);
    const PdfImage image = doc.addImage(c.jpeg);
    EXPECT_EQ(image.pixelWidth, 40);
    EXPECT_EQ(image.pixelHeight, 40);
    PdfCanvas(doc, p).drawImage(image, QRectF(0, 0, 100, 100));
    const QByteArray pdf = doc.saveBytes();
    EXPECT_TRUE(pdf.contains(c.jpeg)) << "the JPEG's bytes are stored unchanged";
    PdfFile file(pdf);
    EXPECT_QPDF_CLEAN(file);
    const QString list = QString::fromUtf8(runTool("pdfimages", {"-list", file.path()}).out);
    // The first two lines of the listing are the headings and a rule, so index 2 is the first
    // image. Collapsing the padding lets the columns be matched with single spaces.
    const QString row = list.split('\n').value(2).simplified();
    EXPECT_TRUE(row.contains(QStringLiteral(" image 40 40 %1 ").arg(c.color))) << row.toStdString();
    EXPECT_TRUE(row.contains(" jpeg ")) << row.toStdString();
    const QImage img = file.render();
    if (QByteArray(c.label) == "cmyk") {
      // No ink at all: white, not the black that un-inverted samples would give.
      EXPECT_TRUE(near(pixel(img, 50, 50), Qt::white)) << pixel(img, 50, 50).name().toStdString();
    } else {
      EXPECT_TRUE(near(pixel(img, 50, 10), QByteArray(c.label) == "rgb" ? QColor(Qt::red) : QColor(Qt::black)));
      EXPECT_TRUE(near(pixel(img, 50, 90), QByteArray(c.label) == "rgb" ? QColor(Qt::blue) : QColor(Qt::white)));
    }
  }
}

TEST(PdfWriterDocument, JpegFrameHeaders) {
  // The sides differ because a JPEG frame header stores the height before the width, and a square
  // picture would hide a swap.
  const QByteArray rgb = encode(twoTone(33, 17, Qt::red, Qt::blue), "JPG");
  const auto info = readJpegInfo(rgb);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->width, 33);
  EXPECT_EQ(info->height, 17);
  EXPECT_EQ(info->components, 3);
  EXPECT_EQ(info->bitsPerComponent, 8);
  const auto cmyk = readJpegInfo(cmykJpeg(5, 7, 0, 0, 0, 0));
  ASSERT_TRUE(cmyk.has_value());
  EXPECT_EQ(cmyk->components, 4);
  EXPECT_TRUE(cmyk->adobe);
  // Not JPEGs, or cut before the frame header.
  for (const QByteArray& bad : {QByteArray(), QByteArray("\xFF\xD8"), encode(twoTone(4, 4, Qt::red, Qt::red), "PNG"),
                                rgb.left(20)})
    EXPECT_FALSE(readJpegInfo(bad).has_value());
}

TEST(PdfWriterDocument, DecodedPicturesKeepTransparencyAsASoftMask) {
  ZARN_REQUIRE_PDF_TOOLS();
  QImage rgba(40, 40, QImage::Format_ARGB32);
  rgba.fill(Qt::transparent);
  // The painter is a temporary, so it has finished with the image before the image is encoded. The
  // left half stays transparent.
  QPainter(&rgba).fillRect(20, 0, 20, 40, QColor(0, 170, 0));
  const struct {
    const char* label;
    QByteArray bytes;
    const char* firstRow;
    bool hasMask;
  } cases[] = {
      {"png with alpha", encode(rgba, "PNG"), "image 40 40 rgb", true},
      {"opaque png", encode(twoTone(40, 40, Qt::red, Qt::blue), "PNG"), "image 40 40 rgb", false},
      {"gray png", encode(twoTone(40, 40, Qt::black, Qt::white, QImage::Format_Grayscale8), "PNG"),
       "image 40 40 gray", false},
      {"bmp", encode(twoTone(40, 40, Qt::red, Qt::blue), "BMP"), "image 40 40 rgb", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PdfWriterDocument doc;
    const int p = doc.addPage(40, 40);
    PdfCanvas(doc, p).drawImage(doc.addImage(c.bytes), QRectF(0, 0, 40, 40));
    PdfFile file(doc.saveBytes());
    EXPECT_QPDF_CLEAN(file);
    const QStringList rows = QString::fromUtf8(runTool("pdfimages", {"-list", file.path()}).out).split('\n');
    EXPECT_TRUE(rows.value(2).simplified().contains(c.firstRow)) << rows.value(2).toStdString();
    // A soft mask is listed as a row of its own after its image. For opaque pictures this row is
    // empty or absent, and value then gives an empty string.
    EXPECT_EQ(rows.value(3).contains("smask"), c.hasMask) << rows.value(3).toStdString();
    const QImage img = file.render();
    if (c.hasMask) {
      // The blank page shows through the transparent half. If the mask were lost, the hidden
      // colour of those pixels would be painted instead.
      EXPECT_TRUE(near(pixel(img, 10, 20), Qt::white));
      EXPECT_TRUE(near(pixel(img, 30, 20), QColor(0, 170, 0)));
    } else if (QByteArray(c.label) == "gray png") {
      EXPECT_TRUE(near(pixel(img, 20, 5), Qt::black));
      EXPECT_TRUE(near(pixel(img, 20, 35), Qt::white));
    } else {
      EXPECT_TRUE(near(pixel(img, 20, 5), Qt::red));
      EXPECT_TRUE(near(pixel(img, 20, 35), Qt::blue));
    }
  }
}

TEST(PdfWriterDocument, UndecodableImagesAreAFormatError) {
  PdfWriterDocument doc;
  EXPECT_THROW(doc.addImage(QByteArray("not a picture")), zarn::FormatError);
  EXPECT_THROW(doc.addImage(QByteArray()), zarn::FormatError);
  // A null QImage is a mistake by the caller, not bad file data, and therefore raises a different
  // error from the two byte arrays above.
  EXPECT_THROW(doc.addImage(QImage()), zarn::ArgumentError);
  // An image of another document cannot be drawn here.
  PdfWriterDocument other;
  const PdfImage foreign = other.addImage(encode(twoTone(4, 4, Qt::red, Qt::red), "PNG"));
  const int p = doc.addPage(10, 10);
  PdfCanvas canvas(doc, p);
  EXPECT_THROW(canvas.drawImage(foreign, QRectF(0, 0, 5, 5)), zarn::ArgumentError);
}

TEST(PdfWriterDocument, AnImageUsedOnSeveralPagesIsStoredOnce) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfWriterDocument doc;
  const PdfImage image = doc.addImage(encode(twoTone(20, 20, Qt::red, Qt::blue), "JPG"));
  for (int i = 0; i < 3; ++i) PdfCanvas(doc, doc.addPage(50, 50)).drawImage(image, QRectF(0, 0, 50, 50));
  PdfFile file(doc.saveBytes());
  EXPECT_QPDF_CLEAN(file);
  const QStringList rows = QString::fromUtf8(runTool("pdfimages", {"-list", file.path()}).out).split('\n');
  QSet<QString> objects;
  // Column 10, counted from 0, is the object number in the pdfimages listing. The set folds
  // repeated numbers into one.
  for (int i = 2; i < rows.size(); ++i)
    if (!rows[i].trimmed().isEmpty()) objects.insert(rows[i].simplified().section(' ', 10, 10));
  // The three lines that are not images are the two heading lines and the empty string after the
  // last newline: 6 - 3 = 3.
  EXPECT_EQ(rows.size() - 3, 3);  // three uses
  EXPECT_EQ(objects.size(), 1);   // one object
}

TEST(PdfWriterDocument, TheIdentifierIsFixedOnceAndWrittenTwice) {
  PdfWriterDocument doc;
  // Asked for before any page exists, to show that the identifier does not depend on content added
  // later.
  const QByteArray id = doc.documentId();
  EXPECT_EQ(id.size(), 32);
  EXPECT_EQ(doc.documentId(), id);
  PdfWriterDocument other;
  EXPECT_NE(other.documentId(), id);
  doc.addPage(10, 10);
  const QByteArray pdf = doc.saveBytes();
  // The 32 raw bytes become 64 hexadecimal digits, and both halves of the /ID array must hold the
  // same value.
  const QByteArray hex = id.toHex().toUpper();
  EXPECT_TRUE(trailerOf(pdf).contains("/ID [<" + hex + "> <" + hex + ">]")) << trailerOf(pdf).toStdString();
  // Saving again writes the same identifier.
  EXPECT_EQ(doc.saveBytes(), pdf);
}

TEST(PdfWriterDocument, SavingOnTheWorkerGivesTheSameFile) {
  PdfWriterDocument doc;
  const int p = doc.addPage(100, 100);
  PdfCanvas(doc, p).drawText("on a worker", StandardFont::Helvetica, 12, QPointF(10, 50), Qt::black);
  const QByteArray sync = doc.saveBytes();
  QFuture<QByteArray> future = doc.save();
  // The document has to outlive the running save, so the test waits before leaving the scope.
  // Equal bytes also mean that object numbers and order do not depend on the thread.
  future.waitForFinished();
  EXPECT_EQ(future.result(), sync);
}

namespace {

// Records every call and "encrypts" by inverting the bytes.
class RecordingEncryption : public PdfEncryption {
public:
  // The four bytes of value 1 come out as <01010101> in the file, which a later test looks for to
  // show that this dictionary is written in the clear.
  PdfDict encryptionDictionary() const override {
    PdfDict d;
    d.set("Filter", name("Test"));
    d.set("O", hexString(QByteArray(4, '\x01')));
    return d;
  }
  // Stores the input before inverting it, so the map holds what the writer passed in and the file
  // holds the changed bytes. The length is unchanged. A second call for the same object number
  // replaces the first record.
  QByteArray encrypt(const QByteArray& data, int objectNumber) const override {
    std::lock_guard lock(mutex_);
    calls_[objectNumber] = data;
    QByteArray out = data;
    for (char& c : out) c = char(~c);
    return out;
  }
  // Returns a copy made under the lock, so the caller can walk it without holding the mutex.
  std::map<int, QByteArray> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

private:
  // Both members are mutable because encrypt is const yet has to record. The mutex keeps the map
  // intact if a save calls the hook from another thread.
  mutable std::mutex mutex_;
  mutable std::map<int, QByteArray> calls_;
};

}  // namespace

TEST(PdfWriterDocument, EveryStreamPassesTheEncryptionHookAfterCompression) {
  PdfWriterDocument doc;
  auto hook = std::make_shared<RecordingEncryption>();
  doc.setEncryption(hook);
  EXPECT_TRUE(doc.isEncrypted());
  QImage rgba(8, 8, QImage::Format_ARGB32);
  // Alpha 100 is not opaque, so this picture needs a soft mask and brings two streams instead of
  // one.
  rgba.fill(QColor(0, 0, 255, 100));
  const PdfImage png = doc.addImage(encode(rgba, "PNG"));  // samples and soft mask
  const QByteArray jpegBytes = encode(twoTone(8, 8, Qt::red, Qt::blue), "JPG");
  const PdfImage jpeg = doc.addImage(jpegBytes);
  const int p = doc.addPage(100, 100);
  PdfCanvas canvas(doc, p);
  canvas.drawImage(png, QRectF(0, 0, 50, 50));
  canvas.drawImage(jpeg, QRectF(50, 50, 50, 50));
  canvas.drawText("secret words", StandardFont::Helvetica, 12, QPointF(10, 80), Qt::black);
  doc.addPage(100, 100);  // blank: no content stream
  const QByteArray pdf = doc.saveBytes();

  // Which objects are streams, from the file itself.
  std::set<int> streams;
  // Relies on the writer putting a stream's dictionary on one line. Reading the file as Latin-1
  // maps each byte to one character, so binary data cannot upset the match.
  const QRegularExpression objRe(QStringLiteral("(\\d+) 0 obj\\n<<[^\\n]*>>\\nstream\\n"));
  for (auto it = objRe.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) streams.insert(it.next().captured(1).toInt());
  const auto calls = hook->calls();
  std::set<int> called;
  for (const auto& [n, data] : calls) called.insert(n);
  // Equality works both ways: no stream skips the hook, and nothing that is not a stream is sent
  // through it.
  EXPECT_EQ(called, streams);
  EXPECT_EQ(streams.size(), 4u);  // samples, mask, JPEG, one content stream

  bool sawContent = false;
  for (const auto& [n, data] : calls) {
    if (data == jpegBytes) continue;  // stored as it is
    // Only data that is still a plain zlib stream unpacks here, so a result shows that compression
    // came before encryption. Encrypted bytes would hardly shrink if the order were reversed.
    const QByteArray plain = inflate(data);
    EXPECT_FALSE(plain.isEmpty()) << "object " << n << " was not passed compressed";
    if (plain.contains("(secret words) Tj")) sawContent = true;
  }
  EXPECT_TRUE(sawContent);
  EXPECT_FALSE(pdf.contains("secret words"));
  // The inverted copy must be the only one in the file; finding the original bytes would mean the
  // hook's result was ignored.
  EXPECT_FALSE(pdf.contains(jpegBytes));

  // The dictionary is an indirect object that the trailer names; /ID stays clear.
  const QRegularExpression encRe(QStringLiteral("/Encrypt (\\d+) 0 R"));
  const auto m = encRe.match(QString::fromLatin1(trailerOf(pdf)));
  ASSERT_TRUE(m.hasMatch());
  EXPECT_TRUE(pdf.contains(m.captured(1).toLatin1() + " 0 obj\n<</Filter /Test /O <01010101>>>\nendobj"));
  EXPECT_TRUE(trailerOf(pdf).contains("/ID [<" + doc.documentId().toHex().toUpper() + ">"));
  const std::vector<int> used = checkedXref(pdf);
  // The table is walked in ascending order, so the last number is the highest in use: the
  // encryption dictionary comes after all other objects.
  EXPECT_EQ(used.back(), m.captured(1).toInt());
}

TEST(PdfWriterDocument, AnEncryptedDocumentRefusesStringsOfItsOwn) {
  PdfWriterDocument doc;
  doc.setEncryption(std::make_shared<RecordingEncryption>());
  PdfDict info;
  // The hook is called for streams alone, so a string placed straight in an object would reach the
  // file readable. The writer refuses to save such a document.
  info.set("Title", literal("clear text"));
  doc.addObject(info);
  // The refusal comes when saving and not in addObject, since the encryption may still be changed
  // after the object is added.
  EXPECT_THROW(doc.saveBytes(), zarn::StateError);
  QFuture<QByteArray> future = doc.save();
  // An exception thrown on the worker is carried by the future and raised again here, with the
  // same type as in the direct call.
  EXPECT_THROW(future.waitForFinished(), zarn::StateError);
  // Unencrypted, the same object is fine.
  doc.setEncryption(nullptr);
  // The two failed saves leave the document usable, with the added object still in it.
  EXPECT_TRUE(doc.saveBytes().contains("/Title (clear text)"));
}
