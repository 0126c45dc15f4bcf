#include "shell/frame_loop.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"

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

namespace {
// The paused event first, then each frame of the level below that a
// sequence of its own paused in turn; the last one is stepped.
// Kept from one tick to the next.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::vector<Steps> Paused;

// The innermost level's frame is painted: the level goes on to its next
// frame, and a level that ends was the frame of the one below it.
void GoOnAfterFrame() {
    for (;;) {
        TheHost().AfterSequenceFrame();
        // Each frame of a sequence has a time of its own in a recorded game.
        LatchClock(ClockRead::Frame);
        Paused.back().Resume();
        if (!Paused.back().Done())
            return;
        Paused.pop_back();
        if (Paused.empty())
            return;
    }
}
} // namespace

void HoldPausedEvent(Steps event) {
    Paused.clear();
    Paused.push_back(std::move(event));
}

bool EventPaused() {
    return !Paused.empty();
}

void StepPausedEvent() {
    if (Paused.empty())
        return;
    try {
        Steps frame = PaintFrame();
        if (!frame.Done()) {
            Paused.push_back(std::move(frame));
            return;
        }
        frame.RaiseError();
        GoOnAfterFrame();
    } catch (...) {
        DropPausedEvent();
        throw;
    }
}

void DropPausedEvent() {
    // The innermost first: each level is a frame of the one below.
    while (!Paused.empty())
        Paused.pop_back();
}
