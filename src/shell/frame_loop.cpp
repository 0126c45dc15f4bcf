#include "shell/frame_loop.h"

#include <cmath>

#include "shell/input_rules.h"
#include "shell/screen_state.h"
#include "shell/window_fit.h"
#include "world/land_grid.h"

namespace {
// Every 30 ms in play: the view turns with the held keys, the body the player
// leaves behind remembers the heading, the frame is drawn, and a player who
// has run out of energy sees the light go out.
Steps GameLoopTick() {
    PlayingTickInput();
    int x = static_cast<int>(std::trunc(Player.EyeX / 256)),
        z = static_cast<int>(std::trunc(Player.EyeZ / 256));
    if (x >= 0 && x < GridSize && z >= 0 && z < GridSize) {
        ChangeCell(x, z).RobotHeading = RoundEven(Player.Heading);
    }
    co_await PaintFrame();
    if (Player.Energy < 0)
        co_await GameOverSequence();
}
} // namespace

Steps StateTimerTick(ScreenState s) {
    if (!StateTimerEnabled(s))
        co_return; // a tick that was already queued when the state changed
    const int made = WindowFit().Recreations;
    FollowWindowFit();
    if (WindowFit().Recreations != made)
        MapPointer(Mouse.MouseX, Mouse.MouseY);
    if (s == ScreenState::Playing) {
        co_await GameLoopTick();
    } else {
        co_await PaintFrame();
    }
}
