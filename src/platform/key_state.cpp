#include "platform/key_state.h"

#include <array>

namespace {
std::array<bool, 256> Held{};
std::array<bool, 256> Latched{};
bool Valid(int vk) {
    return vk >= 0 && vk < 256;
}
} // namespace

void SetKeyDown(int vk, bool down) {
    if (!Valid(vk))
        return;
    if (down && !Held[vk])
        Latched[vk] = true;
    Held[vk] = down;
}

void ReleaseAllKeys() {
    Held.fill(false);
    Latched.fill(false);
}

bool KeyHeld(int vk) {
    return Valid(vk) && Held[vk];
}

bool KeyPressedSinceLastQuery(int vk) {
    if (!Valid(vk))
        return false;
    bool was = Latched[vk];
    Latched[vk] = false;
    return was;
}

bool KeyDown(int vk) {
    // Reading the latch also drops the press, so it does not arrive again
    // as a key event for a screen that polls held keys.
    bool pressed = KeyPressedSinceLastQuery(vk);
    return KeyHeld(vk) || pressed;
}
