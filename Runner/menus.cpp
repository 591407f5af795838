/*
 * Builds the menus from tables of items and finds the item that a key press stands for.
 * installMenus turns each table row into a QAction; its command string is stored as a property and
 * also captured by the lambda that sends it, so menuCommand reports what choosing the item sends.
 * menuActionForKey walks those same actions, so a key set in a table needs no second list. Menus
 * are recognised by object name, because their titles change with the language.
 */
#include "Runner/menus.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace zarn::runner {

namespace {

const char* const kCommandProperty = "zarnCommand";

// One row of a menu table. The command decides its kind: nullptr makes a separator, an empty
// string an item that installMenus connects by itself, anything else an item that sends that
// string.
struct Item {
  const char* command;  // nullptr: a separator
  const char* english;
  const char* spanish;
  QList<QKeySequence> keys;
};

const Item kSeparator{nullptr, nullptr, nullptr, {}};

QMenu* findMenu(QMenuBar& bar, const QString& name) {
  for (QAction* action : bar.actions()) {
    if (action->menu() && action->menu()->objectName() == name) return action->menu();
  }
  return nullptr;
}

QAction* addItem(QMenu* menu, const Item& item, bool spanish) {
  if (!item.command) return menu->addSeparator();
  auto* action = menu->addAction(QString::fromUtf8(spanish ? item.spanish : item.english));
  // The first key is the one the menu shows: Redo displays Ctrl+Shift+Z, while Ctrl+Y works as
  // well.
  action->setShortcuts(item.keys);
  // Shown in the menu, matched by the window (menuActionForKey): no window-wide shortcut
  // that could clash with a screen's own.
  action->setShortcutContext(Qt::WidgetShortcut);
  return action;
}

void addCommands(QMenu* menu, std::initializer_list<Item> items, bool spanish,
                 const MenuHandlers& handlers) {
  for (const Item& item : items) {
    QAction* action = addItem(menu, item, spanish);
    if (!item.command) continue;
    const QString command = QString::fromLatin1(item.command);
    action->setProperty(kCommandProperty, command);
    // The lambda keeps its own copies, so handlers need not outlive this call. With menu as the
    // context, the connection ends when the menu goes.
    QObject::connect(action, &QAction::triggered, menu, [send = handlers.command, command] {
      if (send) send(command);
    });
  }
}

QMenu* addMenu(QMenuBar& bar, const char* name, const char* english, const char* spanish,
               bool lang) {
  QMenu* menu = bar.addMenu(QString::fromUtf8(lang ? spanish : english));
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }
QKeySequence ctrlShift(Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); }

}  // namespace

bool menusInSpanish(const QStringList& uiLanguages) {
  return !uiLanguages.isEmpty() && uiLanguages.first().startsWith(QLatin1String("es"));
}

