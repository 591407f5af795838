/*
 * Converts a MessageValue tree to bytes and back by recursion, one call of write() or read() for
 * each value. Both take the nesting depth along and check it before touching the buffer.
 * WriteBuffer and ReadBuffer handle sizes, padding and bounds, while the code here picks the type
 * byte and the order of the parts, which must match between the two directions. Malformed input
 * ends in a CodecError, and lengths claimed by a message are compared with the bytes left before
 * memory is set aside for them.
 */
#include "engine/message_codec.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <unordered_map>

#include "engine/engine_errors.h"

namespace zarn::engine {

namespace {

// These numbers are part of the messages, so changing one breaks the exchange with the other side.
// 5 has no entry, and read() refuses it as an unknown type.
enum : std::uint8_t {
  kNull = 0,
  kTrue = 1,
  kFalse = 2,
  kInt32 = 3,
  kInt64 = 4,
  kFloat64 = 6,
  kString = 7,
  kUint8List = 8,
  kInt32List = 9,
  kInt64List = 10,
  kFloat64List = 11,
  kList = 12,
  kMap = 13,
  kFloat32List = 14,
};

// The size comes before the padding, because the padding depends on where the size ends. An int32
// list {1, 2} at the start of a message takes one type byte, one size byte, two zero bytes and
// eight bytes of data, 12 in all.
template <class T>
void writeTypedList(WriteBuffer& out, std::uint8_t type, const std::vector<T>& list) {
  out.putByte(type);
  out.putSize(list.size());
  out.align(sizeof(T));
  const std::size_t start = out.position();
  QByteArray& data = out.data();
  data.resize(static_cast<qsizetype>(start + list.size() * sizeof(T)));
  // The target address is taken after the resize, which may have moved the array. An empty list
  // has no elements to convert, and its data() may be null, but its padding has been written all
  // the same.
  if (!list.empty()) qToLittleEndian<T>(list.data(), static_cast<qsizetype>(list.size()),
                                        data.data() + start);
}

template <class T>
std::vector<T> readTypedList(ReadBuffer& in) {
  const std::size_t n = in.getSize();
  in.align(sizeof(T));
  // The length is checked against the bytes left before anything is allocated.
  if (n > in.remaining() / sizeof(T)) throw CodecError(QStringLiteral("Message truncated"));
  // The check above also guarantees that this product cannot overflow.
  const char* p = in.take(n * sizeof(T));
  std::vector<T> list(n);
  if (n) qFromLittleEndian<T>(p, static_cast<qsizetype>(n), list.data());
  return list;
}

// UTF-8 of a text; an unpaired surrogate becomes U+FFFD, as the other side's encoder does.
QByteArray utf8Of(const QString& text) {
  // The first pass only looks for an unpaired surrogate, so well-formed text is converted without
  // building a second string.
  bool clean = true;
  for (qsizetype i = 0; i < text.size() && clean; ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      // Steps over the low half of a valid pair, which would otherwise be taken for an unpaired
      // surrogate on the next turn.
      ++i;
    } else if (c.isSurrogate()) {
      clean = false;
    }
  }
  if (clean) return text.toUtf8();
  QString fixed;
  fixed.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      fixed += c;
      fixed += text.at(++i);
    } else if (c.isSurrogate()) {
      fixed += QChar(QChar::ReplacementCharacter);
    } else {
      fixed += c;
    }
  }
  return fixed.toUtf8();
}

// A claimed count only reserves this much up front; the rest grows with the elements that
// actually follow, so nested forged counts cannot multiply into a huge allocation.
constexpr std::size_t kReserveLimit = 256;

// The outermost value has depth 0, so depth 512 still passes and 513 throws. This bounds the
// recursion of both write() and read().
void depthCheck(int depth) {
  if (depth > MessageCodec::kMaxDepth) {
    throw CodecError(QStringLiteral("Message nested too deeply"));
  }
}

}  // namespace

const MessageCodec& MessageCodec::instance() {
  static const MessageCodec codec;
  return codec;
}

QByteArray MessageCodec::encode(const MessageValue& value) const {
  QByteArray bytes;
  WriteBuffer out(bytes);
  write(out, value, 0);
  return bytes;
}

// Decoding must use up the whole message. Callers with several values in one message use
// readValue(), which leaves the rest unread.
MessageValue MessageCodec::decode(const QByteArray& message) const {
  ReadBuffer in(message);
  MessageValue value = read(in, 0);
  if (!in.atEnd()) throw CodecError(QStringLiteral("Unexpected bytes after the message"));
  return value;
}

// The value is added at the buffer's current position, so its padding depends on what was written
// before it. The depth starts again at 0 for each call.
void MessageCodec::writeValue(WriteBuffer& out, const MessageValue& value) const {
  write(out, value, 0);
}

MessageValue MessageCodec::readValue(ReadBuffer& in) const {
  return read(in, 0);
}

