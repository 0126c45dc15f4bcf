#include <QCoreApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "frontend/frame_view.h"
#include "frontend/screen_form.h"
#include "shell/door.h"
#include "shell/recording.h"

void TScreenForm::BuildTimers() {
    for (int i = 0; i < ScreenStateCount; ++i) {
        auto* timer = new QTimer(this);
        timer->setInterval(StateTimerInterval);
        timer->setObjectName(StateTimerName(static_cast<ScreenState>(i)));
        ScreenState s = static_cast<ScreenState>(i);
        connect(timer, &QTimer::timeout, this, [this, s] {
            if (Busy)
                return; // a sequence is running: its own paints stand in for ticks
            ++Busy;
            Guarded([s] { PostEvent(InputEvent::Tick(s)); });
            --Busy;
        });
        Timers[i] = timer;
    }
    if (Replaying())
        BuildReplayTimer();
}

// A recorded game plays itself: one recorded tick per interval, and the
// state timers' own ticks are dropped meanwhile.
void TScreenForm::BuildReplayTimer() {
    // The recorded client size, so clicks land where they were made.
    FollowClientSize([this](int w, int h) {
        // Never larger than the screens could show: the file's size is
        // outside input, and the picture is allocated for the client area.
        const qreal ratio = Frame->devicePixelRatioF(); // recorded in device pixels
        if (const QScreen* where = screen()) {
            const QSize most = where->availableVirtualSize() * ratio;
            w = std::min(w, most.width());
            h = std::min(h, most.height());
        }
        ++PlacingRound; // the saved bounds still waiting must not undo it
        resize(width() + qRound(w / ratio) - Frame->width(),
               height() + qRound(h / ratio) - Frame->height());
    });
    auto* replay = new QTimer(this);
    replay->setInterval(StateTimerInterval);
    connect(replay, &QTimer::timeout, this, [this, replay] {
        // The splash picture lets timers run while the loading goes on;
        // the recording starts with the game, not before it is loaded.
        if (Busy || !Started)
            return;
        ++Busy;
        bool more = false;
        Guarded([&more] { more = ReplayStep(); });
        --Busy;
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

void TScreenForm::StateTimersChanged() {
    for (int i = 0; i < ScreenStateCount; ++i) {
        bool on = StateTimerEnabled(static_cast<ScreenState>(i));
        if (on && !Timers[i]->isActive())
            Timers[i]->start();
        if (!on && Timers[i]->isActive())
            Timers[i]->stop();
    }
}
