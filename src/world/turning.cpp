/*
 * Moves and turns the player's eye through the world's setters. In a tick of play each step adds
 * to what Player holds by then, so keys and drag add up.
 */
#include "world/turning.h"

#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/world_state.h"

void TurnByHeldInput(const HeldKeys& keys) {
    const float speed = keys.Control || keys.Pause ? 1000 : 500;
    // A 45 ms frame at 500 turns by 500 * 45 / 90 = 250 units.
    if (keys.Right)
        SetHeading(Player.Heading + FrameScaled(speed));
    if (keys.Left)
        SetHeading(Player.Heading - FrameScaled(speed));
    if (keys.Up)
        SetPitch(Player.Pitch + FrameScaled(speed));
    if (keys.Down)
        SetPitch(Player.Pitch - FrameScaled(speed));
    if (Input.RightDragging) {
        SetHeading(Player.Heading + FrameScaled(Input.DragTurnRate));
        SetPitch(Player.Pitch + FrameScaled(Input.DragPitchRate));
    }
    // Written so that a pitch that is no number at all is held too.
    if (!(Player.Pitch >= -PitchLimit))
        SetPitch(-PitchLimit);
    // A NaN pitch has already become -8100 here, so this test compares a number.
    if (Player.Pitch > PitchLimit)
        SetPitch(PitchLimit);
}

void TurnView(float by) {
    SetHeading(Player.Heading + by);
}

void PlaceEyeFacing(float x, float y, float z, float heading) {
    PlaceEye(x, y, z);
    SetHeading(heading);
}
