/*
 * Releases effects and module first, then closes the mixer before ResetMixer runs.
 */
#include "audio/audio.h"
#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"

void ResetAudioState() {
    FreeSoundEffects();
    FreeMusicModule();
    MusicShutdown();
    AudioShutdown();
    ResetMixer();
    SetSoundEnabled(true);
}
