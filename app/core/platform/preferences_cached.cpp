/*
 * Answers reads from one JSON object and sends each set or remove through changed(), which passes
 * the entire object to the subclass's writeThrough. A write therefore carries the full state, not
 * just the edited key. Loading goes through replaceValues, which starts no write.
 */
#include "core/platform/preferences_cached.h"

#include <QFuture>

#include <algorithm>

namespace zarn::platform {

std::optional<QString> CachedPreferencesStore::getString(const QString& key) const {
  // A missing key gives an undefined value, which fails the type check just as a value of the
  // other type does.
  const QJsonValue v = values_.value(key);
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

std::optional<bool> CachedPreferencesStore::getBool(const QString& key) const {
  const QJsonValue v = values_.value(key);
  if (!v.isBool()) return std::nullopt;
  return v.toBool();
}

QFuture<void> CachedPreferencesStore::setString(const QString& key, const QString& value) {
  values_.insert(key, value);
  return changed();
}

QFuture<void> CachedPreferencesStore::setBool(const QString& key, bool value) {
  values_.insert(key, value);
  return changed();
}

QFuture<void> CachedPreferencesStore::remove(const QString& key) {
  values_.remove(key);
  return changed();
}

QStringList CachedPreferencesStore::keys() const {
  QStringList k = values_.keys();
  std::sort(k.begin(), k.end());
  return k;
}

void CachedPreferencesStore::replaceValues(const QJsonObject& values) {
  values_ = QJsonObject();
  // Numbers, nulls, arrays and nested objects are dropped here, so the next write-through no
  // longer contains them.
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (it->isString() || it->isBool()) values_.insert(it.key(), *it);
  }
}

QFuture<void> CachedPreferencesStore::changed() { return writeThrough(values_); }

QFuture<void> failedPreferencesWrite(const QString& message) {
  return QtFuture::makeExceptionalFuture(std::make_exception_ptr(PreferencesError(message)));
}

}  // namespace zarn::platform
