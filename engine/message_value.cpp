/*
 * Implements equality, hashing, lookup and printing for message values. The three notions of
 * sameness have to agree: operator== decides when two values are equal, hashValue() must give
 * equal values the same hash, and MessageMap finds its keys with that same ==. Lists and maps
 * recurse into their elements through these functions, so the rules for floating-point numbers
 * hold at every level. A change to equality therefore needs a matching change to the hash, or the
 * decoder's search for repeated keys would miss some.
 */
#include "engine/message_value.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <ostream>

namespace zarn::engine {

namespace {

// Plain == already makes -0 equal to +0; the second part adds that one NaN equals another,
// whatever their bits.
bool sameDouble(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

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

// The order of the arguments matters, so the lists [1, 2] and [2, 1] normally get different
// hashes.
std::uint64_t combine(std::uint64_t seed, std::uint64_t h) {
  return mix(seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)));
}

std::uint64_t hashDouble(double d) {
  // NaNs can differ in their bits but compare equal here, so they must share one hash.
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
    // Floating-point elements print with QString::number's default of six significant digits, so
    // two lists that differ slightly can look the same: 0.1234567 shows as 0.123457.
    out += QString::number(v[i]);
  }
  return out + u']';
}

}  // namespace

// --- MessageMap ------------------------------------------------------------------------

MessageMap::MessageMap() = default;
MessageMap::MessageMap(std::initializer_list<Entry> entries) {
  entries_.reserve(entries.size());
  // Going through set() keeps the keys unique: {{"a", 1}, {"a", 2}} ends as one entry with the
  // value 2.
  for (const Entry& e : entries) set(e.first, e.second);
}
// The header defines MessageMap while MessageValue is still incomplete. Here it is complete, as
// copying, moving and destroying the entries requires.
MessageMap::MessageMap(const MessageMap&) = default;
MessageMap::MessageMap(MessageMap&&) noexcept = default;
MessageMap& MessageMap::operator=(const MessageMap&) = default;
MessageMap& MessageMap::operator=(MessageMap&&) noexcept = default;
MessageMap::~MessageMap() = default;

