#pragma once
#include <exception>

#include "frontend/window_messages.h"
#include "platform/host.h"

// How the window's parts hand an event to the game, the one place they all
// reach: an error raised inside (the sound layer's failures) ends that event
// only, its text is shown and the program goes on, as the application's
// top-level handler always did. It also counts the handlers running at the
// moment: an animated sequence runs inside the handler that started it and
// lets the window answer the desktop meanwhile, and ticks, clicks, commands
// and the controller arriving then are dropped.
class GameCalls {
  public:
    explicit GameCalls(WindowMessages& messages) : Messages(messages) {}

    template <typename F> void Guarded(F&& f) {
        try {
            f();
        } catch (const ProgramEnded&) {
            throw;
        } catch (const std::exception& e) {
            Messages.Show(e.what());
        }
    }

    // A handler of the window: while it runs, the window is Busy.
    template <typename F> void Handler(F&& f) {
        ++Depth;
        Guarded(f);
        --Depth;
    }

    bool Busy() const { return Depth > 0; }
    void EnterBusy() { ++Depth; }
    void LeaveBusy() { --Depth; }

  private:
    WindowMessages& Messages;
    int Depth = 0; // handlers running right now
};