// Each menu is checked on its own: one that exists keeps its items, language and handlers even
// when this call passes others. A missing one is appended at the end of the bar.
void installMenus(QMenuBar& bar, bool es, const MenuHandlers& handlers) {
  if (!findMenu(bar, QStringLiteral("zarn.file"))) {
    QMenu* file = addMenu(bar, "zarn.file", "&File", "&Archivo", es);
    addCommands(file,
                {{"open", "Open PDF…", "Abrir PDF…", {ctrl(Qt::Key_O)}},
                 {"save", "Save a Copy As…", "Guardar copia como…", {ctrl(Qt::Key_S)}},
                 kSeparator,
                 {"print", "Print…", "Imprimir…", {ctrl(Qt::Key_P)}},
                 kSeparator},
                es, handlers);
    // Made with addItem rather than addCommands, so no command property is set and menuCommand
    // stays empty for it.
    QAction* close = addItem(file, {"", "Close Window", "Cerrar ventana", {ctrl(Qt::Key_W)}}, es);
    QObject::connect(close, &QAction::triggered, file, [f = handlers.closeWindow] {
      if (f) f();
    });
    QAction* quit = addItem(file, {"", "Quit", "Salir", {ctrl(Qt::Key_Q)}}, es);
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, file, [f = handlers.quit] {
      if (f) f();
    });
  }
  if (!findMenu(bar, QStringLiteral("zarn.edit"))) {
    QMenu* edit = addMenu(bar, "zarn.edit", "&Edit", "&Edición", es);
    addCommands(edit,
                {{"undo", "Undo", "Deshacer", {ctrl(Qt::Key_Z)}},
                 {"redo", "Redo", "Rehacer", {ctrlShift(Qt::Key_Z), ctrl(Qt::Key_Y)}},
                 kSeparator,
                 {"cut", "Cut", "Cortar", {ctrl(Qt::Key_X)}},
                 {"copy", "Copy", "Copiar", {ctrl(Qt::Key_C)}},
                 {"paste", "Paste", "Pegar", {ctrl(Qt::Key_V)}},
                 {"selectAll", "Select All", "Seleccionar todo", {ctrl(Qt::Key_A)}},
                 kSeparator,
                 {"settings", "Settings…", "Ajustes…", {ctrl(Qt::Key_Comma)}}},
                es, handlers);
  }
  if (!findMenu(bar, QStringLiteral("zarn.view"))) {
    QMenu* view = addMenu(bar, "zarn.view", "&View", "&Ver", es);
    addCommands(view,
                {{"zoomIn", "Zoom In", "Acercar", {ctrl(Qt::Key_Plus), ctrl(Qt::Key_Equal)}},
                 {"zoomOut", "Zoom Out", "Alejar", {ctrl(Qt::Key_Minus)}},
                 {"zoomWidth", "Fit to Width", "Ajustar al ancho", {ctrl(Qt::Key_0)}},
                 {"zoomFit", "Fit Page", "Ajustar a la página", {ctrl(Qt::Key_9)}},
                 kSeparator,
                 {"findNext", "Find Next", "Buscar siguiente", {ctrl(Qt::Key_G)}},
                 {"findPrev", "Find Previous", "Buscar anterior", {ctrlShift(Qt::Key_G)}},
                 kSeparator},
                es, handlers);
    // The trailing separator of the View items has nothing under it on this desktop.
    view->removeAction(view->actions().last());
  }
  if (!findMenu(bar, QStringLiteral("zarn.go"))) {
    QMenu* go = addMenu(bar, "zarn.go", "&Go", "&Ir", es);
    addCommands(go,
                {{"home", "Home", "Inicio", {ctrl(Qt::Key_1)}},
                 {"files", "Files", "Archivos", {ctrl(Qt::Key_2)}},
                 {"tools", "Tools", "Herramientas", {ctrl(Qt::Key_3)}}},
                es, handlers);
  }
}

// An action without the property gives an invalid QVariant, which converts to an empty string.
QString menuCommand(const QAction& action) {
  return action.property(kCommandProperty).toString();
}

QAction* menuActionForKey(const QMenuBar& bar, const QKeyEvent& event) {
  // Drops flags such as the keypad one, so that Ctrl with the keypad's "+" still matches Ctrl and
  // "+".
  const Qt::KeyboardModifiers mods =
      event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const int key = event.key();
  // A key without a modifier is left alone, so a bare function key put in a table would not work.
  if (key == 0 || key == Qt::Key_unknown || mods == Qt::NoModifier) return nullptr;
  // "+" needs Shift on most layouts: the key matches with or without it.
  const QKeySequence exact(QKeyCombination(mods, Qt::Key(key)));
  const QKeySequence unshifted(QKeyCombination(mods & ~Qt::ShiftModifier, Qt::Key(key)));
  // Letters must match Shift exactly: otherwise Ctrl+Shift+Z, which is Redo, would first match
  // Undo's Ctrl+Z. With a symbol, Shift may be needed just to type it: Ctrl+Shift and Key_Plus
  // fail as exact, but unshifted is Ctrl and Key_Plus, which is Zoom In.
  const bool symbol = key < Qt::Key_A || key > Qt::Key_Z;
  for (QAction* top : bar.actions()) {
    if (!top->menu()) continue;
    for (QAction* action : top->menu()->actions()) {
      // A disabled item is passed over and the search goes on, so its key stays unmatched unless
      // another item has it too.
      if (!action->isEnabled() || action->isSeparator()) continue;
      for (const QKeySequence& shortcut : action->shortcuts()) {
        if (shortcut == exact || (symbol && shortcut == unshifted)) return action;
      }
    }
  }
  return nullptr;
}

}  // namespace zarn::runner
