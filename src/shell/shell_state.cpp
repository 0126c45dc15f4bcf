#include "shell/shell_state.h"

#include "shell/input.h"
#include "shell/menus.h"
#include "shell/screen_state.h"

void ResetShellState() {
    ClearMenus();
    MouseX = MouseY = 0;
    LeftClickPending = false;
    WelcomePending = false;
}
