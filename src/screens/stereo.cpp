#include "screens/stereo.h"

#include <algorithm>
#include <cmath>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "world/generation.h"
#include "world/world_state.h"

namespace {
struct Rgb {
    int32_t R = 0, G = 0, B = 0;
};

// The first eye's colour sits in the low nibble, the second's in the high.
void ChooseEyeColours(bool redBlue, Rgb& first, Rgb& second) {
    const int base = redBlue ? 6 : 0;
    const auto& c = Settings.StereoColours;
    first = {c[base], c[base + 1], c[base + 2]};
    second = {c[base + 3], c[base + 4], c[base + 5]};
}

// Every colour at every light level becomes a brightness 0..15 of its grey.
void BuildBrightnessTables(Scene& scene) {
    const PlanarPalette& pal = scene.Palette;
    for (int level = 0; level < 32; ++level) {
        auto& table = scene.ShadeTables[level];
        table[0] = 0;
        for (int c = 1; c < 256; ++c) {
            const int32_t average = (pal[c] + pal[256 + c] + pal[512 + c]) / 3;
            const int32_t v = static_cast<int32_t>(std::nearbyint(level * average * 1.8));
            table[c] = static_cast<uint8_t>(std::min(255, v / 32) / 16);
        }
    }
}

uint8_t MixComponent(int j, int32_t second, int k, int32_t first) {
    const int32_t sum = ((j * second) / 16 + (k * first) / 16) / 2;
    return static_cast<uint8_t>(std::min(255L, std::lrint(sum * Settings.StereoGain)));
}

// Entry 16j + k shows the second eye at level j over the first at level k.
void BuildMixedPalette(PlanarPalette& pal, const Rgb& first, const Rgb& second) {
    for (int j = 0; j < 16; ++j) {
        for (int k = 0; k < 16; ++k) {
            const int i = 16 * j + k;
            pal[i] = MixComponent(j, second.R, k, first.R);
            pal[256 + i] = MixComponent(j, second.G, k, first.G);
            pal[512 + i] = MixComponent(j, second.B, k, first.B);
        }
    }
}
} // namespace

void BuildStereoPalette(bool redBlue) {
    // Levels are always taken from the normal colours, so switching straight
    // from one pair to the other goes through them first.
    if (Settings.StereoOn == 1)
        RestoreNormalPalettes();
    Rgb first, second;
    ChooseEyeColours(redBlue, first, second);
    BuildBrightnessTables(WorldScene);
    BuildMixedPalette(WorldScene.Palette, first, second);
    IconScene.Palette = WorldScene.Palette;
    IconScene.ShadeTables = WorldScene.ShadeTables;
    DisplayPalette = AmberPalette = BrightGreyPalette = WorldScene.Palette;
    SetFrameBufferPalette(FrameBuffers[0], DisplayPalette);
    RealizeFrameBufferPalette(FrameBuffers[0]);
}

void RestoreNormalPalettes() {
    if (Settings.StereoOn != 1)
        return;
    WorldScene.Palette = BasePalette;
    DisplayPalette = BasePalette;
    IconScene.Palette = BasePalette;
    DerivePaletteBank();
    SetFrameBufferPalette(FrameBuffers[0], StatePalette());
    ApplyLandColours();
    RealizeFrameBufferPalette(FrameBuffers[0]);
}

void SelectStereoRedGreen() {
    SetStereoColourMode(0);
    BuildStereoPalette(false);
    SetStereoOn(1);
}

void SelectStereoRedBlue() {
    SetStereoColourMode(1);
    BuildStereoPalette(true);
    SetStereoOn(1);
}

void SelectStereoOff() {
    RestoreNormalPalettes();
    SetStereoOn(0);
}
