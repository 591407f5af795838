#pragma once
// The registry of menu commands: the viewer shown last registers its actions here, and
// the menu handler and the viewer's own save shortcut run them through invoke().
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace zarn {

class ViewerMenuActions {
public:
  using Commands = QHash<QString, std::function<void()>>;

  // Starts the registered action for the command and answers true; false when no viewer
  // has registered or the command is not among its actions.
  static bool invoke(const QString& command);

  // Replaces the registry with these commands, owned by `owner`.
  static void registerCommands(QObject* owner, Commands commands);
  // Clears the registry when `owner` is the one that registered it.
  static void clearIfOwner(const QObject* owner);

  static const QObject* owner();
  static bool hasCommand(const QString& command);

private:
  ViewerMenuActions() = delete;
};

}  // namespace zarn