// Searches the entries one by one, so the cost grows with the map. When the key is found, the
// stored key stays and the new one is dropped: setting -0.0 over 0.0 leaves 0.0 as the key.
void MessageMap::set(MessageValue key, MessageValue value) {
  for (Entry& e : entries_) {
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into the entry vector, so adding or removing entries can leave it dangling.
const MessageValue* MessageMap::find(const MessageValue& key) const {
  for (const Entry& e : entries_) {
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

bool MessageMap::remove(const MessageValue& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == key) {
      // Erasing shifts the later entries down by one: their order stays, but positions kept for
      // valueAt() no longer fit.
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

// With a duplicate key, find() would only ever reach the first entry, and operator== could no
// longer rely on equal sizes. The decoder checks its own index before calling this.
void MessageMap::appendUnique(MessageValue key, MessageValue value) {
  entries_.emplace_back(std::move(key), std::move(value));
}

bool operator==(const MessageMap& a, const MessageMap& b) {
  if (a.size() != b.size()) return false;
  // Usually both were built in the same order; compare pairwise first.
  bool sameOrder = true;
  for (std::size_t i = 0; i < a.entries_.size(); ++i) {
    if (!(a.entries_[i].first == b.entries_[i].first)) {
      sameOrder = false;
      break;
    }
    // The keys match here, and a key occurs once in each map, so a different value settles the
    // answer without a search.
    if (!(a.entries_[i].second == b.entries_[i].second)) return false;
  }
  if (sameOrder) return true;
  // Looking up a's keys in b is enough: sizes are equal and keys unique, so b cannot hold a
  // further key. For {a:1, b:2} and {b:2, a:1} the loop above stops at the first pair, and both
  // lookups here succeed.
  for (const MessageMap::Entry& e : a.entries_) {
    const MessageValue* other = b.find(e.first);
    if (!other || !(*other == e.second)) return false;
  }
  return true;
}

// --- MessageValue ----------------------------------------------------------------------

std::optional<std::int64_t> MessageValue::integer() const noexcept {
  if (const auto* i = std::get_if<std::int32_t>(&v_)) return *i;
  if (const auto* l = std::get_if<std::int64_t>(&v_)) return *l;
  return std::nullopt;
}

std::optional<QString> MessageValue::string() const {
  if (const auto* s = std::get_if<QString>(&v_)) return *s;
  return std::nullopt;
}

bool operator==(const MessageValue& a, const MessageValue& b) {
  // The kinds must match first, so an int32 1 and an int64 1 are different values and different
  // map keys.
  if (a.v_.index() != b.v_.index()) return false;
  switch (a.type()) {
    case MessageValue::Type::float64:
      return sameDouble(std::get<double>(a.v_), std::get<double>(b.v_));
    case MessageValue::Type::float32Values:
      return sameFloats(std::get<Float32Values>(a.v_), std::get<Float32Values>(b.v_));
    case MessageValue::Type::float64Values:
      return sameFloats(std::get<Float64Values>(a.v_), std::get<Float64Values>(b.v_));
    default:
      // Lists and maps land here too; their elements are compared with the operators of this file,
      // so a NaN inside a list still equals a NaN.
      return a.v_ == b.v_;
  }
}

std::size_t hashValue(const MessageValue& value) {
  // Starting from the kind separates values that look alike, such as int32 1 and int64 1. Null
  // adds nothing more and hashes to 1.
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
          // The fixed seed 0 keeps the hash independent of the random seed that QHash uses for
          // each process.
          h = combine(h, qHash(v, 0));
        } else if constexpr (std::is_same_v<T, Int32Values> || std::is_same_v<T, Int64Values>) {
          for (auto x : v) h = combine(h, mix(static_cast<std::uint64_t>(x)));
        } else if constexpr (std::is_same_v<T, Float32Values> || std::is_same_v<T, Float64Values>) {
          for (auto x : v) h = combine(h, hashDouble(x));
        } else if constexpr (std::is_same_v<T, MessageList>) {
          for (const auto& x : v) h = combine(h, hashValue(x));
        } else if constexpr (std::is_same_v<T, MessageMap>) {
          // Order-independent, like the map's equality.
          std::uint64_t sum = 0;
          // A sum does not depend on the order of its terms, and unsigned overflow simply wraps.
          // Each key is combined with its own value first, so {a:1, b:2} and {a:2, b:1} normally
          // differ.
          for (const auto& e : v) sum += combine(hashValue(e.first), hashValue(e.second));
          h = combine(h, sum);
        }
      },
      value.variant());
  return static_cast<std::size_t>(h);
}

// The notation shows the kind as well as the value, so a failed comparison of 1 with 1L or 1d can
// be understood from the text.
QString MessageValue::debugString() const {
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
          return QString::number(v) + u'L';
        } else if constexpr (std::is_same_v<T, double>) {
          // Seventeen significant digits tell any two different finite doubles apart, at the price
          // of longer output: 0.1 prints as 0.10000000000000001d.
          return QString::number(v, 'g', 17) + u'd';
        } else if constexpr (std::is_same_v<T, QString>) {
          return quoted(v);
        } else if constexpr (std::is_same_v<T, QByteArray>) {
          return QStringLiteral("u8[") + QString::fromLatin1(v.toHex(' ')) + u']';
        } else if constexpr (std::is_same_v<T, Int32Values>) {
          return numbers("i32", v);
        } else if constexpr (std::is_same_v<T, Int64Values>) {
          return numbers("i64", v);
        } else if constexpr (std::is_same_v<T, Float32Values>) {
          return numbers("f32", v);
        } else if constexpr (std::is_same_v<T, Float64Values>) {
          return numbers("f64", v);
        } else if constexpr (std::is_same_v<T, MessageList>) {
          QString out = QStringLiteral("[");
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += QStringLiteral(", ");
            out += v[i].debugString();
          }
          return out + u']';
        } else {
          // The map is the one alternative left at this point; a kind added to the variant needs
          // its own branch above.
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

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of MessageValue.
void PrintTo(const MessageValue& value, std::ostream* os) {
  *os << value.debugString().toStdString();
}

}  // namespace zarn::engine
