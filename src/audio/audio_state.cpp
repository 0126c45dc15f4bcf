#include "audio/audio_state.h"

#include <libopenmpt/libopenmpt.hpp> // the module, whole where the floor is made

#include "audio/audio.h"
#include "audio/audio_floor.h"
#include "audio/music.h"
#include "audio/sound_effects.h"

namespace {
// Holds the floor without ever destroying it.
union NeverDestroyed {
    constexpr NeverDestroyed() : Floor() {}
    ~NeverDestroyed() {}
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;
    AudioFloor Floor;
};
// The sound floor's one object.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit NeverDestroyed Sound;
} // namespace

AudioFloor& TheAudioFloor() {
    return Sound.Floor;
}

const TAudio& Audio = Sound.Floor.Audio;
const bool& SoundEnabled = Sound.Floor.SoundEnabled;
const bool& MusicAvailable = Sound.Floor.MusicAvailable;
const std::array<std::unique_ptr<TSoundBuffer>, SoundSlotCount>& SoundSlots = Sound.Floor.Slots;

void SetSoundEnabled(bool on) {
    Sound.Floor.SoundEnabled = on;
}
