#include "audio/sound_effects.h"

#include "audio/music.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "world/land_grid.h"

// Silent for now: every call site already asks for its sound, nothing plays yet.
void PlayEffect(int, int, int, bool) {}
void PlayEffectAt(int, bool, float, float, float, const Scene&) {}
void StopEffect(int) {}

void StopLoopingSounds(bool alsoMusic) {
    StopEffect(SndMeany);
    if (alsoMusic) StopMusicModule();
    for (SoundSlot s : SndMusic) StopEffect(s);
    StopEffect(SndAbsorb);
}

void ResumeMusic() {
    if (IsState(ScreenState::Title)) PlayMusicModule("MUSIC/INTRO.MOD", 63, true);
    if (IsState(ScreenState::Playing)) PlayEffect(SndMusic[ColourScheme], 0, 0, true);
}

void LoadSoundEffects() {}
