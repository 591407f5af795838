#pragma once
// Byte buffers for the standard encodings. Positions, and so alignment, count from the
// start of the message; numbers are little-endian.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace zarn::engine {

// Appends to a message; alignment padding is written as zero bytes.
class WriteBuffer {
public:
  explicit WriteBuffer(QByteArray& out) : out_(out) {}

  void putByte(std::uint8_t b) { out_.append(static_cast<char>(b)); }
  void putInt32(std::int32_t v);
  void putInt64(std::int64_t v);
  void putFloat64(double v);  // without alignment; see align()
  void putBytes(const char* data, std::size_t n) { out_.append(data, static_cast<qsizetype>(n)); }
  // A size: one byte below 254, 254 and a uint16 up to 0xffff, else 255 and a uint32.
  void putSize(std::size_t size);
  void align(std::size_t alignment);
  std::size_t position() const { return static_cast<std::size_t>(out_.size()); }
  QByteArray& data() { return out_; }

private:
  QByteArray& out_;
};

// Reads a message; every read checks the remaining length first and throws CodecError
// instead of reading past the end.
class ReadBuffer {
public:
  explicit ReadBuffer(const QByteArray& data)
      : data_(data), size_(static_cast<std::size_t>(data.size())) {}

  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return size_ - pos_; }
  bool atEnd() const { return pos_ == size_; }

  std::uint8_t getByte();
  std::int32_t getInt32();
  std::int64_t getInt64();
  double getFloat64();
  std::size_t getSize();
  // Skips the padding up to the alignment; every padding byte must be zero.
  void align(std::size_t alignment);
  // A pointer to the next n bytes, which are then consumed.
  const char* take(std::size_t n);

private:
  void need(std::size_t n) const;

  const QByteArray& data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace zarn::engine
