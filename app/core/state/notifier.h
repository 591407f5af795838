#pragma once
// Long-lived state holders. A holder is a QObject with a state() getter and a changed()
// signal; a view "watches" one by connecting to changed() and rebuilding.
#include <QObject>

#include <concepts>
#include <utility>

namespace zarn {

class Notifier : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

signals:
  void changed();
};

template <class T>
class StateNotifier : public Notifier {
public:
  const T& state() const { return state_; }

protected:
  explicit StateNotifier(T initial) : state_(std::move(initial)) {}

  // Replaces the state; watchers hear of it only when the value differs.
  void setState(T next) {
    if constexpr (std::equality_comparable<T>) {
      if (next == state_) return;
    }
    state_ = std::move(next);
    emit changed();
  }

private:
  T state_;
};

}  // namespace zarn
