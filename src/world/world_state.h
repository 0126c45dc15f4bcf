#pragma once
#include <array>
#include <cstdint>

#include "engine/frame_buffer.h"
#include "engine/model3d.h"

// The state the world, the screens and the shell share, each global declared
// here once; the shell's settings file, menus and paint routine write it.

// The eight screen states, in the order the paint routine tests them. There
// is no state variable: each state has its own 30 ms timer and the state is
// whichever timer is enabled.
enum class ScreenState : int {
    Playing,      // GameLoop
    Paused,       // PauseLoop
    Title,        // IntroLoop
    GameOver,     // GameOverLoop
    LevelCleared, // WinLoop
    LevelPreview, // PresLevelLoop
    CodeEntry,    // PasswordLoop
    DocPages,     // DocLoop
};
constexpr int ScreenStateCount = 8;
constexpr int StateTimerInterval = 30; // ms, every state

// The timers' enabled flags. Exactly one is set after start-up.
bool StateTimerEnabled(ScreenState s);
void SetStateTimerEnabled(ScreenState s, bool enabled);
bool IsState(ScreenState s); // same as StateTimerEnabled, read as a question
// The state whose timer runs, or -1 before the first entry.
int CurrentStateIndex();
const char* StateTimerName(ScreenState s);
// Every flag off, as before the first entry, without telling the host; no
// transition pending either.
void ClearStateTimers();
// The colours the frame buffers take in the current state: the title shows
// the bright grey palette, every other state the display palette.
const PlanarPalette& StatePalette();

// Frame timing, advanced by the paint routine (AdvanceFrameClock) and started
// by the loading (StartFrameClock). LastPaintTick is "now" for the renderers
// and the rules.
struct FrameClock {
    uint32_t LastPaintTick = 0;
    int32_t FrameTime = 0;
    int32_t EyeOffsetX = 0, EyeOffsetZ = 0; // the second eye beside the first
    bool operator==(const FrameClock&) const = default;
};
extern const FrameClock& Clock;
float FrameScaled(float x);
// A paint at tick now, for a view along heading: the time since the last
// paint, then the second eye 40 units to the side of the first.
void AdvanceFrameClock(uint32_t now, float heading);
// One eye of the paint under way: the frame buffer its picture goes into,
// the scenes it draws through, and where it stands beside the first eye (the
// first eye itself: nowhere; the second: the eye offsets). The drawing
// routines are handed the eye they draw; nothing else says which buffer is
// being drawn, and nothing else draws into the scenes.
struct EyePass {
    int Index;
    FrameBuffer& Target;   // FrameBuffers[Index]
    Scene& World;          // WorldScene
    Scene& Icons;          // IconScene
    FrameDrawing& Drawing; // the paint's: every operation of the eye draws into it
    int32_t OffsetX, OffsetZ;
};
EyePass PaintEye(PaintDrawing& paint, int index);
// The first paint measures its frame time from here.
void StartFrameClock(uint32_t now);
void ResetFrameClock(); // as a fresh program has it

// The player's choices, read across the program. They hold their defaults
// from the first moment on; the settings file, the menu, the key dialog and
// the progress through the landscapes change them.
struct SettingsValues {
    bool TexturesOn = false;
    bool SkyTextureOn = false;
    bool IconBarShown = true;
    bool MapShown = false;
    int32_t Difficulty = 2;       // 1 Easy, 2 Normal, 3 Pro
    int32_t StereoOn = 0;         // 0 or 1
    uint8_t StereoColourMode = 0; // 0 red/green, 1 red/blue
    std::array<uint16_t, 12> StereoColours{0, 230, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255};
    float StereoGain = 1.4f;
    // absorb, block, tree, robot, teleport, hyperspace, look, turn
    std::array<char, 8> ActionKeys{'Q', 'B', 'T', 'R', 'A', 'H', 'L', 'U'};
    int32_t HighestLevel = 0;
    int32_t SelectedLevel = 0;
    int32_t SavedCode = 0;
    bool operator==(const SettingsValues&) const = default;
};
extern const SettingsValues& Settings;
// The settings' named changes: the settings file, the menu, the key dialog,
// the stereo keys and the progress through the landscapes make them.
void SetTexturesOn(bool on);
void SetSkyTextureOn(bool on);
void SetIconBarShown(bool shown);
void SetMapShown(bool shown);
void SetDifficulty(int32_t difficulty);
void SetStereoOn(int32_t on);
void SetStereoColourMode(uint8_t mode);
void SetStereoColour(int index, uint16_t value); // index 0..11
void SetStereoGain(float gain);
void SetActionKey(int action, char letter); // action 0..7
void SetHighestLevel(int32_t level);
void SetSelectedLevel(int32_t level);
void SetSavedCode(int32_t code);

