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

class MessageValue;

using MessageList = std::vector<MessageValue>;
using Int32Values = std::vector<std::int32_t>;
using Int64Values = std::vector<std::int64_t>;
using Float32Values = std::vector<float>;
using Float64Values = std::vector<double>;

// A map that keeps its entries in insertion order; keys are unique (by ==). Setting a key
// that is already present replaces its value in place.
class MessageMap {
public:
  using Entry = std::pair<MessageValue, MessageValue>;
  using const_iterator = std::vector<Entry>::const_iterator;

  MessageMap();
  MessageMap(std::initializer_list<Entry> entries);
  MessageMap(const MessageMap&);
  MessageMap(MessageMap&&) noexcept;
  MessageMap& operator=(const MessageMap&);
  MessageMap& operator=(MessageMap&&) noexcept;
  ~MessageMap();

  void set(MessageValue key, MessageValue value);
  // The value stored under key, or nullptr.
  const MessageValue* find(const MessageValue& key) const;
  bool contains(const MessageValue& key) const;
  // Removes key; false when it was not there.
  bool remove(const MessageValue& key);

  std::size_t size() const noexcept;
  bool empty() const noexcept;
  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;
  const std::vector<Entry>& entries() const noexcept;

  // Appends without looking for an existing key; the caller guarantees uniqueness.
  void appendUnique(MessageValue key, MessageValue value);
  // The value of the i-th entry, for replacing it in place.
  MessageValue& valueAt(std::size_t i);
  void reserve(std::size_t n);

  // Equal when both hold the same keys with equal values, in any order.
  friend bool operator==(const MessageMap& a, const MessageMap& b);

private:
  std::vector<Entry> entries_;
};

using MessageVariant =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, QString, QByteArray,
                 Int32Values, Int64Values, Float32Values, Float64Values, MessageList, MessageMap>;

class MessageValue {
public:
  // The kinds in the order of the variant's alternatives.
  enum class Type {
    null, boolean, int32, int64, float64, string, bytes, int32Values, int64Values,
    float32Values, float64Values, list, map
  };

  MessageValue() = default;
  MessageValue(std::nullptr_t) {}
  MessageValue(bool v) : v_(v) {}
  MessageValue(std::int32_t v) : v_(v) {}
  MessageValue(std::int64_t v) : v_(v) {}
  MessageValue(long long v) : v_(static_cast<std::int64_t>(v)) {}
  MessageValue(double v) : v_(v) {}
  MessageValue(QString v) : v_(std::move(v)) {}
  MessageValue(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
  MessageValue(const char16_t* utf16) : v_(QStringView(utf16).toString()) {}
  MessageValue(QByteArray v) : v_(std::move(v)) {}
  MessageValue(Int32Values v) : v_(std::move(v)) {}
  MessageValue(Int64Values v) : v_(std::move(v)) {}
  MessageValue(Float32Values v) : v_(std::move(v)) {}
  MessageValue(Float64Values v) : v_(std::move(v)) {}
  MessageValue(MessageList v) : v_(std::move(v)) {}
  MessageValue(MessageMap v) : v_(std::move(v)) {}
  // Other pointers would silently become booleans.
  template <class T>
  MessageValue(T*) = delete;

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

  const MessageVariant& variant() const noexcept { return v_; }

  // Like ==, except that a NaN equals a NaN, so a value always equals itself.
  friend bool operator==(const MessageValue& a, const MessageValue& b);

  // A readable form for test failures and debug lines.
  QString debugString() const;

private:
  MessageVariant v_;
};

inline MessageValue& MessageMap::valueAt(std::size_t i) { return entries_[i].second; }
inline void MessageMap::reserve(std::size_t n) { entries_.reserve(n); }
inline bool MessageMap::contains(const MessageValue& key) const { return find(key) != nullptr; }
inline std::size_t MessageMap::size() const noexcept { return entries_.size(); }
inline bool MessageMap::empty() const noexcept { return entries_.empty(); }
inline MessageMap::const_iterator MessageMap::begin() const noexcept { return entries_.begin(); }
inline MessageMap::const_iterator MessageMap::end() const noexcept { return entries_.end(); }
inline const std::vector<MessageMap::Entry>& MessageMap::entries() const noexcept {
  return entries_;
}

// A hash consistent with ==.
std::size_t hashValue(const MessageValue& value);

// Printing for GoogleTest.
void PrintTo(const MessageValue& value, std::ostream* os);

}  // namespace zarn::engine
