// WAVE files: the RIFF reader, then the sound buffer made from what it read,
// played through the mixer for a moment.
#include <vector>

#include "audio/audio.h"
#include "audio/wave.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseHeadlessHost();
    UseOfflineAudioDevice(22050);
    AudioStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = InputBytes(data, size);
    try {
        TSoundBuffer sound(Audio.DirectSound, "WAV\\FUZZ.WAV", bytes);
        sound.SetVolume(-600);
        sound.SetPan(2500);
        sound.Play();
        std::vector<int16_t> out(2 * 256);
        MixAudio(out.data(), 256);
        sound.SetPosition(sound.Size / 2);
        sound.PlayLooped();
        MixAudio(out.data(), 256);
    } catch (const SoundError&) {
        // the message the game would show for a bad sound file
    }
    return 0;
}
