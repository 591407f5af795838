#pragma once
// The values that travel over the engine's channels: null, booleans, numbers, text, typed
// lists, lists and maps, nested freely.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zarn::engine {

class EncodableValue;

using EncodableList = std::vector<EncodableValue>;
using Int32List = std::vector<std::int32_t>;
using Int64List = std::vector<std::int64_t>;
using Float32List = std::vector<float>;
using Float64List = std::vector<double>;

// A map that keeps its entries in insertion order; keys are unique (by ==). Setting a key
// that is already present replaces its value in place.
class EncodableMap {
public:
  using Entry = std::pair<EncodableValue, EncodableValue>;
  using const_iterator = std::vector<Entry>::const_iterator;

  EncodableMap();
  EncodableMap(std::initializer_list<Entry> entries);
  EncodableMap(const EncodableMap&);
  EncodableMap(EncodableMap&&) noexcept;
  EncodableMap& operator=(const EncodableMap&);
  EncodableMap& operator=(EncodableMap&&) noexcept;
  ~EncodableMap();

  void set(EncodableValue key, EncodableValue value);
  // The value stored under key, or nullptr.
  const EncodableValue* find(const EncodableValue& key) const;
  bool contains(const EncodableValue& key) const;
  // Removes key; false when it was not there.
  bool remove(const EncodableValue& key);

  std::size_t size() const noexcept;
  bool empty() const noexcept;
  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;
  const std::vector<Entry>& entries() const noexcept;

  // Appends without looking for an existing key; the caller guarantees uniqueness.
  void appendUnique(EncodableValue key, EncodableValue value);
  // The value of the i-th entry, for replacing it in place.
  EncodableValue& valueAt(std::size_t i);
  void reserve(std::size_t n);

  // Equal when both hold the same keys with equal values, in any order.
  friend bool operator==(const EncodableMap& a, const EncodableMap& b);

private:
  std::vector<Entry> entries_;
};

using EncodableVariant =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, QString, QByteArray,
                 Int32List, Int64List, Float32List, Float64List, EncodableList, EncodableMap>;

class EncodableValue {
public:
  // The kinds in the order of the variant's alternatives.
  enum class Type {
    null, boolean, int32, int64, float64, string, uint8List, int32List, int64List,
    float32List, float64List, list, map
  };

  EncodableValue() = default;
  EncodableValue(std::nullptr_t) {}
  EncodableValue(bool v) : v_(v) {}
  EncodableValue(std::int32_t v) : v_(v) {}
  EncodableValue(std::int64_t v) : v_(v) {}
  EncodableValue(long long v) : v_(static_cast<std::int64_t>(v)) {}
  EncodableValue(double v) : v_(v) {}
  EncodableValue(QString v) : v_(std::move(v)) {}
  EncodableValue(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
  EncodableValue(const char16_t* utf16) : v_(QStringView(utf16).toString()) {}
  EncodableValue(QByteArray v) : v_(std::move(v)) {}
  EncodableValue(Int32List v) : v_(std::move(v)) {}
  EncodableValue(Int64List v) : v_(std::move(v)) {}
  EncodableValue(Float32List v) : v_(std::move(v)) {}
  EncodableValue(Float64List v) : v_(std::move(v)) {}
  EncodableValue(EncodableList v) : v_(std::move(v)) {}
  EncodableValue(EncodableMap v) : v_(std::move(v)) {}
  // Other pointers would silently become booleans.
  template <class T>
  EncodableValue(T*) = delete;

  Type type() const noexcept { return static_cast<Type>(v_.index()); }
  bool isNull() const noexcept { return v_.index() == 0; }

  template <class T>
  bool is() const noexcept { return std::holds_alternative<T>(v_); }
  // The held value when it is a T, else nullptr.
  template <class T>
  const T* getIf() const noexcept { return std::get_if<T>(&v_); }
  template <class T>
  T* getIf() noexcept { return std::get_if<T>(&v_); }

  // An int32 or int64 as a 64-bit integer; nothing for any other kind.
  std::optional<std::int64_t> integer() const noexcept;
  // The text when this is a string; nothing otherwise.
  std::optional<QString> string() const;

  const EncodableVariant& variant() const noexcept { return v_; }

  // Like ==, except that a NaN equals a NaN, so a value always equals itself.
  friend bool operator==(const EncodableValue& a, const EncodableValue& b);

  // A readable form for test failures and debug lines.
  QString debugString() const;

private:
  EncodableVariant v_;
};

inline EncodableValue& EncodableMap::valueAt(std::size_t i) { return entries_[i].second; }
inline void EncodableMap::reserve(std::size_t n) { entries_.reserve(n); }
inline bool EncodableMap::contains(const EncodableValue& key) const { return find(key) != nullptr; }
inline std::size_t EncodableMap::size() const noexcept { return entries_.size(); }
inline bool EncodableMap::empty() const noexcept { return entries_.empty(); }
inline EncodableMap::const_iterator EncodableMap::begin() const noexcept { return entries_.begin(); }
inline EncodableMap::const_iterator EncodableMap::end() const noexcept { return entries_.end(); }
inline const std::vector<EncodableMap::Entry>& EncodableMap::entries() const noexcept {
  return entries_;
}

// A hash consistent with ==.
std::size_t hashValue(const EncodableValue& value);

// Printing for GoogleTest.
void PrintTo(const EncodableValue& value, std::ostream* os);

}  // namespace zarn::engine
