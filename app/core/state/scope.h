#pragma once
// The state scope: app-wide holders made on first use and kept for the scope's life.
//
// A Provider names one holder and says how to make it. Scope::read() makes the holder the
// first time it is asked for and hands out the same object afterwards. A scope may be
// given a ready object for a provider instead (main does this with the loaded preferences
// store). The root scope, built by main, lives for the whole run.
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zarn {

class Scope;

template <class T>
class Provider {
public:
  using Create = std::function<std::shared_ptr<T>(Scope&)>;
  Provider(QString name, Create create) : name_(std::move(name)), create_(std::move(create)) {}
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;

  const QString& name() const { return name_; }
  std::shared_ptr<T> create(Scope& scope) const { return create_(scope); }

private:
  QString name_;
  Create create_;
};

class Scope {
public:
  Scope() = default;
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  // Holders go in the reverse order of their making.
  ~Scope();

  // The provider's holder, made now when this scope has none yet.
  template <class T>
  T& read(const Provider<T>& provider) {
    if (void* found = find(&provider)) return *static_cast<T*>(found);
    std::shared_ptr<T> made = provider.create(*this);
    T* raw = made.get();
    add(&provider, std::shared_ptr<void>(std::move(made)));
    return *raw;
  }

  // True when the provider's holder exists in this scope.
  template <class T>
  bool contains(const Provider<T>& provider) const {
    return find(&provider) != nullptr;
  }

  // Supplies the holder of a provider; replaces one made earlier.
  template <class T>
  void overrideWith(const Provider<T>& provider, std::shared_ptr<T> value) {
    forget(&provider);
    add(&provider, std::shared_ptr<void>(std::move(value)));
  }
  // Supplies an object that the caller keeps alive for as long as the scope is used.
  template <class T>
  void overrideWith(const Provider<T>& provider, T& value) {
    overrideWith(provider, std::shared_ptr<T>(&value, [](T*) {}));
  }

  // Drops every holder (tests use this to start afresh).
  void clear();

private:
  struct Entry {
    const void* key;
    std::shared_ptr<void> value;
  };
  void* find(const void* key) const;
  void add(const void* key, std::shared_ptr<void> value);
  void forget(const void* key);

  std::vector<Entry> entries_;  // in the order of making
};

// The app-wide scope. main supplies the preferences store before any view exists.
Scope& rootScope();

// Shorthand for rootScope().read(provider).
template <class T>
T& read(const Provider<T>& provider) {
  return rootScope().read(provider);
}

}  // namespace zarn
