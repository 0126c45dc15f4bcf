#include "world/world_state.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
std::array<bool, ScreenStateCount> TimerEnabled{};

constexpr const char* TimerNames[ScreenStateCount] = {
    "GameLoop", "PauseLoop",     "IntroLoop",    "GameOverLoop",
    "WinLoop",  "PresLevelLoop", "PasswordLoop", "DocLoop",
};

[[noreturn]] void MissingHook(const char* name) {
    std::fprintf(stderr, "vantor: %s called before the shell installed its hooks\n", name);
    std::abort();
}
} // namespace

ShellHooks Shell = {
    [] { MissingHook("PaintFrame"); },        [] { MissingHook("KeepWindowAlive"); },
    [] { MissingHook("EnterLevelCleared"); }, [](bool) { MissingHook("EnterTitle"); },
    [] { MissingHook("EnterLevelPreview"); }, [] { MissingHook("EnterDocPages"); },
};

bool StateTimerEnabled(ScreenState s) {
    return TimerEnabled[static_cast<int>(s)];
}
bool IsState(ScreenState s) {
    return StateTimerEnabled(s);
}

void SetStateTimerEnabled(ScreenState s, bool enabled) {
    bool& flag = TimerEnabled[static_cast<int>(s)];
    if (flag == enabled)
        return;
    flag = enabled;
    TheHost().StateTimersChanged();
}

int CurrentStateIndex() {
    for (int i = 0; i < ScreenStateCount; ++i)
        if (TimerEnabled[i])
            return i;
    return -1;
}

void ClearStateTimers() {
    TimerEnabled.fill(false);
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

void StartFrameClock(uint32_t now) {
    TheClock.LastPaintTick = now;
}

void ResetFrameClock() {
    TheClock = {};
}
