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
// Every flag off, as before the first entry, without telling the host.
void ClearStateTimers();
// The colours the frame buffers take in the current state: the title shows
// the bright grey palette, every other state the display palette.
const PlanarPalette& StatePalette();

// Frame timing. LastPaintTick is "now" for the renderers and the rules.
extern uint32_t LastPaintTick;
extern int32_t FrameTime;
float FrameScaled(float x);
extern int32_t EyeOffsetX, EyeOffsetZ;

// The player's choices, read across the program. They hold their defaults
// from the first moment on; the settings file and the menu change them.
extern bool TexturesOn;
extern bool SkyTextureOn;
extern bool IconBarShown;
extern bool MapShown;
extern int32_t Difficulty;       // 1 Easy, 2 Normal, 3 Pro
extern int32_t StereoOn;         // 0 or 1
extern uint8_t StereoColourMode; // 0 red/green, 1 red/blue
extern std::array<uint16_t, 12> StereoColours;
extern float StereoGain;
extern std::array<char, 8>
    ActionKeys; // absorb, block, tree, robot, teleport, hyperspace, look, turn
extern int32_t HighestLevel;
extern int32_t SelectedLevel;
extern int32_t SavedCode;

// A press of the right button alone: the view follows the pointer.
extern bool RightDragging;
// Heading and pitch change per 90 ms while dragging, from the pointer's
// distance to the middle of the window.
extern float DragTurnRate, DragPitchRate;

// The models loaded once at start-up, each in its own slot.
extern ModelVar EffectModel, StarsModel, SphereModel, SkyModel, TreeModel, BlockModel, RobotModel,
    EnemyModel, MeanieModel;
extern ModelVar IconTree, IconTeleport, IconBlock, IconFrame, IconFrameHot, EnergyModel,
    EnergyPlusModel, IconHyperSpace, IconAbsorb, IconRobot, IconTurn, EyeModel, HalfEyeModel;
extern ModelVar PauseModel;
// The ten digits followed directly by the "Code" label: the code entry
// screen addresses the label as digit slot 10.
extern std::array<ModelVar, 11> DigitModels;
extern ModelVar& CodeLabelModel;
extern ModelVar LevelLabelModel, ClearedLabelModel, DelButtonModel, OkButtonModel;
extern std::array<ModelVar, 3> PageModels;

// What the world and the screens call up into the shell: its paint routine,
// the breath a nested sequence gives the window, and the state entries. The
// shell installs them (InstallShellHooks) before the first frame; calling
// one before then ends the program with a message.
struct ShellHooks {
    void (*PaintFrame)();
    void (*KeepWindowAlive)();
    void (*EnterLevelCleared)();
    void (*EnterTitle)(bool restartMusic);
    void (*EnterLevelPreview)();
    void (*EnterDocPages)();
};
extern ShellHooks Shell;

// Puts the world floor back as the program finds it when it starts: no state
// timer enabled, the settings at their defaults, no model loaded, an empty
// landscape, the rules' counters at zero. The hooks in Shell stay installed.
void ResetWorldState();
