#pragma once
#include <functional>

#include "world/steps.h"
#include "world/world_state.h"

// The screen states' entries and ticks, the paint routine and the start-up
// (the flags themselves live in world/world_state.h).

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

// The paint routine: the frame clock, the renderer of each state whose timer
// runs, the stereo fold, the frame shown. A sequence started in the game
// frame pauses it (Steps); it shows its frame once the sequence is over.
Steps PaintFrame();
// The light goes out over four seconds, then the game-over screen.
Steps GameOverSequence();
// Starts the music of the current state again (the "Sound" setting turned on).
void ResumeMusic();
// Enters the state a rule or a renderer below the shell posted (PostTransition
// in world/world_state.h), if one is pending. The paint routine calls it after
// each renderer, the door after each event and the action keys after their
// frame without drawing.
void EnterPostedState();
// One frame of an animated sequence, run to its end: the paint (and, should a
// sequence start inside it, all of that one's frames), the host's turn
// (AfterSequenceFrame), and the recorded clock's reading for the frame. The
// door steps its events' sequences the same way from the message loop.
void PaintSequenceFrame();

// Start-up and shutdown of the whole program (the main window's creation and
// close handlers call these).
// The welcome sound owed once the window first shows (game_window.h): owed
// from the loading, played and forgotten by OnFirstShow.
extern const bool& WelcomePending;
void OweWelcome();
void ForgetWelcome();
void RunStartupLoading(); // the loading steps, between splash and settings
// The whole start-up, in its one order: the menus, the loading, the settings,
// then the title. The main window builds its menu bar and shows its splash
// picture between the menus and the loading, and takes the splash away after
// the loading.
struct StartupSteps {
    std::function<void()> BeforeLoading, AfterLoading;
};
void RunStartup(const StartupSteps& window = {});
void OnFirstShow();
void OnWindowResize(); // the handler of a Resize event (shell/input.h)
void OnWindowClose();
[[noreturn]] void SaveAndExit();
