#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/frame_buffer.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "shell/door.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/writable.h"
#include "world/game_frame.h"
#include "world/land_grid.h"

namespace fs = std::filesystem;

namespace {
// The whole program, headless, started in a private copy of the forge's data.
struct ProgramFixture : ::testing::Test {
    fs::path OldDir, RunDir;
    HeadlessHost* Host = nullptr;
    void SetUp() override {
        if (!fs::exists(fs::path(VANTOR_DATA_DIR) / "3DO"))
            GTEST_SKIP() << "no data folder";
        OldDir = fs::current_path();
        RunDir = fs::temp_directory_path() / ("vantor_program_" + std::to_string(getpid()));
        fs::remove_all(RunDir);
        fs::copy(VANTOR_DATA_DIR, RunDir, fs::copy_options::recursive);
        fs::current_path(RunDir);
        Host = &UseHeadlessHost();
        SetClockStep(0);
    }
    void TearDown() override {
        if (OldDir.empty())
            return;
        fs::current_path(OldDir);
        fs::remove_all(RunDir);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            AdvanceClock(30);
            TickEnabledTimer();
        }
    }
    void Type(char c) {
        PostEvent(InputEvent::Typed(c));
        Tick();
    }
};
} // namespace

TEST_F(ProgramFixture, StartsOnTheTitleWithItsSettingsAndLandscapeZeroBehind) {
    uint32_t loaded = 0;
    RunStartup();
    EXPECT_TRUE(Host->Messages.empty()) << Host->Messages.front();
    EXPECT_TRUE(IsState(ScreenState::Title));
    EXPECT_EQ(FrameBuffers[0].Width, 320);
    EXPECT_EQ(Settings.HighestLevel, 0);
    // The first paint scales its motion by the time since loading ended.
    loaded = Clock.LastPaintTick;
    AdvanceClock(500);
    Tick();
    EXPECT_EQ(Clock.FrameTime, 530);
    (void)loaded;
}

TEST_F(ProgramFixture, TitleToPlayAndBackByKeys) {
    RunStartup();
    Tick(3);
    Type('x'); // any key leaves the title
    ASSERT_TRUE(IsState(ScreenState::CodeEntry));
    Type(13); // landscape 0, the highest reached, needs no code
    ASSERT_TRUE(IsState(ScreenState::LevelPreview));
    EXPECT_EQ(Land.CurrentLevel, 0);
    Tick(10);
    Type('x');
    ASSERT_TRUE(IsState(ScreenState::Playing));
    Tick(10);
    EXPECT_EQ(Player.Energy, 10);
    EXPECT_FALSE(Host->LastPixels.empty());

    Type(8); // Backspace: the preview, and back into the same game
    ASSERT_TRUE(IsState(ScreenState::LevelPreview));
    float eyeX = Player.EyeX, eyeZ = Player.EyeZ;
    Type('x');
    ASSERT_TRUE(IsState(ScreenState::Playing));
    EXPECT_EQ(Player.EyeX, eyeX);
    EXPECT_EQ(Player.EyeZ, eyeZ);

    Type(27);
    EXPECT_TRUE(IsState(ScreenState::CodeEntry));
    Type(27);
    EXPECT_TRUE(IsState(ScreenState::Title));
}

TEST_F(ProgramFixture, ClosingTheWindowWritesTheSettingsHere) {
    RunStartup();
    OnWindowClose();
    EXPECT_TRUE(fs::exists(RunDir / SettingsFileName));
}

// No square selected: the action key selects under the pointer and runs a
// frame without drawing. Which buffer a routine draws is handed to it, so
// nothing is left over from that frame: the entry that follows colours the
// picture that is shown, and the next paint draws it.
TEST_F(ProgramFixture, AfterAnActionKeyWithoutSelectionTheShownPictureIsTheOneDrawn) {
    auto colouredAs = [](const FrameBuffer& fb, const PlanarPalette& p) {
        const uint8_t* t = fb.ColourTable();
        for (int i = 0; i < 256; ++i) {
            if (t[4 * i] != p[512 + i] || t[4 * i + 1] != p[256 + i] || t[4 * i + 2] != p[i])
                return false;
        }
        return true;
    };
    RunStartup();
    Type('x');
    Type(13);
    Type('x');
    ASSERT_TRUE(IsState(ScreenState::Playing));
    PostEvent(InputEvent::Typed('q'));
    for (FrameBuffer& fb : Writable(FrameBuffers)) {
        SetFrameBufferPalette(fb, BrightGreyPalette); // colours the entry must replace
        ClearFrameBuffer(250, fb);
    }
    PostEvent(InputEvent::Typed(27));
    ASSERT_TRUE(IsState(ScreenState::CodeEntry));
    EXPECT_TRUE(colouredAs(FrameBuffers[0], DisplayPalette));
    TickEnabledTimer();
    EXPECT_NE(FrameBuffers[0].Pixels(), std::vector<uint8_t>(FrameBuffers[0].Pixels().size(), 250));
}
