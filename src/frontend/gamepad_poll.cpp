#include "frontend/gamepad_poll.h"

#include <QMainWindow>
#include <QTimer>

#include "frontend/dialogs.h"
#include "frontend/frame_view.h"
#include "frontend/game_calls.h"
#include "frontend/gamepad_form.h"
#include "frontend/pad_navigator.h"
#include "frontend/sdl_gamepad.h"
#include "shell/gamepad_input.h"
#include "shell/settings.h"

GamepadPoll::GamepadPoll(QMainWindow& window, FrameView& view, GameCalls& calls,
                         const WindowDialogs& dialogs)
    : Window(window), View(view), Calls(calls), Dialogs(dialogs) {}

GamepadPoll::~GamepadPoll() {
    if (Loop)
        StopGamepadDevice();
}

// Controllers are looked for once the game has loaded: the settings say
// where a mapping file of the player's may be. With none, or with SDL's
// controller part failing, nothing changes and nothing is said; the gamepad
// dialog tells why.
void GamepadPoll::Start() {
    const std::string& saved = SettingsFile.SettingsFolder;
    std::string folder = saved.empty() ? "." : saved;
    StartGamepadDevice(folder + "/" + GamepadMappingsFileName);
    Loop = new QTimer(&Window);
    Loop->setObjectName("GamepadLoop");
    Loop->setInterval(StateTimerInterval);
    QObject::connect(Loop, &QTimer::timeout, &Window, [this] { Poll(); });
    Loop->start();
}

void GamepadPoll::Poll() {
    PadState pad = ReadGamepadDevice();
    if (TGamepadForm* dialog = Dialogs.Gamepad(); dialog && dialog->isVisible())
        dialog->RefreshStatus();
    // The menus and the dialogs take the controller while they are open;
    // while the player is in another window, nothing does.
    pad = Navigator.Step(pad);
    bool acted = false;
    Calls.Guarded([&] { acted = GamepadReading(pad); });
    if (acted)
        PadPointing = true;
    float x = 0, y = 0;
    bool marker = PadPointing && pad.Connected && GamepadPointer(x, y);
    View.SetPointerMarker(marker, QPointF(x, y));
}

// The desktop's pointer is back in play once it really moves (Qt also
// reports moves when only what is under it changed): the marker goes.
void GamepadPoll::NoteMouseMoved(QPoint global) {
    if (global == LastMouse)
        return;
    if (LastMouse != QPoint(-1, -1)) {
        PadPointing = false;
        View.SetPointerMarker(false);
    }
    LastMouse = global;
}
