#pragma once
// The PDF object model of the writer: values as they appear in a file, and their
// serialisation. Objects are written with generation 0 throughout.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace zarn::writer {

class PdfValue;

// A name such as /Type. Holds the bytes after the slash, unescaped.
struct PdfName {
  QByteArray name;
  bool operator==(const PdfName&) const = default;
};

// A byte string; written as a literal (...) string, or as <...> when hex is set.
struct PdfString {
  QByteArray bytes;
  bool hex = false;
  bool operator==(const PdfString&) const = default;
};

// A reference to an indirect object ("n 0 R").
struct PdfRef {
  int number = 0;
  bool operator==(const PdfRef&) const = default;
};

class PdfArray {
public:
  PdfArray() = default;
  PdfArray(std::initializer_list<PdfValue> items);
  void append(PdfValue value);
  int size() const;  // defined below, once PdfValue is complete
  const PdfValue& at(int i) const;
  const std::vector<PdfValue>& items() const { return items_; }
  bool operator==(const PdfArray& other) const;

private:
  std::vector<PdfValue> items_;
};

// A dictionary that keeps its keys in insertion order; setting a key again replaces
// its value in place.
class PdfDict {
public:
  PdfDict() = default;
  void set(const QByteArray& key, PdfValue value);
  bool contains(const QByteArray& key) const;
  const PdfValue* find(const QByteArray& key) const;
  void remove(const QByteArray& key);
  int size() const { return int(keys_.size()); }
  bool isEmpty() const { return keys_.empty(); }
  const std::vector<QByteArray>& keys() const { return keys_; }
  const std::vector<PdfValue>& values() const { return values_; }
  bool operator==(const PdfDict& other) const;

private:
  std::vector<QByteArray> keys_;
  std::vector<PdfValue> values_;
};

class PdfValue {
public:
  using Storage = std::variant<std::monostate, bool, qint64, double, PdfName, PdfString,
                               PdfArray, PdfDict, PdfRef>;

  PdfValue() = default;  // null
  PdfValue(std::nullptr_t) {}
  PdfValue(bool b) : v_(b) {}
  PdfValue(int i) : v_(qint64(i)) {}
  PdfValue(qint64 i) : v_(i) {}
  PdfValue(double d) : v_(d) {}
  PdfValue(PdfName n) : v_(std::move(n)) {}
  PdfValue(PdfString s) : v_(std::move(s)) {}
  PdfValue(PdfArray a) : v_(std::move(a)) {}
  PdfValue(PdfDict d) : v_(std::move(d)) {}
  PdfValue(PdfRef r) : v_(r) {}
  // Not a string: a bare C string would silently become a bool.
  PdfValue(const char*) = delete;

  const Storage& storage() const { return v_; }
  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  template <class T> bool is() const { return std::holds_alternative<T>(v_); }
  template <class T> const T& as() const { return std::get<T>(v_); }
  bool operator==(const PdfValue& other) const { return v_ == other.v_; }

private:
  Storage v_;
};

inline int PdfArray::size() const { return int(items_.size()); }

// Shorthands for building objects.
inline PdfName name(const QByteArray& n) { return PdfName{n}; }
inline PdfString literal(const QByteArray& bytes) { return PdfString{bytes, false}; }
inline PdfString hexString(const QByteArray& bytes) { return PdfString{bytes, true}; }
inline PdfRef ref(int number) { return PdfRef{number}; }

// Writes a number the way a PDF reader expects it: no exponent, at most five
// decimals, no trailing zeros, never "-0". A number that is not finite is an
// ArgumentError.
QByteArray formatNumber(double value);

// The name with its slash, delimiters and bytes outside 0x21..0x7E written as #xx.
QByteArray serializeName(const QByteArray& name);
// A literal string with (, ) and \ escaped and line breaks and other control bytes
// written as escapes, so that no reader can change them.
QByteArray serializeLiteral(const QByteArray& bytes);
QByteArray serializeHex(const QByteArray& bytes);

// Serialises a value. When noStrings is set, a string anywhere inside the value is
// a StateError (an encrypted document may carry no unencrypted strings but its own).
QByteArray serialize(const PdfValue& value, bool noStrings = false);

}  // namespace zarn::writer
