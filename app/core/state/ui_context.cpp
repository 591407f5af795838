#include "core/state/ui_context.h"

#include <QCoreApplication>

namespace zarn {

QObject* uiContext() {
  static QObject* const context = [] {
    auto* object = new QObject;  // kept for the whole process, on purpose
    if (QCoreApplication* app = QCoreApplication::instance()) object->moveToThread(app->thread());
    return object;
  }();
  return context;
}

}  // namespace zarn
