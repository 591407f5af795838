#pragma once
// The common half of the preferences stores: the in-memory copy that every read sees and
// every write changes at once. Subclasses load the copy and write it through.
#include "core/platform/preferences.h"

#include <QJsonObject>

namespace zarn::platform {

class CachedPreferencesStore : public PreferencesStore {
public:
  std::optional<QString> getString(const QString& key) const override;
  std::optional<bool> getBool(const QString& key) const override;
  QFuture<void> setString(const QString& key, const QString& value) override;
  QFuture<void> setBool(const QString& key, bool value) override;
  QFuture<void> remove(const QString& key) override;
  QStringList keys() const override;

  // The whole in-memory copy.
  const QJsonObject& values() const { return values_; }

protected:
  // Writes a snapshot of the whole copy; called after every change, in call order.
  virtual QFuture<void> writeThrough(const QJsonObject& snapshot) = 0;
  // Replaces the copy (used by loading); keeps only texts and booleans.
  void replaceValues(const QJsonObject& values);

private:
  QFuture<void> changed();
  QJsonObject values_;
};

// A future that has already failed with a PreferencesError of the given message.
QFuture<void> failedPreferencesWrite(const QString& message);

}  // namespace zarn::platform
