#pragma once
// The standard message encoding shared by the host and App. Each value is one type byte
// followed by its data:
//   0 null, 1 true, 2 false, 3 int32, 4 int64, 6 float64, 7 UTF-8 string, 8 uint8 list,
//   9 int32 list, 10 int64 list, 11 float64 list, 12 list, 13 map, 14 float32 list.
// Lengths use the size form of WriteBuffer::putSize. A float64 and the elements of the
// typed lists are aligned to their own size, counted from the start of the message.
#include <QByteArray>

#include "engine/encodable_value.h"
#include "engine/message_buffers.h"

namespace zarn::engine {

class StandardMessageCodec {
public:
  // Deeper nesting than this is refused both ways.
  static constexpr int kMaxDepth = 512;

  static const StandardMessageCodec& instance();

  QByteArray encode(const EncodableValue& value) const;
  // Throws CodecError for anything but exactly one well-formed value.
  EncodableValue decode(const QByteArray& message) const;

  // Building blocks for the method encoding, which puts several values in one message.
  void writeValue(WriteBuffer& out, const EncodableValue& value) const;
  EncodableValue readValue(ReadBuffer& in) const;

private:
  void write(WriteBuffer& out, const EncodableValue& value, int depth) const;
  EncodableValue read(ReadBuffer& in, int depth) const;
};

}  // namespace zarn::engine
