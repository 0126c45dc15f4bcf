#include "palette.h"

#include <cmath>

namespace {
struct Rgb {
    int R, G, B;
};

// Full colours of the ramps, in Ramp order. Some are chosen so that a step
// lands exactly on a colour the land uses when textures are off: blue and red
// at full, plum's half step is (115, 24, 74), gold's step 13 is (200, 180, 0),
// teal's steps are (0, v, v / 2).
constexpr Rgb RampColours[RampCount] = {
    {255, 255, 255}, {0, 0, 255},     {255, 0, 0},    {230, 48, 148},  {255, 140, 128},
    {246, 222, 0},   {0, 255, 128},   {56, 208, 40},  {120, 180, 255}, {255, 128, 0},
    {0, 230, 255},   {255, 255, 110}, {176, 88, 255}, {240, 188, 140}, {150, 170, 205},
};

PlanarPalette Build() {
    PlanarPalette p{};
    auto set = [&](int i, int r, int g, int b) {
        p[i] = static_cast<uint8_t>(r);
        p[256 + i] = static_cast<uint8_t>(g);
        p[512 + i] = static_cast<uint8_t>(b);
    };
    for (int ramp = 0; ramp < RampCount; ++ramp) {
        const Rgb& c = RampColours[ramp];
        for (int k = 1; k <= 16; ++k) {
            auto step = [&](int full) { return static_cast<int>(std::lround(full * k / 16.0)); };
            set(Shade(static_cast<Ramp>(ramp), k), step(c.R), step(c.G), step(c.B));
        }
    }
    // Greys halfway between the grey ramp's steps: grey is the colour of the
    // text, the blocks and the title, and deserves the finest lighting.
    for (int j = 0; j < 15; ++j)
        set(241 + j, 8 + 16 * j, 8 + 16 * j, 8 + 16 * j);
    return p;
}
} // namespace

const PlanarPalette& GamePalette() {
    static const PlanarPalette palette = Build();
    return palette;
}
