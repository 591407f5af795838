// "zarn/ocr" against the real Tesseract: lines and their boxes, languages, blank and bad
// images, missing language data, and arguments of every wrong shape.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "Runner/ocr_channel.h"
#include "Runner/text_recognizer.h"
#include "engine/engine.h"
#include "engine/engine_errors.h"
#include "engine/method_channel.h"

using namespace zarn;
using engine::MessageList;
using engine::MessageMap;
using engine::MessageValue;
using engine::MethodResponse;

namespace {

// A white page at 200 dpi with lines of text drawn in black; the lines' ink boxes (as
// fractions of the image) are noted as they are drawn.
struct TextImage {
  QImage image;
  QList<QRectF> inkBoxes;
};

// Draws the strings one under another, then measures where their dark pixels fell, so tests
// compare against real ink and not font metrics. With the default pixel size of 44 the baselines
// are 132 apart: 150, 282, 414.
TextImage drawLines(const QStringList& lines, QSize size = {1654, 700}, int pixelSize = 44) {
  TextImage out;
  out.image = QImage(size, QImage::Format_RGB32);
  out.image.fill(Qt::white);
  out.image.setDotsPerMeterX(7874);  // 200 dpi
  out.image.setDotsPerMeterY(7874);
  QPainter p(&out.image);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  p.setFont(font);
  p.setPen(Qt::black);
  const int step = pixelSize * 3;
  for (int i = 0; i < lines.size(); ++i) {
    const QPoint origin(120, 150 + i * step);
    p.drawText(origin, lines[i]);
  }
  p.end();
  // Ink boxes, found from the pixels within each line's band.
  for (int i = 0; i < lines.size(); ++i) {
    // The band runs from two pixel sizes above the baseline to one below it, which leaves room for
    // accents and descenders. For size 44 the first band is 62 to 194 and the second 194 to 326,
    // so they touch without overlapping and no ink counts for two lines.
    const int bandTop = 150 + i * step - step / 2 - pixelSize / 2;
    const int bandBottom = bandTop + step;
    // The limits start inside out, so the first dark pixel sets all four. A line without ink would
    // keep them and yield a box of negative width and height.
    int left = size.width(), right = -1, top = size.height(), bottom = -1;
    for (int y = std::max(0, bandTop); y < std::min(size.height(), bandBottom); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        if (qGray(out.image.pixel(x, y)) < 128) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
      }
    }
    // right and bottom are the last inked pixels, hence the + 1: ink from 120 to 619 is 500 pixels
    // wide, about 0.302 of a 1654 pixel page.
    out.inkBoxes << QRectF(double(left) / size.width(), double(top) / size.height(),
                           double(right + 1 - left) / size.width(), double(bottom + 1 - top) / size.height());
  }
  return out;
}

QByteArray encode(const QImage& image, const char* format = "PNG") {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Tests call the OCR channel from the application's side of the same engine, so arguments and
// answers travel as channel messages.
class OcrChannelTest : public ::testing::Test {
protected:
  MethodResponse recognize(const MessageValue& args, const QString& method = "recognize",
                           runner::OcrChannel* channel = nullptr) {
    (void)channel;
    engine::MethodChannel app(runner::OcrChannel::kChannelName, engine_.messenger());
    QFuture<MessageValue> f = app.invokeMethod(method, args);
    // Waiting this way keeps the event loop turning, so answers that arrive through it can get in.
    // The limit is 300000 ms, five minutes.
    if (!QTest::qWaitFor([&] { return f.isFinished(); }, 300000)) {
      ADD_FAILURE() << "no answer";
      return {};
    }
    // result() rethrows an exception stored in the future. Turning both channel failures back into
    // a MethodResponse lets tests check success, error and not implemented alike.
    try {
      return MethodResponse::success(f.result());
    } catch (const engine::MethodCallError& e) {
      return MethodResponse::error(e.code(), e.errorMessage(), e.details());
    } catch (const engine::MethodNotImplementedError&) {
      return MethodResponse::notImplemented();
    }
  }
  static MessageMap request(const QByteArray& bytes, std::optional<MessageValue> languages = std::nullopt) {
    MessageMap m{{"bytes", bytes}};
    if (languages) m.set("languages", *languages);
    return m;
  }
  // Returns a marker where the answer holds no text, so a failed call cannot pass for a blank
  // page, whose text is an empty string.
  static QString text(const MethodResponse& r) {
    const MessageMap* m = r.value.getIf<MessageMap>();
    const MessageValue* t = m ? m->find("text") : nullptr;
    return t && t->string() ? *t->string() : QStringLiteral("<none>");
  }
  // The pointer leads into r, so r must outlive it; null means the answer has no list of lines.
  static const MessageList* lines(const MethodResponse& r) {
    const MessageMap* m = r.value.getIf<MessageMap>();
    const MessageValue* l = m ? m->find("lines") : nullptr;
    return l ? l->getIf<MessageList>() : nullptr;
  }

  // Must stay above channel_, which is built from this engine's messenger; members are destroyed
  // in reverse, so the channel also goes first.
  engine::Engine engine_;
  runner::OcrChannel channel_{engine_.hostMessenger()};
};

// Reads a number from a line, which must hold a map. A missing or non-double value gives -1, which
// is no fraction of an image, so the comparison in the test fails.
double field(const MessageValue& line, const char* key) {
  const MessageValue* v = line.getIf<MessageMap>()->find(key);
  return v && v->is<double>() ? *v->getIf<double>() : -1;
}

}  // namespace

