#pragma once
#include "platform/window_codes.h"

// The state of the keyboard as the front end reports it: whether a key is held
// now, and whether it went down since the last time anyone asked about it (the
// latch that lets a quick tap between two frames still count once).
void SetKeyDown(int vk, bool down);
void ReleaseAllKeys();
bool KeyHeld(int vk);
bool KeyPressedSinceLastQuery(int vk); // reads and clears the latch
// Whether the key is down now or was pressed since the last query; drops the
// pending press so held-key screens do not also see it as a key event.
bool KeyDown(int vk);
