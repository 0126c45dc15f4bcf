#pragma once
// Where the controller's readings reach the game: once per 30 ms tick, as
// the window events a mouse and a keyboard would have sent, through the
// same handlers, so a recorded game holds them like any other and replays
// without a controller.
#include "shell/gamepad.h"

// Translates one reading and hands its events to the game. True when the
// controller did anything (the window then shows its pointer marker).
bool GamepadReading(const PadState& state);
// Where the controller's pointer is, in client coordinates (the middle of
// its frame pixel); false before a controller has been read.
bool GamepadPointer(float& x, float& y);
// The controller that plays starts afresh: its settings the defaults, nothing
// held, the pointer taken from the game, the rumble's watcher new (the
// device's rumble output stays installed).
void ResetGamepadInput();

// What the game looks like to the controller now.
PadView CurrentPadView();
