#include "world/world_state.h"

#include <cmath>

#include "engine/scene.h"
#include "platform/host.h"

namespace {
constinit FrameClock TheClock;
} // namespace

const FrameClock& Clock = TheClock;
constinit SettingsValues Settings;
constinit FrameCounters Counters;
constinit GameModels Models;

namespace {
// The timers' flags, and the state entry posted from below the shell.
struct StateTimers {
    std::array<bool, ScreenStateCount> Enabled{};
    Transition Posted = Transition::None;
};
constinit StateTimers Timers;

constexpr const char* TimerNames[ScreenStateCount] = {
    "GameLoop", "PauseLoop",     "IntroLoop",    "GameOverLoop",
    "WinLoop",  "PresLevelLoop", "PasswordLoop", "DocLoop",
};
} // namespace

bool StateTimerEnabled(ScreenState s) {
    return Timers.Enabled[static_cast<int>(s)];
}
bool IsState(ScreenState s) {
    return StateTimerEnabled(s);
}

void SetStateTimerEnabled(ScreenState s, bool enabled) {
    bool& flag = Timers.Enabled[static_cast<int>(s)];
    if (flag == enabled)
        return;
    flag = enabled;
    TheHost().StateTimersChanged();
}

int CurrentStateIndex() {
    for (int i = 0; i < ScreenStateCount; ++i)
        if (Timers.Enabled[i])
            return i;
    return -1;
}

void ClearStateTimers() {
    Timers = {};
}

void PostTransition(Transition t) {
    Timers.Posted = t;
}

Transition TakeTransition() {
    const Transition t = Timers.Posted;
    Timers.Posted = Transition::None;
    return t;
}

const char* StateTimerName(ScreenState s) {
    return TimerNames[static_cast<int>(s)];
}

const PlanarPalette& StatePalette() {
    return IsState(ScreenState::Title) ? BrightGreyPalette : DisplayPalette;
}

float FrameScaled(float x) {
    return static_cast<float>(static_cast<long double>(x) * TheClock.FrameTime * (1.0L / 90));
}

void AdvanceFrameClock(uint32_t now, float heading) {
    TheClock.FrameTime = static_cast<int32_t>(now - TheClock.LastPaintTick);
    TheClock.LastPaintTick = now;
    // The remainder keeps the sign: a heading of -9000 gives -808.
    const int32_t a = (static_cast<int32_t>(std::nearbyint(heading)) + 8192) % 32768;
    TheClock.EyeOffsetX = static_cast<int32_t>(std::nearbyint(SinAngle(a) * 40));
    TheClock.EyeOffsetZ = static_cast<int32_t>(std::nearbyint(CosAngle(a) * 40));
}

EyePass PaintEye(int index) {
    return EyePass{index, FrameBuffers[index], index * TheClock.EyeOffsetX,
                   index * TheClock.EyeOffsetZ};
}

void StartFrameClock(uint32_t now) {
    TheClock.LastPaintTick = now;
}

void ResetFrameClock() {
    TheClock = {};
}
