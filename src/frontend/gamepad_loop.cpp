// The game controller in the window: started once the game has loaded, read
// every 30 ms by a timer of its own, and its pointer marked over the picture.
#include <QTimer>

#include "frontend/frame_view.h"
#include "frontend/gamepad_form.h"
#include "frontend/screen_form.h"
#include "frontend/sdl_gamepad.h"
#include "shell/gamepad_input.h"
#include "shell/settings.h"

// Controllers are looked for once the game has loaded: the settings say
// where a mapping file of the player's may be. With none, or with SDL's
// controller part failing, nothing changes and nothing is said; the gamepad
// dialog tells why.
void TScreenForm::StartGamepad() {
    const std::string& saved = SettingsFile.SettingsFolder;
    std::string folder = saved.empty() ? "." : saved;
    StartGamepadDevice(folder + "/" + GamepadMappingsFileName);
    GamepadLoop = new QTimer(this);
    GamepadLoop->setObjectName("GamepadLoop");
    GamepadLoop->setInterval(StateTimerInterval);
    connect(GamepadLoop, &QTimer::timeout, this, [this] { PollGamepad(); });
    GamepadLoop->start();
}

void TScreenForm::PollGamepad() {
    if (Busy)
        return; // like keys and clicks, the controller waits for a sequence to end
    PadState pad = ReadGamepadDevice();
    TGamepadForm* dialog = CurrentGamepadForm();
    const bool toDialog = dialog && dialog->isVisible() && dialog->isActiveWindow();
    if (dialog && dialog->isVisible()) {
        for (int b = 0; b < PadButtonCount; ++b)
            if (toDialog && pad.Buttons[b] && !LastPad.Buttons[b])
                dialog->ControllerPressed(static_cast<PadButton>(b));
        dialog->RefreshStatus();
    }
    LastPad = pad;
    // What the controller does while the player is in a dialog or another
    // window is not the game's: it lets go of everything instead.
    if (toDialog || !isActiveWindow())
        pad = PadState{};
    ++Busy;
    bool acted = false;
    Guarded([&] { acted = GamepadReading(pad); });
    --Busy;
    if (acted)
        PadPointing = true;
    float x = 0, y = 0;
    bool marker = PadPointing && pad.Connected && GamepadPointer(x, y);
    Frame->SetPointerMarker(marker, QPointF(x, y));
}

// The desktop's pointer is back in play once it really moves (Qt also
// reports moves when only what is under it changed): the marker goes.
void TScreenForm::NoteMouseMoved(QPoint global) {
    if (global == LastMouse)
        return;
    if (LastMouse != QPoint(-1, -1)) {
        PadPointing = false;
        Frame->SetPointerMarker(false);
    }
    LastMouse = global;
}

void TScreenForm::ShowGamepadDialog() {
    WatchDialog(ShowGamepadForm(this));
}
