// The spoken announcements must carry: as loud as the effects the player
// hears in play, and the welcome well above the title music it starts with,
// each at the volume the game plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "audio/audio.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "audio/wave.h"

namespace {
namespace fs = std::filesystem;

// The loudest 400 ms (in 50 ms steps), as RMS in dB of full scale, over all
// channels of interleaved 16-bit samples.
double Loudest400(const std::vector<int16_t>& s, int channels, int rate) {
    const size_t window = size_t(rate) * 400 / 1000 * size_t(channels);
    const size_t step = size_t(rate) * 50 / 1000 * size_t(channels);
    double best = 0;
    for (size_t at = 0; at + window <= std::max(s.size(), window); at += step) {
        double sum = 0;
        const size_t end = std::min(at + window, s.size());
        for (size_t i = at; i < end; ++i)
            sum += double(s[i]) * s[i];
        best = std::max(best, sum / double(window));
        if (end == s.size())
            break;
    }
    return 20 * std::log10(std::max(std::sqrt(best), 1e-9) / 32768.0);
}

double FileLoudest400(const std::string& name) {
    TIWave w((fs::path(VANTOR_DATA_DIR) / "WAV" / name).string());
    std::vector<int16_t> s(w.Data.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(uint16_t(w.Data[2 * i] | w.Data[2 * i + 1] << 8));
    return Loudest400(s, w.Channels(), int(w.FormatCopy().SamplesPerSec));
}

bool HaveData() {
    return fs::exists(fs::path(VANTOR_DATA_DIR) / "WAV" / "WELCOME.WAV");
}
} // namespace

TEST(AnnouncementLevels, WithinAboutThreeDecibelsOfTheEffects) {
    if (!HaveData())
        GTEST_SKIP() << "no data folder";
    double effects = 0;
    const char* const names[] = {"MOVE.WAV", "MEANYCRE.WAV", "WRAP.WAV", "ABSORB.WAV", "MEANY.WAV"};
    for (const char* effect : names) {
        const double level = FileLoudest400(effect);
        std::printf("effect %-12s loudest 400 ms %6.1f dBFS\n", effect, level);
        effects += level / double(std::size(names));
    }
    for (const char* announcement :
         {"WELCOME.WAV", "CONGRATU.WAV", "GAMEOVER.WAV", "ARENA.WAV", "LEVCLEAR.WAV"}) {
        const double level = FileLoudest400(announcement);
        std::printf("announcement %-12s loudest 400 ms %6.1f dBFS\n", announcement, level);
        EXPECT_NEAR(level, effects, 3.0) << announcement;
    }
}

// The welcome starts on the same sample as the title module; through the
// game's own mixer, at the game's volumes (welcome 0, module 63), the
// welcome must stand well clear of the music.
TEST(AnnouncementLevels, TheWelcomeCarriesOverTheTitleMusic) {
    if (!HaveData())
        GTEST_SKIP() << "no data folder";
    const fs::path old = fs::current_path();
    fs::current_path(VANTOR_DATA_DIR);
    constexpr int Rate = 22050;
    AudioShutdown();
    UseOfflineAudioDevice(Rate);
    AudioStartup();
    MusicStartup(Rate, true);
    LoadSoundEffects();
    auto render = [](bool welcome) {
        PlayMusicModule("MUSIC\\INTRO.MOD", 63, true);
        if (welcome)
            PlayEffect(SndWelcome, 0, 0, false);
        std::vector<int16_t> out(2 * 3 * Rate);
        MixAudio(out.data(), 3 * Rate);
        StopEffect(SndWelcome);
        return out;
    };
    const double music = Loudest400(render(false), 2, Rate);
    const double both = Loudest400(render(true), 2, Rate);
    StopMusicModule();
    AudioShutdown();
    fs::current_path(old);
    std::printf("title music %6.1f dBFS, with the welcome %6.1f dBFS\n", music, both);
    EXPECT_GE(both - music, 6.0);
}
