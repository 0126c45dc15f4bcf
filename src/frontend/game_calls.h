#pragma once
#include <exception>

#include "frontend/window_messages.h"
#include "platform/host.h"

// How the window's parts hand an event to the game, the one place they all
// reach: an error raised inside (the sound layer's failures) ends that event
// only, its text is shown and the program goes on, as the application's
// top-level handler always did. Whether an animated sequence is under way
// is the door's to say (SequenceRunning, shell/door.h): it keeps the game's
// own input waiting meanwhile, while the window goes on serving the desktop.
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

  private:
    WindowMessages& Messages;
};
