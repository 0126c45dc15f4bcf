#pragma once
// The rules that turn the player's view from outside the world: play's held
// keys and drag, the title panorama's slow turn and its start. The eye's own
// setters are the world's (player_eye.h).
#include <cstdint>

// The view's pitch stays within this, just under a quarter turn either way.
constexpr int32_t PitchLimit = 8100;

// The keys a tick of play turns the view by, as the shell polls them.
struct HeldKeys {
    bool Control = false, Pause = false, Right = false, Left = false, Up = false, Down = false;
};
// The continuous input of play: the arrows turn by 500 units per 90 ms (1000
// with Control or Pause held; opposite arrows cancel), a right-button drag by
// its rates (Input), then the pitch is held within PitchLimit. The heading is
// not wrapped.
void TurnByHeldInput(const HeldKeys& keys);
// The title panorama's turn: the heading is its clock.
void TurnView(float by);
// The eye at a place, facing along heading (the title's start).
void PlaceEyeFacing(float x, float y, float z, float heading);
