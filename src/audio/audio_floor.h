#pragma once
// The sound floor's one object, for the floor's own units alone: the rest of
// the program reads it through the const names of audio.h, audio_state.h,
// music.h and sound_effects.h and changes it through their operations.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/audio_types.h"

namespace openmpt {
class module;
}

// What the device's thread pulls from: the voices of the sound buffers,
// mixed at Rate, and what the mixer adds on top of them (the music).
struct Mixer {
    std::mutex Lock;
    std::vector<std::shared_ptr<Voice>> Voices;
    std::atomic<int> Rate{DefaultMixerRate};
    std::atomic<MixSource> Source{nullptr};
};

// The module playing, shared with the device's thread, which renders it.
struct MusicModule {
    std::mutex Lock;
    std::unique_ptr<openmpt::module> Module; // null when none is loaded
    bool Playing = false;                    // the play handle
    float Gain = 63.0f / 64.0f;
};

// The sound for the run: the device the front end registered and the
// wrapper that opens it, the mixer, the music and the seventeen effects.
// Made before anything runs and never destroyed: the device's thread may
// still pull while the program's globals are torn down at exit.
struct AudioFloor {
    AudioDevice Device;                 // the front end's, or the offline one
    int OfflineRate = DefaultMixerRate; // the offline device's
    TAudio Audio;
    Mixer Mix;
    bool SoundEnabled = true;    // the "Sound" setting: when off, no effect starts
    bool MusicAvailable = false; // set by MusicStartup, cleared by MusicShutdown
    MusicModule Music;
    std::array<std::unique_ptr<TSoundBuffer>, SoundSlotCount> Slots;
};
AudioFloor& TheAudioFloor();
