#pragma once
// Small arithmetic shared by the screens.
#include <cmath>
#include <cstdint>
#include <limits>

// Round half to even into 32 bits. A value beyond the range (a frame time of
// days after the machine slept) saturates instead of being undefined.
inline int32_t RoundInt(double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (!(v >= lo))
        return std::numeric_limits<int32_t>::min(); // also NaN
    if (v > hi)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::nearbyint(v));
}

// Angles run freely and wrap like the 32-bit registers they always were.
inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Distances and offsets stop at the ends of the range instead of wrapping.
inline int32_t SaturateAdd(int32_t a, int32_t b) {
    int64_t s = static_cast<int64_t>(a) + b;
    if (s > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (s < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(s);
}

// One pass per eye: two while the anaglyph mode is on.
int EyePassCount();
// The pause, game-over, win and doc screens advance the HUD spins; the third
// one runs at its own speed on the pages.
void AdvanceHudSpins(float third);
