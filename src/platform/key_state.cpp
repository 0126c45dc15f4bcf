#include "platform/key_state.h"

#include <array>

namespace {
struct KeyTable {
    std::array<bool, 256> Held{};
    std::array<bool, 256> Latched{};
};
// The key table the door fills and the ticks poll.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit KeyTable Keys;
bool Valid(int vk) {
    return vk >= 0 && vk < 256;
}
} // namespace

void SetKeyDown(int vk, bool down) {
    if (!Valid(vk))
        return;
    if (down && !Keys.Held[vk])
        Keys.Latched[vk] = true;
    Keys.Held[vk] = down;
}

void ReleaseAllKeys() {
    Keys = {};
}

bool KeyHeld(int vk) {
    return Valid(vk) && Keys.Held[vk];
}

bool KeyPressedSinceLastQuery(int vk) {
    if (!Valid(vk))
        return false;
    bool was = Keys.Latched[vk];
    Keys.Latched[vk] = false;
    return was;
}

bool KeyDown(int vk) {
    // Reading the latch also drops the press, so it does not arrive again
    // as a key event for a screen that polls held keys.
    bool pressed = KeyPressedSinceLastQuery(vk);
    return KeyHeld(vk) || pressed;
}
