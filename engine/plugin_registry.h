#pragma once
// The platform services the host hands to App, by name.
#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace zarn::engine {

class PluginRegistry {
public:
  // Registers service under name, replacing an earlier one. T is the interface App asks
  // for and must be spelled out: add<platform::HostView>(name, window).
  template <class T>
  void add(const QString& name, std::shared_ptr<std::type_identity_t<T>> service) {
    QMutexLocker lock(&mutex_);
    if (!service) {
      services_.remove(name);
      return;
    }
    services_.insert(name, Entry{std::shared_ptr<void>(service, service.get()),
                                 std::type_index(typeid(T))});
  }

  // The service under name when it was registered as a T; nullptr otherwise.
  template <class T>
  std::shared_ptr<T> get(const QString& name) const {
    QMutexLocker lock(&mutex_);
    const auto it = services_.constFind(name);
    if (it == services_.cend() || it->type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(it->service);
  }

  bool has(const QString& name) const {
    QMutexLocker lock(&mutex_);
    return services_.contains(name);
  }

  void remove(const QString& name) {
    QMutexLocker lock(&mutex_);
    services_.remove(name);
  }

private:
  struct Entry {
    std::shared_ptr<void> service;
    std::type_index type = std::type_index(typeid(void));
  };
  mutable QMutex mutex_;
  QHash<QString, Entry> services_;
};

}  // namespace zarn::engine
