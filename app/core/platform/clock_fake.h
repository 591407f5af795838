#pragma once
// A clock whose time tests set by hand. Installs itself while it lives.
#include "core/platform/clock.h"

namespace zarn::platform {

class FakeClock final : public Clock {
public:
  explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 5, 1), QTime(12, 0)))
      : now_(std::move(start)) {
    setClock(this);
  }
  ~FakeClock() override { setClock(nullptr); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  QDateTime now() const override { return now_; }
  void set(const QDateTime& t) { now_ = t; }
  void advanceSecs(qint64 s) { now_ = now_.addSecs(s); }

private:
  QDateTime now_;
};

}  // namespace zarn::platform
