// The forge's sounds and title module, read back the way the game reads them.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

#include "audio/audio.h"
#include "audio/sound_effects.h"
#include "audio/wave.h"
#include "audio/wave_bytes.h"
#include "platform/file_paths.h"

// POSIX leaves this declaration to the program; RunForge() hands it on so that the forge runs in
// the test's own environment.
extern char** environ;

namespace {
namespace fs = std::filesystem;
const fs::path Data = VANTOR_DATA_DIR;

// The name table separates folders with backslashes, which are ordinary characters in a POSIX file
// name, so they become slashes before the name is joined to the data folder.
std::string SlotPath(int slot) {
    std::string name = SoundFileNames[size_t(slot)];
    std::replace(name.begin(), name.end(), '\\', '/');
    return (Data / name).string();
}

// Joins byte pairs, low byte first, into signed samples: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF
// gives -1. An odd last byte is dropped, and channels stay interleaved.
std::vector<int16_t> Samples(const TIWave& w) {
    std::vector<int16_t> s(w.Data.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = int16_t(uint16_t(w.Data[2 * i] | w.Data[2 * i + 1] << 8));
    }
    return s;
}

// These slots are excused from the quiet ends asked of one-shots; the seam test below lists the
// same five, so a new loop belongs in both places.
bool IsLoop(int slot) {
    return slot == SndAbsorb || slot == SndMeany || slot == SndMusic0 || slot == SndMusic1 ||
           slot == SndMusic2;
}

TEST(ForgedSounds, EverySlotReadsBackAsPlayablePcm) {
    for (int slot = 0; slot < SoundSlotCount; ++slot) {
        SCOPED_TRACE(SoundFileNames[size_t(slot)]);
        TIWave wave(SlotPath(slot));
        WaveFormatRecord f = wave.FormatCopy();
        EXPECT_EQ(f.FormatTag, WaveFormatPcm);
        EXPECT_EQ(f.BitsPerSample, 16);
        EXPECT_TRUE(f.SamplesPerSec == 22050 || f.SamplesPerSec == 44100);
        EXPECT_EQ(f.BlockAlign, f.Channels * 2);
        std::vector<int16_t> s = Samples(wave);
        // Fatal, because the division by the size and front() and back() below need at least one
        // sample.
        ASSERT_FALSE(s.empty());
        // Audible, and never clipped.
        int peak = 0;
        // A double, since two squares of full-scale samples (2^30 each) would already overflow an
        // int.
        double sum = 0;
        for (int16_t v : s) {
            peak = std::max(peak, std::abs(int(v)));
            sum += double(v) * v;
        }
        EXPECT_GT(std::sqrt(sum / double(s.size())), 500);
        EXPECT_LT(peak, 32767);
        // The vector counts the samples of all channels, so 1764000 of them in stereo at 44100 Hz
        // make 20 seconds.
        double seconds = double(s.size()) / f.Channels / f.SamplesPerSec;
        if (slot >= SndMusic0) {
            EXPECT_GE(seconds, 20.0);
        }
        if (!IsLoop(slot)) {
            // One-shots neither start nor end with a click.
            EXPECT_LT(std::abs(int(s.front())), 200);
            EXPECT_LT(std::abs(int(s.back())), 200);
        }
    }
}

// Over the seam of a loop the wave moves no further than it does between
// nearly any two neighbouring samples inside it: no click at each wrap.
TEST(ForgedSounds, LoopsWrapWithoutAClick) {
    for (int slot :
         {int(SndAbsorb), int(SndMeany), int(SndMusic0), int(SndMusic1), int(SndMusic2)}) {
        SCOPED_TRACE(SoundFileNames[size_t(slot)]);
        std::vector<int16_t> s = Samples(TIWave(SlotPath(slot)));
        ASSERT_GT(s.size(), 1000u);
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
        std::sort(steps.begin(), steps.end());
        // The step at the 99.5 per cent mark: of 1000 sorted steps it is number 995, with four
        // after it. Taking the largest instead would let one click inside the loop excuse another
        // at the seam.
        int usual = steps[steps.size() * 995 / 1000];
        int seam = std::abs(int(s.front()) - int(s.back()));
        EXPECT_LE(seam, usual) << "largest step " << steps.back();
    }
}

TEST(ForgedSounds, LoadIntoTheirSlots) {
    AudioShutdown();
    // Chosen between shutdown and startup, so the device is already set when audio starts.
    UseOfflineAudioDevice();
    AudioStartup();
    fs::path before = fs::current_path();
    // The sound names are relative and the loader takes no folder, so the working directory moves
    // for the load. It belongs to the whole process, and is put back before an assertion can leave
    // the test.
    fs::current_path(Data);
    LoadSoundEffects();
    fs::current_path(before);
    for (int slot = 0; slot < SoundSlotCount; ++slot) {
        ASSERT_TRUE(SoundSlots[size_t(slot)]) << slot;
        EXPECT_TRUE(SoundSlots[size_t(slot)]->Buffer) << SoundFileNames[size_t(slot)];
    }
    FreeSoundEffects();
}

TEST(ForgedMusic, TitleModuleIsAFourChannelLoopOfAMinuteOrMore) {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile((Data / "MUSIC" / "INTRO.MOD").string(), bytes));
    // 1080 bytes before the tag plus its 4; substr() would throw on a file shorter than 1080.
    ASSERT_GE(bytes.size(), 1084u);
    EXPECT_EQ(bytes.substr(1080, 4), "M.K.");
    std::ostringstream log;
    openmpt::module m(bytes.data(), bytes.size(), log);
    EXPECT_EQ(m.get_metadata("type"), "mod");
    EXPECT_EQ(m.get_metadata("warnings"), "");
    EXPECT_EQ(m.get_num_channels(), 4);
    EXPECT_GE(m.get_duration_seconds(), 60.0);
    EXPECT_GE(m.get_num_samples(), 3);
}

// Returns the forge's exit code, or -1 if it could not be started or waited for, or was ended by a
// signal. The strings are local copies because argv wants writable characters.
int RunForge(const fs::path& out) {
    std::string forge = VANTOR_FORGE, folder = out.string();
    char* argv[] = {forge.data(), folder.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, forge.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ForgedSounds, SameBytesOnEveryRun) {
    wavebytes::TempFolder again("vantor-forge-again");
    ASSERT_EQ(RunForge(again.Path), 0);
    // The title module has no entry in the sound name table, so it is added by hand.
    std::vector<std::string> files = {"MUSIC/INTRO.MOD"};
    for (const char* name : SoundFileNames) {
        std::string n = name;
        std::replace(n.begin(), n.end(), '\\', '/');
        files.push_back(n);
    }
    for (const std::string& f : files) {
        std::string a, b;
        ASSERT_TRUE(ReadWholeFile((Data / f).string(), a)) << f;
        ASSERT_TRUE(ReadWholeFile((again.Path / f).string(), b)) << f;
        // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both binary files on a mismatch.
        EXPECT_TRUE(a == b) << f << " differs between runs";
    }
}
} // namespace
