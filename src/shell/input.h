#pragma once
#include <cstdint>

#include "world/world_state.h" // RightDragging, DragTurnRate, DragPitchRate

// Window events as the main window delivers them, in client coordinates.
enum ShiftFlag : int {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
enum class MouseButton { Left, Right, Middle };

// The last pointer position a mouse move reported, in client coordinates.
extern int32_t MouseX, MouseY;
// A press of the left button alone, not yet taken by a click in play.
extern bool LeftClickPending;

void FormMouseMove(int shift, int x, int y);
void FormMouseDown(MouseButton button, int shift, int x, int y);
void FormMouseUp(MouseButton button, int shift, int x, int y);
void FormKeyPress(char key); // a typed character: Escape 27, Backspace 8, Enter 13
void PlayingTickInput();     // held arrow keys and right-button dragging, every GameLoop tick

// Client coordinates to frame-buffer pixels (PointerX, PointerY), for the
// centred or the stretched picture, clamped to the frame buffer.
void MapPointer(int x, int y);
