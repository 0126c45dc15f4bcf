/*
 * Holds one libopenmpt module and renders it into the mixer's float accumulator. Loading, stopping
 * and volume calls change the module, play flag and gain under the module's lock, and MixMusic
 * takes that same lock on the device's thread. MusicStartup has to come first: it installs
 * MixMusic as the mix source and sets the flag without which playing, stopping and volume calls
 * return at once.
 */
#include "audio/music.h"

#include <algorithm>
#include <libopenmpt/libopenmpt.hpp>
#include <memory>
#include <mutex>
#include <sstream>

#include "audio/audio.h"
#include "audio/audio_floor.h"
#include "platform/file_paths.h"

namespace {
MusicModule& Music() {
    return TheAudioFloor().Music;
}

constexpr int MusicMaxVolume = 64;
constexpr int StereoSeparationPercent = 60; // the hard Amiga panning is tiring on headphones
constexpr int MusicGainMillibel = -300;     // room for the welcome, which starts with it

std::unique_ptr<openmpt::module> LoadModule(const std::string& bytes, bool loop) {
    try {
        std::ostringstream log; // the loader's chatter is of no use to the player
        auto m = std::make_unique<openmpt::module>(bytes.data(), bytes.size(), log);
        // libopenmpt repeats forever at -1 and plays once at 0.
        m->set_repeat_count(loop ? -1 : 0);
        m->set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT,
                            StereoSeparationPercent);
        m->set_render_param(openmpt::module::RENDER_MASTERGAIN_MILLIBEL, MusicGainMillibel);
        return m;
    } catch (const std::exception&) {
        // The constructor throws on data it cannot load; null tells PlayMusicBytes to leave the
        // music off.
        return nullptr;
    }
}
} // namespace

void MusicStartup(int, bool) {
    bool& available = TheAudioFloor().MusicAvailable;
    available = false;
    AudioStartup();
    SetMixSource(MixMusic);
    available = Audio.DirectSound != nullptr;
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
        // The lock covers only the pointer's move, so neither freeing the old module nor parsing
        // the new one holds up MixMusic.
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
    // Comes after Playing is set, because SetMusicVolume ignores a stopped module, and after the
    // lock is released, because it takes the same non-recursive mutex.
    SetMusicVolume(volume);
}

void SetMusicVolume(int volume) {
    if (!MusicAvailable)
        return;
    std::lock_guard<std::mutex> hold(Music().Lock);
    if (!Music().Playing)
        return;
    // 63 gives 63/64, about 0.98; 80 is clamped to 64 and gives 1; a negative volume gives 0.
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
    // Must precede clearing the flag, or StopMusicModule would return without stopping anything.
    StopMusicModule();
    TheAudioFloor().MusicAvailable = false;
}

void FreeMusicModule() {
    // Declared outside the locked block, so the module is destroyed after the lock is released.
    // MusicAvailable is not tested here, so this works without a device too.
    std::unique_ptr<openmpt::module> old;
    {
        std::lock_guard<std::mutex> hold(Music().Lock);
        Music().Playing = false;
        Music().Gain = MusicModule{}.Gain;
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
    MusicModule& music = Music();
    std::lock_guard<std::mutex> hold(music.Lock);
    if (!music.Playing || !music.Module)
        return;
    constexpr int Chunk = 512;
    float buffer[2 * Chunk];
    while (frames > 0) {
        int n = std::min(frames, Chunk);
        // Returns frames, not floats, hence 2 * got below. A request for 1200 frames is rendered
        // as 512, 512 and 176.
        size_t got = music.Module->read_interleaved_stereo(rate, size_t(n), buffer);
        for (size_t i = 0; i < 2 * got; ++i)
            acc[i] += buffer[i] * music.Gain;
        if (got < size_t(n))
            return; // a module played once has ended
        acc += 2 * n;
        frames -= n;
    }
}
