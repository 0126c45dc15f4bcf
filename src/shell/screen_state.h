#pragma once
#include <cstdint>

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

// Entry procedures: the only way the state changes.
void EnterPlaying();
void EnterPaused();
void EnterTitle(bool restartMusic);
void EnterGameOver();
void EnterLevelCleared();
void EnterLevelPreview();
void EnterCodeEntry();
void EnterDocPages();
void BlankWindow();

// The timers' tick handlers; the front end calls the one whose timer fired.
void StateTimerTick(ScreenState s);
// Runs the tick of whichever timer is enabled (headless runs and tests).
void TickEnabledTimer();

// Frame timing. LastPaintTick is "now" for the renderers and the rules.
extern uint32_t LastPaintTick;
extern int32_t FrameTime;
float FrameScaled(float x);
extern int32_t EyeOffsetX, EyeOffsetZ;

void PaintFrame();
// Folds the second eye's image into the first: (a + 16 b) mod 256 per pixel.
void CombineStereoImages();
void GameOverSequence();
// Keeps the window alive during a nested animation without handling input.
void KeepWindowAlive();

// Start-up and shutdown of the whole program (the main window's creation and
// close handlers call these).
extern bool WelcomePending;
void RunStartupLoading(); // the loading steps, between splash and settings
void RunStartup();        // menus, loading, settings, then the title
void OnFirstShow();
void OnWindowResize();
void OnWindowClose();
[[noreturn]] void SaveAndExit();
