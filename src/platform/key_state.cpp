#include "platform/key_state.h"

namespace {
bool Valid(int vk) {
    return vk >= 0 && vk < 256;
}
} // namespace

void KeyTable::SetDown(int vk, bool down) {
    if (!Valid(vk))
        return;
    if (down && !HeldNow[vk])
        Latched[vk] = true;
    HeldNow[vk] = down;
}

void KeyTable::ReleaseAll() {
    *this = {};
}

bool KeyTable::Held(int vk) const {
    return Valid(vk) && HeldNow[vk];
}

bool KeyTable::PressedSinceLastQuery(int vk) {
    if (!Valid(vk))
        return false;
    bool was = Latched[vk];
    Latched[vk] = false;
    return was;
}

bool KeyTable::Down(int vk) {
    // Reading the latch also drops the press, so it does not arrive again
    // as a key event for a screen that polls held keys.
    bool pressed = PressedSinceLastQuery(vk);
    return Held(vk) || pressed;
}
