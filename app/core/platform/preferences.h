#pragma once
// The key-value preferences store: texts and booleans under string keys.
//
// The store is loaded once; after that every read is synchronous and sees the in-memory
// copy. Every write changes that copy at once and is written through asynchronously, in
// the order of the calls. The future of a write fails with PreferencesError when the
// write-through fails; the in-memory value stays changed.
#include "core/errors.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>

namespace zarn::platform {

class PreferencesError : public ZarnError {
public:
  using ZarnError::ZarnError;
};

class PreferencesStore {
public:
  virtual ~PreferencesStore() = default;

  // Reads what the system keeps. Only the first call loads; later calls complete at once.
  virtual QFuture<void> load() = 0;

  // The value under key, or nothing when the key is missing or holds the other type.
  virtual std::optional<QString> getString(const QString& key) const = 0;
  virtual std::optional<bool> getBool(const QString& key) const = 0;

  virtual QFuture<void> setString(const QString& key, const QString& value) = 0;
  virtual QFuture<void> setBool(const QString& key, bool value) = 0;
  virtual QFuture<void> remove(const QString& key) = 0;

  // Every key held, sorted.
  virtual QStringList keys() const = 0;
};

}  // namespace zarn::platform
