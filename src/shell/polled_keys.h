#pragma once
// The keys the game polls as the door's KeyDown, KeyUp and ReleaseKeys
// events left them; the door keeps them (door.cpp) and its reset releases
// them. What a read means is KeyTable's (platform/key_state.h).
#include "platform/window_codes.h"

bool KeyHeld(int vk);
// Down now, or pressed since it was last asked; the asking drops that press.
bool KeyDown(int vk);
