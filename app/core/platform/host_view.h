#pragma once
// The host's window as App sees it: the area App's root view fills.
#include <QString>

class QWidget;

namespace zarn::platform {

class HostView {
public:
  virtual ~HostView() = default;
  // The widget App's root view is placed into; owned by the host.
  virtual QWidget* contentArea() = 0;
};

// Names under which the host registers its services in the engine's plugin registry.
inline const QString kHostViewService = QStringLiteral("zarn.host_view");

}  // namespace zarn::platform
