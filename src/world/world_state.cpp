/*
 * Keeps the screen timers, frame clock, settings, counters and models in one private object, which
 * other code reads through const references and changes through the functions here. The flags
 * double as the current screen state, and a change to one is passed on to the host. Each paint
 * advances the clock first; FrameScaled and PaintEye then work from the frame time and eye offsets
 * it left. A posted transition waits here until it is taken.
 */
#include "world/world_state.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/scene.h"
#include "platform/host.h"

namespace {
// The timers' flags, and the state entry posted from below the shell.
struct StateTimers {
    std::array<bool, ScreenStateCount> Enabled{};
    Transition Posted = Transition::None;
};

// What this unit owns of the floor's state, in one object.
struct OwnedState {
    FrameClock Clock;
    StateTimers Timers;
    SettingsValues Settings;
    FrameCounters Counters;
    GameModels Models;
};
// The screen states, clock, settings, counters and models.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit OwnedState State;
// The unit's own name for its part of State.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
FrameClock& TheClock = State.Clock;
// The unit's own name for its part of State.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
StateTimers& Timers = State.Timers;
// The unit's own name for its part of State.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
SettingsValues& TheSettings = State.Settings;
// The unit's own name for its part of State.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
FrameCounters& TheCounters = State.Counters;

// Indexed by ScreenState, so the order must follow that enum.
constexpr const char* TimerNames[ScreenStateCount] = {
    "GameLoop", "PauseLoop",     "IntroLoop",    "GameOverLoop",
    "WinLoop",  "PresLevelLoop", "PasswordLoop", "DocLoop",
};
} // namespace

// These references stay bound for the whole run because resets and installs assign into State in
// place, so readers see new values at once.
const FrameClock& Clock = State.Clock;
const SettingsValues& Settings = State.Settings;
const FrameCounters& Counters = State.Counters;
const GameModels& Models = State.Models;

bool StateTimerEnabled(ScreenState s) {
    return Timers.Enabled[static_cast<int>(s)];
}
bool IsState(ScreenState s) {
    return StateTimerEnabled(s);
}

void SetStateTimerEnabled(ScreenState s, bool enabled) {
    bool& flag = Timers.Enabled[static_cast<int>(s)];
    // Setting a flag to the value it has ends here, so the host hears of real changes only.
    if (flag == enabled)
        return;
    flag = enabled;
    TheHost().StateTimersChanged();
}

int CurrentStateIndex() {
    // Should several flags be set, as between two calls that switch states, the lowest index wins.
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
    // Copied before the slot is cleared, so a second take returns None.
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
    // x is an amount per 90 ms: 500 over an 18 ms frame gives 100.
    return static_cast<float>(static_cast<long double>(x) * TheClock.FrameTime * (1.0L / 90));
}

void AdvanceFrameClock(uint32_t now, float heading) {
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32. It must come before LastPaintTick is overwritten.
    TheClock.FrameTime = static_cast<int32_t>(now - TheClock.LastPaintTick);
    TheClock.LastPaintTick = now;
    // The remainder keeps the sign: a heading of -9000 gives -808.
    const int32_t a = (static_cast<int32_t>(std::nearbyint(heading)) + 8192) % 32768;
    // Heading 0 makes a 8192, a quarter of the 32768 circle, so the offset lies at right angles to
    // the view.
    TheClock.EyeOffsetX = static_cast<int32_t>(std::nearbyint(SinAngle(a) * 40));
    TheClock.EyeOffsetZ = static_cast<int32_t>(std::nearbyint(CosAngle(a) * 40));
}

// Multiplying by index gives eye 0 no offset and eye 1 the full one. The offsets are copied, so a
// pass made before AdvanceFrameClock keeps the previous paint's.
EyePass PaintEye(PaintDrawing& paint, int index) {
    return EyePass{index,
                   paint.Target(index),
                   paint.World(),
                   paint.Icons(),
                   paint.Drawing(),
                   index * TheClock.EyeOffsetX,
                   index * TheClock.EyeOffsetZ};
}

void StartFrameClock(uint32_t now) {
    // Without this the first frame time would count from tick 0, and everything scaled by it would
    // leap.
    TheClock.LastPaintTick = now;
}

void ResetFrameClock() {
    TheClock = {};
}

void ResetSharedWorldState() {
    // The default member initialisers supply the settings. The timer flags go off without the host
    // being told.
    State = {};
}

void SetTexturesOn(bool on) {
    TheSettings.TexturesOn = on;
}
void SetSkyTextureOn(bool on) {
    TheSettings.SkyTextureOn = on;
}
void SetIconBarShown(bool shown) {
    TheSettings.IconBarShown = shown;
}
void SetMapShown(bool shown) {
    TheSettings.MapShown = shown;
}
void SetDifficulty(int32_t difficulty) {
    TheSettings.Difficulty = difficulty;
}
void SetStereoOn(int32_t on) {
    TheSettings.StereoOn = on;
}
void SetStereoColourMode(uint8_t mode) {
    TheSettings.StereoColourMode = mode;
}
void SetStereoColour(int index, uint16_t value) {
    // at() throws std::out_of_range outside 0..11; a negative index converts to a huge one and
    // throws too.
    TheSettings.StereoColours.at(static_cast<std::size_t>(index)) = value;
}
void SetStereoGain(float gain) {
    TheSettings.StereoGain = gain;
}
void SetActionKey(int action, char letter) {
    TheSettings.ActionKeys.at(static_cast<std::size_t>(action)) = letter;
}
void SetHighestLevel(int32_t level) {
    TheSettings.HighestLevel = level;
}
void SetSelectedLevel(int32_t level) {
    TheSettings.SelectedLevel = level;
}
void SetSavedCode(int32_t code) {
    TheSettings.SavedCode = code;
}

void SetHudSpins(int32_t spin1, int32_t spin2, int32_t spin3) {
    TheCounters.HudSpin1 = spin1;
    TheCounters.HudSpin2 = spin2;
    TheCounters.HudSpin3 = spin3;
}
void SetSelectionBlink(bool on) {
    TheCounters.SelectionBlink = on;
}
void StepSphereSpin() {
    // Runs 0, 8192, 16384, 24576 and back to 0, so the value stays below 32768.
    TheCounters.SphereSpin = static_cast<uint16_t>((TheCounters.SphereSpin + 8192) % 32768);
}
void SetDrainClock(uint32_t lastDrainTick, bool drainTick) {
    TheCounters.LastDrainTick = lastDrainTick;
    TheCounters.DrainTick = drainTick;
}

void InstallModels(GameModels models) {
    // Replaces every slot, the sky's included, so a sky installed on its own has to come after
    // this.
    State.Models = std::move(models);
}
void InstallSkyModel(ModelVar sky) {
    State.Models.SkyModel = std::move(sky);
}
