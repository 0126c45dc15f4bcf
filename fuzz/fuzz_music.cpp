// The title music: any bytes handed to the music layer as a module, looped
// and mixed for a moment, as the title screen plays it.
#include <vector>

#include "audio/audio.h"
#include "audio/music.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseHeadlessHost();
    // The offline device never pulls by itself: MixMusic is called here.
    UseOfflineAudioDevice();
    MusicStartup(22050, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayMusicBytes(InputBytes(data, size), 63, true);
    std::vector<float> acc(2 * 1024);
    MixMusic(acc.data(), 1024, 22050);
    StopMusicModule();
    return 0;
}
