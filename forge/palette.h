#pragma once
#include <array>
#include <cstdint>

#include "engine/frame_buffer.h"

// The game's one palette: index 0 black, then fifteen ramps of sixteen
// brightness steps from dark to full, then fifteen greys that sit between
// the grey ramp's steps. Lighting darkens a colour to L/32 of itself and
// looks the result up here, so every hue needs its own dark-to-bright ramp.
enum Ramp {
    Grey,
    Blue,
    Red,
    Plum,
    Earth,
    Gold,
    Teal,
    Leaf,
    Sky,
    Orange,
    Cyan,
    Yellow,
    Violet,
    Tan,
    Steel,
    RampCount
};

// Index of step k (1 = darkest, 16 = full colour) of a ramp.
constexpr uint8_t Shade(Ramp ramp, int k) {
    return static_cast<uint8_t>(1 + 16 * ramp + (k - 1));
}
constexpr uint8_t Full(Ramp ramp) {
    return Shade(ramp, 16);
}

const PlanarPalette& GamePalette();
