#include <cmath>
#include <cstdlib>

#include "audio/audio.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "shell/door.h"
#include "shell/menus.h"
#include "shell/models.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "world/game_frame.h"
#include "world/generation.h"
#include "world/land_grid.h"

// Everything the main window's creation does between showing the splash
// picture and reading the settings, in the order the game depends on: the
// palette comes from the first texture, the bank and the title picture from
// the palette, and the landscape must exist before the texture setting
// recolours it.
void RunStartupLoading() {
    SetCurrentLevel(0);
    SetHighestLevel(0);
    SetTexturesOn(false);
    SetSkyTextureOn(false);
    SetSoundEnabled(true);
    SetMenuChecked(MenuId::Res320, true);
    SetRenderResolution(320, 240, StatePalette());
    LoadWorldTextures("Texture.Def");
    DerivePaletteBank();
    LoadIntroPicture("PCX\\INTRO.PCX");
    LoadAllModels();
    LatchClock(ClockRead::Event); // the time the game starts at
    StartFrameClock(TickCount());
    SetDrainClock(Clock.LastPaintTick, Counters.DrainTick);
    GenerateLandscape(0, true);
    OweWelcome();
    AudioStartup();
    MusicStartup(22050, true);
    LoadSoundEffects();
}

void RunStartup(const StartupSteps& window) {
    OpenDoor();
    ResetMenus();
    if (window.BeforeLoading)
        window.BeforeLoading();
    RunStartupLoading();
    if (window.AfterLoading)
        window.AfterLoading();
    ApplySettingsLines(SettingsAtStartup());
    EnterTitle(true);
}

void OnFirstShow() {
    if (!WelcomePending)
        return;
    PlayEffect(SndWelcome, 0, 0, false);
    ForgetWelcome();
}

void OnWindowResize() {
    if (!MenuChecked(MenuId::Stretch))
        TheHost().FillClientBlack();
}

void OnWindowClose() {
    // Closing ends the game at once, in a sequence as anywhere: what it was
    // doing and what waited for it go, and nothing of it runs again.
    CloseDoor();
    StopMusicModule();
    MusicShutdown();
    SaveSettings();
}

void SaveAndExit() {
    SaveSettings();
    TheHost().EndProgram(0);
    std::abort(); // a host's EndProgram never returns
}
