#include "shell/menus.h"

// Filled in with the menu commands.
void RunMenuCommand(MenuId) {}
