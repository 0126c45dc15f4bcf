// What the program plays when its window first shows, heard on the offline
// mixer: the real window started on the forge's data (without the title
// music, so nothing else sounds), and the mix read back sample by sample.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/sound_effects.h"
#include "frontend/screen_form.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/file_paths.h"
#include "shell/shell_state.h"
#include "support/data_folder.h"
#include "support/test_application.h"

namespace {
constexpr int Rate = 22050; // the welcome's own rate: heard without resampling

std::vector<int16_t> Heard(int frames) {
    std::vector<int16_t> out(size_t(2 * frames));
    MixAudio(out.data(), frames);
    return out;
}

// The samples of a 16-bit mono WAVE file of the forge, each heard on both
// sides at full volume: what the mix must be while it alone plays.
std::vector<int16_t> AsHeard(const std::string& file, int frames) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(file, bytes)) << file;
    const size_t data = bytes.find("data");
    std::vector<int16_t> out;
    for (size_t at = data + 8;
         at + 1 < bytes.size() && out.size() < 2 * static_cast<size_t>(frames); at += 2) {
        const auto sample =
            int16_t(uint16_t(uint8_t(bytes[at]) | unsigned(uint8_t(bytes[at + 1])) << 8));
        out.insert(out.end(), {sample, sample});
    }
    return out;
}

std::vector<int> Playing() {
    std::vector<int> playing;
    for (int s = 0; s < SoundSlotCount; ++s) {
        if (SoundSlots[size_t(s)] && SoundSlots[size_t(s)]->IsPlaying())
            playing.push_back(s);
    }
    return playing;
}

void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

TEST(ProgramSound, TheWelcomeAloneIsHeardWhenTheWindowFirstShows) {
    TestApplication();
    if (!ForgedDataPresent())
        GTEST_SKIP() << "no data folder";
    struct Case {
        const char* name;
        std::initializer_list<const char*> without;
        bool welcome; // its file is there
    } cases[] = {
        {"the welcome", {"MUSIC/INTRO.MOD"}, true},
        {"without its file", {"MUSIC/INTRO.MOD", "WAV/WELCOME.WAV"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolderCopy data(DataCopy::Entered, c.without);
        UseOfflineAudioDevice(Rate);
        UseVirtualClock(5000, 30);
        auto form = std::make_unique<TScreenForm>(Unattended);
        ASSERT_NE(Audio.DirectSound, nullptr);
        EXPECT_EQ(Playing(), std::vector<int>{}) << "nothing before the window shows";
        form->show();
        Settle();
        const int frames = Rate / 4;
        if (c.welcome) {
            EXPECT_EQ(Playing(), std::vector<int>{SndWelcome});
            EXPECT_EQ(Heard(frames), AsHeard("WAV/WELCOME.WAV", frames));
        } else {
            EXPECT_EQ(Playing(), std::vector<int>{});
            EXPECT_EQ(Heard(frames), std::vector<int16_t>(size_t(2 * frames), 0));
        }
        // Shown again, the window does not welcome the player a second time.
        form->hide();
        Settle();
        StopEffect(SndWelcome);
        form->show();
        Settle();
        EXPECT_EQ(Playing(), std::vector<int>{});
        form.reset();
        UseHeadlessHost();
        ResetShellState();
    }
}
