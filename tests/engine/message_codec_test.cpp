// The standard message encoding: exact bytes, size forms, alignment, malformed input.
#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>

#include "engine/message_value.h"
#include "engine/engine_errors.h"
#include "engine/message_codec.h"

using namespace zarn::engine;

namespace {

const MessageCodec& codec() { return MessageCodec::instance(); }

// fromHex skips characters that are not hex digits, so the spaces in the literals just group the
// bytes into type, size, padding and data.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The text may hold more than one byte: repeat("0c01", 3) gives 0c 01 0c 01 0c 01.
QByteArray repeat(const char* hexByte, int n) { return hex(hexByte).repeated(n); }

// One value and its whole encoding. The bytes are checked in both directions, so each row must be
// the one form that the encoder writes, not merely a form that the decoder accepts.
struct BytesCase {
  const char* name;
  MessageValue value;
  QByteArray bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BytesCase. It makes a failure show the case name instead of a dump of the struct.
void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class MessageBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(MessageBytes, EncodesToExactBytesAndBack) {
  const BytesCase& c = GetParam();
  // Compared as spaced hex text so that a failure shows readable bytes.
  EXPECT_EQ(codec().encode(c.value).toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString());
  // Equality treats 0.0 and -0.0 as the same, so for minus zero this line can't notice a lost
  // sign; the byte comparison above does.
  EXPECT_EQ(codec().decode(c.bytes), c.value);
}

// To work out padding for a new row, count the bytes from the start of the message up to the data
// and round up to the element size. A float64 in a one-element list has 0c 01 06 before it, which
// is 3 bytes, so 5 zeros follow. An int32 list after 0c 02 08 01 09 09 01 starts from 7 and takes
// 1 zero. With 8 bytes before it, a float64 takes none.
INSTANTIATE_TEST_SUITE_P(
    EachType, MessageBytes,
    ::testing::Values(
        BytesCase{"null", MessageValue(), hex("00")},
        BytesCase{"true", true, hex("01")},
        BytesCase{"false", false, hex("02")},
        BytesCase{"int32 one", 1, hex("03 01000000")},
        BytesCase{"int32 minus one", -1, hex("03 ffffffff")},
        BytesCase{"int32 min", std::numeric_limits<std::int32_t>::min(), hex("03 00000080")},
        BytesCase{"int64 one", std::int64_t{1}, hex("04 0100000000000000")},
        BytesCase{"int64 minus two", std::int64_t{-2}, hex("04 feffffffffffffff")},
        BytesCase{"int64 max", std::numeric_limits<std::int64_t>::max(),
                  hex("04 ffffffffffffff7f")},
        // The float64 starts at offset 8: seven zero bytes pad after the type byte.
        BytesCase{"float64 one", 1.0, hex("06 00000000000000 000000000000f03f")},
        BytesCase{"float64 minus zero", -0.0, hex("06 00000000000000 0000000000000080")},
        BytesCase{"float64 infinity", std::numeric_limits<double>::infinity(),
                  hex("06 00000000000000 000000000000f07f")},
        BytesCase{"empty string", QString(), hex("07 00")},
        BytesCase{"ascii string", "hello", hex("07 05 68656c6c6f")},
        BytesCase{"two- and three-byte UTF-8", u"\u00f1\u20ac", hex("07 05 c3b1 e282ac")},
        BytesCase{"surrogate pair as four bytes", u"\U0001F600", hex("07 04 f09f9880")},
        BytesCase{"byte-order mark kept", u"\uFEFFa", hex("07 04 efbbbf 61")},
        BytesCase{"uint8 list", QByteArray::fromHex("010203"), hex("08 03 010203")},
        BytesCase{"empty uint8 list", QByteArray(), hex("08 00")},
        // Typed lists align their elements; the padding is present even when empty.
        BytesCase{"int32 list", Int32Values{1, -1}, hex("09 02 0000 01000000 ffffffff")},
        BytesCase{"empty int32 list", Int32Values{}, hex("09 00 0000")},
        BytesCase{"int64 list", Int64Values{1}, hex("0a 01 000000000000 0100000000000000")},
        BytesCase{"float32 list", Float32Values{1.0f}, hex("0e 01 0000 0000803f")},
        BytesCase{"float64 list", Float64Values{0.5},
                  hex("0b 01 000000000000 000000000000e03f")},
        BytesCase{"empty float64 list", Float64Values{}, hex("0b 00 000000000000")},
        BytesCase{"list", MessageList{1, "a"}, hex("0c 02 03 01000000 07 01 61")},
        BytesCase{"empty list", MessageList{}, hex("0c 00")},
        BytesCase{"map", MessageMap{{"a", true}}, hex("0d 01 07 01 61 01")},
        BytesCase{"map keeps insertion order", MessageMap{{"b", 1}, {"a", 2}},
                  hex("0d 02 07 01 62 03 01000000 07 01 61 03 02000000")},
        BytesCase{"map with non-string keys", MessageMap{{1, MessageValue()}, {false, "x"}},
                  hex("0d 02 03 01000000 00 02 07 01 78")},
        // Nested positions: padding counts from the start of the whole message.
        BytesCase{"float64 inside a list", MessageList{1.0},
                  hex("0c 01 06 0000000000 000000000000f03f")},
        BytesCase{"float64 as a map value", MessageMap{{"k", 2.0}},
                  hex("0d 01 07 01 6b 06 0000 0000000000000040")},
        BytesCase{"int32 list after a uint8 list",
                  MessageList{QByteArray::fromHex("09"), Int32Values{7}},
                  hex("0c 02 08 01 09 09 01 00 07000000")},
        BytesCase{"float32 list after a boolean", MessageList{true, Float32Values{1.0f}},
                  hex("0c 02 01 0e 01 000000 0000803f")},
        BytesCase{"float64 already aligned", MessageList{true, true, true, true, true, 1.0},
                  hex("0c 06 0101010101 06 000000000000f03f")},
        BytesCase{"float64 list in a map padded from offset 9",
                  MessageMap{{"abc", Float64Values{1.0}}},
                  hex("0d 01 07 03 616263 0b 01 00000000000000 000000000000f03f")}));

// Checks both sides of each switch in size form. 253 is the last length to fit in one byte; from
// 254 the marker fe and two little-endian bytes follow, and from 65536 the marker ff and four.
// 70000 is 0x11170, hence ff 70 11 01 00.
TEST(MessageSizes, UseOneByteBelow254ThenTwoThenFourBytes) {
  struct Case {
    int length;
    QByteArray sizeBytes;
  };
  const Case cases[] = {
      {0, hex("00")},
      {253, hex("fd")},
      {254, hex("fe fe00")},
      {255, hex("fe ff00")},
      {65535, hex("fe ffff")},
      {65536, hex("ff 00000100")},
      {70000, hex("ff 70110100")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const QString text(c.length, u'a');
    const QByteArray bytes = codec().encode(text);
    // Only the type and size are compared as text, which keeps a failure short even at 70000
    // characters. The total length is checked next, and the content by the round trip.
    EXPECT_EQ(bytes.left(1 + c.sizeBytes.size()).toHex(' ').toStdString(), (hex("07") + c.sizeBytes).toHex(' ').toStdString());
    // Holds because the text is ASCII, with one UTF-8 byte for each character.
    EXPECT_EQ(bytes.size(), 1 + c.sizeBytes.size() + c.length);
    EXPECT_EQ(codec().decode(bytes), MessageValue(text));

    const QByteArray raw(c.length, '\x5a');
    EXPECT_EQ(codec().encode(raw).left(1 + c.sizeBytes.size()), hex("08") + c.sizeBytes);
    EXPECT_EQ(codec().decode(codec().encode(raw)), MessageValue(raw));

    // A null takes a single 00 byte, so a list of n nulls has a body of exactly n zero bytes and
    // can be written out in full for the comparison.
    const MessageList nulls(static_cast<std::size_t>(c.length));
    const QByteArray listBytes = codec().encode(nulls);
    EXPECT_EQ(listBytes, hex("0c") + c.sizeBytes + QByteArray(c.length, '\0'));
    EXPECT_EQ(codec().decode(listBytes), MessageValue(nulls));
  }
}

// A longer size form moves the start of the data, so the same element type needs different
// padding. For int32, 253 elements end their size at offset 2 and need 2 zeros; 254 elements end
// it at offset 4, already a multiple of 4, and need none. For float64, 65536 elements end it at
// offset 6 and need 2 to reach 8.
TEST(MessageSizes, TypedListPaddingDependsOnTheSizeForm) {
  struct Case {
    const char* name;
    MessageValue value;
    int sizeEnd;   // offset after the size
    int padding;   // zero bytes between the size and the first element
    int dataSize;  // bytes of the elements
  };
  const Case cases[] = {
      {"int32 x253: one-byte size", Int32Values(253, 1), 2, 2, 253 * 4},
      {"int32 x254: three-byte size", Int32Values(254, 1), 4, 0, 254 * 4},
      {"int64 x254: three-byte size", Int64Values(254, 1), 4, 4, 254 * 8},
      {"float64 x65535: three-byte size", Float64Values(65535, 1.0), 4, 4, 65535 * 8},
      {"float64 x65536: five-byte size", Float64Values(65536, 1.0), 6, 2, 65536 * 8},
      {"float32 x65536: five-byte size", Float32Values(65536, 1.0f), 6, 2, 65536 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = codec().encode(c.value);
    // The total size would also expose padding that was added after the elements.
    EXPECT_EQ(bytes.size(), c.sizeEnd + c.padding + c.dataSize);
    EXPECT_EQ(bytes.mid(c.sizeEnd, c.padding), QByteArray(c.padding, '\0'));
    EXPECT_EQ(codec().decode(bytes), c.value);
  }
}

// The encoder picks the shortest size form, but the decoder must not insist on it: here a size of
// 1 is spelled with fe in two bytes and with ff in four.
TEST(MessageDecoding, AcceptsSizesWrittenInALongerFormThanNeeded) {
  EXPECT_EQ(codec().decode(hex("07 fe0100 61")), MessageValue("a"));
  EXPECT_EQ(codec().decode(hex("0c ff01000000 00")), MessageValue(MessageList{{}}));
}

// The message holds a = true, b = null, a = false. The third entry overwrites the value of the
// first without moving it behind b, so the result is a = false, b = null.
TEST(MessageDecoding, RepeatedMapKeyKeepsFirstPlaceAndLastValue) {
  const MessageValue v =
      codec().decode(hex("0d 03 07 01 61 01 07 01 62 00 07 01 61 02"));
  const MessageMap* map = v.getIf<MessageMap>();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->size(), 2u);
  EXPECT_EQ(map->entries()[0].first, MessageValue("a"));
  EXPECT_EQ(map->entries()[0].second, MessageValue(false));
  EXPECT_EQ(map->entries()[1].first, MessageValue("b"));
}

// Large enough that wrongly merged keys, for instance through colliding hashes, would show up as a
// smaller size. The loop counter makes each key new, as appendUnique needs.
TEST(MessageDecoding, ManyDistinctKeysStayDistinct) {
  MessageMap big;
  for (int i = 0; i < 5000; ++i) big.appendUnique(i, QString::number(i));
  const MessageValue back = codec().decode(codec().encode(big));
  ASSERT_EQ(back.getIf<MessageMap>()->size(), 5000u);
  EXPECT_EQ(back, MessageValue(big));
}

// A lone high and a lone low surrogate have no valid UTF-8 form. Each turns into the three bytes
// ef bf bd, so the size is 3 + 1 + 3 = 7. The change is one-way, which is why no round trip is
// checked.
TEST(MessageEncoding, UnpairedSurrogateBecomesReplacementCharacter) {
  QString text;
  text += QChar(0xD800);
  text += u'a';
  text += QChar(0xDC00);
  EXPECT_EQ(codec().encode(text).toHex(' ').toStdString(), hex("07 07 efbfbd 61 efbfbd").toHex(' ').toStdString());
}

// Mixes what the byte table leaves out: lists, maps and typed lists as map keys, a denormal, and
// NaN both alone and inside a typed list. The comparison works for NaN because MessageValue counts
// two NaNs as equal.
TEST(MessageRoundTrip, NestedValuesComeBackEqual) {
  const MessageValue values[] = {
      MessageList{MessageList{MessageList{}}, MessageMap{}, QByteArray()},
      MessageMap{{MessageList{1, 2}, MessageMap{{"x", 1.5}}},
                   {Int64Values{1, 2}, Float32Values{0.25f, -2.0f}},
                   {std::numeric_limits<std::int64_t>::min(), std::nan("")}},
      MessageList{std::numeric_limits<double>::denorm_min(), -1e308, 3.0, true, "z", 4,
                    Float64Values{std::numeric_limits<double>::quiet_NaN(), 1.0}},
      QByteArray(70000, '\x7f'),
      MessageMap{{"bytes", QByteArray("\x89PNG", 4)},
                   {"languages", MessageList{"en-US", "es"}}},
  };
  for (const MessageValue& v : values) {
    SCOPED_TRACE(v.debugString().toStdString());
    EXPECT_EQ(codec().decode(codec().encode(v)), v);
  }
}

// The limit counts containers, not the value inside them: kMaxDepth lists around a null still
// decode, and one more fails. The run of 100000 levels checks that the decoder gives up at the
// limit instead of descending as far as the input leads, which could exhaust the stack.
TEST(MessageDecoding, NestingDepthIsLimitedBothWays) {
  const int limit = MessageCodec::kMaxDepth;
  const QByteArray atLimit = repeat("0c01", limit) + hex("00");
  EXPECT_NO_THROW(codec().decode(atLimit));
  EXPECT_THROW(codec().decode(repeat("0c01", limit + 1) + hex("00")), CodecError);
  EXPECT_THROW(codec().decode(repeat("0c01", 100000) + hex("00")), CodecError);

  MessageValue deep;
  // The bound is inclusive, so this wraps the null in limit + 1 lists, one too many for the
  // encoder.
  for (int i = 0; i <= limit; ++i) deep = MessageList{deep};
  EXPECT_THROW(codec().encode(deep), CodecError);
}

TEST(MessageDecoding, NestedForgedCountsFailWithoutHugeAllocations) {
  // Each level claims as many elements as bytes remain, then the message ends early.
  QByteArray bytes;
  // fe f0ff is the size 0xfff0, or 65520. Over 500 levels that claims about 32.8 million elements,
  // while only about a million bytes follow. Reserving room for each claim on sight would multiply
  // memory use with the depth.
  for (int i = 0; i < 500; ++i) bytes += hex("0c fe f0ff");
  bytes += QByteArray(1 << 20, '\0');
  bytes.chop(1);
  EXPECT_THROW(codec().decode(bytes), CodecError);
  QByteArray maps;
  // The extra 00 is a null key, so the next map header becomes that entry's value and the maps
  // nest just as the lists do.
  for (int i = 0; i < 500; ++i) maps += hex("0d fe f0ff 00");
  maps += QByteArray(1 << 20, '\0');
  EXPECT_THROW(codec().decode(maps), CodecError);
}

namespace {
struct BadCase {
  const char* name;
  QByteArray bytes;
};
// Sits beside BadCase for the same lookup reason as the PrintTo of BytesCase.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class MalformedMessage : public ::testing::TestWithParam<BadCase> {};

// Any other exception type fails the test, so callers can rely on catching CodecError for bad
// bytes.
TEST_P(MalformedMessage, ThrowsCodecError) {
  EXPECT_THROW(codec().decode(GetParam().bytes), CodecError);
}

// The forged sizes aim at arithmetic as well as at allocation. An int32 list claiming 0x3fffffff
// elements needs 4294967292 bytes, which reads as -4 in a signed 32-bit number and could slip past
// a plain comparison with the bytes left; the float64 list with 0x1fffffff elements gives -8 in
// the same way. The UTF-8 rows cover a bad continuation byte, an encoded surrogate, an overlong
// zero and U+110000.
INSTANTIATE_TEST_SUITE_P(
    Bytes, MalformedMessage,
    ::testing::Values(
        BadCase{"empty", QByteArray()},
        BadCase{"int32 cut short", hex("03 0102")},
        BadCase{"int64 cut short", hex("04 01000000")},
        BadCase{"float64 padding cut short", hex("06 0000")},
        BadCase{"float64 value cut short", hex("06 00000000000000 0000")},
        BadCase{"float64 padding not zero", hex("06 00000001000000 000000000000f03f")},
        BadCase{"int32 list padding not zero", hex("09 01 0100 01000000")},
        BadCase{"float64 padding in a list not zero", hex("0c 01 06 0000000001 000000000000f03f")},
        BadCase{"retired large-integer type", hex("05 01 31")},
        BadCase{"type 15", hex("0f")},
        BadCase{"type 255", hex("ff")},
        BadCase{"string cut short", hex("07 05 6162")},
        BadCase{"two-byte size cut short", hex("07 fe01")},
        BadCase{"four-byte size cut short", hex("07 ff0000")},
        BadCase{"forged string size", hex("07 ffffffffff 61")},
        BadCase{"forged uint8 list size", hex("08 ffffffffff 00")},
        BadCase{"forged int32 list size", hex("09 ffffffff3f 0000 01000000")},
        BadCase{"forged float64 list size", hex("0b ffffffff1f 0000 000000000000f03f")},
        BadCase{"float64 list one element short", hex("0b 02 000000000000 000000000000f03f")},
        BadCase{"forged list size", hex("0c ffffffffff 00")},
        BadCase{"forged map size", hex("0d ffffffffff 0000")},
        BadCase{"list missing an element", hex("0c 02 00")},
        BadCase{"map missing a value", hex("0d 01 00")},
        BadCase{"trailing byte", hex("00 00")},
        BadCase{"trailing bytes after a list", hex("0c 01 01 ff")},
        BadCase{"invalid UTF-8", hex("07 02 c328")},
        BadCase{"UTF-8 of a surrogate", hex("07 03 eda080")},
        BadCase{"overlong UTF-8", hex("07 02 c080")},
        BadCase{"UTF-8 beyond U+10FFFF", hex("07 04 f4908080")},
        BadCase{"string ends inside a character", hex("07 02 e282")}));

// Kinds are not converted for comparison, so an int32 1, an int64 1 and a float64 1.0 all differ.
// Maps compare without regard to order although they keep it; lists do depend on order.
TEST(MessageValueEquality, FollowsKindAndContent) {
  EXPECT_NE(MessageValue(1), MessageValue(std::int64_t{1}));
  EXPECT_NE(MessageValue(1), MessageValue(1.0));
  EXPECT_NE(MessageValue(QString()), MessageValue());
  EXPECT_NE(MessageValue("1"), MessageValue(QByteArray("1")));
  EXPECT_EQ(MessageValue(std::nan("")), MessageValue(std::nan("")));
  EXPECT_EQ(MessageValue(0.0), MessageValue(-0.0));
  // Values that compare equal must hash alike, or a hashed lookup would miss them. This matters
  // for the two zeros, whose bits differ, and for maps filled in a different order.
  EXPECT_EQ(hashValue(0.0), hashValue(-0.0));
  EXPECT_EQ(MessageValue(MessageMap{{"a", 1}, {"b", 2}}),
            MessageValue(MessageMap{{"b", 2}, {"a", 1}}));
  EXPECT_EQ(hashValue(MessageMap{{"a", 1}, {"b", 2}}),
            hashValue(MessageMap{{"b", 2}, {"a", 1}}));
  EXPECT_NE(MessageValue(MessageMap{{"a", 1}}), MessageValue(MessageMap{{"a", 2}}));
  EXPECT_NE(MessageValue(MessageList{1, 2}), MessageValue(MessageList{2, 1}));
}

TEST(MessageMapEditing, SetReplacesInPlaceAndRemoveDrops) {
  // The initializer list merges repeated keys too: the second "a" replaces the value 1 with 3,
  // which leaves two entries.
  MessageMap map{{"a", 1}, {"b", 2}, {"a", 3}};
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(*map.find("a"), MessageValue(3));
  map.set("b", "two");
  EXPECT_EQ(map.entries()[1].second, MessageValue("two"));
  EXPECT_TRUE(map.remove("a"));
  EXPECT_FALSE(map.remove("a"));
  EXPECT_EQ(map.find("a"), nullptr);
  EXPECT_EQ(map.size(), 1u);
}

// integer() covers int32 and int64 and widens to 64 bits, as 1 << 40 shows, but it doesn't convert
// a float64, even a whole one such as 7.0. A value of the wrong kind gives an empty optional
// rather than an exception.
TEST(MessageValueAccess, IntegerAndStringHelpers) {
  EXPECT_EQ(MessageValue(7).integer(), 7);
  EXPECT_EQ(MessageValue(std::int64_t{1} << 40).integer(), std::int64_t{1} << 40);
  EXPECT_FALSE(MessageValue(7.0).integer().has_value());
  EXPECT_EQ(MessageValue("x").string(), QStringLiteral("x"));
  EXPECT_FALSE(MessageValue().string().has_value());
  EXPECT_EQ(MessageValue(nullptr).type(), MessageValue::Type::null);
  // long long and std::int64_t may be different C++ types of the same width, as on 64-bit Linux,
  // so this checks that a long long also lands on int64.
  EXPECT_EQ(MessageValue(3LL).type(), MessageValue::Type::int64);
}
