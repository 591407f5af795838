#pragma once
// One app-wide signal for "theme or language changed": views that draw palette colours or
// texts connect to it and rebuild.
#include <QObject>

namespace zarn {

class UiChanges : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  void notify() { emit changed(); }
signals:
  void changed();
};

UiChanges* uiChanges();

}  // namespace zarn
