/*
 * Stores PDF arrays and dictionaries and turns value trees into the bytes of PDF syntax.
 * Serialisation starts in serialize(), which hands one output buffer to a visitor; containers call
 * back into appendValue() for their children, so the buffer and the noStrings flag reach every
 * depth. Names, strings and numbers go through their own formatting functions, which can also be
 * called directly. Dictionaries live in two parallel vectors, where index i of one belongs to
 * index i of the other.
 */
#include "core/pdf_writer/pdf_objects.h"

#include "core/errors.h"

#include <cmath>
#include <cstdio>

namespace zarn::writer {

PdfArray::PdfArray(std::initializer_list<PdfValue> items) : items_(items) {}

void PdfArray::append(PdfValue value) { items_.push_back(std::move(value)); }

const PdfValue& PdfArray::at(int i) const {
  if (i < 0 || i >= size()) throw RangeError(QStringLiteral("Array index %1 outside 0..%2").arg(i).arg(size() - 1));
  return items_[size_t(i)];
}

bool PdfArray::operator==(const PdfArray& other) const { return items_ == other.items_; }

void PdfDict::set(const QByteArray& key, PdfValue value) {
  for (size_t i = 0; i < keys_.size(); ++i) {
    // Overwriting in place keeps the key's position, so the written order doesn't change, and
    // keeps keys unique, which lets find() and remove() stop at the first match.
    if (keys_[i] == key) {
      values_[i] = std::move(value);
      return;
    }
  }
  keys_.push_back(key);
  values_.push_back(std::move(value));
}

bool PdfDict::contains(const QByteArray& key) const { return find(key) != nullptr; }

// A linear search. The pointer refers into the values vector, so a later set() or remove() can
// invalidate it. A key set to null is still found; only an absent key gives nullptr.
const PdfValue* PdfDict::find(const QByteArray& key) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return &values_[i];
  return nullptr;
}

void PdfDict::remove(const QByteArray& key) {
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) {
      keys_.erase(keys_.begin() + long(i));
      // Both vectors must lose the same index, or every later key would pair with the wrong value.
      values_.erase(values_.begin() + long(i));
      return;
    }
  }
}

// Order counts: the same entries inserted in a different order compare unequal.
bool PdfDict::operator==(const PdfDict& other) const {
  return keys_ == other.keys_ && values_ == other.values_;
}

QByteArray formatNumber(double value) {
  if (!std::isfinite(value)) throw ArgumentError(QStringLiteral("number is not finite"));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f", value);
  QByteArray s(buf);
  // Zeros are stripped only after a decimal point, since those of a whole number such as 100 carry
  // value. 12.5 prints as 12.50000 and becomes 12.5; 3 prints as 3.00000 and loses the point too.
  if (s.contains('.')) {
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
  }
  // Tiny negatives round to this: -0.000001 prints as -0.00000, which is stripped to -0.
  if (s == "-0") s = "0";
  return s;
}

namespace {

bool isDelimiter(char c) {
  switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']':
    case '{': case '}': case '/': case '%': case '#':
      return true;
    default:
      return false;
  }
}

const char kHex[] = "0123456789ABCDEF";

void appendValue(QByteArray& out, const PdfValue& value, bool noStrings);

// The visitor for PdfValue::Storage; an alternative added to that variant needs an overload here.
struct Appender {
  QByteArray& out;
  bool noStrings;

  void operator()(std::monostate) const { out += "null"; }
  void operator()(bool b) const { out += b ? "true" : "false"; }
  void operator()(qint64 i) const { out += QByteArray::number(i); }
  void operator()(double d) const { out += formatNumber(d); }
  void operator()(const PdfName& n) const { out += serializeName(n.name); }
  void operator()(const PdfString& s) const {
    // Applies to hex and literal strings alike, however deeply nested.
    if (noStrings)
      throw StateError(QStringLiteral("A string cannot be written in an encrypted document"));
    out += s.hex ? serializeHex(s.bytes) : serializeLiteral(s.bytes);
  }
  void operator()(const PdfArray& a) const {
    out += '[';
    bool first = true;
    for (const PdfValue& v : a.items()) {
      if (!first) out += ' ';
      first = false;
      appendValue(out, v, noStrings);
    }
    out += ']';
  }
  void operator()(const PdfDict& d) const {
    out += "<<";
    for (size_t i = 0; i < d.keys().size(); ++i) {
      if (i > 0) out += ' ';
      out += serializeName(d.keys()[i]);
      out += ' ';
      appendValue(out, d.values()[i], noStrings);
    }
    out += ">>";
  }
  void operator()(const PdfRef& r) const {
    out += QByteArray::number(r.number);
    out += " 0 R";
  }
};

void appendValue(QByteArray& out, const PdfValue& value, bool noStrings) {
  std::visit(Appender{out, noStrings}, value.storage());
}

}  // namespace

QByteArray serializeName(const QByteArray& n) {
  QByteArray out;
  out.reserve(n.size() + 1);
  out += '/';
  for (char c : n) {
    // Where char is signed, bytes from 0x80 up are negative, which would break the range test and
    // the table index. A space, 0x20, becomes #20.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u > 0x7E || isDelimiter(c)) {
      out += '#';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

QByteArray serializeLiteral(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size() + 2);
  out += '(';
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '(': out += "\\("; break;
      case ')': out += "\\)"; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        // Bytes from 0x80 up pass through raw, so the result is binary data, not text. 0x7F splits
        // into 1, 7, 7 and is written as \177.
        if (u < 0x20 || u == 0x7F) {
          // Always three octal digits, so a following digit cannot join the escape.
          out += '\\';
          out += char('0' + ((u >> 6) & 7));
          out += char('0' + ((u >> 3) & 7));
          out += char('0' + (u & 7));
        } else {
          out += c;
        }
    }
  }
  out += ')';
  return out;
}

QByteArray serializeHex(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size() * 2 + 2);
  out += '<';
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    out += kHex[u >> 4];
    out += kHex[u & 15];
  }
  out += '>';
  return out;
}

QByteArray serialize(const PdfValue& value, bool noStrings) {
  QByteArray out;
  appendValue(out, value, noStrings);
  return out;
}

}  // namespace zarn::writer
