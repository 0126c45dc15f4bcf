#include "audio/music.h"

#include <algorithm>
#include <libopenmpt/libopenmpt.hpp>
#include <memory>
#include <mutex>
#include <sstream>

#include "audio/audio.h"
#include "platform/file_paths.h"

namespace {
// Whether the music can play, set by its start-up.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool Available = false; // set by MusicStartup, cleared by MusicShutdown

// The module is shared with the device's thread, which renders it.
struct MusicState {
    std::mutex Lock;
    std::unique_ptr<openmpt::module> Module; // the loaded module, null when none
    bool Playing = false;                    // the play handle
    float Gain = 63.0f / 64.0f;
};

// Never destroyed, like the mixer: the device may pull during exit.
MusicState& Music() {
    // The module, shared with the device's thread, never destroyed.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static MusicState* music = new MusicState;
    return *music;
}

constexpr int MusicMaxVolume = 64;
constexpr int StereoSeparationPercent = 60; // the hard Amiga panning is tiring on headphones
constexpr int MusicGainMillibel = -300;     // room for the welcome, which starts with it

std::unique_ptr<openmpt::module> LoadModule(const std::string& bytes, bool loop) {
    try {
        std::ostringstream log; // the loader's chatter is of no use to the player
        auto m = std::make_unique<openmpt::module>(bytes.data(), bytes.size(), log);
        m->set_repeat_count(loop ? -1 : 0);
        m->set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT,
                            StereoSeparationPercent);
        m->set_render_param(openmpt::module::RENDER_MASTERGAIN_MILLIBEL, MusicGainMillibel);
        return m;
    } catch (const std::exception&) {
        return nullptr;
    }
}
} // namespace

const bool& MusicAvailable = Available;

void MusicStartup(int, bool) {
    Available = false;
    AudioStartup();
    SetMixSource(MixMusic);
    Available = Audio.DirectSound != nullptr;
}

void PlayMusicModule(const std::string& fileName, int volume, bool loop) {
    if (!MusicAvailable)
        return;
    // Only the name's first 255 characters ever reached the player.
    std::string bytes;
    if (!ReadWholeFile(fileName.substr(0, 255), bytes))
        bytes.clear(); // no module: the old one still stops
    PlayMusicBytes(bytes, volume, loop);
}

void PlayMusicBytes(const std::string& bytes, int volume, bool loop) {
    if (!MusicAvailable)
        return;
    std::unique_ptr<openmpt::module> old;
    {
        std::lock_guard<std::mutex> hold(Music().Lock);
        Music().Playing = false;
        old = std::move(Music().Module);
    }
    old.reset(); // freed outside the lock, the device keeps pulling meanwhile
    std::unique_ptr<openmpt::module> m = bytes.empty() ? nullptr : LoadModule(bytes, loop);
    if (!m)
        return;
    {
        std::lock_guard<std::mutex> hold(Music().Lock);
        Music().Module = std::move(m);
        Music().Playing = true;
    }
    SetMusicVolume(volume);
}

void SetMusicVolume(int volume) {
    if (!MusicAvailable)
        return;
    std::lock_guard<std::mutex> hold(Music().Lock);
    if (!Music().Playing)
        return;
    Music().Gain = float(std::clamp(volume, 0, MusicMaxVolume)) / float(MusicMaxVolume);
}

void StopMusicModule() {
    if (!MusicAvailable)
        return;
    std::lock_guard<std::mutex> hold(Music().Lock);
    Music().Playing = false;
}

void MusicShutdown() {
    if (!MusicAvailable)
        return;
    StopMusicModule();
    Available = false;
}

void FreeMusicModule() {
    std::unique_ptr<openmpt::module> old;
    {
        std::lock_guard<std::mutex> hold(Music().Lock);
        Music().Playing = false;
        Music().Gain = MusicState{}.Gain;
        old = std::move(Music().Module);
    }
}

bool MusicModuleLoaded() {
    std::lock_guard<std::mutex> hold(Music().Lock);
    return Music().Module != nullptr;
}

bool MusicPlaying() {
    std::lock_guard<std::mutex> hold(Music().Lock);
    return Music().Playing;
}

void MixMusic(float* acc, int frames, int rate) {
    MusicState& music = Music();
    std::lock_guard<std::mutex> hold(music.Lock);
    if (!music.Playing || !music.Module)
        return;
    constexpr int Chunk = 512;
    float buffer[2 * Chunk];
    while (frames > 0) {
        int n = std::min(frames, Chunk);
        size_t got = music.Module->read_interleaved_stereo(rate, size_t(n), buffer);
        for (size_t i = 0; i < 2 * got; ++i)
            acc[i] += buffer[i] * music.Gain;
        if (got < size_t(n))
            return; // a module played once has ended
        acc += 2 * n;
        frames -= n;
    }
}
