/*
 * Checks how held keys and a mouse drag turn the player's view over one tick. Each test resets the
 * world, places the eye, sets the frame time and any drag, then makes the turning call and reads
 * Player. The pitch is held within PitchLimit either way, while the heading may run past a full
 * turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/clean_start.h"
#include "support/situations.h"
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/turning.h"
#include "world/world_state.h"

namespace {

// One tick of play's turning from heading 1000 and a given pitch, at a frame
// time of 90 ms (FrameScaled(x) == x) unless the case says otherwise.
TEST(Turning, HeldKeysAndTheDragTurnTheViewWithinThePitchLimit) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    // Pitch is the value before the tick; Heading and PitchAfter are expected after it. A key
    // turns by 500 per 90 ms and a doubler makes that 1000, so 30 ms gives 500 / 3. Keys and drag
    // add: 1000 + 500 + 750 = 2250. A NaN pitch fails every ordered comparison, so a limit check
    // could let it through; it must end at -PitchLimit.
    struct Case {
        const char* Name;
        // Designated initialisers have to follow the order in which HeldKeys declares its members.
        HeldKeys Keys;
        float Pitch;
        bool Dragging;
        float TurnRate, PitchRate;
        int32_t FrameTime;
        float Heading, PitchAfter;
    } cases[] = {
        {"nothing held", {}, 0, false, 0, 0, 90, 1000, 0},
        {"right", {.Right = true}, 0, false, 0, 0, 90, 1500, 0},
        {"left", {.Left = true}, 0, false, 0, 0, 90, 500, 0},
        {"up", {.Up = true}, 0, false, 0, 0, 90, 1000, 500},
        {"down", {.Down = true}, 0, false, 0, 0, 90, 1000, -500},
        {"right with Control", {.Control = true, .Right = true}, 0, false, 0, 0, 90, 2000, 0},
        {"right with Pause", {.Pause = true, .Right = true}, 0, false, 0, 0, 90, 2000, 0},
        {"both doublers are still double",
         {.Control = true, .Pause = true, .Right = true},
         0,
         false,
         0,
         0,
         90,
         2000,
         0},
        {"opposite keys cancel",
         {.Right = true, .Left = true, .Up = true, .Down = true},
         0,
         false,
         0,
         0,
         90,
         1000,
         0},
        {"by the frame time",
         {.Right = true, .Up = true},
         0,
         false,
         0,
         0,
         30,
         1000 + 500.0f / 3,
         500.0f / 3},
        {"the drag at the window's edge", {}, 0, true, 750, -750, 90, 1750, -750},
        {"the drag at the centre", {}, 0, true, 0, 0, 90, 1000, 0},
        {"the drag's rates only while dragging", {}, 0, false, 750, 750, 90, 1000, 0},
        {"keys and drag add up", {.Right = true}, 0, true, 750, 0, 90, 2250, 0},
        {"held at the top", {.Up = true}, 8000, false, 0, 0, 90, 1000, PitchLimit},
        {"held at the bottom", {.Down = true}, -8000, false, 0, 0, 90, 1000, -PitchLimit},
        {"a pitch past the limit comes back", {}, 9000, false, 0, 0, 90, 1000, PitchLimit},
        {"no number is held at the bottom", {}, NaN, false, 0, 0, 90, 1000, -PitchLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The input state is shared by all cases, so each one starts afresh.
        StartClean();
        PlaceEyeFacing(0, 0, 0, 1000);
        SetPitch(c.Pitch);
        PaintClockFrameTime(c.FrameTime);
        SetRightDragging(c.Dragging);
        // The rates are set even when no drag is on, so that a case can show them being ignored.
        SetDragRates(c.TurnRate, c.PitchRate);
        TurnByHeldInput(c.Keys);
        // Compared to within a few float steps, because 500 / 3 has no exact value.
        EXPECT_FLOAT_EQ(Player.Heading, c.Heading);
        EXPECT_FLOAT_EQ(Player.Pitch, c.PitchAfter);
    }
}

// The heading is never wrapped by the turning, however far it goes.
TEST(Turning, TheHeadingIsNotWrapped) {
    StartClean();
    PlaceEyeFacing(0, 0, 0, 32700);
    PaintClockFrameTime(90);
    TurnByHeldInput({.Right = true});
    EXPECT_FLOAT_EQ(Player.Heading, 33200);
    // 32700 + 500 has already passed 32768, and 33200 - 70000 gives -36800, more than a turn below
    // zero. Code that reads the heading has to do its own wrapping.
    TurnView(-70000);
    EXPECT_FLOAT_EQ(Player.Heading, -36800);
}

} // namespace
