#pragma once
// The menu bar: File, Edit, View and Go, titled in Spanish when the first UI language is
// Spanish and in English otherwise. Every command item carries the command string that
// choosing it sends to App; closing the window and quitting go through the window.
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QKeyEvent;
class QMenuBar;

namespace zarn::runner {

// Spanish when the first of the languages (the system's UI languages, most preferred
// first) begins with "es"; English otherwise, also for an empty list.
bool menusInSpanish(const QStringList& uiLanguages);

struct MenuHandlers {
  std::function<void(const QString& command)> command;
  std::function<void()> closeWindow;
  std::function<void()> quit;
};

// Adds whatever of the four menus is missing from bar (each is known by its object name,
// "zarn.file", "zarn.edit", "zarn.view" and "zarn.go"); running it again adds nothing.
void installMenus(QMenuBar& bar, bool spanish, const MenuHandlers& handlers);

// The command an action sends, or empty for one that sends none.
QString menuCommand(const QAction& action);

// The enabled item of bar whose key matches the key press, or nullptr. Items' keys only
// work through this: a key that the focused screen handles itself never reaches the menus.
QAction* menuActionForKey(const QMenuBar& bar, const QKeyEvent& event);

}  // namespace zarn::runner
