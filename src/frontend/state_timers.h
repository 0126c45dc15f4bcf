#pragma once
#include <array>

#include "shell/screen_state.h"

class GameCalls;
class QObject;
class QTimer;
class WindowPlacer;

// The eight state timers of 30 ms, one per screen state, each ticking the
// game while the game has it enabled; and in a replay the timer that plays
// the recording, one recorded tick per interval.
class StateTimers {
  public:
    StateTimers(QObject& owner, GameCalls& calls, WindowPlacer& placer);

    void Build();
    // The game has loaded: the timers follow its flags from now on, and a
    // recording may begin to play.
    void Start();
    // The game changed which timer runs.
    void Changed();
    QTimer* Timer(ScreenState s) const { return Timers[static_cast<int>(s)]; }

  private:
    void BuildReplayTimer();

    QObject& Owner;
    GameCalls& Calls;
    WindowPlacer& Placer;
    std::array<QTimer*, ScreenStateCount> Timers{};
    bool Started = false;
};
