#pragma once
#include <cstdint>

// Virtual-key codes the game polls, with the values the original key codes had.
enum : int {
    VK_CONTROL = 0x11,
    VK_PAUSE = 0x13,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
};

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
