// Feeds arbitrary bytes to the decoders. Whatever decodes must encode again and decode to
// an equal value; everything else must end in CodecError, never in a crash or over-read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/message_value.h"
#include "engine/engine_errors.h"
#include "engine/message_codec.h"
#include "engine/method_codec.h"

using namespace zarn::engine;

namespace {

// Aborting is how a broken property reaches libFuzzer, which treats the abort as a crash and
// reports the input that caused it.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "codec fuzzer: %s\n", what);
  std::abort();
}

// The round trip is compared with the first re-encoding, not with the input, because different
// inputs can decode to one value: a size of 5 may arrive as 5 or as 254 5 0, but encode writes
// only the short form.
void checkValue(const QByteArray& bytes) {
  const auto& codec = MessageCodec::instance();
  MessageValue value;
  try {
    value = codec.decode(bytes);
  } catch (const CodecError&) {
    return;
  }
  // This call is outside the try blocks, so a CodecError from it escapes and ends the run:
  // whatever decode accepts must also be encodable.
  const QByteArray again = codec.encode(value);
  MessageValue back;
  try {
    back = codec.decode(again);
  } catch (const CodecError&) {
    fail("a decoded value re-encodes to bytes that do not decode");
  }
  if (!(back == value)) fail("a decoded value does not survive a round trip");
  if (codec.encode(back) != again) fail("re-encoding is not stable");
}

// Nothing in the input says which form it has, so the same bytes go to both decoders, and a
// refusal by the first does not skip the second.
void checkMethod(const QByteArray& bytes) {
  const auto& codec = MethodCodec::instance();
  try {
    const MethodCall call = codec.decodeMethodCall(bytes);
    if (!(codec.decodeMethodCall(codec.encodeMethodCall(call)) == call)) {
      fail("a method call does not survive a round trip");
    }
  } catch (const CodecError&) {
  }
  try {
    const MethodResponse r = codec.decodeEnvelope(bytes);
    QByteArray again;
    switch (r.kind) {
      case MethodResponse::Kind::success:
        again = codec.encodeSuccessEnvelope(r.value);
        break;
      case MethodResponse::Kind::error:
        again = codec.encodeErrorEnvelope(r.errorCode, r.errorMessage, r.errorDetails);
        break;
      case MethodResponse::Kind::notImplemented:
        again = codec.encodeNotImplemented();
        break;
    }
    if (!(codec.decodeEnvelope(again) == r)) fail("an envelope does not survive a round trip");
  } catch (const CodecError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No copy: the sanitizer sees any read beyond the input.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                   static_cast<qsizetype>(size));
  checkValue(bytes);
  checkMethod(bytes);
  return 0;
}
