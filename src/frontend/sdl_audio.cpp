#include "frontend/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

#include "audio/audio.h"

namespace {
// The SDL side of the sound for the run: the device open (0: none), ALSA's
// library once looked for (null where there is none), and whether the
// player has been told there is no sound. The core's device calls carry no
// state of their own, so it is the unit's.
struct SdlSound {
    SDL_AudioDeviceID Device = 0;
    bool AlsaLooked = false;
    void* Alsa = nullptr;
    bool SaidNoSound = false;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit SdlSound Sdl;

// About 23 ms at 44100 Hz: short enough that a click is heard with the
// picture, long enough not to starve on a busy desktop.
constexpr Uint16 DeviceBufferFrames = 1024;

void Pull(void*, Uint8* stream, int bytes) {
    MixAudio(reinterpret_cast<int16_t*>(stream), bytes / int(2 * sizeof(int16_t)));
}

// ALSA writes a screenful of its own diagnostics to stderr when it finds no
// sound card, as SDL looks for one; the player needs one line from us. Its
// library is the one SDL loads, so its error handler can be quietened while
// the device is looked for (and put back once one plays).
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa(bool quiet) {
    if (!Sdl.AlsaLooked) {
        Sdl.Alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        Sdl.AlsaLooked = true;
    }
    if (!Sdl.Alsa)
        return; // no ALSA here, so nothing of it to hear either
    using SetHandler = int (*)(AlsaErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(Sdl.Alsa, "snd_lib_error_set_handler"));
    if (set)
        set(quiet ? IgnoreAlsaError : nullptr);
}

// Once a run: the music asks for the device again after the effects did.
void SayNoSound() {
    if (Sdl.SaidNoSound)
        return;
    Sdl.SaidNoSound = true;
    std::fprintf(stderr, "vantor: no sound device, so the game is silent (%s)\n", SDL_GetError());
}

bool OpenSdl(int wantedRate, int* obtainedRate) {
    // SDL brings its event subsystem up with the audio, and that would take
    // SIGINT and SIGTERM for itself: the program would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietenAlsa(true);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNoSound();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = wantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = DeviceBufferFrames;
    want.callback = Pull;
    SDL_AudioSpec have{};
    // SDL converts format and channels for us; only the rate may change,
    // and the mixer resamples to it.
    Sdl.Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (Sdl.Device == 0) {
        SayNoSound();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    QuietenAlsa(false);
    *obtainedRate = have.freq;
    SDL_PauseAudioDevice(Sdl.Device, 0);
    return true;
}

void CloseSdl() {
    if (Sdl.Device == 0)
        return;
    SDL_CloseAudioDevice(Sdl.Device);
    Sdl.Device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
} // namespace

void RegisterSdlAudioDevice() {
    RegisterAudioDevice({OpenSdl, CloseSdl});
}
