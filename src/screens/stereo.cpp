#include "screens/stereo.h"

#include "engine/frame_buffer.h"
#include "world/generation.h"
#include "world/world_state.h"

namespace {
// The first eye's colour sits in the low nibble, the second's in the high.
void ChooseEyeColours(bool redBlue, EyeColour& first, EyeColour& second) {
    const int base = redBlue ? 6 : 0;
    const auto& c = Settings.StereoColours;
    first = {c[base], c[base + 1], c[base + 2]};
    second = {c[base + 3], c[base + 4], c[base + 5]};
}
} // namespace

void BuildStereoPalette(bool redBlue) {
    // Levels are always taken from the normal colours, so switching straight
    // from one pair to the other goes through them first.
    if (Settings.StereoOn == 1)
        RestoreNormalPalettes();
    EyeColour first, second;
    ChooseEyeColours(redBlue, first, second);
    UseStereoPalettes(first, second, Settings.StereoGain);
    SetShownPalette(DisplayPalette);
    RealizeShownPalette();
}

void RestoreNormalPalettes() {
    if (Settings.StereoOn != 1)
        return;
    UseNormalPalettes();
    SetShownPalette(StatePalette());
    ApplyLandColours();
    RealizeShownPalette();
}

void SelectStereo(StereoMode mode) {
    if (mode == StereoMode::Off) {
        RestoreNormalPalettes();
        SetStereoOn(0);
        return;
    }
    const bool redBlue = mode == StereoMode::RedBlue;
    SetStereoColourMode(redBlue ? 1 : 0);
    BuildStereoPalette(redBlue);
    SetStereoOn(1);
}
