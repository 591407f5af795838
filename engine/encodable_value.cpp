/*
 * Gives channel values their equality, hash and debug text, and implements the insertion-ordered
 * map they can hold. Map lookups scan the entries in order with the value equality, so equality
 * decides what counts as a duplicate key. Equality, hash and printing each branch on the held kind
 * and recurse through lists and maps. Equality and hash must change together: values that compare
 * equal have to produce the same hash, including NaNs, signed zeros and maps filled in different
 * orders.
 */
#include "engine/encodable_value.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <ostream>

namespace zarn::engine {

namespace {

// Plain == already treats -0 and +0 as equal; the second half adds NaN, which otherwise differs
// even from itself.
bool sameDouble(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Floats widen to double exactly, so the one comparison serves both element types without creating
// or hiding differences.
template <class F>
bool sameFloats(const std::vector<F>& a, const std::vector<F>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!sameDouble(a[i], b[i])) return false;
  }
  return true;
}

// splitmix64's finaliser: spreads nearby inputs over the whole range.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The result depends on argument order, because the seed is shifted and the new hash is not. That
// is what lets the lists [1, 2] and [2, 1] hash differently.
std::uint64_t combine(std::uint64_t seed, std::uint64_t h) {
  return mix(seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)));
}

// Follows sameDouble: NaNs can have many bit patterns, so they share one constant, and both zeros
// are reduced to one pattern before the bits are read.
std::uint64_t hashDouble(double d) {
  if (std::isnan(d)) return 0x7ff8000000000000ULL;
  if (d == 0.0) d = 0.0;  // -0 == +0
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return mix(bits);
}

QString quoted(const QString& s) {
  QString out = QStringLiteral("\"");
  for (QChar c : s) {
    if (c == u'"' || c == u'\\') out += u'\\';
    if (c.unicode() < 0x20) {
      out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    } else {
      out += c;
    }
  }
  return out + u'"';
}

template <class V>
QString numbers(const char* prefix, const std::vector<V>& v) {
  QString out = QString::fromLatin1(prefix) + u'[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += QStringLiteral(", ");
    // For floating-point elements this keeps six significant digits, so 0.1234567 prints as
    // 0.123457 and two unequal lists can print alike.
    out += QString::number(v[i]);
  }
  return out + u']';
}

}  // namespace

// --- EncodableMap ------------------------------------------------------------------------

EncodableMap::EncodableMap() = default;
EncodableMap::EncodableMap(std::initializer_list<Entry> entries) {
  entries_.reserve(entries.size());
  // Going through set keeps keys unique: {a: 1, b: 2, a: 3} ends as {a: 3, b: 2}, with a still in
  // first place.
  for (const Entry& e : entries) set(e.first, e.second);
}
// These members are defaulted here because Entry holds EncodableValue by value, and that type is
// still incomplete where the header declares the map.
EncodableMap::EncodableMap(const EncodableMap&) = default;
EncodableMap::EncodableMap(EncodableMap&&) noexcept = default;
EncodableMap& EncodableMap::operator=(const EncodableMap&) = default;
EncodableMap& EncodableMap::operator=(EncodableMap&&) noexcept = default;
EncodableMap::~EncodableMap() = default;

