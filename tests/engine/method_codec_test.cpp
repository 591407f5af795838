// The method encoding: calls, success and error envelopes, "not implemented".
#include <gtest/gtest.h>

#include "engine/engine_errors.h"
#include "engine/method_codec.h"

using namespace zarn::engine;

namespace {

const MethodCodec& codec() { return MethodCodec::instance(); }
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

}  // namespace

TEST(MethodCallBytes, NameThenArgumentsAlignedFromTheCallStart) {
  EXPECT_EQ(codec().encodeMethodCall({"initial", {}}).toHex(' ').toStdString(),
            hex("07 07 696e697469616c 00").toHex(' ').toStdString());
  // "fitWindow" ends at 11; the map's float64 values pad to offsets 24 and 40.
  const MethodCall fit{"fitWindow", MessageMap{{"w", 612.0}, {"h", 792.0}}};
  EXPECT_EQ(codec().encodeMethodCall(fit).toHex(' ').toStdString(),
            hex("07 09 66697457696e646f77 0d 02 07 01 77 06 00000000000000 0000000000208340"
                " 07 01 68 06 00000000 0000000000c08840")
                .toHex(' ').toStdString());
  EXPECT_EQ(codec().decodeMethodCall(codec().encodeMethodCall(fit)), fit);
}

TEST(MethodCallBytes, MalformedCallsThrow) {
  const QByteArray bad[] = {
      QByteArray(),                     // nothing
      hex("00 00"),                     // the name is null
      hex("03 01000000 00"),            // the name is a number
      hex("07 01 61"),                  // no arguments
      hex("07 01 61 00 00"),            // bytes after the arguments
      hex("07 05 6162"),                // the name is cut short
  };
  for (const QByteArray& bytes : bad) {
    SCOPED_TRACE(bytes.toHex(' ').toStdString());
    EXPECT_THROW(codec().decodeMethodCall(bytes), CodecError);
  }
}

TEST(EnvelopeBytes, SuccessAndErrorEnvelopes) {
  EXPECT_EQ(codec().encodeSuccessEnvelope(), hex("00 00"));
  EXPECT_EQ(codec().encodeSuccessEnvelope("x"), hex("00 07 01 78"));
  // The flag byte counts for alignment: the float64 starts at offset 8.
  EXPECT_EQ(codec().encodeSuccessEnvelope(1.0).toHex(' ').toStdString(),
            hex("00 06 000000000000 000000000000f03f").toHex(' ').toStdString());
  EXPECT_EQ(codec().encodeErrorEnvelope("bad_image").toHex(' ').toStdString(),
            hex("01 07 09 6261645f696d616765 00 00").toHex(' ').toStdString());
  EXPECT_EQ(codec().encodeErrorEnvelope("e", QStringLiteral("m"), 1).toHex(' ').toStdString(),
            hex("01 07 01 65 07 01 6d 03 01000000").toHex(' ').toStdString());
  EXPECT_EQ(codec().encodeErrorEnvelope("e", QString()).toHex(' ').toStdString(),
            hex("01 07 01 65 07 00 00").toHex(' ').toStdString());
  EXPECT_TRUE(codec().encodeNotImplemented().isEmpty());
}

TEST(EnvelopeBytes, DecodesEachKindOfReply) {
  struct Case {
    QByteArray bytes;
    MethodResponse expected;
  };
  const Case cases[] = {
      {QByteArray(), MethodResponse::notImplemented()},
      {hex("00 00"), MethodResponse::success({})},
      {hex("00 07 01 78"), MethodResponse::success("x")},
      {hex("00 06 000000000000 000000000000f03f"), MethodResponse::success(1.0)},
      {hex("01 07 01 65 00 00"), MethodResponse::error("e")},
      {hex("01 07 01 65 07 00 00"), MethodResponse::error("e", QString())},
      {hex("01 07 01 65 07 01 6d 03 01000000"), MethodResponse::error("e", "m", 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
    const MethodResponse r = codec().decodeEnvelope(c.bytes);
    EXPECT_EQ(r.kind, c.expected.kind);
    EXPECT_EQ(r.value, c.expected.value);
    EXPECT_EQ(r.errorCode, c.expected.errorCode);
    EXPECT_EQ(r.errorMessage, c.expected.errorMessage);
    EXPECT_EQ(r.errorDetails, c.expected.errorDetails);
  }
  // An absent message and an empty one stay apart.
  EXPECT_FALSE(codec().decodeEnvelope(hex("01 07 01 65 00 00")).errorMessage.has_value());
  EXPECT_TRUE(codec().decodeEnvelope(hex("01 07 01 65 07 00 00")).errorMessage.has_value());
}

TEST(EnvelopeBytes, MalformedEnvelopesThrow) {
  const QByteArray bad[] = {
      hex("02 00"),                      // unknown flag
      hex("00"),                         // success without a value
      hex("00 00 00"),                   // bytes after the value
      hex("01 03 01000000 00 00"),       // the code is a number
      hex("01 00 00 00"),                // the code is null
      hex("01 07 01 65 01 00"),          // the message is a boolean
      hex("01 07 01 65 00"),             // no details
      hex("01 07 01 65 00 00 00"),       // bytes after the details
      hex("00 06 000000000001 000000000000f03f"),  // padding not zero
  };
  for (const QByteArray& bytes : bad) {
    SCOPED_TRACE(bytes.toHex(' ').toStdString());
    EXPECT_THROW(codec().decodeEnvelope(bytes), CodecError);
  }
}
