/*
 * Unwinds the audio layer from the sound slots down to the mixer, which ResetMixer requires
 * closed.
 */
#include "audio/audio.h"
#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"

void ResetAudioState() {
    for (auto& slot : SoundSlots)
        slot.reset();
    FreeMusicModule();
    MusicAvailable = false;
    AudioShutdown();
    ResetMixer();
    SoundEnabled = true;
}
