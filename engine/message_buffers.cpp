/*
 * Turns numbers and sizes into little-endian bytes at the end of a caller's array, and reads them
 * back. Writing appends directly to that array, so its length is the current position. Reading
 * goes through take(), which checks the bounds and moves the position. Neither side pads by
 * itself: a reader must call align() at the same points as the writer did.
 */
#include "engine/message_buffers.h"

#include <QtEndian>

#include <cstring>

#include "engine/engine_errors.h"

namespace zarn::engine {

void WriteBuffer::putInt32(std::int32_t v) {
  char b[4];
  qToLittleEndian(v, b);
  out_.append(b, 4);
}

void WriteBuffer::putInt64(std::int64_t v) {
  char b[8];
  qToLittleEndian(v, b);
  out_.append(b, 8);
}

void WriteBuffer::putFloat64(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  char b[8];
  qToLittleEndian(bits, b);
  out_.append(b, 8);
}

// For example, 253 is written as one byte, 254 as 254 254 0, and 65536 as 255 0 0 1 0.
void WriteBuffer::putSize(std::size_t size) {
  if (size < 254) {
    putByte(static_cast<std::uint8_t>(size));
  } else if (size <= 0xffff) {
    putByte(254);
    char b[2];
    qToLittleEndian(static_cast<std::uint16_t>(size), b);
    out_.append(b, 2);
  } else if (size <= 0xffffffffULL) {
    putByte(255);
    char b[4];
    qToLittleEndian(static_cast<std::uint32_t>(size), b);
    out_.append(b, 4);
  } else {
    throw CodecError(QStringLiteral("Value too large to encode"));
  }
}

// At position 5 with alignment 8 this adds three zero bytes; at position 8 it adds none. The
// alignment must not be zero.
void WriteBuffer::align(std::size_t alignment) {
  const std::size_t mod = position() % alignment;
  if (mod) out_.append(static_cast<qsizetype>(alignment - mod), '\0');
}

// Comparing with what remains, rather than adding n to the position, keeps a huge n from
// overflowing the sum.
void ReadBuffer::need(std::size_t n) const {
  if (n > remaining()) throw CodecError(QStringLiteral("Message truncated"));
}

// The pointer leads into the message itself, so it is usable only while that array lives
// unchanged. A failed check leaves the position where it was.
const char* ReadBuffer::take(std::size_t n) {
  need(n);
  const char* p = data_.constData() + pos_;
  pos_ += n;
  return p;
}

std::uint8_t ReadBuffer::getByte() {
  return static_cast<std::uint8_t>(*take(1));
}

std::int32_t ReadBuffer::getInt32() {
  return qFromLittleEndian<std::int32_t>(take(4));
}

std::int64_t ReadBuffer::getInt64() {
  return qFromLittleEndian<std::int64_t>(take(8));
}

double ReadBuffer::getFloat64() {
  const std::uint64_t bits = qFromLittleEndian<std::uint64_t>(take(8));
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// A longer form than needed is accepted: 254 5 0 reads as 5.
std::size_t ReadBuffer::getSize() {
  const std::uint8_t b = getByte();
  if (b < 254) return b;
  if (b == 254) return qFromLittleEndian<std::uint16_t>(take(2));
  return qFromLittleEndian<std::uint32_t>(take(4));
}

void ReadBuffer::align(std::size_t alignment) {
  const std::size_t mod = pos_ % alignment;
  if (!mod) return;
  const std::size_t pad = alignment - mod;
  const char* p = take(pad);
  for (std::size_t i = 0; i < pad; ++i) {
    if (p[i] != 0) throw CodecError(QStringLiteral("Invalid alignment padding"));
  }
}

}  // namespace zarn::engine
