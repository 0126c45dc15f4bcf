#pragma once

class FrameView;
class GameCalls;
class GamepadPoll;
class MenuBar;
class QEvent;
class QKeyEvent;
class QMouseEvent;

// What the client area hears from the desktop, handed to the game: keys
// (after the window's own), the mouse, and the keys let go when the focus
// leaves.
class WindowInput {
  public:
    WindowInput(FrameView& view, GameCalls& calls, MenuBar& menus, GamepadPoll& pad);

    // True for what the game took.
    bool Handle(QEvent* event);

  private:
    void HandleKey(QKeyEvent* event);
    void HandleButton(QMouseEvent* event);
    bool HandleMove(QMouseEvent* event);

    FrameView& View;
    GameCalls& Calls;
    MenuBar& Menus;
    GamepadPoll& Pad;
};
