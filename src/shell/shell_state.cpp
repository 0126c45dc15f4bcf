#include "shell/shell_state.h"

#include "shell/door.h"
#include "shell/gamepad_input.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/recording.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/window_fit.h"

void ResetShellState() {
    ClearMenus();
    ForgetWelcome();
    ResetSettingsFile();
    ResetPicturePlace();
    ResetWindowFit();
    StopRecording();
    StopReplay();
    ResetGamepadInput();
    ResetDoor();
}
