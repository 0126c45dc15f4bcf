#include "frontend/state_timers.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "frontend/game_calls.h"
#include "frontend/window_placer.h"
#include "shell/door.h"
#include "shell/recording.h"

StateTimers::StateTimers(QObject& owner, GameCalls& calls, WindowPlacer& placer)
    : Owner(owner), Calls(calls), Placer(placer) {}

void StateTimers::Build() {
    for (int i = 0; i < ScreenStateCount; ++i) {
        auto* timer = new QTimer(&Owner);
        timer->setInterval(StateTimerInterval);
        timer->setObjectName(StateTimerName(static_cast<ScreenState>(i)));
        ScreenState s = static_cast<ScreenState>(i);
        QObject::connect(timer, &QTimer::timeout, &Owner,
                         [this, s] { Calls.Guarded([s] { PostEvent(InputEvent::Tick(s)); }); });
        Timers[i] = timer;
    }
    if (Replaying())
        BuildReplayTimer();
}

// A recorded game plays itself: one recorded tick per interval, and the
// state timers' own ticks are dropped meanwhile.
void StateTimers::BuildReplayTimer() {
    // The recorded client size, so clicks land where they were made.
    FollowClientSize([this](int w, int h) { Placer.MakeRecordedClient(w, h); });
    auto* replay = new QTimer(&Owner);
    replay->setInterval(StateTimerInterval);
    QObject::connect(replay, &QTimer::timeout, &Owner, [this, replay] {
        // The splash picture lets timers run while the loading goes on;
        // the recording starts with the game, not before it is loaded.
        if (SequenceRunning() || !Started)
            return; // its events come once the sequence is over
        bool more = false;
        Calls.Guarded([&more] { more = ReplayStep(); });
        if (more)
            return;
        replay->stop();
        if (!ReplayFailure().empty()) {
            // Never a game half played on from a recording it left.
            std::fprintf(stderr, "vantor: %s\n", ReplayFailure().c_str());
            QCoreApplication::exit(2);
            return;
        }
        std::fprintf(stderr, "vantor: the recording has been played to its end\n");
    });
    replay->start();
}

void StateTimers::Start() {
    Started = true;
    Changed(); // the flags may have been set before the window existed
}

void StateTimers::Changed() {
    for (int i = 0; i < ScreenStateCount; ++i) {
        bool on = StateTimerEnabled(static_cast<ScreenState>(i));
        if (on && !Timers[i]->isActive())
            Timers[i]->start();
        if (!on && Timers[i]->isActive())
            Timers[i]->stop();
    }
}
