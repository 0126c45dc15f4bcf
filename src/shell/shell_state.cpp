/*
 * Keeps no state of its own: one function runs other modules' resets in turn, the door's last.
 */
#include "shell/shell_state.h"

#include "shell/door.h"
#include "shell/game_window.h"
#include "shell/gamepad_input.h"
#include "shell/recording.h"
#include "shell/settings.h"

void ResetShellState() {
    ResetGameWindow();
    ResetSettingsFile();
    StopRecording();
    StopReplay();
    ResetGamepadInput();
    ResetDoor();
}
