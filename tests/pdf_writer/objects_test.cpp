// Serialisation of PDF values: numbers, names, strings and containers.
#include "core/errors.h"
#include "core/pdf_writer/pdf_objects.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zarn::writer;

// Pins the exact bytes the PDF writer produces, from single numbers, names and strings up to
// nested arrays and dictionaries. The scalar tests mostly run a table of inputs and expected text
// through one serialiser and print the input that failed. The container tests build values with
// PdfDict and PdfArray and compare the whole serialised string, so key order and spacing count as
// well. Input the writer must refuse is checked by the type of exception it raises.
TEST(PdfObjects, NumbersAreWrittenWithoutExponentOrNegativeZero) {
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {0.0, "0"},           {-0.0, "0"},          {1.0, "1"},           {-2.5, "-2.5"},
      {595.2756, "595.2756"}, {841.8898, "841.8898"}, {1e-7, "0"},        {-1e-7, "0"},
      {0.333333333, "0.33333"}, {1e9, "1000000000"}, {12345.678901, "12345.6789"},
      {0.1 + 0.2, "0.3"},
  };
  // The expected texts have at most five decimals with trailing zeros dropped: 0.333333333 gives
  // 0.33333, and 12345.678901 gives 12345.6789 because its fifth decimal is 0. -1e-7 rounds to
  // zero and must lose its sign as well.
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), QByteArray(c.expected)) << c.value;
}

TEST(PdfObjects, NonFiniteNumbersAreRefused) {
  for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()})
    EXPECT_THROW(formatNumber(v), zarn::ArgumentError);
}

TEST(PdfObjects, NamesEscapeDelimitersAndBytesOutsidePrintableAscii) {
  const struct {
    QByteArray name;
    const char* expected;
  } cases[] = {
      {"Type", "/Type"},
      {"A B", "/A#20B"},
      {"a#b", "/a#23b"},
      {"x/y(z)", "/x#2Fy#28z#29"},
      {"<>[]{}%", "/#3C#3E#5B#5D#7B#7D#25"},
      {"\xC3\xA9", "/#C3#A9"},
      {QByteArray("\x00\x7F", 2), "/#00#7F"},
      {"", "/"},
  };
  // The row starting with a NUL byte passes its length explicitly, because a QByteArray made from
  // a plain C string would end at that byte and be empty.
  for (const auto& c : cases) EXPECT_EQ(serializeName(c.name), QByteArray(c.expected)) << c.name.toStdString();
}

TEST(PdfObjects, LiteralStringsSurviveEveryByte) {
  const struct {
    QByteArray bytes;
    const char* expected;
  } cases[] = {
      {"plain", "(plain)"},
      {"a(b)c", "(a\\(b\\)c)"},
      {"back\\slash", "(back\\\\slash)"},
      // A raw CR would be read back as LF, so line breaks are escaped.
      {"a\rb\nc", "(a\\rb\\nc)"},
      {"tab\there", "(tab\\there)"},
      // Three octal digits, so the following digit stays a character.
      {QByteArray("\x01" "7", 2), "(\\0017)"},
      {QByteArray("\x00", 1), "(\\000)"},
      {"\x7F", "(\\177)"},
      {"\xE9\xFF", "(\xE9\xFF)"},
      {"", "()"},
  };
  for (const auto& c : cases) EXPECT_EQ(serializeLiteral(c.bytes), QByteArray(c.expected)) << c.bytes.toStdString();
}

TEST(PdfObjects, HexStringsUseTwoDigitsPerByte) {
  EXPECT_EQ(serializeHex(QByteArray("\x00\x0F\xA0\xFF", 4)), QByteArray("<000FA0FF>"));
  EXPECT_EQ(serializeHex({}), QByteArray("<>"));
}

TEST(PdfObjects, ContainersAndReferences) {
  PdfDict d;
  d.set("Type", name("Page"));
  d.set("Kids", PdfArray{ref(3), ref(12)});
  d.set("Count", 2);
  d.set("Flag", true);
  d.set("None", nullptr);
  d.set("Box", PdfArray{0, 0, 595.5, 842.0});
  d.set("Count", 3);  // replaces in place
  EXPECT_EQ(serialize(d), QByteArray("<</Type /Page /Kids [3 0 R 12 0 R] /Count 3 /Flag true /None null "
                                     "/Box [0 0 595.5 842]>>"));
  // Seven calls to set leave six entries, since the second Count took the place of the first.
  EXPECT_EQ(d.size(), 6);
  d.remove("Flag");
  EXPECT_FALSE(d.contains("Flag"));
  EXPECT_EQ(serialize(PdfArray{}), QByteArray("[]"));
  EXPECT_EQ(serialize(PdfDict{}), QByteArray("<<>>"));
}

TEST(PdfObjects, StringsAnywhereAreRefusedWhenStringsAreBarred) {
  PdfDict inner;
  inner.set("T", literal("x"));
  PdfDict outer;
  outer.set("A", PdfArray{1, inner});
  // The string lies inside a dictionary inside an array, so the bar has to be passed down through
  // every level of nesting.
  EXPECT_THROW(serialize(outer, true), zarn::StateError);
  EXPECT_THROW(serialize(PdfValue(hexString("ab")), true), zarn::StateError);
  EXPECT_EQ(serialize(outer), QByteArray("<</A [1 <</T (x)>>]>>"));
}
