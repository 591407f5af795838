#pragma once
// The standard message encoding shared by the host and App. Each value is one type byte
// followed by its data:
//   0 null, 1 true, 2 false, 3 int32, 4 int64, 6 float64, 7 UTF-8 string, 8 uint8 list,
//   9 int32 list, 10 int64 list, 11 float64 list, 12 list, 13 map, 14 float32 list.
// Lengths use the size form of WriteBuffer::putSize. A float64 and the elements of the
// typed lists are aligned to their own size, counted from the start of the message.
#include <QByteArray>

#include "engine/message_value.h"
#include "engine/message_buffers.h"

namespace zarn::engine {

class MessageCodec {
public:
  // Deeper nesting than this is refused both ways.
  static constexpr int kMaxDepth = 512;

  static const MessageCodec& instance();

  QByteArray encode(const MessageValue& value) const;
  // Throws CodecError for anything but exactly one well-formed value.
  MessageValue decode(const QByteArray& message) const;

  // Building blocks for the method encoding, which puts several values in one message.
  void writeValue(WriteBuffer& out, const MessageValue& value) const;
  MessageValue readValue(ReadBuffer& in) const;

private:
  void write(WriteBuffer& out, const MessageValue& value, int depth) const;
  MessageValue read(ReadBuffer& in, int depth) const;
};

}  // namespace zarn::engine
