#pragma once
#include <array>
#include <cstdint>

// The numbers the old window's events carried, which the door checks and a
// recording keeps: the keys the game polls, by their virtual-key codes, and
// the modifiers and buttons held with a pointer event, as bits.
enum : int {
    VK_CONTROL = 0x11,
    VK_PAUSE = 0x13,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
};
constexpr std::array<int, 6> PolledKeys = {VK_CONTROL, VK_PAUSE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};

enum ShiftFlag : int {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};
constexpr int ShiftFlagsAll = (1 << 7) - 1;
static_assert(ssShift == 1 && ssRight == 16 && ssDouble == 64 && ShiftFlagsAll == 127);
enum class MouseButton { Left, Right, Middle };