TEST(TesseractLanguages, TagsMapToTesseractCodes) {
  struct Case {
    std::optional<QStringList> tags;
    QStringList codes;
  };
  // The order of the tags is kept, while region, letter case and the choice of - or _ make no
  // difference. Unsupported tags and repeats drop out: fr-FR, es-ES, es-AR leaves just spa. When
  // nothing is left, as with ja-JP, both languages are used, the same as for no tags.
  const Case cases[] = {
      {std::nullopt, {"eng", "spa"}},
      {QStringList{}, {"eng", "spa"}},
      {QStringList{"es-ES", "en-US"}, {"spa", "eng"}},
      {QStringList{"en-US", "es-ES"}, {"eng", "spa"}},
      {QStringList{"es_MX"}, {"spa"}},
      {QStringList{"EN"}, {"eng"}},
      {QStringList{"fr-FR", "es-ES", "es-AR"}, {"spa"}},
      {QStringList{"ja-JP"}, {"eng", "spa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags ? c.tags->join(",").toStdString() : "none");
    EXPECT_EQ(runner::tesseractLanguages(c.tags), c.codes);
  }
}

TEST(SortTopToBottom, StableForLevelTops) {
  // c2 and c1 share the top 0.5 and c2 is listed first though its x is larger, so it must stay
  // first: ties are not broken from left to right.
  QList<runner::RecognizedLine> lines{{"b", 0.5, 0.3}, {"a", 0.1, 0.1}, {"c2", 0.6, 0.5},
                                      {"c1", 0.1, 0.5}, {"d", 0, 0.9}};
  runner::sortTopToBottom(lines);
  QStringList order;
  for (const auto& l : lines) order << l.text;
  EXPECT_EQ(order, (QStringList{"a", "b", "c2", "c1", "d"}));
}

TEST_F(OcrChannelTest, ThreeLinesWithTheirBoxes) {
  const TextImage page = drawLines({"The quick brown fox", "jumps over the lazy dog", "Pack my box with jugs"});
  const MethodResponse r = recognize(request(encode(page.image), MessageValue(MessageList{"en-US"})));
  ASSERT_EQ(r.kind, MethodResponse::Kind::success);
  EXPECT_EQ(text(r), "The quick brown fox\njumps over the lazy dog\nPack my box with jugs");
  EXPECT_EQ(text(r).count(u'\n'), 2);
  const MessageList* found = lines(r);
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(found->size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QRectF& ink = page.inkBoxes[i];
    const MessageValue& line = (*found)[size_t(i)];
    // An allowance of 0.01 is about 16 pixels across and 7 down on this 1654 by 700 page.
    EXPECT_NEAR(field(line, "x"), ink.x(), 0.01);
    EXPECT_NEAR(field(line, "y"), ink.y(), 0.01);
    EXPECT_NEAR(field(line, "w"), ink.width(), 0.01);
    EXPECT_NEAR(field(line, "h"), ink.height(), 0.01);
  }
  // The same as JPEG, the form App sends.
  const MethodResponse jpeg = recognize(request(encode(page.image, "JPEG")));
  // JPEG loses detail and this request names no languages, yet the text must come out the same.
  EXPECT_EQ(text(jpeg), text(r));
}

TEST_F(OcrChannelTest, SpanishWithSpanishChosen) {
  const TextImage page = drawLines({"El niño comió piña"}, {1654, 300}, 48);
  const MethodResponse r =
      recognize(request(encode(page.image), MessageValue(MessageList{"es-ES", "en-US"})));
  ASSERT_EQ(r.kind, MethodResponse::Kind::success);
  EXPECT_EQ(text(r), "El niño comió piña");
}

TEST_F(OcrChannelTest, BlankImageHasNoText) {
  QImage blank(800, 1000, QImage::Format_RGB32);
  blank.fill(Qt::white);
  // "languages" absent, empty, or holding something other than text: recognition runs.
  for (const std::optional<MessageValue>& languages :
       {std::optional<MessageValue>(), std::optional<MessageValue>(MessageList{}),
        std::optional<MessageValue>(MessageList{"es-ES", 3}), std::optional<MessageValue>("en-US")}) {
    const MethodResponse r = recognize(request(encode(blank), languages));
    ASSERT_EQ(r.kind, MethodResponse::Kind::success);
    EXPECT_EQ(r.value, MessageValue(MessageMap{{"text", ""}, {"lines", MessageList{}}}));
  }
  // A transparent picture counts as white paper.
  QImage clear(400, 300, QImage::Format_ARGB32);
  // These pixels have black as their colour, so merely dropping the alpha would give a black page.
  clear.fill(Qt::transparent);
  EXPECT_EQ(text(recognize(request(encode(clear)))), "");
}

TEST_F(OcrChannelTest, UnusableArgumentsAreBadImages) {
  const MessageValue badImage = MessageValue();
  struct Case {
    const char* name;
    MessageValue args;
  };
  // Wrongly shaped arguments and bytes that are no image must get the same answer. The cut PNG
  // keeps its 8 byte signature and 25 byte header chunk, 33 of the 40 bytes, so it looks like a
  // PNG but has no pixel data.
  const Case cases[] = {
      {"no argument", {}},
      {"a list", MessageList{QByteArray("x")}},
      {"a map without bytes", MessageMap{{"languages", MessageList{"en-US"}}}},
      {"bytes as text", MessageMap{{"bytes", "iVBORw0KGgo="}}},
      {"bytes as numbers", MessageMap{{"bytes", engine::Int32Values{1, 2}}}},
      {"keys that are not text", MessageMap{{1, QByteArray("x")}}},
      {"a text file", MessageMap{{"bytes", QByteArray("Hello, this is plain text.\n")}}},
      {"no bytes at all", MessageMap{{"bytes", QByteArray()}}},
      {"a cut PNG", MessageMap{{"bytes", encode(drawLines({"x"}).image).left(40)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MethodResponse r = recognize(c.args);
    ASSERT_EQ(r.kind, MethodResponse::Kind::error);
    EXPECT_EQ(r.errorCode, "bad_image");
    EXPECT_EQ(r.errorMessage, std::optional<QString>("Could not read the image"));
    EXPECT_TRUE(r.errorDetails.isNull());
  }
  // Method names are case-sensitive. The bytes here are no image either, so this also shows that
  // an unknown name is turned down before the arguments matter.
  EXPECT_EQ(recognize(request(QByteArray("x")), "RECOGNIZE").kind, MethodResponse::Kind::notImplemented);
}

TEST(OcrChannelData, MissingLanguageDataIsNotImplemented) {
  // This empty folder is handed to the channel in place of its language data. The image itself is
  // good, so the outcome cannot come from a bad picture.
  QTemporaryDir empty;
  engine::Engine e;
  runner::OcrChannel channel(e.hostMessenger(), empty.path());
  engine::MethodChannel app(runner::OcrChannel::kChannelName, e.messenger());
  QFuture<MessageValue> f = app.invokeMethod(
      "recognize", MessageMap{{"bytes", encode(drawLines({"Hello"}).image)}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.isFinished(); }, 300000));
  EXPECT_THROW(f.result(), engine::MethodNotImplementedError);
}

TEST(OcrChannelThreads, OverlappingCallsEachGetTheirOwnAnswer) {
  engine::Engine e;
  runner::OcrChannel channel(e.hostMessenger());
  engine::MethodChannel app(runner::OcrChannel::kChannelName, e.messenger());
  const QStringList words{"Alpha", "Bravo", "Charlie", "Delta"};
  QList<QFuture<MessageValue>> calls;
  // All four calls go out before any is waited for. Every picture holds a different word, so an
  // answer given to the wrong call shows up as a mismatch.
  for (const QString& word : words)
    calls << app.invokeMethod("recognize", MessageMap{{"bytes", encode(drawLines({word}, {800, 300}).image)},
                                                      {"languages", MessageList{"en-US"}}});
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return std::all_of(calls.begin(), calls.end(), [](const auto& f) { return f.isFinished(); });
  }, 300000));
  for (int i = 0; i < words.size(); ++i) {
    // Kept in a variable because map and t point into it.
    const MessageValue answer = calls[i].result();
    const MessageMap* map = answer.getIf<MessageMap>();
    ASSERT_NE(map, nullptr) << i;
    const MessageValue* t = map->find("text");
    EXPECT_EQ(t ? t->string().value_or("") : QString(), words[i]);
  }
}
