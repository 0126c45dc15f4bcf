#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/frame_buffer.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "shell/door.h"
#include "shell/ini_file.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/data_folder.h"
#include "support/situations.h"
#include "world/game_frame.h"
#include "world/land_grid.h"

namespace fs = std::filesystem;

namespace {
// The whole program, headless, started in a private copy of the forge's data.
struct ProgramFixture : ::testing::Test {
    std::optional<DataFolderCopy> Data;
    HeadlessHost* Host = nullptr;
    void SetUp() override {
        if (!ForgedDataPresent())
            GTEST_SKIP() << "no data folder";
        Data.emplace();
        Host = &UseHeadlessHost();
        SetClockStep(0);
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

// What the player chose while the game ran is what the file in the folder
// the game runs in says after the window closes, and only there.
TEST_F(ProgramFixture, ClosingTheWindowWritesTheSettingsHere) {
    RunStartup();
    for (MenuId item :
         {MenuId::Res640, MenuId::DiffPro, MenuId::Map, MenuId::IconBar, MenuId::SoundOff,
          MenuId::TexLandscape, MenuId::Stretch, MenuId::StereoRedBlue, MenuId::ScaleAspect})
        PostEvent(InputEvent::Command(item));
    Host->Bounds = WindowBounds{40, 50, 660, 530}; // where the player left the window
    OnWindowClose();
    const IniFile saved = OpenIniFile((Data->Path() / SettingsFileName).string());
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"Config", "Left", "40"},           {"Config", "Top", "50"},
        {"Config", "Width", "660"},         {"Config", "Height", "530"},
        {"Config", "Resolution", "3"},      {"Config", "Mode", "3"},
        {"Config", "ShowMap", "yes"},       {"Config", "IconBar", "no"},
        {"Config", "Sound", "no"},          {"Config", "Texture", "yes"},
        {"Config", "Stretch", "no"},        {"Config", "ReliefMode", "yes"},
        {"Config", "ReliefColorMode", "1"}, {"Config", "KeyAbsorb", "Q"},
        {"Linux", "Scaling", "aspect"},     {"Linux", "FullScreen", "no"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadIniString(saved, c.section, c.key, "<missing>"), c.value) << c.key;
    // Landscape 0 is all that was reached: nothing to keep in [Save].
    EXPECT_EQ(ReadIniString(saved, "Save", "Level", "<missing>"), "<missing>");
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
    SetShownPalette(BrightGreyPalette); // colours the entry must replace
    ClearFrame(0, 250);
    ClearFrame(1, 250);
    PostEvent(InputEvent::Typed(27));
    ASSERT_TRUE(IsState(ScreenState::CodeEntry));
    EXPECT_TRUE(colouredAs(FrameBuffers[0], DisplayPalette));
    TickEnabledTimer();
    EXPECT_NE(FrameBuffers[0].Pixels(), std::vector<uint8_t>(FrameBuffers[0].Pixels().size(), 250));
}
