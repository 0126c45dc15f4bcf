// The game's own start-up and state changes, heard through the offline
// device: which loops and which music each state leaves running.
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "audio/audio_fixture.h"
#include "audio/sound_effects.h"
#include "platform/host.h"
#include "shell/door.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/clean_start.h"
#include "support/data_folder.h"
#include "world/land_grid.h"

namespace {
bool LoopRunning() {
    return SoundSlots[size_t(SndMusic[Land.ColourScheme])]->IsLooping();
}

class GameSoundTest : public testing::Test {
  protected:
    std::optional<DataFolderCopy> Data;
    void SetUp() override {
        HeadlessHost& host = StartClean();
        UseOfflineAudioDevice(TestRate);
        Data.emplace();
        RunStartup();
        ASSERT_TRUE(host.Messages.empty()) << host.Messages.front();
        for (int s = 0; s < SoundSlotCount; ++s)
            ASSERT_TRUE(SoundSlots[size_t(s)]->Buffer) << s;
    }
    void TearDown() override {
        Data.reset();
        StartClean();
    }
};

TEST_F(GameSoundTest, MusicAndLoopsFollowTheStates) {
    EXPECT_TRUE(MusicPlaying()); // the title starts with its module
    EXPECT_GT(Rms(Render(TestRate)), 300);
    EnterDocPages();
    EXPECT_TRUE(MusicPlaying()); // the pages keep it
    EnterCodeEntry();
    EXPECT_FALSE(MusicPlaying());
    EnterPlaying();
    EXPECT_TRUE(LoopRunning());
    EnterPaused();
    EXPECT_FALSE(LoopRunning());
    EnterPlaying();
    EXPECT_TRUE(LoopRunning());
    EnterTitle(true);
    EXPECT_FALSE(LoopRunning());
    EXPECT_TRUE(MusicPlaying());
}

TEST_F(GameSoundTest, SoundSettingGatesTheEffectsNotTheTitleMusic) {
    PostEvent(InputEvent::Command(MenuId::SoundOff));
    EXPECT_FALSE(MusicPlaying()); // switching off stops it
    EnterCodeEntry();
    EnterPlaying();
    EXPECT_FALSE(LoopRunning());
    EXPECT_EQ(Rms(Render(2000)), 0);
    PostEvent(
        InputEvent::Command(MenuId::SoundOn)); // during play: the landscape's loop starts at once
    EXPECT_TRUE(LoopRunning());
    EXPECT_GT(Rms(Render(TestRate)), 300);
    PostEvent(InputEvent::Command(MenuId::SoundOff));
    EXPECT_FALSE(LoopRunning());
    EnterTitle(true); // the module is not gated by the setting
    EXPECT_TRUE(MusicPlaying());
}
} // namespace
