#pragma once
// The wall clock behind an interface, so tests can fix "now".
#include <QDateTime>

namespace zarn::platform {

class Clock {
public:
  virtual ~Clock() = default;
  // The current local date and time.
  virtual QDateTime now() const = 0;
};

// The system clock.
class SystemClock final : public Clock {
public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The clock in force: the one installed with setClock, else the system clock.
const Clock& clock();

// Installs a clock (not owned; nullptr goes back to the system clock).
void setClock(const Clock* clock);

}  // namespace zarn::platform