// The counters the game frame advances and the screens around play share:
// the spins of the icons and of the Ostrel's sphere, the blink of a selected
// square, and the drain clock.
struct FrameCounters {
    uint32_t LastDrainTick = 0;
    bool DrainTick = false;
    bool SelectionBlink = false;
    uint16_t SphereSpin = 0;
    int32_t HudSpin1 = 0, HudSpin2 = 0, HudSpin3 = 0;
    bool operator==(const FrameCounters&) const = default;
};
extern const FrameCounters& Counters;
// The counters' named changes. The game frame advances them in play; the
// screens around play spin the same icons and sphere.
void SetHudSpins(int32_t spin1, int32_t spin2, int32_t spin3);
void SetSelectionBlink(bool on);
void StepSphereSpin(); // a quarter turn on
// The drain clock starts again from tick; DrainTick says whether this
// frame drains.
void SetDrainClock(uint32_t lastDrainTick, bool drainTick);

// The models loaded once at start-up (shell/models.cpp), each in its own slot.
struct GameModels {
    ModelVar EffectModel, StarsModel, SphereModel, SkyModel, TreeModel, BlockModel, RobotModel,
        EnemyModel, MeanieModel;
    ModelVar IconTree, IconTeleport, IconBlock, IconFrame, IconFrameHot, EnergyModel,
        EnergyPlusModel, IconHyperSpace, IconAbsorb, IconRobot, IconTurn, EyeModel, HalfEyeModel;
    ModelVar PauseModel;
    // The ten digits followed directly by the "Code" label: the code entry
    // screen addresses the label as digit slot 10.
    std::array<ModelVar, 11> DigitModels;
    ModelVar LevelLabelModel, ClearedLabelModel, DelButtonModel, OkButtonModel;
    std::array<ModelVar, 3> PageModels;
    ModelVar& CodeLabelModel() { return DigitModels[10]; }
    const ModelVar& CodeLabelModel() const { return DigitModels[10]; }
    bool operator==(const GameModels&) const = default;
};
extern const GameModels& Models;
// The loading hands the models over once they are read; the sky is read
// again whenever its texture setting changes.
void InstallModels(GameModels models);
void InstallSkyModel(ModelVar sky);

// A state entered from below the shell: by a rule (the winning hyperspace,
// the code entry's keys and clicks) or by a renderer (the title and the
// pages handing over to each other). The asker posts it and returns; the
// shell enters it once the asking call is over: the paint routine right
// after that renderer, so that a state tested later is drawn in the same
// paint, and the door after the event. A later post replaces an earlier one.
enum class Transition : int {
    None,
    LevelCleared,
    Title,          // the music goes on
    TitleWithMusic, // the module starts again
    LevelPreview,
    DocPages,
};
void PostTransition(Transition t);
// The posted transition, no longer pending once taken; None when there is none.
Transition TakeTransition();

// Puts the world floor back as the program finds it when it starts: no state
// timer enabled and no transition posted, the settings at their defaults, no
// model loaded, an empty landscape, the rules' counters at zero, no
// sequence repaint installed.
void ResetWorldState();
// Its part kept here: the timers, the clock, the settings, the counters and
// the models.
void ResetSharedWorldState();
