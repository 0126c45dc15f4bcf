#pragma once
#include <QPoint>

#include "frontend/pad_navigator.h"
#include "shell/gamepad.h"

class FrameView;
class GameCalls;
class QMainWindow;
class QTimer;
class WindowDialogs;

// The game controller in the window: started once the game has loaded, read
// every 30 ms by a timer of its own ("GamepadLoop"), its reading handed to
// the game (or to the gamepad dialog while that is active), and its pointer
// marked over the picture.
class GamepadPoll {
  public:
    GamepadPoll(QMainWindow& window, FrameView& view, GameCalls& calls,
                const WindowDialogs& dialogs);
    ~GamepadPoll();
    GamepadPoll(const GamepadPoll&) = delete;
    GamepadPoll& operator=(const GamepadPoll&) = delete;

    void Start();
    // One reading, as the timer takes it.
    void Poll();
    // The desktop's pointer moved to `global`.
    void NoteMouseMoved(QPoint global);

  private:
    QMainWindow& Window;
    FrameView& View;
    GameCalls& Calls;
    const WindowDialogs& Dialogs;
    QTimer* Loop = nullptr;
    PadNavigator Navigator{Window};
    bool PadPointing = false; // the controller moved the pointer since the mouse did
    QPoint LastMouse{-1, -1}; // where the desktop's pointer last was, globally
};