// If this throws part way, the bytes already written stay in the buffer; encode() drops them
// together with its local array.
void MessageCodec::write(WriteBuffer& out, const MessageValue& value,
                                 int depth) const {
  depthCheck(depth);
  switch (value.type()) {
    case MessageValue::Type::null:
      out.putByte(kNull);
      break;
    case MessageValue::Type::boolean:
      out.putByte(*value.getIf<bool>() ? kTrue : kFalse);
      break;
    case MessageValue::Type::int32:
      out.putByte(kInt32);
      out.putInt32(*value.getIf<std::int32_t>());
      break;
    case MessageValue::Type::int64:
      out.putByte(kInt64);
      out.putInt64(*value.getIf<std::int64_t>());
      break;
    case MessageValue::Type::float64:
      out.putByte(kFloat64);
      // The type byte comes first and the padding after it: at the start of a message that is one
      // type byte, seven zero bytes and then the eight bytes of the number.
      out.align(8);
      out.putFloat64(*value.getIf<double>());
      break;
    case MessageValue::Type::string: {
      const QByteArray utf8 = utf8Of(*value.getIf<QString>());
      out.putByte(kString);
      out.putSize(static_cast<std::size_t>(utf8.size()));
      out.putBytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
      break;
    }
    case MessageValue::Type::bytes: {
      const QByteArray& bytes = *value.getIf<QByteArray>();
      out.putByte(kUint8List);
      out.putSize(static_cast<std::size_t>(bytes.size()));
      out.putBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      break;
    }
    case MessageValue::Type::int32Values:
      writeTypedList(out, kInt32List, *value.getIf<Int32Values>());
      break;
    case MessageValue::Type::int64Values:
      writeTypedList(out, kInt64List, *value.getIf<Int64Values>());
      break;
    case MessageValue::Type::float32Values:
      writeTypedList(out, kFloat32List, *value.getIf<Float32Values>());
      break;
    case MessageValue::Type::float64Values:
      writeTypedList(out, kFloat64List, *value.getIf<Float64Values>());
      break;
    case MessageValue::Type::list: {
      const MessageList& list = *value.getIf<MessageList>();
      out.putByte(kList);
      out.putSize(list.size());
      for (const MessageValue& v : list) write(out, v, depth + 1);
      break;
    }
    case MessageValue::Type::map: {
      const MessageMap& map = *value.getIf<MessageMap>();
      out.putByte(kMap);
      out.putSize(map.size());
      // Entries go out in insertion order, so two maps that compare equal can still encode to
      // different bytes.
      for (const auto& [k, v] : map) {
        write(out, k, depth + 1);
        write(out, v, depth + 1);
      }
      break;
    }
  }
}

MessageValue MessageCodec::read(ReadBuffer& in, int depth) const {
  depthCheck(depth);
  const std::uint8_t type = in.getByte();
  switch (type) {
    case kNull:
      return {};
    case kTrue:
      return true;
    case kFalse:
      return false;
    case kInt32:
      return in.getInt32();
    case kInt64:
      return in.getInt64();
    case kFloat64:
      in.align(8);
      return in.getFloat64();
    case kString: {
      const std::size_t n = in.getSize();
      const char* p = in.take(n);
      // A leading byte-order mark is part of the text; a character cut off at the end is
      // an error, not something to wait for.
      QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                         QStringConverter::Flag::Stateless);
      // The result must be a QString and not auto: decode() returns a lazy object, and the
      // conversion, which sets the error state tested next, runs only when that object becomes a
      // string.
      QString text = decoder.decode(QByteArrayView(p, static_cast<qsizetype>(n)));
      if (decoder.hasError()) throw CodecError(QStringLiteral("Invalid UTF-8 in a string"));
      return text;
    }
    case kUint8List: {
      const std::size_t n = in.getSize();
      const char* p = in.take(n);
      // Copies the bytes, so the value does not depend on the message staying alive.
      return QByteArray(p, static_cast<qsizetype>(n));
    }
    case kInt32List:
      return readTypedList<std::int32_t>(in);
    case kInt64List:
      return readTypedList<std::int64_t>(in);
    case kFloat32List:
      return readTypedList<float>(in);
    case kFloat64List:
      return readTypedList<double>(in);
    case kList: {
      const std::size_t n = in.getSize();
      // Every element takes at least one byte.
      if (n > in.remaining()) throw CodecError(QStringLiteral("Message truncated"));
      MessageList list;
      list.reserve(std::min(n, kReserveLimit));
      for (std::size_t i = 0; i < n; ++i) list.push_back(read(in, depth + 1));
      return list;
    }
    case kMap: {
      const std::size_t n = in.getSize();
      // Every entry takes at least two bytes.
      if (n > in.remaining() / 2) throw CodecError(QStringLiteral("Message truncated"));
      MessageMap map;
      map.reserve(std::min(n, kReserveLimit));
      // A repeated key keeps its first position and takes the last value.
      std::unordered_multimap<std::size_t, std::size_t> index;
      // The index leads from a key's hash to its positions in the map, which avoids comparing each
      // new key with all earlier ones. Reading a:1, b:2, a:3 gives a:3, b:2.
      for (std::size_t i = 0; i < n; ++i) {
        MessageValue key = read(in, depth + 1);
        MessageValue value = read(in, depth + 1);
        // The hash has to be taken before the key is moved into the map.
        const std::size_t h = hashValue(key);
        bool replaced = false;
        auto [first, last] = index.equal_range(h);
        for (auto it = first; it != last; ++it) {
          // Different keys can share a hash, so a match counts only once the keys themselves
          // compare equal. This is also why the index is a multimap.
          if (map.entries()[it->second].first == key) {
            map.valueAt(it->second) = std::move(value);
            replaced = true;
            break;
          }
        }
        if (!replaced) {
          // The map's size before the append is the position the new entry is about to get, so
          // this line must come first.
          index.emplace(h, map.size());
          map.appendUnique(std::move(key), std::move(value));
        }
      }
      return map;
    }
    default:
      throw CodecError(QStringLiteral("Unknown value type %1").arg(type));
  }
}

}  // namespace zarn::engine