void EncodableMap::set(EncodableValue key, EncodableValue value) {
  for (Entry& e : entries_) {
    if (e.first == key) {
      // Only the value changes; the stored key stays. Setting +0.0 over an existing -0.0 key keeps
      // -0.0.
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

const EncodableValue* EncodableMap::find(const EncodableValue& key) const {
  for (const Entry& e : entries_) {
    // The pointer refers into the vector, so adding or removing entries can invalidate it.
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

bool EncodableMap::remove(const EncodableValue& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == key) {
      // Erasing shifts the later entries down and keeps their order. It also invalidates the
      // iterator, hence the immediate return.
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

// A duplicate added here would be hidden behind the first entry in find, and map equality relies
// on unique keys too.
void EncodableMap::appendUnique(EncodableValue key, EncodableValue value) {
  entries_.emplace_back(std::move(key), std::move(value));
}

bool operator==(const EncodableMap& a, const EncodableMap& b) {
  if (a.size() != b.size()) return false;
  // Usually both were built in the same order; compare pairwise first.
  bool sameOrder = true;
  for (std::size_t i = 0; i < a.entries_.size(); ++i) {
    if (!(a.entries_[i].first == b.entries_[i].first)) {
      sameOrder = false;
      break;
    }
    // Unequal values under the same key settle the matter at once: keys are unique, so b has no
    // other entry for it.
    if (!(a.entries_[i].second == b.entries_[i].second)) return false;
  }
  if (sameOrder) return true;
  // With equal sizes and unique keys, finding each key of a in b proves the key sets match, so no
  // reverse pass is needed. This path takes quadratic time.
  for (const EncodableMap::Entry& e : a.entries_) {
    const EncodableValue* other = b.find(e.first);
    if (!other || !(*other == e.second)) return false;
  }
  return true;
}

// --- EncodableValue ----------------------------------------------------------------------

std::optional<std::int64_t> EncodableValue::integer() const noexcept {
  if (const auto* i = std::get_if<std::int32_t>(&v_)) return *i;
  if (const auto* l = std::get_if<std::int64_t>(&v_)) return *l;
  return std::nullopt;
}

std::optional<QString> EncodableValue::string() const {
  if (const auto* s = std::get_if<QString>(&v_)) return *s;
  return std::nullopt;
}

bool operator==(const EncodableValue& a, const EncodableValue& b) {
  // Kinds never mix: int32 5 and int64 5 are unequal, and so are different keys in a map.
  if (a.v_.index() != b.v_.index()) return false;
  switch (a.type()) {
    case EncodableValue::Type::float64:
      return sameDouble(std::get<double>(a.v_), std::get<double>(b.v_));
    case EncodableValue::Type::float32List:
      return sameFloats(std::get<Float32List>(a.v_), std::get<Float32List>(b.v_));
    case EncodableValue::Type::float64List:
      return sameFloats(std::get<Float64List>(a.v_), std::get<Float64List>(b.v_));
    default:
      // For lists and maps this comes back to the operators here for each element, so nested NaNs
      // also compare equal.
      return a.v_ == b.v_;
  }
}

std::size_t hashValue(const EncodableValue& value) {
  // Starting from the kind separates equal payloads of different kinds, such as int32 5 and int64
  // 5. Null adds nothing more and hashes to 1.
  std::uint64_t h = static_cast<std::uint64_t>(value.type()) + 1;
  std::visit(
      [&h](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                             std::is_same_v<T, std::int64_t>) {
          h = combine(h, mix(static_cast<std::uint64_t>(v)));
        } else if constexpr (std::is_same_v<T, double>) {
          h = combine(h, hashDouble(v));
        } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>) {
          // The fixed seed 0 keeps the result independent of Qt's per-process hash seed.
          h = combine(h, qHash(v, 0));
        } else if constexpr (std::is_same_v<T, Int32List> || std::is_same_v<T, Int64List>) {
          for (auto x : v) h = combine(h, mix(static_cast<std::uint64_t>(x)));
        } else if constexpr (std::is_same_v<T, Float32List> || std::is_same_v<T, Float64List>) {
          for (auto x : v) h = combine(h, hashDouble(x));
        } else if constexpr (std::is_same_v<T, EncodableList>) {
          for (const auto& x : v) h = combine(h, hashValue(x));
        } else if constexpr (std::is_same_v<T, EncodableMap>) {
          // Order-independent, like the map's equality.
          std::uint64_t sum = 0;
          // Addition commutes, and unsigned overflow simply wraps, so entry order drops out.
          // Combining key with value first keeps each pair together, so {1: 2} and {2: 1} have
          // different inputs to the sum.
          for (const auto& e : v) sum += combine(hashValue(e.first), hashValue(e.second));
          h = combine(h, sum);
        }
      },
      value.variant());
  return static_cast<std::size_t>(h);
}

QString EncodableValue::debugString() const {
  return std::visit(
      [](const auto& v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return QStringLiteral("null");
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? QStringLiteral("true") : QStringLiteral("false");
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          return QString::number(v);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          // Suffixes reveal the kind: 1 is an int32, 1L an int64 and 1d a double.
          return QString::number(v) + u'L';
        } else if constexpr (std::is_same_v<T, double>) {
          // Seventeen significant digits are enough to tell any two finite doubles apart; 0.1
          // prints as 0.10000000000000001d.
          return QString::number(v, 'g', 17) + u'd';
        } else if constexpr (std::is_same_v<T, QString>) {
          return quoted(v);
        } else if constexpr (std::is_same_v<T, QByteArray>) {
          // Bytes print as spaced hex pairs, so 1 and 255 give u8[01 ff].
          return QStringLiteral("u8[") + QString::fromLatin1(v.toHex(' ')) + u']';
        } else if constexpr (std::is_same_v<T, Int32List>) {
          return numbers("i32", v);
        } else if constexpr (std::is_same_v<T, Int64List>) {
          return numbers("i64", v);
        } else if constexpr (std::is_same_v<T, Float32List>) {
          return numbers("f32", v);
        } else if constexpr (std::is_same_v<T, Float64List>) {
          return numbers("f64", v);
        } else if constexpr (std::is_same_v<T, EncodableList>) {
          QString out = QStringLiteral("[");
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += QStringLiteral(", ");
            out += v[i].debugString();
          }
          return out + u']';
        } else {
          // Only the map is left for this branch. Entries print in insertion order, so equal maps
          // can give different text.
          QString out = QStringLiteral("{");
          bool first = true;
          for (const auto& e : v) {
            if (!first) out += QStringLiteral(", ");
            first = false;
            out += e.first.debugString() + QStringLiteral(": ") + e.second.debugString();
          }
          return out + u'}';
        }
      },
      v_);
}

void PrintTo(const EncodableValue& value, std::ostream* os) {
  *os << value.debugString().toStdString();
}

}  // namespace zarn::engine
