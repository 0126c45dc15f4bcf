#pragma once
// The game's input rules: what the pointer, the buttons and the typed keys do
// in each screen state, and the held keys and dragging of every tick in play.
// Only the door (shell/door.h) calls the handlers.
#include <cstdint>

#include "world/steps.h"

// What the game keeps of the mouse: the door keeps it with what it let in
// and hands it to the handlers below, the only ones that write it.
struct MouseState {
    // The last pointer position a mouse move reported, in client coordinates.
    int32_t MouseX = 0, MouseY = 0;
    // A press of the left button alone, not yet taken by a click in play.
    bool LeftClickPending = false;
    bool operator==(const MouseState&) const = default;
};
extern const MouseState& Mouse;

// Held arrow keys and right-button dragging, the first step of every
// GameLoop tick.
void PlayingTickInput();

// Client coordinates to frame-buffer pixels (PointerX, PointerY), for the
// centred or the stretched picture, clamped to the frame buffer.
void MapPointer(int x, int y);

// The handlers of the window's events, by the old form's names, given the
// door's mouse.
void FormMouseMove(MouseState& mouse, int x, int y);
void FormMouseDown(MouseState& mouse, int shift, int x, int y);
void FormMouseUp(MouseState& mouse);
Steps FormKeyPress(MouseState& mouse, char key); // an action key may start a sequence
