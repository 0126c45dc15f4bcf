#pragma once
#include <QMainWindow>
#include <string>
#include <vector>

#include "frontend/dialogs.h"
#include "frontend/game_calls.h"
#include "frontend/gamepad_poll.h"
#include "frontend/menu_bar.h"
#include "frontend/state_timers.h"
#include "frontend/window_host.h"
#include "frontend/window_input.h"
#include "frontend/window_messages.h"
#include "frontend/window_placer.h"
#include "shell/menus.h"
#include "shell/screen_state.h"

class FrameView;
class QAction;
class QTimer;

// The main window: the client area (FrameView) and the parts that make it
// the game's window, each a class of its own: where it is (WindowPlacer),
// the menu bar and the window's own keys (MenuBar), the eight state timers
// and a replay's (StateTimers), the game controller (GamepadPoll) and the
// input handed to the game (WindowInput). Beside it, WindowHost answers what
// the game asks of the window; GameCalls is the one way every part calls the
// game.
class TScreenForm : public QMainWindow {
  public:
    explicit TScreenForm(WindowOptions options = {});
    ~TScreenForm() override;
    TScreenForm(const TScreenForm&) = delete;
    TScreenForm& operator=(const TScreenForm&) = delete;

    // Shows the window for the first time, full screen if the settings say so.
    void ShowAsSaved() { Placer.ShowAsSaved(); }

    // Every message the game asked the window to show, boxed or not.
    const std::vector<std::string>& MessagesShown() const { return Messages.Shown(); }
    WindowBounds GetWindowBounds() const { return Placer.Bounds(); }

    FrameView* View() const { return Frame; }
    QAction* MenuAction(MenuId id) const { return Menus.Action(id); }
    QTimer* StateTimer(ScreenState s) const { return Timers.Timer(s); }
    // Reads the game controller and hands what it did to the game (or to
    // the gamepad dialog while that is active); its own timer runs it every
    // 30 ms.
    void PollGamepad() { Pad.Poll(); }
    // The window's dialogs and the manual's window, as they are now.
    const WindowDialogs& Dialogs() const { return Boxes; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    FrameView* const Frame;
    WindowMessages Messages;
    GameCalls Calls{Messages};
    WindowDialogs Boxes{*this};
    WindowPlacer Placer{*this, *Frame};
    MenuBar Menus{*this, *Frame, Calls};
    StateTimers Timers{*this, Calls, Placer};
    GamepadPoll Pad{*this, *Frame, Calls, Boxes};
    WindowInput Input{*Frame, Calls, Menus, Pad};
    // Last: the game may call it once it is made, and once it has gone no
    // longer can.
    WindowHost HostSide;
    bool Started = false;
};
