/*
 * Keeps one table of named actions for the whole process, together with the object that owns it.
 * Registering replaces the table as a whole. The owner is held weakly, so once it is destroyed
 * invoke() and hasCommand() answer false even if it never cleared its entry.
 */
#include "features/viewer/viewer_menu_actions.h"

#include <QDebug>

#include <exception>

namespace zarn {

namespace {

struct Registry {
  ViewerMenuActions::Commands commands;
  QPointer<QObject> owner;
  bool registered = false;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

bool ViewerMenuActions::invoke(const QString& command) {
  Registry& r = registry();
  if (!r.registered || !r.owner) return false;
  const auto found = r.commands.constFind(command);
  if (found == r.commands.constEnd() || !found.value()) return false;
  // A copy: the action may replace the registry while it runs.
  const std::function<void()> action = found.value();
  try {
    action();
  } catch (const std::exception& error) {
    // The result says that the command was found, not that it succeeded.
    qWarning() << "Viewer command failed:" << command << error.what();
  }
  return true;
}

void ViewerMenuActions::registerCommands(QObject* owner, Commands commands) {
  Registry& r = registry();
  r.commands = std::move(commands);
  r.owner = owner;
  r.registered = owner != nullptr;
}

void ViewerMenuActions::clearIfOwner(const QObject* owner) {
  Registry& r = registry();
  // A screen that closes late must not wipe the commands of the one that registered after it.
  if (!r.registered || r.owner != owner) return;
  r.commands.clear();
  r.owner = nullptr;
  r.registered = false;
}

const QObject* ViewerMenuActions::owner() { return registry().registered ? registry().owner.data() : nullptr; }

bool ViewerMenuActions::hasCommand(const QString& command) {
  return registry().registered && registry().owner && registry().commands.contains(command);
}

}  // namespace zarn
