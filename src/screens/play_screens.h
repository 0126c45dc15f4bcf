#pragma once
// The values of the four small screens around play: the level preview, pause,
// game over and the win screen. The spins they share with the game frame
// (HudSpin1..3, SphereSpin, SelectionBlink) live in world/world_state.h.
#include <cstdint>

struct PlayScreensState {
    // Depth offset of the "Level" and "Cleared" words: -3 (they stand still)
    // or 20000 (they fly in), drawn when the win screen is entered.
    int32_t ClearedFlyIn = 20000;
    // Range - 1 of the preview's central light; grows until it passes 8192.
    int32_t PreviewLight = 0;
    bool operator==(const PlayScreensState&) const = default;
};
// Written by play_screens.cpp alone, in the entries and the renderers.
extern const PlayScreensState& PlayScreens;
void ResetPlayScreens(); // as a fresh program has it

// The preview camera's heading and elevation around the landscape. They are
// kept in HudSpin1 and HudSpin2, which the preview's entry overwrites.
int32_t OrbitYaw();
int32_t OrbitPitch();
void SetOrbit(int32_t yaw, int32_t pitch);

constexpr int32_t OrbitRadius = 5851;
constexpr int32_t OrbitPitchMax = 8192;
constexpr int32_t PreviewLightFull = 8192;
// The fixed-camera screens look down +z from the origin; the second eye sits
// this far along x.
constexpr int32_t FixedEyeOffset = 40;

// The second eye's displacement on the preview, whose camera heading is
// OrbitYaw + 16384.
void PreviewEyeOffset(int32_t orbitYaw, int32_t& dx, int32_t& dz);
// The preview camera's position on its orbit.
void PreviewCameraPosition(int32_t orbitYaw, int32_t orbitPitch, int32_t& x, int32_t& y,
                           int32_t& z);
