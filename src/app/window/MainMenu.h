#pragma once

#include "commands/CommandTable.h"

#include <map>

class QAction;
class QMenu;

namespace rmnra::ui {

class FormRelatAdministrativo;

// The window's actions, made from the command table: one QAction per command with a place
// in the window (caption, object name, picture, bound to the window's execute of its id), shared by
// the menu mm1, the toolbar and the popups; the five the action list acl1 names are also
// in that group. Menus list their items in the table's order.
struct WindowActions {
    std::map<commands::CommandId, QAction*> byCommand;
    QMenu* pm1 = nullptr; // the right button's popup on "Preparar Livro"
    // The actions placed on the inconsistency panel's popup pm2, for the panel to add.
    std::vector<QAction*> inconsistencyPopup;
};

WindowActions buildActions(FormRelatAdministrativo& window);

} // namespace rmnra::ui
